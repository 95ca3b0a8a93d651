/*
 * Does nothing on creation or on messages; its only work is to register the class by name.
 */
#include "scripts/ActorEvents_84.h"

#include "runtime/Registry.h"

namespace scripts {

void ActorEvents_84::forwardMessage(std::string_view) {}

void ActorEvents_84::init() {}

void ActorEvents_84::define(runtime::Registry& registry) {
    registry.define<ActorEvents_84>("scripts.ActorEvents_84", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
