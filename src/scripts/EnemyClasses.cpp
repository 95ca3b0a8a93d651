#include "scripts/ScriptsClasses.h"

#include "runtime/Registry.h"

namespace scripts {

void registerEnemyClasses(runtime::Registry& registry) {
    (void)registry;
}

} // namespace scripts
