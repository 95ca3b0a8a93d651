/*
 * Declares a curve that overshoots the middle value, dips below it, then goes on to 1.
 */
#pragma once

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

// BackOut, then BackIn.
class BackOutIn : public EasingFunction {
public:
    constexpr BackOutIn() = default;
    double apply(double t) const override;
};

} // namespace com::vantrel::utils::motion
