/*
 * Declares a gently accelerating curve whose speed grows from rest in proportion to time.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// t squared.
class QuadIn : public EasingFunction {
public:
    constexpr QuadIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
