/*
 * Prepares the ground on which the title's tests run. It takes the other script behaviours out of
 * the registry and registers small substitutes that hold the state and answer the calls the title
 * relies on. The run scene's substitute writes each text drawn or removed, with its engine time,
 * into two logs at namespace scope, which the fixture clears and hands out by reference. SetUp has
 * to come before startScene, so that the scene finds the substitutes when it looks for its
 * scripts; presses and look-ups follow after that.
 */
#include "scripts/TitleHost.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/SceneScript.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/Design_55_55_title.h"

#include <cmath>

namespace titletest {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {

const int* engineSteps = nullptr;
std::vector<Shown> drawLog;
std::vector<Shown> removeLog;

// A step is 10 ms, so step 75 reads as 750. Before the first SetUp the time is 0.
int engineMs() {
    return engineSteps ? *engineSteps * 10 : 0;
}

// The run scene's text blocks as the title relies on them.
class SceneEventsStandIn : public com::vantrel::behavior::SceneScript {
public:
    using SceneScript::SceneScript;

    // Takes the text, x and y; a missing text counts as empty and a missing position as 0. The
    // call is logged at once, while `_Draw` gets the text only when the timer fires, so drawn()
    // and listed() differ in between.
    Dynamic draw(runtime::Args args) {
        const std::string text = args.empty() ? std::string() : args[0].toString();
        drawLog.push_back({text, args.size() > 1 ? args[1].asFloat() : 0,
                           args.size() > 2 ? args[2].asFloat() : 0, engineMs()});
        // The timer holds a weak reference, so it does not keep a closed scene alive. If the scene
        // is gone after 120 ms, the text is simply not listed.
        std::weak_ptr<runtime::Object> weak = weak_from_this();
        Script::runLater(120, Dynamic::newFunction([weak, text](runtime::Args) -> Dynamic {
                             if (const auto self =
                                     std::static_pointer_cast<SceneEventsStandIn>(weak.lock())) {
                                 self->_Draw.push(text);
                             }
                             return {};
                         }));
        return {};
    }

    // Logs the removal even when the text is not in the list. A text drawn less than 120 ms ago is
    // not found yet, and is listed when its timer fires.
    Dynamic removeDraw(runtime::Args args) {
        const std::string text = args.empty() ? std::string() : args[0].toString();
        removeLog.push_back({text, 0, 0, engineMs()});
        runtime::Array* shown = _Draw.ifArray();
        for (auto it = shown->begin(); it != shown->end(); ++it) {
            if (*it == Dynamic(text)) {
                // Only the first match goes, so a text listed twice stays once. The loop has to
                // end here, because erasing makes the iterator invalid.
                shown->erase(it);
                break;
            }
        }
        return {};
    }

    static Dynamic centerit(runtime::Args args) {
        const std::string text = args.empty() ? std::string() : args[0].toString();
        const auto font = Script::getFont(94);
        // The font measures in scaled pixels, so the width is divided by SCALE to match the screen
        // width. On a screen 100 wide, a text 40 wide gets x = 50 - 20 = 30; without the font the
        // width is 0 and x is the middle.
        const double width = font ? font->getTextWidth(text) / com::vantrel::Engine::SCALE : 0;
        return Script::getScreenWidth() * 0.5 - width * 0.5;
    }

    // Gives the title six "no" slots and replaces the whole `gamestate` map. Both are made new at
    // each call, so changes from an earlier run do not carry over.
    static void newRun() {
        Dynamic slots = Dynamic::newArray();
        for (int i = 0; i < 6; ++i) {
            slots.push("no");
        }
        Script::setValueForScene("title", "_select", slots);
        Script::setGameAttribute("gamestate", TitleTest::map({{"wave", 1},
                                                              {"score", 0},
                                                              {"rings", 0},
                                                              {"health", 5},
                                                              {"regen", 1},
                                                              {"buffdura", 1},
                                                              {"speed", 1},
                                                              {"firerate", 1},
                                                              {"power", 1},
                                                              {"sincevendor", 0},
                                                              {"gamewaves", 0},
                                                              {"enemies", "no"},
                                                              {"totalrings", 0},
                                                              {"unlockedpowers", 1},
                                                              {"magnet", 0},
                                                              {"revive", 0},
                                                              {"flawlessconsec", 0}}));
    }

    Dynamic _big = 0;
    Dynamic _game = false;
    Dynamic _Draw = Dynamic::newArray();
};

// The player's stats and controls.
class MovementStandIn : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    Dynamic _Control = false;
    Dynamic _firerate = 1;
    Dynamic _speed = 1;
    Dynamic _regen = 1;
    Dynamic _buffdura = 1;
    Dynamic _power = 1;
};

class RewardCardStandIn : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    Dynamic _id = -1;
};

// The achievement cards that the pages make carry these.
class AchievementCardStandIn : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    Dynamic _id = "";
    Dynamic _rew = false;
};

// A particle gives itself back 601 ms after it is made.
class ParticleStandIn : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    void init() override {
        // The timer must not own the actor; if the actor no longer exists after 601 ms, nothing is
        // recycled.
        std::weak_ptr<com::vantrel::models::Actor> weak = actor;
        Script::runLater(601, Dynamic::newFunction([weak](runtime::Args) -> Dynamic {
                             if (const auto self = weak.lock()) {
                                 Script::recycleActor(self);
                             }
                             return {};
                         }),
                         actor);
    }
};

