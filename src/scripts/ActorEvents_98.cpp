/*
 * A single task set at init recycles the script's own actor after 200 ms; messages are ignored and
 * nothing else is done.
 */
#include "scripts/ActorEvents_98.h"

#include "runtime/Registry.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

void ActorEvents_98::forwardMessage(std::string_view) {}

void ActorEvents_98::init() {
    InterfaceRules::after<ActorEvents_98>(*this, 200, [](ActorEvents_98& self) { recycleActor(self.actor); });
}

void ActorEvents_98::define(runtime::Registry& registry) {
    registry.define<ActorEvents_98>("scripts.ActorEvents_98", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
