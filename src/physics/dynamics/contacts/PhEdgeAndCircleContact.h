#pragma once

#include "physics/dynamics/contacts/PhContact.h"

#include <memory>

namespace physics::collision::shapes {
class PhCircleShape;
class PhEdgeShape;
} // namespace physics::collision::shapes
namespace physics::common::math {
class PhMat22;
class PhTransform;
} // namespace physics::common::math

namespace physics::dynamics::contacts {

// The contact of an edge (fixture A) and a circle (fixture B): one point at most, and no corner contact
// where a neighbouring edge of the chain takes over.
class PhEdgeAndCircleContact : public PhContact {
public:
    PhEdgeAndCircleContact() : PhContact(true) {}
    static std::unique_ptr<PhContact> create();
    // Nothing: the factory keeps the contact for reuse.
    static void destroy(PhContact* contact);

    void reset(PhFixture* fixtureA, PhFixture* fixtureB) override;
    void evaluate() override;
    void phCollideEdgeAndCircle(collision::PhManifold& manifold, const collision::shapes::PhEdgeShape& edgeA,
                                const common::math::PhTransform& xfA,
                                const collision::shapes::PhCircleShape& circleB,
                                const common::math::PhTransform& xfB);

    // The edge's own vertex vectors, none until the first evaluation.
    const common::math::PhVec2* m_v0 = nullptr;
    const common::math::PhVec2* m_v1 = nullptr;
    const common::math::PhVec2* m_v2 = nullptr;
    const common::math::PhVec2* m_v3 = nullptr;
};

} // namespace physics::dynamics::contacts
