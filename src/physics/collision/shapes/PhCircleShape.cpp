/*
 * Answers geometric queries about a circle whose centre is given in the body's frame. The queries
 * first carry that centre into the world and then work with the radius alone, since rotation does
 * not change a circle. Mass is the exception: it is computed in the body's frame and needs no
 * transform.
 */
#include "physics/collision/shapes/PhCircleShape.h"

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"

#include <cmath>

namespace physics::collision::shapes {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {

// The circle's world centre: xf.position + R * p.
PhVec2 worldCenter(const PhTransform& xf, const PhVec2& p) {
    const common::math::PhMat22& R = xf.R;
    return {xf.position.x + (R.col1.x * p.x + R.col2.x * p.y),
            xf.position.y + (R.col1.y * p.x + R.col2.y * p.y)};
}

} // namespace

PhCircleShape::PhCircleShape(double radius) {
    m_type = e_circleShape;
    m_radius = radius;
}

std::unique_ptr<PhShape> PhCircleShape::copy() const {
    // The new circle starts with radius 0 and takes its real state from set.
    auto circle = std::make_unique<PhCircleShape>();
    circle->set(*this);
    return circle;
}

void PhCircleShape::set(const PhShape& other) {
    PhShape::set(other);
    if (const auto* circle = dynamic_cast<const PhCircleShape*>(&other)) {
        m_p = circle->m_p;
    }
}

bool PhCircleShape::testPoint(const PhTransform& xf, const PhVec2& p) const {
    const PhVec2 center = worldCenter(xf, m_p);
    const PhVec2 d = p - center;
    return PhMath::dot(d, d) <= m_radius * m_radius;
}

bool PhCircleShape::rayCast(PhRayCastOutput& output, const PhRayCastInput& input,
                            const PhTransform& transform) const {
    const PhVec2 position = worldCenter(transform, m_p);
    const PhVec2 d = input.p2 - input.p1;
    const double dd = PhMath::dot(d, d);
    if (dd < PhMath::MIN_VALUE) {
        return false;
    }
    const PhVec2 s = input.p1 - position;
    const double b = PhMath::dot(s, s) - m_radius * m_radius;
    const double k = PhMath::dot(s, d);
    // The hit solves dd * t^2 + 2 * k * t + b = 0, and sigma is a quarter of its discriminant; a
    // negative value means the line misses the circle.
    const double sigma = k * k - dd * b;
    if (sigma < 0) {
        return false;
    }
    // This is the nearer root times dd. From inside the circle b is negative, so the root exceeds
    // |k| and a is negative: no hit. For a unit circle at the origin and a ray from (-3, 0) to (1,
    // 0), dd = 16, k = -12, b = 8 and sigma = 16 give a = 8, a fraction of 0.5 and a hit at (-1,
    // 0).
    const double a = -(k + std::sqrt(sigma));
    if (a < 0) {
        return false;
    }
    if (a > input.maxFraction * dd) {
        return false;
    }
    const double fraction = a / dd;
    output.fraction = fraction;
    output.normal.set(s.x + fraction * d.x, s.y + fraction * d.y);
    output.normal.normalize();
    return true;
}

void PhCircleShape::computeAABB(PhAABB& aabb, const PhTransform& xf) const {
    const PhVec2 p = worldCenter(xf, m_p);
    aabb.lowerBound.set(p.x - m_radius, p.y - m_radius);
    aabb.upperBound.set(p.x + m_radius, p.y + m_radius);
}

void PhCircleShape::computeMass(PhMassData& massData, double density) const {
    const double r2 = m_radius * m_radius;
    massData.mass = density * PhSettings::ph_pi * r2;
    massData.center = m_p;
    // The inertia is about the body's origin, not the circle's centre, hence the added squared
    // distance. Radius 1 and centre (3, 0) give 9.5 times the mass.
    massData.I = massData.mass * (0.5 * r2 + PhMath::dot(m_p, m_p));
}

double PhCircleShape::computeSubmergedArea(const PhVec2& normal, double offset, const PhTransform& xf,
                                           PhVec2& c) const {
    const PhVec2 p = PhMath::mulX(xf, m_p);
    // l is the depth of the centre below the surface, with the fluid on the side opposite the
    // normal. A circle wholly above it returns 0 and leaves c unwritten.
    const double l = offset - PhMath::dot(normal, p);
    const double r = m_radius;
    if (l < PhMath::MIN_VALUE - r) {
        return 0;
    }
    if (l > r) {
        c = p;
        return PhSettings::ph_pi * (r * r);
    }
    const double r2 = r * r;
    const double l2 = l * l;
    // Area of the circular segment below the surface; at l = 0 it is half the disc. The centroid
    // offset is negative, so it moves from the centre against the normal, into the fluid.
    const double area = r2 * (std::asin(l / r) + PhSettings::ph_pi / 2) + l * std::sqrt(r2 - l2);
    const double com = -2.0 / 3.0 * std::pow(r2 - l2, 1.5) / area;
    c.x = p.x + com * normal.x;
    c.y = p.y + com * normal.y;
    return area;
}

} // namespace physics::collision::shapes
