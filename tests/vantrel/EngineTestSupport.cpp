/*
 * Sets up and takes down the world an engine test runs in: one-scene game data, captured trace
 * lines, a headless window and, on request, a started engine. SetUp prepares all but the engine,
 * so a test can still replace the scene file before it calls start. The record builders produce
 * the layers that writeScene puts into that file. TearDown undoes the steps in an order that keeps
 * traces and data in place until the engine and application are gone.
 */
#include "EngineTestSupport.h"

#include "EngineHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "runtime/Trace.h"
#include "vantrel/io/DataTestSupport.h"

#include <algorithm>

namespace test {

using namespace com::vantrel;

std::string shippedConfig() {
    return enginehost::shippedConfig();
}

// The sink holds its own share of the vector, so a line that arrives late still has somewhere to
// go.
TraceCapture::TraceCapture() : m_lines(std::make_shared<std::vector<std::string>>()) {
    runtime::setTraceEnabled(true);
    runtime::setTraceSink([lines = m_lines](const std::string& line) {
        // "File.cpp:12: message"
        const std::size_t first = line.find(": ");
        // Cuts after the first colon followed by a space, so later ones stay: "File.cpp:12: Game
        // Width: 80" becomes "Game Width: 80". A line without that pair is kept whole.
        lines->push_back(first == std::string::npos ? line : line.substr(first + 2));
    });
}

TraceCapture::~TraceCapture() {
    runtime::setTraceSink({});
    runtime::setTraceEnabled(true);
}

bool TraceCapture::contains(const std::string& message) const {
    // Matches a whole message, not a part of one.
    return std::find(m_lines->begin(), m_lines->end(), message) != m_lines->end();
}

runtime::Dynamic recorder(std::vector<std::string>& log, const std::string& name,
                          std::function<void(runtime::Args)> also) {
    // The log is held by reference and must outlive the returned function; the name and `also` are
    // copied.
    return runtime::Dynamic::newFunction([&log, name, also](runtime::Args args) -> runtime::Dynamic {
        std::string entry = name;
        // The last argument is the list itself.
        for (std::size_t i = 0; i + 1 < args.size(); ++i) {
            // Called as "hit" with a, b and the trailing list, this gives "hit:a,b"; with the list
            // alone, just "hit".
            entry += (i ? "," : ":") + args[i].toString();
        }
        // Logged before `also` runs, so calls made from inside it appear after this entry.
        log.push_back(entry);
        if (also) {
            also(args);
        }
        return {};
    });
}

void writeOneSceneGame(datafiles::GameFiles& files) {
    files.scenes(datafiles::array({datafiles::map({{"id", 0}, {"name", "Scene"}})}));
    writeScene(files, datafiles::array({}));
}

void writeScene(datafiles::GameFiles& files, runtime::Dynamic layers, runtime::Dynamic actors) {
    using datafiles::record;
    files.write("assets/data/scene-0.jom", datafiles::text(datafiles::fileWithRoot(
                                               record("JomScene", {{"id", 0},
                                                                   {"width", 80},
                                                                   {"height", 140},
                                                                   {"tileWidth", 16},
                                                                   {"tileHeight", 16},
                                                                   {"layers", std::move(layers)},
                                                                   {"actorInstances", std::move(actors)}}))));
}

runtime::Dynamic actorLayer(int id, const char* name, int order, double scroll) {
    return datafiles::record("JomInteractiveLayer", {{"id", id},
                                                     {"name", name},
                                                     {"order", order},
                                                     {"opacity", 100},
                                                     {"blendmode", "normal"},
                                                     {"scrollFactorX", scroll},
                                                     {"scrollFactorY", scroll}});
}

runtime::Dynamic pictureLayer(int id, const char* name, int order) {
    return datafiles::record("JomImageBackground", {{"id", id},
                                                    {"name", name},
                                                    {"order", order},
                                                    {"opacity", 100},
                                                    {"blendmode", "normal"},
                                                    {"scrollFactorX", 1.0},
                                                    {"scrollFactorY", 1.0},
                                                    {"resourceID", -1}});
}

// Defined here, where the data set's full type is known; the header only declares it, and its
// unique_ptr needs the full type to destroy it.
EngineTest::EngineTest() = default;
EngineTest::~EngineTest() = default;

void EngineTest::SetUp() {
    platform::app::Lib::resetCurrent();
    gameFiles = std::make_unique<datatest::GameFiles>();
    writeOneSceneGame(*gameFiles);
    // Capturing starts before the window opens, so lines traced while it opens are collected too.
    traces = std::make_unique<TraceCapture>();
    window = &enginehost::openHeadless(application, true);
}

void EngineTest::start(const std::function<void()>& configure) {
    universal = enginehost::startEngine(*window, configure);
    engine = universal->engine();
    // A failure here leaves only this helper; the calling test carries on.
    ASSERT_NE(engine, nullptr);
}

void EngineTest::writeScene(runtime::Dynamic layers, runtime::Dynamic actors) {
    // The qualification is needed: inside the class the member of the same name hides the free
    // function.
    test::writeScene(*gameFiles, std::move(layers), std::move(actors));
}

void EngineTest::TearDown() {
    // The observer is static and would otherwise carry over into the next test.
    Engine::phaseObserver = nullptr;
    enginehost::stopEngine(universal);
    enginehost::closeHeadless(application);
    traces.reset();
    gameFiles.reset();
}

} // namespace test
