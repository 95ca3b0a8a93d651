#pragma once

// The run scene's tests: the scene's behaviours found by name, the other parts' scene behaviours left out
// and replaced by recording stand-ins, and small helpers for game attributes and lists.

#include "scripts/GameHost.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/SceneScript.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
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

class RunTest : public gametest::GameTest {
protected:
    // The other parts' scene behaviours, which would act on the scene's start, and the player's behaviour.
    void leaveOutOthers() {
        leaveOut({"scripts.Design_55_55_title", "scripts.Design_53_53_gameover", "scripts.Design_34_34_menu",
                  "scripts.Design_22_22_vendor", "scripts.Design_2_2_VerticleShooterMovement"});
        auto& registry = runtime::Registry::global();
        registry.define<TitleStandIn>("scripts.Design_55_55_title", "com.vantrel.behavior.SceneScript")
            .field("_select", &TitleStandIn::_select)
            .field("_creatures", &TitleStandIn::_creatures)
            .field("_action", &TitleStandIn::_action);
        registry.define<GameoverStandIn>("scripts.Design_53_53_gameover", "com.vantrel.behavior.SceneScript")
            .field("_gameover", &GameoverStandIn::_gameover);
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

    // The actor's type's behaviours, when its creation did not give it them.
    void giveBehaviours(const std::shared_ptr<com::vantrel::models::Actor>& actor) {
        if (actor && actor->behaviors && actor->behaviors->getBehaviors().empty()) {
            com::vantrel::Engine::initBehaviors(*actor->behaviors, actor->getType()->behaviorValues, actor, engine,
                                                true);
        }
    }
    // A live actor of the named type with its behaviours.
    std::shared_ptr<com::vantrel::models::Actor> actorWithBehaviours(const std::string& type, double x, double y) {
        auto actor = create(type, x, y);
        giveBehaviours(actor);
        return actor;
    }

    static Dynamic attr(const std::string& name) { return Script::getGameAttribute(name); }
    static void setAttr(const std::string& name, const Dynamic& value) { Script::setGameAttribute(name, value); }

    static std::vector<std::string> texts(const Dynamic& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.length(); ++i) {
            out.push_back(list.at(i).toString());
        }
        return out;
    }
    static Dynamic list(std::initializer_list<Dynamic> items) { return Dynamic::newArray(items); }
};

} // namespace runtest
