#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// QuintOut, then QuintIn; both halves are one expression.
class QuintOutIn : public EasingFunction {
public:
    constexpr QuintOutIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
