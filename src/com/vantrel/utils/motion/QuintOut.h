/*
 * Declares a curve that leaves the start fast and spends its later part close to the end value.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// QuintIn mirrored.
class QuintOut : public EasingFunction {
public:
    constexpr QuintOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
