/*
 * Fills a registry with the interface sheets by handing it to each class's static `define` in
 * turn. No object is made and no state is kept here: the only thing that passes through is the
 * registry reference, and whatever the classes add to it is the result. Which names and members a
 * class gets is decided inside its own `define`, so this list settles only which classes are
 * included and in what order.
 */
#include "scripts/ActorEvents_100.h"
#include "scripts/ActorEvents_102.h"
#include "scripts/ActorEvents_104.h"
#include "scripts/ActorEvents_108.h"
#include "scripts/ActorEvents_111.h"
#include "scripts/ActorEvents_113.h"
#include "scripts/ActorEvents_118.h"
#include "scripts/ActorEvents_120.h"
#include "scripts/ActorEvents_123.h"
#include "scripts/ActorEvents_127.h"
#include "scripts/ActorEvents_131.h"
#include "scripts/ActorEvents_136.h"
#include "scripts/ActorEvents_140.h"
#include "scripts/ActorEvents_149.h"
#include "scripts/ActorEvents_155.h"
#include "scripts/ActorEvents_157.h"
#include "scripts/ActorEvents_16.h"
#include "scripts/ActorEvents_167.h"
#include "scripts/ActorEvents_32.h"
#include "scripts/ActorEvents_36.h"
#include "scripts/ActorEvents_63.h"
#include "scripts/ActorEvents_76.h"
#include "scripts/ActorEvents_82.h"
#include "scripts/ActorEvents_84.h"
#include "scripts/ActorEvents_9.h"
#include "scripts/ActorEvents_96.h"
#include "scripts/ActorEvents_98.h"
#include "scripts/ScriptsClasses.h"

namespace scripts {

// Adding a sheet takes two edits, its header above and a call here; with the header alone the code
// still compiles, but this function leaves the class undefined. The calls follow the sheet numbers
// upwards, 9 to 167, while the headers are sorted as text, which puts 100 before 16.
void registerInterfaceClasses(runtime::Registry& registry) {
    ActorEvents_9::define(registry);
    ActorEvents_16::define(registry);
    ActorEvents_32::define(registry);
    ActorEvents_36::define(registry);
    ActorEvents_63::define(registry);
    ActorEvents_76::define(registry);
    ActorEvents_82::define(registry);
    ActorEvents_84::define(registry);
    ActorEvents_96::define(registry);
    ActorEvents_98::define(registry);
    ActorEvents_100::define(registry);
    ActorEvents_102::define(registry);
    ActorEvents_104::define(registry);
    ActorEvents_108::define(registry);
    ActorEvents_111::define(registry);
    ActorEvents_113::define(registry);
    ActorEvents_118::define(registry);
    ActorEvents_120::define(registry);
    ActorEvents_123::define(registry);
    ActorEvents_127::define(registry);
    ActorEvents_131::define(registry);
    ActorEvents_136::define(registry);
    ActorEvents_140::define(registry);
    ActorEvents_149::define(registry);
    ActorEvents_155::define(registry);
    ActorEvents_157::define(registry);
    ActorEvents_167::define(registry);
}

} // namespace scripts
