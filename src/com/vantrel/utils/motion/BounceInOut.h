/*
 * Declares a curve whose constexpr constructor lets Easing.cpp keep it as a constant-initialised
 * object.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// BounceIn, then BounceOut.
class BounceInOut : public EasingFunction {
public:
    constexpr BounceInOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
