#pragma once

#include "platform/app/Application.h"
#include "runtime/Dynamic.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class Universal;
namespace datafiles {
class GameFiles;
}
namespace datatest {
class GameFiles;
}
namespace platform::app {
class Application;
class Window;
} // namespace platform::app
namespace com::vantrel {
class Engine;
}

namespace test {

// The shipped configuration text, read from the source tree.
std::string shippedConfig();

// Collects trace lines while alive; tracing is on meanwhile.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    // The messages without their source positions.
    const std::vector<std::string>& lines() const { return *m_lines; }
    void clear() { m_lines->clear(); }
    bool contains(const std::string& message) const;

private:
    std::shared_ptr<std::vector<std::string>> m_lines;
};

// A callback that records its name (and the arguments' text forms) into a log.
runtime::Dynamic recorder(std::vector<std::string>& log, const std::string& name,
                          std::function<void(runtime::Args)> also = {});

// Lists scene 0, "Scene", as the game's one scene and writes its file: the stage's 80 x 140 in tiles of 16,
// with no layers and no actors.
void writeOneSceneGame(datafiles::GameFiles& files);
// Replaces the file of scene 0 by one with the layers (records of a scene's layer list) and actor instances.
void writeScene(datafiles::GameFiles& files, runtime::Dynamic layers,
                runtime::Dynamic actors = runtime::Dynamic::newArray());
// An actor layer record of a scene file; data order 0 is drawn in front.
runtime::Dynamic actorLayer(int id, const char* name, int order, double scroll = 1.0);
// A picture layer record with no background of its own.
runtime::Dynamic pictureLayer(int id, const char* name, int order);

// A headless application with the shipped configuration, a data set with one scene (scene 0, "Scene",
// the stage's 80 x 140 in tiles of 16, no layers and no actors; tests may write their own data before
// starting), its root object laid out and the engine started on that scene.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;
    void SetUp() override;
    void TearDown() override;
    // Loads the configuration, lays the root out and starts the engine; `configure` may change the
    // configuration first.
    void start(const std::function<void()>& configure = {});
    // writeScene on this test's data.
    void writeScene(runtime::Dynamic layers, runtime::Dynamic actors = runtime::Dynamic::newArray());

    std::unique_ptr<datatest::GameFiles> gameFiles;
    std::unique_ptr<platform::app::Application> application;
    platform::app::Window* window = nullptr;
    std::shared_ptr<Universal> universal;
    com::vantrel::Engine* engine = nullptr;
    std::unique_ptr<TraceCapture> traces;
};

} // namespace test
