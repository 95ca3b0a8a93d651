/*
 * Declares a curve that starts at its highest speed and brakes evenly to rest.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// QuadIn mirrored.
class QuadOut : public EasingFunction {
public:
    constexpr QuadOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
