#pragma once

#include <vector>

namespace physics::collision {
class PhManifold;
}
namespace physics::dynamics::contacts {
class PhContact;
}

namespace physics::dynamics {

class PhContactImpulse;

// The engine's contact listener. It keys each contact that starts touching, records it in the contact
// tables of the two owning actors or as an actor's entry into a region, removes it again when the contact
// ends, and applies the engine's "sensor" collision responses before each non-sensor contact is solved.
class PhContactListener {
public:
    // Rows of booleans indexed by two group IDs: true where the collision response between the groups
    // is "sensor", so that their bodies pass through each other while their contacts still count.
    using SensorResponses = std::vector<std::vector<bool>>;

    static PhContactListener ph_defaultListener;
    // The key the next contact to start touching receives; never reset while the program runs.
    static int KEY_LOCK;

    static void setSensorResponses(SensorResponses responses);
    static const SensorResponses& getSensorResponses();

    void beginContact(contacts::PhContact* contact);
    // Ends a begun contact once; a contact that never began, or already ended, is passed over.
    void endContact(contacts::PhContact* contact);
    void preSolve(contacts::PhContact* contact, const collision::PhManifold& oldManifold);
    void postSolve(contacts::PhContact*, const PhContactImpulse&) {}
};

} // namespace physics::dynamics
