/*
 * Rounds doubles to integers and limits numbers to a range.
 */
#include "com/vantrel/utils/Mathematics.h"

#include "com/vantrel/utils/detail/Truncate.h"

namespace com::vantrel::utils {

int Mathematics::round(double x) {
    return detail::roundHalfAway(x);
}

int Mathematics::clamp(int a, int min, int max) {
    if (a < min) {
        return min;
    }
    if (a > max) {
        return max;
    }
    return a;
}

double Mathematics::fclamp(double a, double min, double max) {
    if (a < min) {
        return min;
    }
    if (a > max) {
        return max;
    }
    // NaN fails both comparisons and comes back unchanged, so a caller that needs a bounded result
    // must exclude it.
    return a;
}

} // namespace com::vantrel::utils
