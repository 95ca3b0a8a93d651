#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// Backs off below 0 before it rises.
class BackIn : public EasingFunction {
public:
    constexpr BackIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
