/*
 * Declares a curve whose swings die down towards the middle value and build up again after it.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// ElasticOut, then ElasticIn.
class ElasticOutIn : public EasingFunction {
public:
    constexpr ElasticOutIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
