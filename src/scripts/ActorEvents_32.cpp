/*
 * Registers an actor script that does nothing when it starts and ignores every message forwarded
 * to it.
 */
#include "scripts/ActorEvents_32.h"

#include "runtime/Registry.h"

namespace scripts {

void ActorEvents_32::forwardMessage(std::string_view) {}

void ActorEvents_32::init() {}

void ActorEvents_32::define(runtime::Registry& registry) {
    registry.define<ActorEvents_32>("scripts.ActorEvents_32", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
