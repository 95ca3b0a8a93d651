/*
 * Registers the class and its _collision flag and maps the plain name collision to it; no movement
 * or timing is set here.
 */
#include "scripts/ActorEvents_57.h"

#include "runtime/Registry.h"

namespace scripts {

void ActorEvents_57::registerClass(runtime::Registry& registry) {
    using T = ActorEvents_57;
    registry.define<T>("scripts.ActorEvents_57", "com.vantrel.behavior.ActorScript")
        .field("_collision", &T::_collision);
    Script::setNameMap("scripts.ActorEvents_57", {{"collision", "_collision"}});
}

} // namespace scripts
