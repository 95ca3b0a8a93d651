#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// Stays at the start until the end.
class WarpIn : public EasingFunction {
public:
    constexpr WarpIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
