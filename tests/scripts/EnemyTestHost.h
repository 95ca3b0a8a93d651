#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/SceneScript.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/GameHost.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace enemytest {

using com::vantrel::behavior::Script;

// The run scene's attributes that the enemies write, recorded.
class SceneStandIn : public com::vantrel::behavior::SceneScript {
public:
    explicit SceneStandIn(runtime::Args args = {}) : SceneScript(args) {}
    runtime::Dynamic _score;
    runtime::Dynamic _achtext1;
};

// The player's behaviour as far as the enemies read it; its damage is logged as the shout it is.
class MovementStandIn : public com::vantrel::behavior::ActorScript {
public:
    explicit MovementStandIn(runtime::Args args = {}) : ActorScript(args) {}
    double _power = 0;
};

// The shots' behaviour as far as the enemies read it.
class ProjectileStandIn : public com::vantrel::behavior::ActorScript {
public:
    explicit ProjectileStandIn(runtime::Args args = {}) : ActorScript(args) {}
    bool _whirld = false;
};

// The real engine on the built content, with the enemies' own classes and stand-ins for the parts they
// only reach by name. Every other part's behaviour is left out, so that none draws a queued roll.
class EnemyTest : public gametest::GameTest {
protected:
    static constexpr std::array<std::string_view, 13> KIND_SHEETS{
        "scripts.ActorEvents_2",  "scripts.ActorEvents_14", "scripts.ActorEvents_18",
        "scripts.ActorEvents_27", "scripts.ActorEvents_29", "scripts.ActorEvents_49",
        "scripts.ActorEvents_53", "scripts.ActorEvents_55", "scripts.ActorEvents_57",
        "scripts.ActorEvents_67", "scripts.ActorEvents_71", "scripts.ActorEvents_90",
        "scripts.ActorEvents_92"};

    // The kinds' sheets are left out unless kept, since their own draws would take queued rolls.
    void startGame(std::initializer_list<std::string_view> keep = {}) {
        for (std::string_view sheet : KIND_SHEETS) {
            if (std::find(keep.begin(), keep.end(), sheet) == keep.end()) {
                leaveOut({sheet});
            }
        }
        leaveOut({"scripts.Design_55_55_title", "scripts.Design_9_9_grid", "scripts.Design_68_68_soundblocks",
                  "scripts.Design_39_39_touchzone", "scripts.Design_53_53_gameover",
                  "scripts.Design_34_34_menu", "scripts.Design_22_22_vendor", "scripts.SceneEvents_0",
                  "scripts.Design_2_2_VerticleShooterMovement", "scripts.Design_41_41_projectile",
                  "scripts.Design_8_8_CannotExitScreen", "scripts.Design_28_28_entrance",
                  "scripts.Design_71_71_animationoffset", "scripts.Design_59_59_sparkout",
                  "scripts.ActorEvents_0", "scripts.ActorEvents_5", "scripts.ActorEvents_51",
                  "scripts.ActorEvents_96", "scripts.ActorEvents_9"});
        runtime::Registry& registry = runtime::Registry::global();
        registry.define<SceneStandIn>("scripts.SceneEvents_0", "com.vantrel.behavior.SceneScript")
            .field("_score", &SceneStandIn::_score)
            .field("_achtext1", &SceneStandIn::_achtext1);
        registry
            .define<MovementStandIn>("scripts.Design_2_2_VerticleShooterMovement",
                                     "com.vantrel.behavior.ActorScript")
            .field("_power", &MovementStandIn::_power);
        registry
            .define<ProjectileStandIn>("scripts.Design_41_41_projectile", "com.vantrel.behavior.ActorScript")
            .field("_whirld", &ProjectileStandIn::_whirld);
        start();
    }

    // The game attribute as a map, made empty.
    runtime::Map& freshMap(const std::string& name) {
        Script::setGameAttribute(name, runtime::Dynamic::newMap());
        return *Script::getGameAttribute(name).ifMap();
    }
    double total(const std::string& key) {
        return Script::asNumber(Script::getGameAttribute("total").get(key));
    }

    double number(const ActorPtr& actor, std::string_view behavior, std::string_view field) {
        return Script::asNumber(value(actor, behavior, field));
    }
    bool flag(const ActorPtr& actor, std::string_view behavior, std::string_view field) {
        return Script::asBoolean(value(actor, behavior, field));
    }
    // Steps until the actor is no longer alive, at most `limit` steps; the steps taken.
    bool hasFilters(const ActorPtr& actor) { return actor->bitmapFilters && !actor->bitmapFilters->empty(); }
    int stepsUntilGone(const ActorPtr& actor, int limit) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (!actor->isAlive()) {
                return i;
            }
        }
        return -1;
    }
};

} // namespace enemytest
