/*
 * Declares a curve that is almost still at both ends and covers most of its range around the
 * middle.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// ExpoIn, then ExpoOut.
class ExpoInOut : public EasingFunction {
public:
    constexpr ExpoInOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
