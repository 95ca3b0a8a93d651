/*
 * Adds a script without behaviour of its own to the registry, which must already hold its parent
 * class.
 */
#include "scripts/ActorEvents_118.h"

#include "runtime/Registry.h"

namespace scripts {

void ActorEvents_118::forwardMessage(std::string_view) {}

void ActorEvents_118::init() {}

void ActorEvents_118::define(runtime::Registry& registry) {
    registry.define<ActorEvents_118>("scripts.ActorEvents_118", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
