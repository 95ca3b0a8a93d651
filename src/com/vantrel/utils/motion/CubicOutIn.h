#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// CubicOut, then CubicIn; both halves are one expression.
class CubicOutIn : public EasingFunction {
public:
    constexpr CubicOutIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
