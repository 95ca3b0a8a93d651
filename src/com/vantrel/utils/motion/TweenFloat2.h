/*
 * Puts two independent ranges under the timing inherited from TweenObject, so one duration and one
 * easing drive both.
 */
#pragma once

#include "com/vantrel/utils/motion/TweenObject.h"

namespace com::vantrel::utils::motion {

// Two numbers tweened together with one time and one easing.
class TweenFloat2 : public TweenObject {
public:
    // Replaces both ranges at once and returns this same object, so calls can be chained; duration
    // is in ms.
    TweenFloat2& tween(double startValue1, double endValue1, double startValue2, double endValue2,
                       const EasingFunction* easing, int duration);

    double startValue1() const { return m_startValue1; }
    double endValue1() const { return m_endValue1; }
    double value1() const { return m_value1; }
    double startValue2() const { return m_startValue2; }
    double endValue2() const { return m_endValue2; }
    double value2() const { return m_value2; }

    // Recomputes both values from the current progress and leaves the bounds as tween() set them.
    void updateValue() override;

private:
    // Bounds and values are all 0 until the first tween().
    double m_startValue1 = 0;
    double m_endValue1 = 0;
    double m_value1 = 0;
    double m_startValue2 = 0;
    double m_endValue2 = 0;
    double m_value2 = 0;
};

} // namespace com::vantrel::utils::motion
