/*
 * Declares the curve that adds no easing, for a tween that moves at constant speed.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// Progress equals time.
class Linear : public EasingFunction {
public:
    constexpr Linear() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
