#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// Jumps from start to end halfway.
class WarpInOut : public EasingFunction {
public:
    constexpr WarpInOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
