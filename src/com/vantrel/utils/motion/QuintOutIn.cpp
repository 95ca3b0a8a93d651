/*
 * Covers both halves without a branch, because an odd power keeps the sign of w: below 0.5 before
 * the middle, above it after.
 */
#include "com/vantrel/utils/motion/QuintOutIn.h"

namespace com::vantrel::utils::motion {

double QuintOutIn::apply(double t) const {
    const double w = 2 * t - 1;
    return 0.5 * (w * (w * w) * (w * w) + 1);
}

} // namespace com::vantrel::utils::motion
