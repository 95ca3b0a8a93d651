#include "scripts/ActorEvents_25.h"

#include "com/vantrel/models/Actor.h"
#include "physics/dynamics/PhFixture.h"

namespace scripts {

void ActorEvents_25::init() {
    // The box reports overlaps and pushes nothing; without a body there is nothing to add it to.
    if (!actor->getBody()) {
        return;
    }
    actor->addRectangularShape(-2, 2, 17, 6);
    if (auto* fixture = actor->getLastCreatedFixture()) {
        fixture->setSensor(true);
    }
}

} // namespace scripts
