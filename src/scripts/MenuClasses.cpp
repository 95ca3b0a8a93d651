/*
 * Passes one registry to the `registerClass` of four Design classes and two ActorEvents classes in
 * turn. A further class needs its header and a call here to be registered by this function.
 */
#include "runtime/Registry.h"
#include "scripts/ActorEvents_34.h"
#include "scripts/ActorEvents_44.h"
#include "scripts/Design_22_22_vendor.h"
#include "scripts/Design_34_34_menu.h"
#include "scripts/Design_42_42_button2.h"
#include "scripts/Design_53_53_gameover.h"
#include "scripts/ScriptsClasses.h"

namespace scripts {

void registerMenuClasses(runtime::Registry& registry) {
    Design_53_53_gameover::registerClass(registry);
    Design_34_34_menu::registerClass(registry);
    Design_42_42_button2::registerClass(registry);
    Design_22_22_vendor::registerClass(registry);
    ActorEvents_34::registerClass(registry);
    ActorEvents_44::registerClass(registry);
}

} // namespace scripts
