/*
 * Runs two numbers off one clock: tween() stores both ranges and starts the run, and updateValue()
 * blends both with a single eased progress, so they stay in step.
 */
#include "com/vantrel/utils/motion/TweenFloat2.h"

#include "com/vantrel/utils/motion/EasingFunction.h"

namespace com::vantrel::utils::motion {

TweenFloat2& TweenFloat2::tween(double startValue1, double endValue1, double startValue2, double endValue2,
                                const EasingFunction* easing, int duration) {
    m_startValue1 = startValue1;
    m_endValue1 = endValue1;
    m_startValue2 = startValue2;
    m_endValue2 = endValue2;
    // Both values are put on their starts before the run begins, so neither keeps a leftover from
    // an earlier run.
    m_value1 = startValue1;
    m_value2 = startValue2;
    _tween(easing, duration);
    return *this;
}

void TweenFloat2::updateValue() {
    // A curve that overshoots gives e outside 0 to 1, and both values then pass their bounds.
    const double e = easing()->apply(progress());
    m_value1 = m_startValue1 * (1 - e) + m_endValue1 * e;
    m_value2 = m_startValue2 * (1 - e) + m_endValue2 * e;
}

} // namespace com::vantrel::utils::motion