void defineStandIns(runtime::Registry& registry) {
    using S = SceneEventsStandIn;
    // Fields and methods are bound under the names by which the title and the tests reach them:
    // listed(), for instance, reads `_Draw` by name. Renaming one here breaks such callers at run
    // time, not when compiling.
    registry.define<S>("scripts.SceneEvents_0", "com.vantrel.behavior.SceneScript")
        .field("_big", &S::_big)
        .field("_game", &S::_game)
        .field("_Draw", &S::_Draw)
        .method("_customBlock_Draw", [](S& self, runtime::Args args) { return self.draw(args); })
        .method("_customBlock_RemoveDraw", [](S& self, runtime::Args args) { return self.removeDraw(args); })
        .method("_customBlock_centerit", [](S&, runtime::Args args) { return S::centerit(args); })
        .method("_customEvent_new", [](S&, runtime::Args) -> Dynamic {
            S::newRun();
            return {};
        });
    using M = MovementStandIn;
    // `_customEvent_getstats` can be said but does nothing, so the stats stay as a test set them,
    // or at their starting values.
    registry.define<M>("scripts.Design_2_2_VerticleShooterMovement", "com.vantrel.behavior.ActorScript")
        .field("_Control", &M::_Control)
        .field("_firerate", &M::_firerate)
        .field("_speed", &M::_speed)
        .field("_regen", &M::_regen)
        .field("_buffdura", &M::_buffdura)
        .field("_power", &M::_power)
        .method("_customEvent_getstats", [](M&, runtime::Args) { return Dynamic(); });
    registry.define<RewardCardStandIn>("scripts.ActorEvents_127", "com.vantrel.behavior.ActorScript")
        .field("_id", &RewardCardStandIn::_id);
    registry.define<ParticleStandIn>("scripts.ActorEvents_9", "com.vantrel.behavior.ActorScript");
    registry.define<AchievementCardStandIn>("scripts.ActorEvents_167", "com.vantrel.behavior.ActorScript")
        .field("_id", &AchievementCardStandIn::_id)
        .field("_rew", &AchievementCardStandIn::_rew);
}

} // namespace

void TitleTest::SetUp() {
    GameTest::SetUp();
    drawLog.clear();
    removeLog.clear();
    engineSteps = &steps;
    runtime::Registry& registry = runtime::Registry::global();
    for (const std::string& name : registry.names()) {
        if (name.rfind("scripts.", 0) == 0 && name != "scripts.Design_55_55_title") {
            registry.remove(name);
        }
    }
    defineStandIns(registry);
}

void TitleTest::startScene() {
    start();
    // One step is run before the clearing, so that what the scene logs in it does not count
    // towards a test.
    step(1);
    clearMessages();
    drawLog.clear();
    removeLog.clear();
}

// Looks the script up afresh at each call, so a test that tears down and sets up again gets the
// new one; a reference kept from before must not be used then. It throws when the behaviour is
// missing or its script is of another class, which lets callers use the result without a check.
scripts::Design_55_55_title& TitleTest::title() {
    auto* behavior = engine->behaviors->find("title");
    auto* script = behavior ? dynamic_cast<scripts::Design_55_55_title*>(behavior->script.get()) : nullptr;
    if (!script) {
        throw std::runtime_error("no title behaviour");
    }
    return *script;
}

Dynamic TitleTest::game(const std::string& name) const {
    return Script::getGameAttribute(name);
}

void TitleTest::setGame(const std::string& name, const Dynamic& value) {
    Script::setGameAttribute(name, value);
}

void TitleTest::press(const std::string& key) {
    // The event carries no key, so `_action` has to hold it before the event is said.
    setSceneValue("title", "_action", key);
    Script::sayToScene("title", "_customEvent_action");
}

const std::vector<Shown>& TitleTest::drawn() const {
    return drawLog;
}

const std::vector<Shown>& TitleTest::removed() const {
    return removeLog;
}

std::vector<std::string> TitleTest::drawnTexts() const {
    std::vector<std::string> texts;
    for (const Shown& shown : drawLog) {
        texts.push_back(shown.text);
    }
    return texts;
}

std::vector<std::string> TitleTest::listed() const {
    std::vector<std::string> texts;
    const Dynamic shown = sceneValue("SceneEvents_0", "_Draw");
    for (int i = 0; i < shown.length(); ++i) {
        texts.push_back(shown.at(i).toString());
    }
    return texts;
}

// The result is grouped by type in the order asked for, and within a type it keeps the order of
// liveOfType. Tests that index into it rely on this.
std::vector<Snapshot> TitleTest::snapshot(const std::vector<std::string>& types) const {
    std::vector<Snapshot> shots;
    for (const std::string& type : types) {
        for (const ActorPtr& actor : liveOfType(type)) {
            shots.push_back({type, actor->getAnimation(), actor->getX(), actor->getY(), actor->getLayerID()});
        }
    }
    return shots;
}

std::vector<std::string> TitleTest::said(std::string_view part) const {
    std::vector<std::string> found;
    for (const std::string& entry : messagesWith(part)) {
        // Cuts after the first ": ", so "12: shout x" becomes "shout x". An entry without one is
        // kept whole.
        const std::size_t text = entry.find(": ");
        found.push_back(text == std::string::npos ? entry : entry.substr(text + 2));
    }
    return found;
}

Dynamic TitleTest::list(std::initializer_list<Dynamic> items) {
    return Dynamic::newArray(items);
}

Dynamic TitleTest::map(std::initializer_list<std::pair<std::string, Dynamic>> entries) {
    Dynamic made = Dynamic::newMap();
    for (const auto& [key, value] : entries) {
        made.set(key, value);
    }
    return made;
}

} // namespace titletest
