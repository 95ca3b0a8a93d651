#pragma once

#include "com/vantrel/utils/motion/TweenObject.h"

namespace com::vantrel::utils::motion {

// A tweened number: value = startValue (1 - e) + endValue e, with e the eased progress.
class TweenFloat : public TweenObject {
public:
    // Sets the bounds, puts the value on the start and starts the run (duration in ms).
    TweenFloat& tween(double startValue, double endValue, const EasingFunction* easing, int duration);

    double startValue() const { return m_startValue; }
    double endValue() const { return m_endValue; }
    double value() const { return m_value; }

    void updateValue() override;

private:
    double m_startValue = 0;
    double m_endValue = 0;
    double m_value = 0;
};

} // namespace com::vantrel::utils::motion
