#pragma once

namespace physics::dynamics {
class PhFixture;
}

namespace physics::collision {

// Receives the candidate pairs of a broad-phase search: the contact manager.
class PairCallback {
public:
    virtual ~PairCallback() = default;
    virtual void addPair(dynamics::PhFixture* fixtureA, dynamics::PhFixture* fixtureB) = 0;
};

} // namespace physics::collision
