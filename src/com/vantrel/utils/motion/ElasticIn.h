#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// A growing oscillation of period 0.3 that snaps to the end.
class ElasticIn : public EasingFunction {
public:
    constexpr ElasticIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
