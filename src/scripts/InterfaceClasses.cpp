#include "scripts/ScriptsClasses.h"

#include "runtime/Registry.h"

namespace scripts {

void registerInterfaceClasses(runtime::Registry& registry) {
    (void)registry;
}

} // namespace scripts
