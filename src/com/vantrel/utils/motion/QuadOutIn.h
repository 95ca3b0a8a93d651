/*
 * Declares a curve that is fast at both ends and rests for an instant at the middle.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// QuadOut, then QuadIn.
class QuadOutIn : public EasingFunction {
public:
    constexpr QuadOutIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
