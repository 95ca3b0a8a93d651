/*
 * Steers its actor by comparing its x centre with the player's on every update, in phases kept by
 * two flags. _Cooling starts true, so chase does nothing until the first timer from init clears
 * it. When the centres match, chase calls lance, which sets _Lancing; a timer later swaps that for
 * _Cooling, and a second timer lets the chase resume.
 */
#include "scripts/ActorEvents_67.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

namespace scripts {

using Kit = Design_5_5_Enemy;

namespace {
constexpr int FRAME_JITTER_MS = 20;
constexpr double HUNT_SPEED = 1;
constexpr double LANCING_SPEED = 2.5;

} // namespace

void ActorEvents_67::init() {
    actor->makeAlwaysSimulate();
    Kit::jitterFrames(*actor, FRAME_JITTER_MS);
    Kit::later(*this, Kit::msBetween(0.5, 4), [](ActorEvents_67& self) { self._Cooling = false; });
    addWhenUpdatedListener(actor,
                           Kit::listener(*this, [](ActorEvents_67& self, runtime::Args) { self.chase(); }));
}

void ActorEvents_67::chase() {
    if (_Cooling) {
        return;
    }
    for (const Kit::ActorPtr& player : Kit::livePlayers()) {
        const double m = actor->getXCenter();
        const double p = player->getXCenter();
        if (_Lancing) {
            actor->setXVelocity(m > p ? -LANCING_SPEED : LANCING_SPEED);
        } else if (m == p) {
            lance();
        } else {
            actor->setXVelocity(m > p ? -HUNT_SPEED : HUNT_SPEED);
        }
    }
}

void ActorEvents_67::lance() {
    // Every live lance counts, whichever Mantaray fired it.
    for (const Kit::ActorPtr& other : Kit::liveOfType(MANTA_LANCE)) {
        // A lance still above half the screen height blocks a new one. No flag has changed yet, so
        // a later update can try again.
        if (Kit::SCREEN_H / 2 > other->getY(true)) {
            return;
        }
    }
    GameRules::playEffect("mantashot");
    _Lancing = true;
    const Kit::ActorPtr made =
        Kit::make(MANTA_LANCE, actor->getX(true) + 4, actor->getY(true) + actor->getHeight(), PLAY_LAYER);
    if (made) {
        // Gives the lance the actor whose x centre it follows while that actor lives.
        made->setValue("ActorEvents_71", "_Anchor", actor->asValue());
        made->setYVelocity(Script::randomFloatBetween(1.6, 2.1));
    }
    // Runs even if no lance was made: 2.2 to 2.75 s of lancing, then 4 to 6 s of cooling. The x
    // speed is zeroed because chase returns early while cooling and would leave the last speed
    // running.
    Kit::later(*this, Kit::msBetween(2.2, 2.75), [](ActorEvents_67& self) {
        self._Lancing = false;
        self._Cooling = true;
        self.actor->setXVelocity(0);
        Kit::later(self, Kit::msBetween(4, 6), [](ActorEvents_67& self) { self._Cooling = false; });
    });
}

void ActorEvents_67::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_67;
    registry.define<T>("scripts.ActorEvents_67", "com.vantrel.behavior.ActorScript")
        .field("_spawnX", &T::_spawnX)
        .field("_assault", &T::_assault)
        .field("_Lancing", &T::_Lancing)
        .field("_Cooling", &T::_Cooling)
        .field("_orb", &T::_orb)
        .method("_customEvent_Lance", Kit::event(&T::lance));
    Script::setNameMap("scripts.ActorEvents_67", {{"spawnX", "_spawnX"},
                                                  {"assault", "_assault"},
                                                  {"Lancing", "_Lancing"},
                                                  {"Cooling", "_Cooling"},
                                                  {"orb", "_orb"}});
}

} // namespace scripts
