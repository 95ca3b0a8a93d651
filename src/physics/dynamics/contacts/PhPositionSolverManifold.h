#pragma once

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhVec2.h"

namespace physics::dynamics::contacts {

class PhContactConstraint;

// The world normal, points and separations of one contact constraint at the bodies' current poses.
class PhPositionSolverManifold {
public:
    void initialize(const PhContactConstraint& constraint);

    common::math::PhVec2 m_normal;
    common::math::PhVec2 m_points[common::PhSettings::ph_maxManifoldPoints];
    double m_separations[common::PhSettings::ph_maxManifoldPoints] = {};
};

} // namespace physics::dynamics::contacts
