#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// CircIn, then CircOut; 0.5 outside -0.5..1.5.
class CircInOut : public EasingFunction {
public:
    constexpr CircInOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
