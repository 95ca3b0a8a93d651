/*
 * Gives both script hooks empty bodies, so neither a message nor the start of the actor has an
 * effect here.
 */
#include "scripts/ActorEvents_63.h"

#include "runtime/Registry.h"

namespace scripts {

void ActorEvents_63::forwardMessage(std::string_view) {}

void ActorEvents_63::init() {}

void ActorEvents_63::define(runtime::Registry& registry) {
    registry.define<ActorEvents_63>("scripts.ActorEvents_63", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
