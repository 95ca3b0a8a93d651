#include "com/vantrel/utils/motion/TweenFloat.h"

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

TweenFloat& TweenFloat::tween(double startValue, double endValue, const EasingFunction* easing,
                              int duration) {
    m_startValue = startValue;
    m_endValue = endValue;
    m_value = startValue;
    _tween(easing, duration);
    return *this;
}

void TweenFloat::updateValue() {
    const double e = easing()->apply(progress());
    // This form gives exactly the start at e = 0 and exactly the end at e = 1.
    m_value = m_startValue * (1 - e) + m_endValue * e;
}

} // namespace com::vantrel::utils::motion
