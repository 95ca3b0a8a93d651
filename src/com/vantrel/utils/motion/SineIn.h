#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// A quarter cosine wave: a slow start.
class SineIn : public EasingFunction {
public:
    constexpr SineIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
