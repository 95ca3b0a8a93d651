#pragma once

namespace com::vantrel::utils::motion {

// The fixed numbers of the easing curves. The curves use them as compile-time constants.
class EasingConstants {
public:
    static constexpr double PI = 3.141592653589793;
    static constexpr double PI_H = 1.5707963267948966;
    static constexpr double LN_2 = 0.6931471805599453;
    // 10 ln 2, so that e^(LN_2_10 x) = 2^(10x).
    static constexpr double LN_2_10 = 6.931471805599453;
    // How far the Back curves overshoot.
    static constexpr double overshoot = 1.70158;
    // The Elastic oscillation is not scaled.
    static constexpr double amplitude = 1;
    // The Elastic period in thousandths of normalised time: 0.3 of the run.
    static constexpr double period = 0.0003;
};

} // namespace com::vantrel::utils::motion
