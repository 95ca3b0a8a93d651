#include "scripts/ScriptsClasses.h"

#include "runtime/Registry.h"

namespace scripts {

void registerRunClasses(runtime::Registry& registry) {
    (void)registry;
}

} // namespace scripts
