#include "scripts/ScriptsClasses.h"

#include "scripts/Design_55_55_title.h"

#include "runtime/Registry.h"

namespace scripts {

void registerTitleClasses(runtime::Registry& registry) {
    Design_55_55_title::define(registry);
}

} // namespace scripts
