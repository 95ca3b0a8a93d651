#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// t to the fourth.
class QuartIn : public EasingFunction {
public:
    constexpr QuartIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
