#include "scripts/ActorEvents_106.h"

#include "com/vantrel/models/Actor.h"
#include "scripts/Design_2_2_VerticleShooterMovement.h"
#include "scripts/GameRules.h"

namespace scripts {

void ActorEvents_106::init() {
    // Once, at creation; "Movement" changes the icon afterwards as energy is spent and regained.
    for (const auto& player : Design_2_2_VerticleShooterMovement::liveActorsOfType(0)) {
        const double energy = GameRules::number(player->getValue("Movement", "_energy"));
        const double cost = Design_2_2_VerticleShooterMovement::costOfSelectedPower(
            player->getValue("Movement", "_powercost2"),
            GameRules::number(player->getValue("Movement", "_power")));
        if (energy >= cost) {
            actor->setAnimation("full");
        }
    }
}

} // namespace scripts
