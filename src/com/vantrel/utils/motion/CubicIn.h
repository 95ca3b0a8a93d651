/*
 * Declares a curve that starts almost flat and is steepest as t reaches 1.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// t cubed.
class CubicIn : public EasingFunction {
public:
    constexpr CubicIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
