#include "EngineTestSupport.h"

#include "Universal.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/graphics/GLUtil.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "runtime/Trace.h"
#include "vantrel/io/DataTestSupport.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace test {

using namespace com::vantrel;

std::string shippedConfig() {
    std::ifstream file(std::string(VANTREL_CONFIG_DIR) + "/game-config.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TraceCapture::TraceCapture() : m_lines(std::make_shared<std::vector<std::string>>()) {
    runtime::setTraceEnabled(true);
    runtime::setTraceSink([lines = m_lines](const std::string& line) {
        // "File.cpp:12: message"
        const std::size_t first = line.find(": ");
        lines->push_back(first == std::string::npos ? line : line.substr(first + 2));
    });
}

TraceCapture::~TraceCapture() {
    runtime::setTraceSink({});
    runtime::setTraceEnabled(true);
}

bool TraceCapture::contains(const std::string& message) const {
    return std::find(m_lines->begin(), m_lines->end(), message) != m_lines->end();
}

runtime::Dynamic recorder(std::vector<std::string>& log, const std::string& name,
                          std::function<void(runtime::Args)> also) {
    return runtime::Dynamic::newFunction([&log, name, also](runtime::Args args) -> runtime::Dynamic {
        std::string entry = name;
        // The last argument is the list itself.
        for (std::size_t i = 0; i + 1 < args.size(); ++i) {
            entry += (i ? "," : ":") + args[i].toString();
        }
        log.push_back(entry);
        if (also) {
            also(args);
        }
        return {};
    });
}

EngineTest::EngineTest() = default;
EngineTest::~EngineTest() = default;

void EngineTest::SetUp() {
    platform::app::Lib::resetCurrent();
    gameFiles = std::make_unique<datatest::GameFiles>();
    traces = std::make_unique<TraceCapture>();
    application = std::make_unique<platform::app::Application>();
    application->setHeadless(true);
    window = &application->createWindow();
    platform::display::Renderer::attachTo(*window->stage(), window->backBufferFramebuffer());
    application->setRenderHook([](platform::display::Stage& stage) {
        if (platform::display::Renderer* renderer = stage.renderer()) {
            renderer->renderStage(stage);
        }
    });
}

void EngineTest::start(const std::function<void()>& configure) {
    Config::loadFromString(shippedConfig(), false);
    if (configure) {
        configure();
    }
    Universal::initWindow(window);
    universal = std::make_shared<Universal>();
    platform::app::Lib::current()->addChild(universal);
    universal->preloaderComplete();
    engine = universal->engine();
    ASSERT_NE(engine, nullptr);
}

void EngineTest::TearDown() {
    Engine::phaseObserver = nullptr;
    if (universal) {
        platform::app::Lib::current()->removeChild(universal);
        universal.reset();
    }
    Engine::resetStatics();
    Engine::inFocus = true;
    Input::resetStatics();
    Data::resetStatics();
    models::GameModel::resetStatics();
    utils::motion::TweenManager::resetStatics();
    graphics::GLUtil::resetForTests();
    Config::resetForTests();
    Universal::resetLayoutStatics();
    Universal::initWindow(nullptr);
    application.reset();
    platform::app::Lib::resetCurrent();
    traces.reset();
    gameFiles.reset();
}

} // namespace test
