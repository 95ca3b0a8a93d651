/*
 * Declares a curve that starts at its steepest and levels off as t reaches 1.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// CubicIn mirrored.
class CubicOut : public EasingFunction {
public:
    constexpr CubicOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
