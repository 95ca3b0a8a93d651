/*
 * Declares a curve that hardly moves near either end and crosses the middle very fast.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// QuintIn, then QuintOut.
class QuintInOut : public EasingFunction {
public:
    constexpr QuintInOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
