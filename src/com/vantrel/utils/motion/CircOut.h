/*
 * Declares a curve that climbs steeply from 0 and flattens out as t reaches 1.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// CircIn mirrored; 0 outside 0..2.
class CircOut : public EasingFunction {
public:
    constexpr CircOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
