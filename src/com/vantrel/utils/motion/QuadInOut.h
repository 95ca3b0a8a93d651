/*
 * Declares a curve that starts and ends at rest and moves fastest through the middle.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// QuadIn, then QuadOut.
class QuadInOut : public EasingFunction {
public:
    constexpr QuadInOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
