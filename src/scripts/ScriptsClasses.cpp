/*
 * Fills the registry with the game's script classes, passing it to each part's registration
 * function in turn, player classes first.
 */
#include "scripts/ScriptsClasses.h"

#include "com/vantrel/behavior/Script.h"
#include "runtime/Registry.h"

namespace scripts {

void registerScriptsClasses(runtime::Registry& registry) {
    registerPlayerClasses(registry);
    registerEnemyClasses(registry);
    registerRunClasses(registry);
    registerInterfaceClasses(registry);
    registerTitleClasses(registry);
    registerMenuClasses(registry);
}

} // namespace scripts
