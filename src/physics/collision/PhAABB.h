#pragma once

#include "physics/common/math/PhVec2.h"

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
#if defined(__SSE2__)
        // The same four tests (false for a NaN), two lanes at a time and one branch.
        const __m128d lower = _mm_cmpge_pd(load(aabb.lowerBound), load(lowerBound));
        const __m128d upper = _mm_cmpge_pd(load(upperBound), load(aabb.upperBound));
        return _mm_movemask_pd(_mm_and_pd(lower, upper)) == 3;
#else
        return aabb.lowerBound.x >= lowerBound.x && aabb.lowerBound.y >= lowerBound.y &&
               upperBound.x >= aabb.upperBound.x && upperBound.y >= aabb.upperBound.y;
#endif
    }
    // Slab test; the fraction is not checked against 0 or maxFraction, the caller checks it.
    bool rayCast(PhRayCastOutput& output, const PhRayCastInput& input) const;
    // True when the boxes overlap or touch.
    bool testOverlap(const PhAABB& other) const {
#if defined(__SSE2__)
        // The same four differences and tests, two lanes at a time.
        const __m128d d1 = _mm_sub_pd(load(other.lowerBound), load(upperBound));
        const __m128d d2 = _mm_sub_pd(load(lowerBound), load(other.upperBound));
        const __m128d zero = _mm_setzero_pd();
        return _mm_movemask_pd(_mm_or_pd(_mm_cmpgt_pd(d1, zero), _mm_cmpgt_pd(d2, zero))) == 0;
#else
        const double d1X = other.lowerBound.x - upperBound.x;
        const double d1Y = other.lowerBound.y - upperBound.y;
        const double d2X = lowerBound.x - other.upperBound.x;
        const double d2Y = lowerBound.y - other.upperBound.y;
        // One branch for the four tests: the tree's searches cannot predict which side misses.
        return !((d1X > 0) | (d1Y > 0) | (d2X > 0) | (d2Y > 0));
#endif
    }
    // The smallest box around both, a NaN carried through; this box may be one of them.
    void combine(const PhAABB& aabb1, const PhAABB& aabb2) {
#if defined(__SSE2__)
        // min and max of two lanes pick as a < b ? a : b and a > b ? a : b do; a NaN, rare, takes the
        // scalar way below to its quiet NaN.
        const __m128d lower1 = load(aabb1.lowerBound);
        const __m128d lower2 = load(aabb2.lowerBound);
        const __m128d upper1 = load(aabb1.upperBound);
        const __m128d upper2 = load(aabb2.upperBound);
        const __m128d unordered = _mm_or_pd(_mm_cmpunord_pd(lower1, lower2), _mm_cmpunord_pd(upper1, upper2));
        if (_mm_movemask_pd(unordered) == 0) {
            _mm_storeu_pd(&lowerBound.x, _mm_min_pd(lower1, lower2));
            _mm_storeu_pd(&upperBound.x, _mm_max_pd(upper1, upper2));
            return;
        }
#endif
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
#if defined(__SSE2__)
    static __m128d load(const common::math::PhVec2& v) {
        static_assert(sizeof(common::math::PhVec2) == 2 * sizeof(double));
        return _mm_loadu_pd(&v.x);
    }
#endif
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
