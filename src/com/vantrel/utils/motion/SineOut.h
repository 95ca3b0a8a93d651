#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// A quarter sine wave: a slow end.
class SineOut : public EasingFunction {
public:
    constexpr SineOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
