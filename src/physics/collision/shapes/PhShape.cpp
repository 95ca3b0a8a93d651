#include "physics/collision/shapes/PhShape.h"

#include "physics/collision/PhDistance.h"
#include "physics/collision/PhDistanceInput.h"
#include "physics/collision/PhDistanceOutput.h"
#include "physics/collision/PhDistanceProxy.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"

namespace physics::collision::shapes {

using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

PhShape::PhShape() : m_radius(common::PhSettings::ph_linearSlop) {}

std::unique_ptr<PhShape> PhShape::copy() const {
    return nullptr;
}

void PhShape::set(const PhShape& other) {
    changed();
    m_radius = other.m_radius;
}

bool PhShape::testPoint(const PhTransform&, const PhVec2&) const {
    return false;
}

bool PhShape::rayCast(PhRayCastOutput&, const PhRayCastInput&, const PhTransform&) const {
    return false;
}

void PhShape::computeAABB(PhAABB&, const PhTransform&) const {}

void PhShape::computeMass(PhMassData&, double) const {}

double PhShape::computeSubmergedArea(const PhVec2&, double, const PhTransform&, PhVec2&) const {
    return 0;
}

bool PhShape::testOverlap(const PhShape& shapeA, const PhTransform& xfA, const PhShape& shapeB,
                          const PhTransform& xfB) {
    PhDistanceProxy proxyA;
    PhDistanceProxy proxyB;
    proxyA.set(shapeA);
    proxyB.set(shapeB);
    PhDistanceInput input;
    input.proxyA = &proxyA;
    input.proxyB = &proxyB;
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = true;
    // A cache not in use: no simplex of an earlier call is reused.
    PhSimplexCache cache;
    PhDistanceOutput output;
    PhDistance::distance(output, cache, input);
    return output.distance < 10.0 * PhMath::MIN_VALUE;
}

} // namespace physics::collision::shapes
