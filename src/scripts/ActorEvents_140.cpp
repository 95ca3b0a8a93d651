/*
 * Moves an actor to the right and back three times on request, and recycles it 450 ms after it is
 * told to go. Both requests are custom events registered by name, and their steps run on timers.
 */
#include "scripts/ActorEvents_140.h"

#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "runtime/Registry.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

namespace motion = com::vantrel::utils::motion;

void ActorEvents_140::forwardMessage(std::string_view) {}

void ActorEvents_140::init() {
    actor->makeAlwaysSimulate();
}

// Each return ends as the next slide begins, so the pointer ends where it began.
void ActorEvents_140::_customEvent_slide() {
    for (const double start : {0.0, 1500.0, 3000.0}) {
        InterfaceRules::after<ActorEvents_140>(*this, start, [](ActorEvents_140& self) {
            self.actor->moveBy(getScreenWidth() * 0.2, 0, 0.66, motion::Easing::linear);
            // The way out ends at 660 ms and the way back starts at 750, a pause of 90 ms. It ends
            // at 1500, the start of the next slide; the last one ends at 4500.
            InterfaceRules::after<ActorEvents_140>(self, 750, [](ActorEvents_140& self) {
                self.actor->moveBy(getScreenWidth() * -0.2, 0, 0.75, motion::Easing::linear);
            });
        });
    }
}

void ActorEvents_140::_customEvent_death() {
    InterfaceRules::after<ActorEvents_140>(*this, 450,
                                           [](ActorEvents_140& self) { recycleActor(self.actor); });
}

void ActorEvents_140::define(runtime::Registry& registry) {
    registry.define<ActorEvents_140>("scripts.ActorEvents_140", "com.vantrel.behavior.ActorScript")
        .method("_customEvent_slide", &ActorEvents_140::_customEvent_slide)
        .method("_customEvent_death", &ActorEvents_140::_customEvent_death);
}

} // namespace scripts
