/*
 * A single task set at init recycles the script's own actor after 200 ms; messages are ignored and
 * nothing else is done.
 */
#include "scripts/ActorEvents_96.h"

#include "runtime/Registry.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

void ActorEvents_96::forwardMessage(std::string_view) {}

void ActorEvents_96::init() {
    InterfaceRules::after<ActorEvents_96>(*this, 200, [](ActorEvents_96& self) { recycleActor(self.actor); });
}

void ActorEvents_96::define(runtime::Registry& registry) {
    registry.define<ActorEvents_96>("scripts.ActorEvents_96", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
