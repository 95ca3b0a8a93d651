/*
 * Hands a press to InterfaceRules::choosePower with a step of -1, where ActorEvents_155 passes 1.
 * _delay starts false and is registered by name; nothing in this script's own code reads it.
 */
#include "scripts/ActorEvents_157.h"

#include "runtime/Registry.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

void ActorEvents_157::forwardMessage(std::string_view) {}

void ActorEvents_157::init() {
    InterfaceRules::onPress<ActorEvents_157>(
        *this, [](ActorEvents_157& self) { InterfaceRules::choosePower(self, -1); });
}

void ActorEvents_157::define(runtime::Registry& registry) {
    registry.define<ActorEvents_157>("scripts.ActorEvents_157", "com.vantrel.behavior.ActorScript")
        .field("_delay", &ActorEvents_157::_delay);
    setNameMap("scripts.ActorEvents_157", {{"delay", "_delay"}});
}

} // namespace scripts
