#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// BounceOut mirrored: the bounces come first.
class BounceIn : public EasingFunction {
public:
    constexpr BounceIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
