/*
 * Plays a timed sequence on the actor and then recycles it, 640 + 1500 + 640 = 2780 ms after init.
 */
#include "scripts/ActorEvents_111.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

void ActorEvents_111::forwardMessage(std::string_view) {}

void ActorEvents_111::init() {
    // Each timer is started by the one before, which keeps the steps in order. The first 640 ms
    // show the animation the actor was created with.
    InterfaceRules::after<ActorEvents_111>(*this, 640, [](ActorEvents_111& self) {
        self.actor->switchAnimation("static");
        InterfaceRules::after<ActorEvents_111>(self, 1500, [](ActorEvents_111& self) {
            self.actor->switchAnimation("exit");
            InterfaceRules::after<ActorEvents_111>(self, 640,
                                                   [](ActorEvents_111& self) { recycleActor(self.actor); });
        });
    });
}

void ActorEvents_111::define(runtime::Registry& registry) {
    registry.define<ActorEvents_111>("scripts.ActorEvents_111", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
