#include "physics/collision/shapes/PhShape.h"

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhDistance.h"
#include "physics/collision/PhDistanceInput.h"
#include "physics/collision/PhDistanceOutput.h"
#include "physics/collision/PhDistanceProxy.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"

#include <algorithm>
#include <typeinfo>

namespace physics::collision::shapes {

using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {

// The boxes below decide only where they are this far inside or outside the boundary, far above the
// rounding of their sums and of the distance routine within k_boxReach metres of the origin: what they
// decide is what the routine answers. Nearer the boundary, touching shapes included, the routine decides.
constexpr double k_boxMargin = 1e-9;
constexpr double k_boxReach = 1e5;

enum class BoxAnswer { apart, overlapping, unknown };

// The world box of the core of a polygon that is an axis-aligned rectangle, under a transform without
// rotation: the core is then that box exactly.
bool placedRectangle(const PhShape& shape, const PhTransform& xf, PhAABB& box) {
    // Only the class itself: any other object takes the distance routine's checks.
    if (shape.m_type != PhShape::e_polygonShape || typeid(shape) != typeid(PhPolygonShape)) {
        return false;
    }
    const auto& polygon = static_cast<const PhPolygonShape&>(shape);
    const common::math::PhMat22& R = xf.R;
    if (polygon.m_vertexCount != 4 || R.col1.x != 1 || R.col1.y != 0 || R.col2.x != 0 || R.col2.y != 1) {
        return false;
    }
    // Edges running along x and along y in turn join the corners of one rectangle.
    const PhVec2* v = polygon.m_vertices.data();
    const bool alternating = (v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x) ||
                             (v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y == v[0].y);
    if (!alternating) {
        return false;
    }
    box.lowerBound.set(xf.position.x + std::min(v[0].x, v[2].x), xf.position.y + std::min(v[0].y, v[2].y));
    box.upperBound.set(xf.position.x + std::max(v[0].x, v[2].x), xf.position.y + std::max(v[0].y, v[2].y));
    return true;
}

// Two cores' boxes against each other, each shape's skin around its core. A NaN anywhere leaves every
// test below false, and the answer unknown.
BoxAnswer compareCores(const PhAABB& a, double radiusA, const PhAABB& b, double radiusB) {
    const bool inReach = a.lowerBound.x > -k_boxReach && a.lowerBound.y > -k_boxReach &&
                         a.upperBound.x < k_boxReach && a.upperBound.y < k_boxReach &&
                         b.lowerBound.x > -k_boxReach && b.lowerBound.y > -k_boxReach &&
                         b.upperBound.x < k_boxReach && b.upperBound.y < k_boxReach;
    if (!inReach) {
        return BoxAnswer::unknown;
    }
    // Negative where the boxes overlap along the axis, by as much.
    const double gapX = std::max(b.lowerBound.x - a.upperBound.x, a.lowerBound.x - b.upperBound.x);
    const double gapY = std::max(b.lowerBound.y - a.upperBound.y, a.lowerBound.y - b.upperBound.y);
    if (gapX < -k_boxMargin && gapY < -k_boxMargin) {
        return BoxAnswer::overlapping;
    }
    // The cores lie at least the gap apart, more than both skins.
    const double skins = radiusA + radiusB;
    if (gapX > skins + k_boxMargin || gapY > skins + k_boxMargin) {
        return BoxAnswer::apart;
    }
    return BoxAnswer::unknown;
}

} // namespace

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
    // Unturned rectangles, as most sensors are, are mostly decided by their boxes alone.
    PhAABB boxA;
    PhAABB boxB;
    if (placedRectangle(shapeA, xfA, boxA) && placedRectangle(shapeB, xfB, boxB)) {
        const BoxAnswer answer = compareCores(boxA, shapeA.m_radius, boxB, shapeB.m_radius);
        if (answer != BoxAnswer::unknown) {
            return answer == BoxAnswer::overlapping;
        }
    }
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
