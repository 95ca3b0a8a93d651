#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// Snaps to the end and oscillates around it, decaying.
class ElasticOut : public EasingFunction {
public:
    constexpr ElasticOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
