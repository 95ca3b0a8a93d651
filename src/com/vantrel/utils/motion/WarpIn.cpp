/*
 * Yields 0 for every t below 1, even 0.99.
 */
#include "com/vantrel/utils/motion/WarpIn.h"

namespace com::vantrel::utils::motion {

double WarpIn::apply(double t) const {
    return t < 1 ? 0 : 1;
}

} // namespace com::vantrel::utils::motion
