/*
 * Holds the tweens for an actor's position, angle, alpha and scale, and applies pause, resume and
 * cancel to them as a group by looping over all().
 */
#include "com/vantrel/models/actor/ActorTweenProperties.h"

#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenFloat2.h"
#include "com/vantrel/utils/motion/TweenManager.h"

#include <array>

namespace com::vantrel::models::actor {

using utils::motion::TweenObject;

ActorTweenProperties::ActorTweenProperties()
    : xy(std::make_shared<utils::motion::TweenFloat2>()),
      angle(std::make_shared<utils::motion::TweenFloat>()),
      alpha(std::make_shared<utils::motion::TweenFloat>()),
      realScaleXY(std::make_shared<utils::motion::TweenFloat2>()) {}

// The pointers are borrowed from the fields, so the array is for immediate use and must not
// outlive this object.
std::array<TweenObject*, 4> ActorTweenProperties::all() const {
    return {xy.get(), angle.get(), alpha.get(), realScaleXY.get()};
}

void ActorTweenProperties::pause() {
    for (TweenObject* tween : all()) {
        tween->setPaused(true);
    }
}

void ActorTweenProperties::unpause() {
    for (TweenObject* tween : all()) {
        tween->setPaused(false);
    }
}

void ActorTweenProperties::cancel() {
    for (TweenObject* tween : all()) {
        // Idle tweens are skipped, so the manager is asked to cancel just those that are running.
        if (tween->active()) {
            utils::motion::TweenManager::cancel(*tween);
        }
    }
}

} // namespace com::vantrel::models::actor
