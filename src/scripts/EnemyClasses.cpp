/*
 * Gathers the registration of the enemy behaviour and fifteen actor event classes into one call,
 * handing the same registry to each class's own registerClass.
 */
#include "runtime/Registry.h"
#include "scripts/ActorEvents_14.h"
#include "scripts/ActorEvents_18.h"
#include "scripts/ActorEvents_2.h"
#include "scripts/ActorEvents_21.h"
#include "scripts/ActorEvents_27.h"
#include "scripts/ActorEvents_29.h"
#include "scripts/ActorEvents_47.h"
#include "scripts/ActorEvents_49.h"
#include "scripts/ActorEvents_53.h"
#include "scripts/ActorEvents_55.h"
#include "scripts/ActorEvents_57.h"
#include "scripts/ActorEvents_67.h"
#include "scripts/ActorEvents_71.h"
#include "scripts/ActorEvents_90.h"
#include "scripts/ActorEvents_92.h"
#include "scripts/Design_5_5_Enemy.h"
#include "scripts/ScriptsClasses.h"

namespace scripts {

// The list is kept by hand: a class added to it needs both its include above and a call here. The
// calls run in the order written, and nothing is caught, so an exception from one leaves those
// after it unmade.
void registerEnemyClasses(runtime::Registry& registry) {
    Design_5_5_Enemy::registerClass(registry);
    ActorEvents_2::registerClass(registry);
    ActorEvents_14::registerClass(registry);
    ActorEvents_18::registerClass(registry);
    ActorEvents_21::registerClass(registry);
    ActorEvents_27::registerClass(registry);
    ActorEvents_29::registerClass(registry);
    ActorEvents_47::registerClass(registry);
    ActorEvents_49::registerClass(registry);
    ActorEvents_53::registerClass(registry);
    ActorEvents_55::registerClass(registry);
    ActorEvents_57::registerClass(registry);
    ActorEvents_67::registerClass(registry);
    ActorEvents_71::registerClass(registry);
    ActorEvents_90::registerClass(registry);
    ActorEvents_92::registerClass(registry);
}

} // namespace scripts
