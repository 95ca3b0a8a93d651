#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// CircOut, then CircIn; 0 below 0 and 1 above 1.
class CircOutIn : public EasingFunction {
public:
    constexpr CircOutIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
