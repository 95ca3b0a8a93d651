/*
 * Plays a sound when its actor starts and repeats it through a periodic task tied to that actor.
 */
#include "scripts/ActorEvents_34.h"

#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/GameRules.h"

namespace scripts {

using com::vantrel::behavior::Script;

void ActorEvents_34::init() {
    // Without an actor there is nothing to simulate or to tie the task to, so no sound is played
    // either.
    if (!actor) {
        return;
    }
    actor->makeAlwaysSimulate(true);
    GameRules::playEffect("vendorsound");
    // Bound to the Shopkeeper: it ends once the shop recycles it.
    Script::runPeriodically(3500, runtime::Dynamic::newFunction([](runtime::Args) -> runtime::Dynamic {
                                // The callback captures nothing, so it does not depend on this
                                // script object.
                                GameRules::playEffect("vendorsound");
                                return {};
                            }),
                            actor);
}

void ActorEvents_34::registerClass(runtime::Registry& registry) {
    registry.define<ActorEvents_34>("scripts.ActorEvents_34", "com.vantrel.behavior.ActorScript");
    Script::setNameMap("scripts.ActorEvents_34", {{"Actor", "actor"}});
}

} // namespace scripts
