#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// Jumps to the middle at once and to the end at the end.
class WarpOutIn : public EasingFunction {
public:
    constexpr WarpOutIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
