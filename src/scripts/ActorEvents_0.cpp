/*
 * Watches the actor on each update and, when its horizontal velocity opposes the side its
 * animation faces, plays a turning animation and then the new facing. The update listener starts a
 * turn and a delayed callback ends it; `_turn` links the two, holding off further checks while a
 * turn runs.
 */
#include "scripts/ActorEvents_0.h"

#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/models/Actor.h"

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

void ActorEvents_0::init() {
    addWhenUpdatedListener(nullptr, Dynamic::newFunction([this](runtime::Args) -> Dynamic {
                               const auto behavior = wrapper.lock();
                               // Nothing is checked once the wrapper is gone or disabled, or
                               // during a turn.
                               if (!behavior || !behavior->enabled || _turn) {
                                   return {};
                               }
                               // A turn always ends in the new facing, whatever the velocity does meanwhile.
                               const auto turn = [this](const char* turning, const char* facing) {
                                   _turn = true;
                                   actor->setAnimation(turning);
                                   // Outlives this update, so it captures `facing` by value; the
                                   // pointer stays good because the callers pass string literals.
                                   Script::runLater(
                                       200, Dynamic::newFunction([this, facing](runtime::Args) -> Dynamic {
                                           _turn = false;
                                           actor->setAnimation(facing);
                                           return {};
                                       }),
                                       actor);
                               };
                               // Facing "right" with a velocity of -3 plays "turnleft", then
                               // "left" 200 ms later. A velocity of zero starts no turn, so a
                               // stopped actor keeps its facing.
                               if (actor->getAnimation() == "right" && actor->getXVelocity() < 0) {
                                   turn("turnleft", "left");
                               }
                               if (actor->getAnimation() == "left" && actor->getXVelocity() > 0) {
                                   turn("turnright", "right");
                               }
                               return {};
                           }));
}

} // namespace scripts
