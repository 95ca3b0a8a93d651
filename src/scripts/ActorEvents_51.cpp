/*
 * Sets up a falling drop that trails particles, picks its kind and waits for a touch. init calls
 * choose, which stores the kind as the actor's animation name; the collision listener starts the
 * inherited pickUp, and that ends in taken. taken reads the animation name back and hands it to
 * the player, so renaming an animation changes the power that is passed on.
 */
#include "scripts/ActorEvents_51.h"

#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/models/Actor.h"
#include "scripts/ActorEvents_5.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_2_2_VerticleShooterMovement.h"
#include "scripts/GameRules.h"

namespace scripts {

using com::vantrel::behavior::Script;
using com::vantrel::models::Actor;
using runtime::Dynamic;

void ActorEvents_51::init() {
    actor->killSelfAfterLeavingScreen();
    Script::runPeriodically(Script::randomFloatBetween(0.1, 0.3) * 1000,
                            Dynamic::newFunction([this](runtime::Args) -> Dynamic {
                                GameRules::particleBurst(1, actor->getXCenter() - 1, actor->getYCenter() - 1);
                                return {};
                            }),
                            actor);
    actor->setYVelocity(Script::randomFloatBetween(2.5, 5));
    for (const auto& player : Design_2_2_VerticleShooterMovement::liveActorsOfType(DOLPHIN)) {
        choose(*player);
    }
    addCollisionListener(actor, Dynamic::newFunction([this](runtime::Args args) -> Dynamic {
                             const auto behavior = wrapper.lock();
                             Actor* const other = behavior && behavior->enabled
                                                      ? GameRules::collidedWith(args, PLAYERS_GROUP)
                                                      : nullptr;
                             if (!other) {
                                 return {};
                             }
                             const auto player = Actor::fromValue(other->asValue());
                             pickUp(player, 15);
                             return {};
                         }));
}

void ActorEvents_51::taken() {
    if (const auto player = m_taker.lock()) {
        // The kind is stored before the shout, so that it is in place when the event runs. If the
        // player is gone, the drop is recycled without effect.
        player->setValue("Movement", "_powertext", GameRules::textValue(actor->getAnimation()));
        player->shout("_customEvent_powerup");
    }
    Script::recycleActor(actor);
}

void ActorEvents_51::choose(Actor& player) {
    const auto stat = [&player](const char* field) {
        return GameRules::number(player.getValue("Movement", field));
    };
    // An inverted player gets an invert drop without a roll, so _random is left as it was.
    const Dynamic inverted = player.getValue("Movement", "_Invert");
    if (inverted.isBool() && inverted.asBool()) {
        actor->setAnimation("invert");
        return;
    }
    const int first = Script::randomInt(1, 100);
    _random = first;
    const char* kind = nullptr;
    // Of 100 values, 97 to 100 give hyper and 86 to 96 give invert, so 4% and 11%. A branch whose
    // stat is full falls through: a 70 with _health at 5 is also above 45, so it gives energy
    // while _energy is below 10, and otherwise leads to the second roll.
    if (first >= 97) {
        kind = "hyper";
    } else if (first >= 86) {
        kind = "invert";
    } else if (first >= 66 && GameRules::number(Script::getValueForScene("SceneEvents_0", "_health")) < 5) {
        kind = "heart";
    } else if (first > 45 && stat("_energy") < 10) {
        kind = "energy";
    } else {
        const int second = Script::randomInt(1, 100);
        _random = second;
        // Falls through in the same way: an 80 with _regen at 6 tries firerate, and if that is at
        // 6 too, _speed decides.
        if (second >= 67 && stat("_regen") < 6) {
            kind = "regen";
        } else if (second > 33 && stat("_firerate") < 6) {
            kind = "firerate";
        } else if (stat("_speed") >= 6) {
            kind = "energy";
        }
    }
    // Otherwise the drop stays on its default, "speed".
    if (kind) {
        actor->setAnimation(kind);
    }
}

} // namespace scripts
