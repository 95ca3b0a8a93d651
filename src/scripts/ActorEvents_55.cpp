/*
 * Keeps its actor drifting through go, at init and then on a repeating timer, and ends it in one
 * of two ways. hit uses the current animation as its state: a first hit only warns, and one during
 * the warning leads after a short delay to burst, which fires spikes and recycles the actor. puff
 * instead pays out loot and score before recycling it.
 */
#include "scripts/ActorEvents_55.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

#include <array>

namespace scripts {

using Kit = Design_5_5_Enemy;

namespace {
constexpr double BURST_MS = 160;
constexpr double SAVED_GONE_MS = 250;
constexpr double SAVED_POINTS = 50;
constexpr int SAVED_PARTICLES = 20;
constexpr double SPIKE_SPEED = 7;
constexpr double CALM_HEALTH = 2;

constexpr std::array<Kit::Level, 4> PUFF{{{"puff1", 3}, {"puff2", 30}, {"puff3", 300}, {"puff4", 3000}}};

} // namespace

void ActorEvents_55::init() {
    actor->makeAlwaysSimulate();
    go();
    Kit::every(*this, Kit::msBetween(2, 4.5), [](ActorEvents_55& self) { self.go(); });
}

void ActorEvents_55::go() {
    Kit::towardsMiddle(*actor, Script::randomFloatBetween(0.8, 2));
}

void ActorEvents_55::hit() {
    if (actor->getAnimation() != "warn") {
        Kit::animate(*actor, "warn");
        // After 3 to 5 s the health is set to 2 and the idle animation returns, so the next hit
        // warns again.
        Kit::later(*this, Kit::msBetween(3, 5), [](ActorEvents_55& self) {
            self.actor->setValue("Enemy", "_health", CALM_HEALTH);
            Kit::animate(*self.actor, "idle");
        });
        return;
    }
    Kit::animate(*actor, "fire");
    GameRules::playEffect("pufferpop");
    Kit::later(*this, BURST_MS, [](ActorEvents_55& self) { self.burst(); });
}

void ActorEvents_55::burst() {
    // The burst comes first, since it is fired from the actor that the next line gives up.
    GameRules::compassBurst(*actor, PUFFER_SPIKE, SPIKE_SPEED);
    Script::recycleActor(actor);
}

void ActorEvents_55::puff() {
    actor->shout("_customEvent_loot");
    actor->shout("_customEvent_loot");
    Kit::addWaveScore(SAVED_POINTS);
    // The && stops at the first failure: if the score is not added, Puffer is not raised, and the
    // chain is tested only after both.
    if (Kit::addTotal("score", SAVED_POINTS) && Kit::addTotal("Puffer", 1)) {
        Kit::testChain("Puffer", PUFF);
    }
    Kit::brighten(*actor);
    for (int i = 0; i < SAVED_PARTICLES; ++i) {
        // The last particle is due by 240 ms and the actor is recycled at 250 ms, so each can
        // still read its position.
        Kit::later(*this, Kit::msBetween(0, 0.24), [](ActorEvents_55& self) {
            Kit::make(PARTICLE, self.actor->getXCenter() - 2, self.actor->getYCenter() - 2, PLAY_LAYER);
        });
    }
    Kit::later(*this, SAVED_GONE_MS, [](ActorEvents_55& self) { Script::recycleActor(self.actor); });
}

void ActorEvents_55::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_55;
    registry.define<T>("scripts.ActorEvents_55", "com.vantrel.behavior.ActorScript")
        .field("_seek", &T::_seek)
        .field("_flawlessconsec", &T::_flawlessconsec)
        .method("_customEvent_go", Kit::event(&T::go))
        .method("_customEvent_hit", Kit::event(&T::hit))
        .method("_customEvent_puff", Kit::event(&T::puff));
    Script::setNameMap("scripts.ActorEvents_55", {{"seek", "_seek"}, {"flawlessconsec", "_flawlessconsec"}});
}

} // namespace scripts
