#pragma once

namespace com::vantrel::utils {

// Integer rounding and clamping helpers.
class Mathematics {
public:
    // Halves move away from zero: 2.5 gives 3, -2.5 gives -3; NaN gives 0.
    static int round(double x);
    // The lower bound is tested first, so min > max gives min.
    static int clamp(int a, int min, int max);
    static double fclamp(double a, double min, double max);
};

} // namespace com::vantrel::utils
