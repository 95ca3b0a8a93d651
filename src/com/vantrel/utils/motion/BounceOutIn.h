/*
 * Declares a curve with no fields, so a single const object can be shared between callers.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// BounceOut, then BounceIn.
class BounceOutIn : public EasingFunction {
public:
    constexpr BounceOutIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
