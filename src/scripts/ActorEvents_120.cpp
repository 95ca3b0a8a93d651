/*
 * Registers a behaviour that does nothing by itself: its handlers are empty, and define makes the
 * type known by name.
 */
#include "scripts/ActorEvents_120.h"

#include "runtime/Registry.h"

namespace scripts {

void ActorEvents_120::forwardMessage(std::string_view) {}

void ActorEvents_120::init() {}

void ActorEvents_120::define(runtime::Registry& registry) {
    registry.define<ActorEvents_120>("scripts.ActorEvents_120", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
