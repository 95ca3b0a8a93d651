/*
 * Drives an enemy through a cycle steered by _seek. While it is true, updates move the actor
 * sideways towards a live player; when the centres are exactly equal, hunting stops and shoot
 * starts a chain of timers that fires, bounces and at last sets _seek again. title starts the same
 * chain on a repeating timer, without looking for a player.
 */
#include "scripts/ActorEvents_14.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

namespace scripts {

using Kit = Design_5_5_Enemy;

namespace {
constexpr double HUNT_SPEED = 5;
constexpr double AIM_MS = 500;
constexpr double BOUNCE_MS = 150;

} // namespace

void ActorEvents_14::init() {
    actor->makeAlwaysSimulate();
    Kit::later(*this, Kit::msBetween(1, 4), [](ActorEvents_14& self) { self._seek = true; });
    addWhenUpdatedListener(actor,
                           Kit::listener(*this, [](ActorEvents_14& self, runtime::Args) { self.hunt(); }));
}

void ActorEvents_14::hunt() {
    if (!_seek) {
        return;
    }
    for (const Kit::ActorPtr& player : Kit::livePlayers()) {
        const double m = actor->getXCenter();
        const double p = player->getXCenter();
        if (m != p) {
            actor->setXVelocity(m > p ? -HUNT_SPEED : HUNT_SPEED);
        } else {
            _seek = false;
            shoot();
            // Stops the slide, or the last hunting speed would carry the actor on while it aims.
            actor->setXVelocity(0);
        }
    }
}

// Counted from the call, the shot is made at 500 ms and the bounce begins at 650 ms; the rest
// before the next hunt is counted from the bounce.
void ActorEvents_14::shoot() {
    Kit::animate(*actor, "shoot");
    Kit::later(*this, AIM_MS, [](ActorEvents_14& self) {
        Kit::make(STAR_SHOT, self.actor->getX(true) + 6, self.actor->getY(true) + 4, PLAY_LAYER);
        GameRules::playEffect("hyper");
        Kit::later(self, BOUNCE_MS, [](ActorEvents_14& self) {
            Kit::animate(*self.actor, "bounce");
            Kit::towardsMiddle(*self.actor, Script::randomFloatBetween(0.5, 2));
            Kit::later(self, Kit::msBetween(2, 6), [](ActorEvents_14& self) { self._seek = true; });
        });
    });
}

void ActorEvents_14::title() {
    Kit::every(*this, Kit::msBetween(2, 5), [](ActorEvents_14& self) { self.shoot(); });
}

void ActorEvents_14::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_14;
    registry.define<T>("scripts.ActorEvents_14", "com.vantrel.behavior.ActorScript")
        .field("_seek", &T::_seek)
        .field("_ach", &T::_ach)
        .method("_customEvent_shoot", Kit::event(&T::shoot))
        .method("_customEvent_title", Kit::event(&T::title));
    Script::setNameMap("scripts.ActorEvents_14", {{"seek", "_seek"}, {"ach", "_ach"}});
}

} // namespace scripts
