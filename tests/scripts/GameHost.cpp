#include "scripts/GameHost.h"

#include "EngineHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/system/System.h"
#include "platform/utils/Assets.h"
#include "runtime/Trace.h"

namespace gametest {

using namespace com::vantrel;

namespace {

// Gives " 1,2" for the arguments 1 and 2 and nothing for none, so a message without arguments ends
// at its name.
std::string argsText(runtime::Args args) {
    std::string text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        text += (i ? "," : " ") + args[i].toString();
    }
    return text;
}

} // namespace

// Defined here because the header only forward-declares Application, and a unique_ptr needs the
// complete type wherever it may destroy its object.
GameTest::GameTest() = default;
GameTest::~GameTest() = default;

// The resets come first, because an earlier test in the same process may have left engine statics
// and assets behind.
void GameTest::SetUp() {
    platform::app::Lib::resetCurrent();
    platform::utils::Assets::reset();
    enginehost::resetEngineStatics();
    traces = std::make_shared<std::vector<std::string>>();
    runtime::setTraceEnabled(true);
    // The sink shares ownership of the list instead of reaching through the fixture, so the list
    // lives as long as the sink does.
    runtime::setTraceSink([lines = traces](const std::string& line) {
        // Cuts the position at the first ": "; a line without one is kept whole.
        const std::size_t first = line.find(": ");
        lines->push_back(first == std::string::npos ? line : line.substr(first + 2));
    });
    // Saves go to a folder of this test's own, never to the player's.
    saveFolder = gamehost::openSandbox();
    // A failure here ends SetUp and skips the test body, but TearDown still runs, which is why
    // that checks the engine for null.
    ASSERT_FALSE(saveFolder.empty());

    behavior::Script::scriptedRandom = [this]() -> std::optional<double> {
        if (rolls.empty()) {
            // With the queue empty no scripted value is given, so a draw that was not queued does
            // not show up in rollsLeft.
            return std::nullopt;
        }
        const double next = rolls.front();
        rolls.pop_front();
        return next;
    };
    behavior::BehaviorManager::messageObserver = [this](const behavior::BehaviorManager&,
                                                        std::string_view name, std::string_view message,
                                                        runtime::Args args) {
        std::string entry = std::to_string(steps) + ": ";
        // An empty behaviour name marks a shout; otherwise the message went to one behaviour and
        // is logged as a say.
        entry += name.empty() ? "shout " + std::string(message)
                              : "say " + std::string(name) + " " + std::string(message);
        log.push_back(entry + argsText(args));
    };

    window = &enginehost::openHeadless(application);
    gamehost::loadGame();
}

void GameTest::leaveOut(std::initializer_list<std::string_view> classNames) {
    gamehost::leaveOut(classNames);
}

void GameTest::start(const std::function<void()>& configure) {
    // The callback holds `configure` by reference, so it must have run before start returns.
    universal = enginehost::startEngine(*window, [&configure] {
        // As at start-up: the configuration's controls are defined before the engine starts.
        Input::loadInputConfig();
        if (configure) {
            configure();
        }
    });
    engine = universal->engine();
    ASSERT_NE(engine, nullptr);
}

void GameTest::TearDown() {
    // An actor's scripts hold their actor: ending the scene breaks those cycles.
    if (engine) {
        // Cleanup comes before the hooks are removed and the engine is stopped, so it still runs
        // on a whole engine and its messages are still logged.
        engine->cleanup();
    }
    // Both hooks captured this fixture; left in place they would call into a destroyed object.
    behavior::BehaviorManager::messageObserver = nullptr;
    behavior::Script::scriptedRandom = nullptr;
    enginehost::stopEngine(universal);
    // A plain pointer that owns nothing, cleared once the engine behind it has been stopped.
    engine = nullptr;
    enginehost::closeHeadless(application);
    platform::utils::Assets::reset();
    gamehost::closeSandbox(saveFolder);
    runtime::setTraceSink({});
}

void GameTest::step(int n) {
    for (int i = 0; i < n; ++i) {
        // Counted before the update, so messages from the first step carry the number 1, and those
        // sent before any step carry 0.
        ++steps;
        // The clock moves first, so code that reads the time during the update sees the end of
        // this step.
        platform::system::System::advanceVirtualClock(Engine::STEP_SIZE);
        engine->update(Engine::STEP_SIZE);
    }
}

void GameTest::runFor(int ms) {
    // Rounds up to whole steps: 25 ms gives (25 + 9) / 10 = 3 steps, and 0 gives none.
    step((ms + Engine::STEP_SIZE - 1) / Engine::STEP_SIZE);
}

void GameTest::queueRolls(std::initializer_list<double> values) {
    rolls.insert(rolls.end(), values.begin(), values.end());
}

// An unknown type name fails the test but does not stop it; the caller then gets null.
GameTest::ActorPtr GameTest::create(const std::string& typeName, double x, double y, int layerID) {
    const auto type = behavior::Script::getActorTypeByName(typeName);
    EXPECT_NE(type, nullptr) << "no actor type " << typeName;
    return type ? engine->createActorOfType(type, x, y, layerID) : nullptr;
}

// An unknown type gives an empty list without failing, unlike create, so a misspelt name would
// satisfy a check for emptiness.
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

runtime::Dynamic GameTest::value(const ActorPtr& actor, std::string_view behavior,
                                 std::string_view field) const {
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
        // The search starts behind the step prefix, so looking for "12" does not match an entry
        // merely because it was logged in step 12.
        if (entry.find(part, text == std::string::npos ? 0 : text + 2) != std::string::npos) {
            found.push_back(entry);
        }
    }
    return found;
}

} // namespace gametest
