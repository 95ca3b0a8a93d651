#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// Half a cosine wave: slow at both ends.
class SineInOut : public EasingFunction {
public:
    constexpr SineInOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
