/*
 * Declares a curve that lingers around its middle value and moves quickly near both ends.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// QuartOut, then QuartIn.
class QuartOutIn : public EasingFunction {
public:
    constexpr QuartOutIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
