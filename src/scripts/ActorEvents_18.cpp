/*
 * Starts the shot's fall through the shared enemy helper with the range 8 to 10, and registers its
 * two flags, each also mapped from a name without the underscore.
 */
#include "scripts/ActorEvents_18.h"

#include "runtime/Registry.h"
#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

void ActorEvents_18::init() {
    Design_5_5_Enemy::fall(*actor, 8, 10);
}

void ActorEvents_18::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_18;
    registry.define<T>("scripts.ActorEvents_18", "com.vantrel.behavior.ActorScript")
        .field("_collision", &T::_collision)
        .field("_reflect", &T::_reflect);
    Script::setNameMap("scripts.ActorEvents_18", {{"collision", "_collision"}, {"reflect", "_reflect"}});
}

} // namespace scripts
