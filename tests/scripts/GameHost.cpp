#include "scripts/GameHost.h"

#include "Universal.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/VantrelClasses.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/GLUtil.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/actor/Animation.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/system/System.h"
#include "platform/utils/Assets.h"
#include "runtime/Registry.h"
#include "runtime/Trace.h"
#include "scripts/ScriptsClasses.h"

#include <fstream>
#include <sstream>

namespace gametest {

using namespace com::vantrel;

namespace {

// A fixed day, so that dates and unlock times repeat.
constexpr double CLOCK_START_MS = 1765000000000.0;

std::string shippedConfig() {
    std::ifstream file(std::string(VANTREL_CONFIG_DIR) + "/game-config.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string argsText(runtime::Args args) {
    std::string text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        text += (i ? "," : " ") + args[i].toString();
    }
    return text;
}

void resetEngineStatics() {
    Data::resetStatics();
    models::GameModel::resetStatics();
    models::actor::Animation::resetStatics();
    Engine::resetStatics();
    Engine::inFocus = true;
    Input::resetStatics();
    utils::motion::TweenManager::resetStatics();
    graphics::GLUtil::resetForTests();
    Config::resetForTests();
    Universal::resetLayoutStatics();
}

} // namespace

GameTest::GameTest() = default;
GameTest::~GameTest() = default;

void GameTest::SetUp() {
    platform::app::Lib::resetCurrent();
    platform::utils::Assets::reset();
    resetEngineStatics();
    traces = std::make_shared<std::vector<std::string>>();
    runtime::setTraceEnabled(true);
    runtime::setTraceSink([lines = traces](const std::string& line) {
        const std::size_t first = line.find(": ");
        lines->push_back(first == std::string::npos ? line : line.substr(first + 2));
    });
    platform::system::System::useVirtualClock(CLOCK_START_MS);
    platform::system::System::setFixedSeed(1);

    runtime::Registry& registry = runtime::Registry::global();
    registry.clear();
    registerVantrelClasses(registry);
    scripts::registerScriptsClasses(registry);

    behavior::Script::scriptedRandom = [this]() -> std::optional<double> {
        if (rolls.empty()) {
            return std::nullopt;
        }
        const double next = rolls.front();
        rolls.pop_front();
        return next;
    };
    behavior::BehaviorManager::messageObserver = [this](const behavior::BehaviorManager&, std::string_view name,
                                                        std::string_view message, runtime::Args args) {
        std::string entry = std::to_string(steps) + ": ";
        entry += name.empty() ? "shout " + std::string(message)
                              : "say " + std::string(name) + " " + std::string(message);
        log.push_back(entry + argsText(args));
    };

    application = std::make_unique<platform::app::Application>();
    application->setHeadless(true);
    window = &application->createWindow();
    platform::display::Renderer::attachTo(*window->stage(), window->backBufferFramebuffer());

    platform::utils::Assets::setBasePath(std::string(GAME_BUILD_DIR) + "/");
    platform::utils::Assets::libraryPaths()["default"] = "manifest/default.json";
    platform::utils::Assets::loadLibrary("default");
}

void GameTest::leaveOut(std::initializer_list<std::string_view> classNames) {
    for (std::string_view name : classNames) {
        runtime::Registry::global().remove(name);
    }
}

void GameTest::start(const std::function<void()>& configure) {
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

void GameTest::TearDown() {
    // An actor's scripts hold their actor: ending the scene breaks those cycles.
    if (engine) {
        engine->cleanup();
    }
    behavior::BehaviorManager::messageObserver = nullptr;
    behavior::Script::scriptedRandom = nullptr;
    if (universal) {
        platform::app::Lib::current()->removeChild(universal);
        universal.reset();
    }
    engine = nullptr;
    resetEngineStatics();
    Universal::initWindow(nullptr);
    application.reset();
    platform::app::Lib::resetCurrent();
    platform::utils::Assets::reset();
    platform::system::System::useRealClock();
    platform::system::System::clearFixedSeed();
    runtime::setTraceSink({});
}

void GameTest::step(int n) {
    for (int i = 0; i < n; ++i) {
        ++steps;
        platform::system::System::advanceVirtualClock(Engine::STEP_SIZE);
        engine->update(Engine::STEP_SIZE);
    }
}

void GameTest::runFor(int ms) {
    step((ms + Engine::STEP_SIZE - 1) / Engine::STEP_SIZE);
}

void GameTest::queueRolls(std::initializer_list<double> values) {
    rolls.insert(rolls.end(), values.begin(), values.end());
}

GameTest::ActorPtr GameTest::create(const std::string& typeName, double x, double y, int layerID) {
    const auto type = behavior::Script::getActorTypeByName(typeName);
    EXPECT_NE(type, nullptr) << "no actor type " << typeName;
    return type ? engine->createActorOfType(type, x, y, layerID) : nullptr;
}

std::vector<GameTest::ActorPtr> GameTest::liveOfType(const std::string& typeName) const {
    std::vector<ActorPtr> live;
    const auto type = behavior::Script::getActorTypeByName(typeName);
    if (!type) {
        return live;
    }
    for (const ActorPtr& actor : engine->getActorsOfType(type)) {
        if (actor && !actor->dead && !actor->recycled) {
            live.push_back(actor);
        }
    }
    return live;
}

runtime::Dynamic GameTest::value(const ActorPtr& actor, std::string_view behavior, std::string_view field) const {
    return actor->getValue(behavior, field);
}

void GameTest::setValue(const ActorPtr& actor, std::string_view behavior, std::string_view field,
                        const runtime::Dynamic& to) {
    actor->setValue(behavior, field, to);
}

runtime::Dynamic GameTest::sceneValue(std::string_view behavior, std::string_view field) const {
    return engine->getValue(behavior, field);
}

void GameTest::setSceneValue(std::string_view behavior, std::string_view field, const runtime::Dynamic& to) {
    engine->setValue(behavior, field, to);
}

std::vector<std::string> GameTest::messagesWith(std::string_view part) const {
    std::vector<std::string> found;
    for (const std::string& entry : log) {
        const std::size_t text = entry.find(": ");
        if (entry.find(part, text == std::string::npos ? 0 : text + 2) != std::string::npos) {
            found.push_back(entry);
        }
    }
    return found;
}

} // namespace gametest
