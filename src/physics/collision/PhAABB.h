#pragma once

#include "physics/common/PhLanes.h"
#include "physics/common/math/PhVec2.h"

#include <cmath>
#include <limits>

namespace physics::collision {

class PhRayCastInput;
class PhRayCastOutput;

// An axis-aligned box. Every operation writes into the two corners in place, so a reference to the
// box, such as the world's screen bounds, stays valid while its corners are rewritten.
class PhAABB {
public:
    common::math::PhVec2 lowerBound;
    common::math::PhVec2 upperBound;

    PhAABB() = default;
    PhAABB(const common::math::PhVec2& lower, const common::math::PhVec2& upper)
        : lowerBound(lower), upperBound(upper) {}

    // Lower at most upper on both axes, and both corners finite.
    bool isValid() const;
    common::math::PhVec2 getCenter() const {
        return {(lowerBound.x + upperBound.x) * 0.5, (lowerBound.y + upperBound.y) * 0.5};
    }
    common::math::PhVec2 getExtents() const {
        return {(upperBound.x - lowerBound.x) * 0.5, (upperBound.y - lowerBound.y) * 0.5};
    }
    // True when this box encloses aabb, boundaries included.
    bool contains(const PhAABB& aabb) const {
        return aabb.lowerBound.x >= lowerBound.x && aabb.lowerBound.y >= lowerBound.y &&
               upperBound.x >= aabb.upperBound.x && upperBound.y >= aabb.upperBound.y;
    }
    // Slab test; the fraction is not checked against 0 or maxFraction, the caller checks it.
    bool rayCast(PhRayCastOutput& output, const PhRayCastInput& input) const;
    // True when the boxes overlap or touch; a NaN separates nothing on its axis.
    bool testOverlap(const PhAABB& other) const {
        // The four tests two lanes at a time, in one branch, which the tree's searches cannot predict.
        // BM_BroadPhaseStep/1000: 6.2 % less pinned time than the plain `||` of the four comparisons (90
        // rounds, middle half 4.8 to 7.3 %, load 25 to 31 on 15 cores), 4.2 % more instructions (callgrind).
        using L = common::PhLanes;
        const L d1 = L::load(other.lowerBound) - L::load(upperBound);
        const L d2 = L::load(lowerBound) - L::load(other.upperBound);
        return ((d1 > L::zero()) | (d2 > L::zero())).none();
    }
    // The smallest box around both, a NaN carried through; this box may be one of them.
    void combine(const PhAABB& aabb1, const PhAABB& aabb2) {
        const double lx = nanMin(aabb1.lowerBound.x, aabb2.lowerBound.x);
        const double ly = nanMin(aabb1.lowerBound.y, aabb2.lowerBound.y);
        const double ux = nanMax(aabb1.upperBound.x, aabb2.upperBound.x);
        const double uy = nanMax(aabb1.upperBound.y, aabb2.upperBound.y);
        lowerBound.set(lx, ly);
        upperBound.set(ux, uy);
    }
    void reset() {
        lowerBound.setZero();
        upperBound.setZero();
    }
    void setTo(const PhAABB& other) {
        lowerBound = other.lowerBound;
        upperBound = other.upperBound;
    }

    bool operator==(const PhAABB&) const = default;

private:
    static double nanMin(double a, double b) {
        if (std::isnan(a) || std::isnan(b)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        return a < b ? a : b;
    }
    static double nanMax(double a, double b) {
        if (std::isnan(a) || std::isnan(b)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        return a > b ? a : b;
    }
};

} // namespace physics::collision
