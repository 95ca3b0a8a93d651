/*
 * Keeps an actor beside the player for a few seconds, then blinks it out and recycles it. Two
 * listeners, one per update and one per collision, do the following and the whirling away of
 * enemies while the behavior is enabled. A separate timer starts the blinking, where each step
 * schedules the next from a table. From init to recycling takes about 4.3 to 5.3 seconds.
 */
#include "scripts/ActorEvents_115.h"

#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_2_2_VerticleShooterMovement.h"
#include "scripts/Design_41_41_projectile.h"
#include "scripts/GameRules.h"

#include <array>

namespace scripts {

using com::vantrel::behavior::Script;
using com::vantrel::models::Actor;
namespace motion = com::vantrel::utils::motion;
using runtime::Dynamic;

namespace {
// One step of the blinking: the opacity to fade to, and how long to wait before the next step.
struct Blink {
    double alpha;
    double waitMs;
};
// 1300 ms of blinking before the shield goes back.
constexpr std::array<Blink, 13> BLINKS = {{{0, 50},
                                           {1, 50},
                                           {0, 50},
                                           {1, 500},
                                           {0, 50},
                                           {1, 50},
                                           {0, 50},
                                           {1, 250},
                                           {0, 50},
                                           {1, 50},
                                           {0, 50},
                                           {1, 50},
                                           {0, 50}}};

} // namespace

void ActorEvents_115::init() {
    // Starts the end 3000 to 4000 ms from now. The blinking does not consult `enabled`, so
    // disabling the behavior does not stop it.
    Script::runLater(Script::randomFloatBetween(3, 4) * 1000,
                     Dynamic::newFunction([this](runtime::Args) -> Dynamic {
                         blink(0);
                         return {};
                     }),
                     actor);
    // The listeners run after init returns, so they capture this lambda by value; a reference to
    // it would dangle.
    const auto enabled = [this] {
        const auto behavior = wrapper.lock();
        return behavior && behavior->enabled;
    };
    addWhenUpdatedListener(nullptr, Dynamic::newFunction([this, enabled](runtime::Args) -> Dynamic {
                               if (!enabled()) {
                                   return {};
                               }
                               for (const auto& player :
                                    Design_2_2_VerticleShooterMovement::liveActorsOfType(DOLPHIN)) {
                                   // Holds the actor 4 to the left of the player: a player at 100
                                   // puts it at 96. The position is written only when it differs.
                                   if (actor->getScreenX() != player->getScreenX() - 4) {
                                       actor->setScreenX(player->getScreenX() - 4);
                                   }
                               }
                               return {};
                           }));
    addCollisionListener(actor, Dynamic::newFunction([this, enabled](runtime::Args args) -> Dynamic {
                             // Null when disabled or when no enemy was hit, so one test below
                             // covers both cases.
                             Actor* const enemy =
                                 enabled() ? GameRules::collidedWith(args, ENEMIES_GROUP) : nullptr;
                             using Projectile = Design_41_41_projectile;
                             // `_ach` counts only the enemies that whirlAway reports as taken, not
                             // every contact.
                             if (enemy && Projectile::whirlAway(*actor, *enemy, {12, 20, -16, -8, 0.5})) {
                                 _ach += 1;
                             }
                             return {};
                         }));
}

// Calls itself through a timer rather than a loop, so the game runs on between steps. blink(3)
// fades to 1 and calls blink(4) after 500 ms; blink(12) fades to 0, and 50 ms later index 13 is
// past the table.
void ActorEvents_115::blink(std::size_t index) {
    if (index >= BLINKS.size()) {
        // Ends the chain: nothing more is scheduled once the actor is recycled.
        Script::recycleActor(actor);
        return;
    }
    actor->fadeTo(BLINKS[index].alpha, 0.01, motion::Easing::linear);
    Script::runLater(BLINKS[index].waitMs, Dynamic::newFunction([this, index](runtime::Args) -> Dynamic {
                         blink(index + 1);
                         return {};
                     }),
                     actor);
}

} // namespace scripts
