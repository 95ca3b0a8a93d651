/*
 * Registers a script whose hooks do nothing; its parent class must already be in the registry, or
 * define throws.
 */
#include "scripts/ActorEvents_100.h"

#include "runtime/Registry.h"

namespace scripts {

void ActorEvents_100::forwardMessage(std::string_view) {}

void ActorEvents_100::init() {}

void ActorEvents_100::define(runtime::Registry& registry) {
    registry.define<ActorEvents_100>("scripts.ActorEvents_100", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
