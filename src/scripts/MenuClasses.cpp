#include "scripts/ScriptsClasses.h"

#include "runtime/Registry.h"

namespace scripts {

void registerMenuClasses(runtime::Registry& registry) {
    (void)registry;
}

} // namespace scripts
