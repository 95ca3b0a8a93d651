/*
 * Declares a curve that is flat at both ends and steepest in the middle.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// CubicIn, then CubicOut.
class CubicInOut : public EasingFunction {
public:
    constexpr CubicInOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
