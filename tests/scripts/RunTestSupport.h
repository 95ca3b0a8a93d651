#pragma once

// The run scene's tests: the scene's behaviours found by name, the other parts' scene behaviours left out
// and replaced by recording stand-ins, and small helpers for game attributes and lists.

#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/Attribute.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/SceneScript.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/GameHost.h"
#include "scripts/SceneEvents_0.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace runtest {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

// "title": the fields the run scene reads and writes; its events only recorded.
class TitleStandIn : public com::vantrel::behavior::SceneScript {
public:
    using SceneScript::SceneScript;
    Dynamic _select;
    bool _creatures = false;
    std::string _action;
};

// "gameover": only its flag.
class GameoverStandIn : public com::vantrel::behavior::SceneScript {
public:
    using SceneScript::SceneScript;
    bool _gameover = false;
};

// "Movement" on the player: the stats the run saves and the flags it sets.
class MovementStandIn : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    void setActorField(std::string_view, const std::shared_ptr<com::vantrel::models::Actor>&) override {}
    double _regen = 1, _buffdura = 1, _speed = 1, _firerate = 1, _power = 2, _magnet = 0, _revive = 0;
    double _energy = 30;
    bool _invuln = false;
    Dynamic _unlockedpowers = Dynamic::newArray();
};

// "ActorEvents_2" on the WiggleSquid: only the charge flag, which the charge sets.
class SquidStandIn : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    bool _assault = false;
};

// "ActorEvents_36" on the TextActor: lists its text in the pause set 120 ms after its creation, then
// recycles itself.
class TextActorStandIn : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    void init() override {
        if (!actor) {
            return;
        }
        actor->paused = false;
        auto self = actor;
        Script::runLater(120, Dynamic::newFunction([this, self](runtime::Args) {
                             if (_text != "pants") {
                                 Script::getValueForScene("SceneEvents_0", "_PauseDraw").push(_text);
                             }
                             Script::recycleActor(self);
                             return Dynamic();
                         }),
                         actor);
    }
    std::string _text = "pants";
};

// "ActorEvents_167" on the AchievementCard: only the key it shows.
class CardStandIn : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    std::string _id;
};

class RunTest : public gametest::GameTest {
protected:
    // The other parts' scene behaviours, which would act on the scene's start, and the player's behaviour.
    void leaveOutOthers() {
        leaveOut({"scripts.Design_55_55_title", "scripts.Design_53_53_gameover", "scripts.Design_34_34_menu",
                  "scripts.Design_22_22_vendor", "scripts.Design_2_2_VerticleShooterMovement",
                  "scripts.ActorEvents_2", "scripts.ActorEvents_36", "scripts.ActorEvents_167"});
        auto& registry = runtime::Registry::global();
        registry.define<CardStandIn>("scripts.ActorEvents_167", "com.vantrel.behavior.ActorScript")
            .field("_id", &CardStandIn::_id);
        registry.define<TextActorStandIn>("scripts.ActorEvents_36", "com.vantrel.behavior.ActorScript")
            .field("_text", &TextActorStandIn::_text);
        registry.define<TitleStandIn>("scripts.Design_55_55_title", "com.vantrel.behavior.SceneScript")
            .field("_select", &TitleStandIn::_select)
            .field("_creatures", &TitleStandIn::_creatures)
            .field("_action", &TitleStandIn::_action);
        registry.define<GameoverStandIn>("scripts.Design_53_53_gameover", "com.vantrel.behavior.SceneScript")
            .field("_gameover", &GameoverStandIn::_gameover);
        registry.define<SquidStandIn>("scripts.ActorEvents_2", "com.vantrel.behavior.ActorScript")
            .field("_assault", &SquidStandIn::_assault)
            .method("_customEvent_assault", [](SquidStandIn& squid) { squid._assault = true; });
        using M = MovementStandIn;
        registry.define<M>("scripts.Design_2_2_VerticleShooterMovement", "com.vantrel.behavior.ActorScript")
            .field("_regen", &M::_regen)
            .field("_buffdura", &M::_buffdura)
            .field("_speed", &M::_speed)
            .field("_firerate", &M::_firerate)
            .field("_power", &M::_power)
            .field("_magnet", &M::_magnet)
            .field("_revive", &M::_revive)
            .field("_energy", &M::_energy)
            .field("_invuln", &M::_invuln)
            .field("_unlockedpowers", &M::_unlockedpowers);
    }
    // Starts the scene with the others left out.
    void startRun(const std::function<void()>& configure = {}) {
        leaveOutOthers();
        start(configure);
        // The controls of the configuration, which the game's start-up defines and the host does not.
        com::vantrel::Input::loadInputConfig();
    }

    template <class T = scripts::SceneEvents_0>
    T& scene(const std::string& name = "SceneEvents_0") {
        for (const auto& behavior : engine->behaviors->getBehaviors()) {
            if (behavior->name == name) {
                return dynamic_cast<T&>(*behavior->script);
            }
        }
        throw std::runtime_error("no scene behaviour " + name);
    }

