/*
 * Starts one 200 ms timer from init and recycles the actor when it fires, so the actor needs no
 * other script to end it.
 */
#include "scripts/ActorEvents_47.h"

#include "runtime/Registry.h"
#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

namespace {

constexpr double LIFE_MS = 200;

} // namespace

void ActorEvents_47::init() {
    Design_5_5_Enemy::later(*this, LIFE_MS, [](ActorEvents_47& self) { Script::recycleActor(self.actor); });
}

void ActorEvents_47::registerClass(runtime::Registry& registry) {
    registry.define<ActorEvents_47>("scripts.ActorEvents_47", "com.vantrel.behavior.ActorScript");
}

} // namespace scripts
