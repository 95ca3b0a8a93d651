#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// BackIn, then BackOut, both with the stronger overshoot 1.525 s.
class BackInOut : public EasingFunction {
public:
    constexpr BackInOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
