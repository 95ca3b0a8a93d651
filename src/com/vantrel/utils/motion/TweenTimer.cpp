/*
 * Runs a delay on the base tween's clock, with the shared linear easing and no value.
 */
#include "com/vantrel/utils/motion/TweenTimer.h"

#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"

namespace com::vantrel::utils::motion {

TweenTimer& TweenTimer::tween(int duration) {
    _tween(Easing::linear, duration);
    return *this;
}

} // namespace com::vantrel::utils::motion
