/*
 * Hands time back unchanged, including values outside 0 to 1.
 */
#include "com/vantrel/utils/motion/Linear.h"

namespace com::vantrel::utils::motion {

double Linear::apply(double t) const {
    return t;
}

} // namespace com::vantrel::utils::motion
