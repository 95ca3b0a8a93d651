/*
 * Drives one tween from start to completion. A start resets the clock and flags and lists the
 * tween with the manager, whose passes then call update to move the time, recompute the value and
 * run the callbacks. The flags are settled before a callback runs, so a restart from inside one is
 * not overwritten afterwards.
 */
#include "com/vantrel/utils/motion/TweenObject.h"

#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/TweenManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace com::vantrel::utils::motion {

TweenObject& TweenObject::doOnUpdate(Callback callback) {
    m_onUpdate = callback ? std::make_shared<const Callback>(std::move(callback)) : nullptr;
    return *this;
}

TweenObject& TweenObject::doOnComplete(Callback callback) {
    m_onComplete = callback ? std::make_shared<const Callback>(std::move(callback)) : nullptr;
    return *this;
}

void TweenObject::_tween(const EasingFunction* easing, int duration) {
    if (!easing) {
        // The table's field may have been emptied by name; the tween still needs a curve.
        static const Linear fallback;
        easing = Easing::linear ? Easing::linear : &fallback;
    }
    m_easing = easing;
    m_duration = duration;
    if (!m_listed) {
        TweenManager::markActive(*this);
    }
    m_time = 0;
    m_active = true;
    m_paused = false;
    m_updated = false;
    m_finished = false;
    // Must come last: finish needs the tween listed and not paused, and a duration of 1 keeps
    // progress() from dividing by zero.
    if (m_duration == 0) {
        m_duration = 1;
        TweenManager::finish(*this);
    }
}

void TweenObject::update(int elapsed) {
    if (m_paused) {
        return;
    }
    // Summed in 64 bits so that a large elapsed cannot overflow int. With time 90, duration 100
    // and elapsed 20, the sum 110 is cut to 100 and the run completes.
    const std::int64_t sum = static_cast<std::int64_t>(m_time) + elapsed;
    if (sum > m_duration) {
        m_time = m_duration;
    } else {
        m_time = static_cast<int>(std::max<std::int64_t>(sum, std::numeric_limits<int>::min()));
    }
    updateValue();
    m_updated = true;
    if (m_time == m_duration) {
        m_active = false;
        m_finished = true;
        call(m_onUpdate);
        call(m_onComplete);
    } else {
        call(m_onUpdate);
    }
}

void TweenObject::call(const std::shared_ptr<const Callback>& callback) {
    if (callback) {
        // Held for the call: the callback may replace itself on this tween.
        const std::shared_ptr<const Callback> held = callback;
        (*held)();
    }
}

} // namespace com::vantrel::utils::motion
