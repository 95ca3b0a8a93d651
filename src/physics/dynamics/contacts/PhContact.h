#pragma once

#include "physics/collision/PhManifold.h"
#include "physics/common/math/PhTransform.h"
#include "physics/dynamics/contacts/PhContactEdge.h"

#include <cstdint>

namespace physics::collision {
class PhWorldManifold;
}
namespace physics::common::math {
class PhSweep;
}
namespace physics::dynamics {
class PhContactListener;
class PhFixture;
} // namespace physics::dynamics

namespace physics::dynamics::contacts {

// A pair of fixtures of two bodies whose broad-phase boxes overlap. Each update recomputes the manifold
// through the pair class of the two shape kinds, carries the impulses of persisting points over, keeps
// the touching state and reports its changes to the contact listener.
class PhContact {
public:
    static constexpr int e_sensorFlag = 1;
    static constexpr int e_continuousFlag = 2;
    static constexpr int e_islandFlag = 4;
    static constexpr int e_toiFlag = 8;
    static constexpr int e_touchingFlag = 16;
    static constexpr int e_enabledFlag = 32;
    static constexpr int e_filterFlag = 64;
    // Set while the engine's listener holds the contact as begun and not yet ended, so that a contact
    // ended twice (by its owner and again by its destruction) is reported once.
    static constexpr int e_reportedFlag = 128;
    // The manifold was computed by the last update, at the kept transforms and shape revisions.
    static constexpr int e_keptFlag = 256;

    PhContact();
    virtual ~PhContact() = default;
    PhContact(const PhContact&) = delete;
    PhContact& operator=(const PhContact&) = delete;

    collision::PhManifold& getManifold() { return *m_manifold; }
    const collision::PhManifold& getManifold() const { return *m_manifold; }
    // Fills the record from the manifold and the bodies' transforms.
    void getWorldManifold(collision::PhWorldManifold& worldManifold) const;
    bool isTouching() const { return (m_flags & e_touchingFlag) != 0; }
    bool isContinuous() const { return (m_flags & e_continuousFlag) != 0; }
    void setSensor(bool flag);
    bool isSensor() const { return (m_flags & e_sensorFlag) != 0; }
    // The engine's "sensor" collision response clears it for one step in the pre-solve report.
    void setEnabled(bool flag);
    bool isEnabled() const { return (m_flags & e_enabledFlag) != 0; }
    PhContact* getNext() const { return m_next; }
    PhFixture* getFixtureA() const { return m_fixtureA; }
    PhFixture* getFixtureB() const { return m_fixtureB; }
    // The pair is checked against the filter again before its next update.
    void flagForFiltering() { m_flags |= e_filterFlag; }

    // Prepares the contact for a new pair; every flag but enabled is cleared.
    virtual void reset(PhFixture* fixtureA, PhFixture* fixtureB);
    // Recomputes m_manifold from the two shapes; the pair classes provide it.
    virtual void evaluate();
    void update(PhContactListener& listener);
    // The fraction of the step at which the two shapes, moving along the sweeps, first come within
    // ph_linearSlop.
    double computeTOI(const common::math::PhSweep& sweepA, const common::math::PhSweep& sweepB);

    // First what the contact pass reads of every contact, then the two edges the island flood walks.
    int m_flags = 0;

private:
    // Beside the flags, which every update reads anyway.
    bool m_evaluatesShapesOnly = false;
    // The updates in a row that evaluated the manifold again (saturating): a pair that keeps moving
    // keeps its manifold for the check only now and then, as the check and the keeping then cost
    // without ever saving an evaluation.
    std::uint8_t m_evaluationsInRow = 0;

public:
    PhContact* m_prev = nullptr;
    PhContact* m_next = nullptr; // while the contact waits in a factory pool, the next pooled contact
    PhFixture* m_fixtureA = nullptr;
    PhFixture* m_fixtureB = nullptr;
    // The current and the previous manifold; an update swaps the two instead of copying.
    collision::PhManifold* m_manifold;
    collision::PhManifold* m_oldManifold;
    PhContactEdge m_nodeA;
    PhContactEdge m_nodeB;

protected:
    // For the pair classes whose evaluate depends on nothing but the two shapes and the bodies'
    // transforms, and costs more than the check: their contacts keep the manifold while neither
    // changes. (Two circles collide faster than the check runs.)
    explicit PhContact(bool evaluatesShapesOnly);

private:
    // Whether the last manifold still is what evaluate would compute: neither body moved, bit for bit,
    // and neither shape changed since.
    bool keptManifoldHolds() const;
    void keepManifold();

    // After everything the passes read.
    collision::PhManifold m_manifolds[2];

public:
    double m_toi = 0;
    int key = -1; // the engine's key, given when the contact starts touching

private:
    common::math::PhTransform m_keptXfA;
    common::math::PhTransform m_keptXfB;
    std::uint64_t m_keptRevisionA = 0;
    std::uint64_t m_keptRevisionB = 0;
};

} // namespace physics::dynamics::contacts
