#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// A quarter circle; 0 outside -1..1, where the root would fail.
class CircIn : public EasingFunction {
public:
    constexpr CircIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
