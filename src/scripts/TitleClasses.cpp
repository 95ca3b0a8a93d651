#include "scripts/ScriptsClasses.h"

#include "runtime/Registry.h"

namespace scripts {

void registerTitleClasses(runtime::Registry& registry) {
    (void)registry;
}

} // namespace scripts
