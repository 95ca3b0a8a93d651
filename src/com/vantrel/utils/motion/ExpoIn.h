#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// 2^(10(t - 1)): almost still, then steep.
class ExpoIn : public EasingFunction {
public:
    constexpr ExpoIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
