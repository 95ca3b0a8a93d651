/*
 * Starts the shot's fall through the shared enemy helper with the range 3 to 4.5, and registers
 * its one flag under two names.
 */
#include "scripts/ActorEvents_29.h"

#include "runtime/Registry.h"
#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

void ActorEvents_29::init() {
    Design_5_5_Enemy::fall(*actor, 3, 4.5);
}

void ActorEvents_29::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_29;
    registry.define<T>("scripts.ActorEvents_29", "com.vantrel.behavior.ActorScript")
        .field("_collision", &T::_collision);
    Script::setNameMap("scripts.ActorEvents_29", {{"collision", "_collision"}});
}

} // namespace scripts
