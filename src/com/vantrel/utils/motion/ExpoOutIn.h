/*
 * Declares a curve that rushes to the middle value, nearly halts there and rushes on to the end.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// ExpoOut, then ExpoIn.
class ExpoOutIn : public EasingFunction {
public:
    constexpr ExpoOutIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
