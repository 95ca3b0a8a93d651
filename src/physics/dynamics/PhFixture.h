#pragma once

#include "physics/collision/PhAABB.h"
#include "physics/common/math/PhTransform.h"
#include "physics/dynamics/PhFilterData.h"

#include <cstdint>
#include <memory>

namespace physics::collision {
class IBroadPhase;
class PhDynamicTreeNode;
class PhRayCastInput;
class PhRayCastOutput;
} // namespace physics::collision
namespace physics::collision::shapes {
class PhMassData;
class PhShape;
} // namespace physics::collision::shapes
namespace physics::common::math {
class PhTransform;
struct PhVec2;
} // namespace physics::common::math

namespace physics::dynamics {

class PhActor;
class PhBody;
class PhFixtureDef;

// One shape attached to a body, with its material, sensor flag, filter data, collision group and owner.
// It keeps the box covering its shape and its proxy in the world's broad phase.
class PhFixture {
public:
    PhFixture();
    ~PhFixture();
    PhFixture(const PhFixture&) = delete;
    PhFixture& operator=(const PhFixture&) = delete;

    // Fills the fixture from the definition, with its own copy of the shape; xf is not used. A spare
    // shape of the definition's type is set from it in place of a new copy.
    void create(PhBody* body, const common::math::PhTransform& xf, const PhFixtureDef& def,
                std::unique_ptr<collision::shapes::PhShape> spare = nullptr);
    // Gives up the shape, for the world to reuse; the proxy must be gone already.
    std::unique_ptr<collision::shapes::PhShape> destroy();
    void createProxy(collision::IBroadPhase& broadPhase, const common::math::PhTransform& xf);
    void destroyProxy(collision::IBroadPhase& broadPhase);
    // Moves the proxy to a box covering the shape at both transforms.
    void synchronize(collision::IBroadPhase& broadPhase, const common::math::PhTransform& transform1,
                     const common::math::PhTransform& transform2);

    // The shape's kind (0 circle, 1 polygon, 2 edge; -1 once the shape is released).
    int getType() const;
    collision::shapes::PhShape* getShape() const { return m_shape.get(); }
    void setSensor(bool sensor);
    bool isSensor() const { return m_isSensor; }
    void setFilterData(const PhFilterData& filter);
    PhFilterData getFilterData() const { return m_filter; }
    PhBody* getBody() const { return m_body; }
    PhFixture* getNext() const { return m_next; }
    PhActor* getUserData() const { return m_userData; }
    void SetUserData(PhActor* data) { m_userData = data; }
    bool testPoint(const common::math::PhVec2& p) const;
    bool rayCast(collision::PhRayCastOutput& output, const collision::PhRayCastInput& input) const;
    // Fills and returns massData with the shape's mass at the fixture's density.
    collision::shapes::PhMassData& getMassData(collision::shapes::PhMassData& massData) const;
    double getDensity() const { return m_density; }
    // Density only: the body's mass changes at its next mass reset.
    void setDensity(double density) { m_density = density; }
    double getFriction() const { return m_friction; }
    void setFriction(double friction) { m_friction = friction; }
    double getRestitution() const { return m_restitution; }
    void setRestitution(double restitution) { m_restitution = restitution; }
    collision::PhAABB& getAABB() { return m_aabb; }
    const collision::PhAABB& getAABB() const { return m_aabb; }

    collision::PhAABB m_aabb;
    double m_density = 0;
    PhFixture* m_next = nullptr;
    PhBody* m_body = nullptr;
    std::unique_ptr<collision::shapes::PhShape> m_shape;
    double m_friction = 0;
    double m_restitution = 0;
    collision::PhDynamicTreeNode* m_proxy = nullptr;
    PhFilterData m_filter;
    bool m_isSensor = false;
    PhActor* m_userData = nullptr;
    int groupID = 3; // PhContactFilter::ph_bodyGroup: the group of the body

private:
    // The shape's box where the last synchronize left the body: the next step starts from there, so its
    // start box is this one again unless the body was moved or the shape changed in between.
    common::math::PhTransform m_endTransform;
    collision::PhAABB m_endAABB;
    std::uint64_t m_endRevision = 0;
    bool m_endKnown = false;
};

} // namespace physics::dynamics
