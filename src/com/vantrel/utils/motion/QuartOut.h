/*
 * Declares a curve that covers most of its range early and then creeps to the end.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// QuartIn mirrored.
class QuartOut : public EasingFunction {
public:
    constexpr QuartOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
