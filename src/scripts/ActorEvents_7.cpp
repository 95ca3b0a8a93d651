#include "scripts/ActorEvents_7.h"

#include "com/vantrel/models/Actor.h"

namespace scripts {

void ActorEvents_7::init() {
    // Shots of one volley look different from one another.
    actor->setCurrentFrame(Script::randomInt(0, actor->getNumFrames() - 1));
}

} // namespace scripts
