#pragma once

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"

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

} // namespace physics::common::math
