/*
 * Gives its actor a random look, frame timing and drift at init, then leaves the rest to two timed
 * tasks, one that starts the fade and one that recycles the actor. Messages are ignored.
 */
#include "scripts/ActorEvents_9.h"

#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "runtime/Registry.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

namespace motion = com::vantrel::utils::motion;

void ActorEvents_9::forwardMessage(std::string_view) {}

void ActorEvents_9::init() {
    // Switched before the frames are counted, so that the count and the durations below belong to
    // the chosen look.
    actor->switchAnimation(std::to_string(randomInt(0, 5)));
    // The durations are copied on the first change, so the other particles keep theirs.
    const int frames = actor->getNumFrames();
    for (int i = 0; i < frames; ++i) {
        const int duration = randomInt(33, 66);
        if (actor->currAnimation) {
            actor->currAnimation->setFrameDuration(i, duration);
        }
    }
    actor->setXVelocity(randomFloatBetween(-6, 6));
    actor->setYVelocity(randomFloatBetween(-6, 6));
    // The delay is in milliseconds, the fade in seconds: at most 300 ms of waiting and 0.3 s of
    // fading, 600 ms together.
    InterfaceRules::after<ActorEvents_9>(
        *this, randomFloatBetween(0.15, 0.3) * 1000, [](ActorEvents_9& self) {
            self.actor->fadeTo(0, randomFloatBetween(0.15, 0.3), motion::Easing::linear);
        });
    // 601: the longest fade has ended by then.
    InterfaceRules::after<ActorEvents_9>(*this, 601, [](ActorEvents_9& self) { recycleActor(self.actor); });
}

void ActorEvents_9::define(runtime::Registry& registry) {
    registry.define<ActorEvents_9>("scripts.ActorEvents_9", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