    // An actor script holds its actor, so the behaviours given here are dropped before the engine goes.
    void TearDown() override {
        for (const auto& weak : withScripts) {
            if (const auto actor = weak.lock()) {
                actor->behaviors = std::make_shared<com::vantrel::behavior::BehaviorManager>();
            }
        }
        withScripts.clear();
        gametest::GameTest::TearDown();
    }

    // The actor's type's behaviours, when its creation did not give it them.
    void giveBehaviours(const std::shared_ptr<com::vantrel::models::Actor>& actor) {
        if (actor) {
            withScripts.push_back(actor);
        }
        if (actor && actor->behaviors && actor->behaviors->getBehaviors().empty()) {
            com::vantrel::Engine::initBehaviors(*actor->behaviors, actor->getType()->behaviorValues, actor,
                                                engine, true);
        }
    }
    // Pooled actors of the type that carry their behaviours, for the creations that take them from the pool.
    void poolWithBehaviours(const std::string& type, int count) {
        std::vector<std::shared_ptr<com::vantrel::models::Actor>> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(create(type, 0, 0));
            giveBehaviours(made.back());
        }
        for (const auto& actor : made) {
            kill(actor);
        }
    }
    // Attaches a behaviour of the class to the actor, with the attribute values given, and starts it.
    std::shared_ptr<com::vantrel::behavior::Behavior>
    attach(const std::shared_ptr<com::vantrel::models::Actor>& actor, const std::string& className,
           const std::string& name, std::initializer_list<std::pair<const char*, Dynamic>> values = {}) {
        auto attributes = std::make_shared<runtime::Map>();
        int id = 0;
        for (const auto& [field, value] : values) {
            const char* type = value.isBool() ? "boolean" : value.isString() ? "text" : "number";
            auto made = std::make_shared<com::vantrel::behavior::Attribute>(id, field, field, value, type,
                                                                            Dynamic(), false);
            made->value = value;
            attributes->set(std::to_string(id++), made);
        }
        auto behavior = std::make_shared<com::vantrel::behavior::Behavior>(
            actor, engine, 9000, name, className, true, false, attributes, "actor", false);
        behavior->cls = runtime::Registry::global().find(className);
        withScripts.push_back(actor);
        actor->behaviors->add(behavior);
        behavior->initScript(false);
        return behavior;
    }
    // A press of the mouse at the scene point, handled in one step (the host's steps leave the input's
    // own update out, so the flag is cleared here).
    void pressAt(double x, double y) {
        com::vantrel::Input::mouseX = x * com::vantrel::Engine::SCALE + 1;
        com::vantrel::Input::mouseY = y * com::vantrel::Engine::SCALE + 1;
        com::vantrel::Input::mousePressed = true;
        com::vantrel::Input::mouseDown = true;
        step();
        com::vantrel::Input::mousePressed = false;
    }
    void releaseMouse() {
        com::vantrel::Input::mouseReleased = true;
        com::vantrel::Input::mouseDown = false;
        step();
        com::vantrel::Input::mouseReleased = false;
    }
    // A live actor of the named type with its behaviours.
    std::shared_ptr<com::vantrel::models::Actor> actorWithBehaviours(const std::string& type, double x,
                                                                     double y) {
        auto actor = create(type, x, y);
        giveBehaviours(actor);
        return actor;
    }

    // Made with the scripting interface's recycled creation on the layer with ID 0, as the game makes them.
    static std::shared_ptr<com::vantrel::models::Actor> spawn(const std::string& type, double x = 40,
                                                              double y = 40) {
        return Script::createRecycledActorOnLayer(Script::getActorTypeByName(type), x, y,
                                                  Script::engine->getLayerById(0));
    }
    static void kill(const std::shared_ptr<com::vantrel::models::Actor>& actor) {
        Script::recycleActor(actor);
    }
    // Fresh save maps, with these achievement keys locked.
    static void freshMaps(std::initializer_list<const char*> locked = {}) {
        setAttr("gamestate", Dynamic::newMap());
        setAttr("total", Dynamic::newMap());
        setAttr("rewards", Dynamic::newArray({-1}));
        Dynamic achievements = Dynamic::newMap();
        for (const char* key : locked) {
            achievements.set(key, 0);
        }
        setAttr("achglobalmap", achievements);
    }
    static bool unlocked(const std::string& key) { return attr("achglobalmap").get(key).asFloat() != 0; }

    // The steps of the logged messages that contain the part.
    std::vector<int> stepsOf(std::string_view part) const {
        std::vector<int> at;
        for (const std::string& entry : messagesWith(part)) {
            at.push_back(std::stoi(entry));
        }
        return at;
    }

    static Dynamic attr(const std::string& name) { return Script::getGameAttribute(name); }
    static void setAttr(const std::string& name, const Dynamic& value) {
        Script::setGameAttribute(name, value);
    }

    static std::vector<std::string> texts(const Dynamic& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.length(); ++i) {
            out.push_back(list.at(i).toString());
        }
        return out;
    }
    static Dynamic list(std::initializer_list<Dynamic> items) { return Dynamic::newArray(items); }

private:
    std::vector<std::weak_ptr<com::vantrel::models::Actor>> withScripts;
};

} // namespace runtest
