/*
 * Hands a press to InterfaceRules::choosePower with a step of 1, the opposite of the -1 in
 * ActorEvents_157. The choosing itself happens there; this script adds just the registered _delay
 * field.
 */
#include "scripts/ActorEvents_155.h"

#include "runtime/Registry.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

void ActorEvents_155::forwardMessage(std::string_view) {}

void ActorEvents_155::init() {
    InterfaceRules::onPress<ActorEvents_155>(
        *this, [](ActorEvents_155& self) { InterfaceRules::choosePower(self, 1); });
}

void ActorEvents_155::define(runtime::Registry& registry) {
    registry.define<ActorEvents_155>("scripts.ActorEvents_155", "com.vantrel.behavior.ActorScript")
        .field("_delay", &ActorEvents_155::_delay);
    setNameMap("scripts.ActorEvents_155", {{"delay", "_delay"}});
}

} // namespace scripts
