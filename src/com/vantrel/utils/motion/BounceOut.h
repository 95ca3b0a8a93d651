#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// Falls to the end and bounces three times, each lower.
class BounceOut : public EasingFunction {
public:
    constexpr BounceOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
