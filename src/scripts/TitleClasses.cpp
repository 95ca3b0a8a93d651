/*
 * Hands the registry to the title behaviour's own define function.
 */
#include "runtime/Registry.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/ScriptsClasses.h"

namespace scripts {

void registerTitleClasses(runtime::Registry& registry) {
    Design_55_55_title::define(registry);
}

} // namespace scripts
