#include "scripts/ScriptsClasses.h"

#include "runtime/Registry.h"

namespace scripts {

void registerPlayerClasses(runtime::Registry& registry) {
    (void)registry;
}

} // namespace scripts
