/*
 * Does nothing on creation or on messages; its only work is to register the class by name.
 */
#include "scripts/ActorEvents_76.h"

#include "runtime/Registry.h"

namespace scripts {

void ActorEvents_76::forwardMessage(std::string_view) {}

void ActorEvents_76::init() {}

void ActorEvents_76::define(runtime::Registry& registry) {
    registry.define<ActorEvents_76>("scripts.ActorEvents_76", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
