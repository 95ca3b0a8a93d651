#pragma once

#include "platform/app/Application.h"
#include "runtime/Dynamic.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class Universal;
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

// A headless application with the shipped configuration and a data set of empty data files (tests may
// write their own before starting), its root object laid out and the engine started on the stand-in
// first scene.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;
    void SetUp() override;
    void TearDown() override;
    // Loads the configuration, lays the root out and starts the engine; `configure` may change the
    // configuration first.
    void start(const std::function<void()>& configure = {});

    std::unique_ptr<datatest::GameFiles> gameFiles;
    std::unique_ptr<platform::app::Application> application;
    platform::app::Window* window = nullptr;
    std::shared_ptr<Universal> universal;
    com::vantrel::Engine* engine = nullptr;
    std::unique_ptr<TraceCapture> traces;
};

} // namespace test
