// Internal to physics: the vector steps that every joint type's solver shares.
#pragma once

#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/PhBody.h"

namespace physics::dynamics::joints::detail {

// The body's rotation applied to (localAnchor - local mass centre), from its transform as it stands.
inline common::math::PhVec2 anchorArm(const PhBody& body, const common::math::PhVec2& localAnchor) {
    using common::math::PhMath;
    return PhMath::mulMV(body.m_xf.R, PhMath::subtractVV(localAnchor, body.m_sweep.localCenter));
}

// The body's rotation applied to a local vector; unlike PhBody::getWorldVector it draws nothing from
// the vector pool, which the joints never touch.
inline common::math::PhVec2 worldVector(const PhBody& body, const common::math::PhVec2& localVector) {
    return common::math::PhMath::mulMV(body.m_xf.R, localVector);
}

// The body's inverse rotation applied to a world vector, without the pool.
inline common::math::PhVec2 localVector(const PhBody& body, const common::math::PhVec2& worldVector) {
    return common::math::PhMath::mulTMV(body.m_xf.R, worldVector);
}

} // namespace physics::dynamics::joints::detail
