/*
 * Declares a curve that winds up with growing swings, crosses the middle and settles with
 * shrinking ones.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// ElasticIn, then ElasticOut.
class ElasticInOut : public EasingFunction {
public:
    constexpr ElasticInOut() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
