#include "scripts/ActorEvents_88.h"

#include "com/vantrel/models/Actor.h"

namespace scripts {

void ActorEvents_88::init() {
    // Kept updated off screen; "Movement" names, places and removes it.
    actor->makeAlwaysSimulate();
    actor->setAlpha(0.35);
}

} // namespace scripts
