#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// SineOut over the first half, SineIn over the second.
class SineOutIn : public EasingFunction {
public:
    constexpr SineOutIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
