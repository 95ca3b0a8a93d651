#include "scripts/ActorEvents_73.h"

#include "com/vantrel/models/Actor.h"
#include "physics/dynamics/PhFixture.h"

namespace scripts {

void ActorEvents_73::init() {
    // The circle catches what is near the blast's middle without pushing it.
    if (!actor->getBody()) {
        return;
    }
    actor->addCircularShape(0, -1, 9);
    if (auto* fixture = actor->getLastCreatedFixture()) {
        fixture->setSensor(true);
    }
}

} // namespace scripts
