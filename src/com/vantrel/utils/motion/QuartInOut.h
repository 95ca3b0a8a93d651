/*
 * Declares a curve with flatter ends and a steeper middle than its quadratic counterpart.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// QuartIn, then QuartOut.
class QuartInOut : public EasingFunction {
public:
    constexpr QuartInOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
