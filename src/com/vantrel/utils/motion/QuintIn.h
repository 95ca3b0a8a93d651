#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// t to the fifth.
class QuintIn : public EasingFunction {
public:
    constexpr QuintIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
