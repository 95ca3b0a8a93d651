/*
 * Starts its actor falling from init through the shared enemy helper, passing 8 and 10, and
 * registers the class with its _collision field.
 */
#include "scripts/ActorEvents_53.h"

#include "runtime/Registry.h"
#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

void ActorEvents_53::init() {
    Design_5_5_Enemy::fall(*actor, 8, 10);
}

void ActorEvents_53::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_53;
    registry.define<T>("scripts.ActorEvents_53", "com.vantrel.behavior.ActorScript")
        .field("_collision", &T::_collision);
    Script::setNameMap("scripts.ActorEvents_53", {{"collision", "_collision"}});
}

} // namespace scripts
