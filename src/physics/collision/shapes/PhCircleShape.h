#pragma once

#include "physics/collision/shapes/PhShape.h"

namespace physics::collision::shapes {

// A circle of radius m_radius centred on m_p in the body's frame.
class PhCircleShape : public PhShape {
public:
    explicit PhCircleShape(double radius = 0);
    PhCircleShape(const PhCircleShape&) = default;
    PhCircleShape& operator=(const PhCircleShape&) = default;

    std::unique_ptr<PhShape> copy() const override;
    // Copies the radius, and the centre when other is a circle.
    void set(const PhShape& other) override;
    // The centre itself: changing it moves the circle.
    common::math::PhVec2& getLocalPosition() {
        changed();
        return m_p;
    }
    const common::math::PhVec2& getLocalPosition() const { return m_p; }
    void setLocalPosition(const common::math::PhVec2& position) {
        changed();
        m_p = position;
    }
    double getRadius() const { return m_radius; }
    void setRadius(double radius) {
        changed();
        m_radius = radius;
    }

    // A point on the circle counts as inside.
    bool testPoint(const common::math::PhTransform& xf, const common::math::PhVec2& p) const override;
    // A ray that starts inside reports no hit.
    bool rayCast(PhRayCastOutput& output, const PhRayCastInput& input,
                 const common::math::PhTransform& transform) const override;
    void computeAABB(PhAABB& aabb, const common::math::PhTransform& xf) const override;
    void computeMass(PhMassData& massData, double density) const override;
    double computeSubmergedArea(const common::math::PhVec2& normal, double offset,
                                const common::math::PhTransform& xf, common::math::PhVec2& c) const override;

    common::math::PhVec2 m_p;
};

} // namespace physics::collision::shapes
