#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// Jumps to the end as soon as time has passed.
class WarpOut : public EasingFunction {
public:
    constexpr WarpOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
