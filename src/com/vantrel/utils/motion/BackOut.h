#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// Overshoots 1 before it settles.
class BackOut : public EasingFunction {
public:
    constexpr BackOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
