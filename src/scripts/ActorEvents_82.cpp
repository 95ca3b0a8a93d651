/*
 * Does nothing on creation or on messages; its only work is to register the class by name.
 */
#include "scripts/ActorEvents_82.h"

#include "runtime/Registry.h"

namespace scripts {

void ActorEvents_82::forwardMessage(std::string_view) {}

void ActorEvents_82::init() {}

void ActorEvents_82::define(runtime::Registry& registry) {
    registry.define<ActorEvents_82>("scripts.ActorEvents_82", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
