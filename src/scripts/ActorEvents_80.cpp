/*
 * When the actor dies, a kill listener set at init hands it to compassBurst, which throws the
 * shrapnel at PIECE_SPEED.
 */
#include "scripts/ActorEvents_80.h"

#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/models/Actor.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"

namespace scripts {

using runtime::Dynamic;

namespace {
constexpr double PIECE_SPEED = 7;

} // namespace

void ActorEvents_80::init() {
    addWhenKilledListener(actor, Dynamic::newFunction([this](runtime::Args) -> Dynamic {
                              // Checked at death, not at init: a script disabled meanwhile, or an
                              // actor off screen, bursts nothing.
                              const auto behavior = wrapper.lock();
                              if (behavior && behavior->enabled && actor->isOnScreen()) {
                                  GameRules::compassBurst(*actor, SHRAPNEL, PIECE_SPEED);
                              }
                              return {};
                          }));
}

} // namespace scripts
