#pragma once

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"

#include <bit>
#include <cstdint>

namespace physics::common::math {

// A rigid pose: a local point p maps to R * p + position.
class PhTransform {
public:
    PhVec2 position;
    PhMat22 R;

    constexpr PhTransform() = default;
    constexpr PhTransform(const PhVec2& pos, const PhMat22& r) : position(pos), R(r) {}

    void initialize(const PhVec2& pos, const PhMat22& r) {
        position = pos;
        R = r;
    }
    void setIdentity() {
        position.setZero();
        R.setIdentity();
    }
    void set(const PhTransform& x) {
        position = x.position;
        R = x.R;
    }
    double getAngle() const;
    // R * v + position, a new vector.
    PhVec2 multiply(const PhVec2& v) const {
        const PhVec2 r = R.multiplyV(v);
        return {r.x + position.x, r.y + position.y};
    }

    bool operator==(const PhTransform&) const = default;
};

// Bit for bit the same pose (unlike ==, -0 differs from 0): what a step computed from one is then
// what it computes from the other.
inline bool sameBits(const PhTransform& a, const PhTransform& b) {
    const auto same = [](double x, double y) {
        return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
    };
    return same(a.position.x, b.position.x) && same(a.position.y, b.position.y) && same(a.R.col1.x, b.R.col1.x) &&
           same(a.R.col1.y, b.R.col1.y) && same(a.R.col2.x, b.R.col2.x) && same(a.R.col2.y, b.R.col2.y);
}

} // namespace physics::common::math
