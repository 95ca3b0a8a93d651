/*
 * Declares a curve with a steep start and an almost still end; t = 0.5 already gives about 0.97.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// ExpoIn mirrored.
class ExpoOut : public EasingFunction {
public:
    constexpr ExpoOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
