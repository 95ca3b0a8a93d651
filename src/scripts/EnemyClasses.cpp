#include "scripts/ScriptsClasses.h"

#include "runtime/Registry.h"
#include "scripts/ActorEvents_2.h"
#include "scripts/ActorEvents_21.h"
#include "scripts/ActorEvents_47.h"
#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

void registerEnemyClasses(runtime::Registry& registry) {
    Design_5_5_Enemy::registerClass(registry);
    ActorEvents_2::registerClass(registry);
    ActorEvents_21::registerClass(registry);
    ActorEvents_47::registerClass(registry);
}

} // namespace scripts
