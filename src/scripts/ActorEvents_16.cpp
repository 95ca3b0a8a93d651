/*
 * Sends an actor down the screen with a random look and a speed that grows with the current wave.
 */
#include "scripts/ActorEvents_16.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/GameRules.h"

namespace scripts {

void ActorEvents_16::forwardMessage(std::string_view) {}

void ActorEvents_16::init() {
    actor->killSelfAfterLeavingScreen();
    const double wave = GameRules::number(getValueForScene("SceneEvents_0", "_currentwave"));
    // Wave 25 gives a base of 3 and, with a quarter either way, a speed from 2.25 to 3.75.
    const double base = wave * 0.04 + 2;
    actor->setYVelocity(base + randomFloatBetween(-0.25, 0.25) * base);
    actor->switchAnimation(std::to_string(randomInt(0, 3)));
}

void ActorEvents_16::define(runtime::Registry& registry) {
    registry.define<ActorEvents_16>("scripts.ActorEvents_16", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
