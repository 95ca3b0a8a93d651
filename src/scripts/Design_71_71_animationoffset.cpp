/*
 * Jitters the timing of an animation once, when init runs, so `_plusminus` has to hold its value
 * before then.
 */
#include "scripts/Design_71_71_animationoffset.h"

#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"

#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;

void Design_71_71_animationoffset::registerClass(runtime::Registry& registry) {
    using T = Design_71_71_animationoffset;
    registry.define<T>("scripts.Design_71_71_animationoffset", "com.vantrel.behavior.ActorScript")
        .field("_plusminus", &T::_plusminus);
    Script::setNameMap("scripts.Design_71_71_animationoffset", {{"plusminus", "_plusminus"}});
}

void Design_71_71_animationoffset::init() {
    if (!actor || !actor->currAnimation) {
        return;
    }
    // NaN and infinity count as no spread, and a fraction is dropped: 12.7 gives 12.
    const double spread = std::isfinite(_plusminus) ? std::trunc(_plusminus) : 0;
    // Converting a double outside int's range is undefined, so a spread beyond 1e9 either way
    // becomes 0 rather than being clamped; p and -p then both fit an int.
    const int p = static_cast<int>(std::fabs(spread) > 1e9 ? 0 : spread);
    const auto& animation = actor->currAnimation;
    const int frames = actor->getNumFrames();
    for (int i = 0; i < frames; ++i) {
        const std::vector<int>& durations = animation->getFrameDurations();
        // A frame past the end of the durations list starts from 0.
        const int duration =
            i < static_cast<int>(durations.size()) ? durations[static_cast<std::size_t>(i)] : 0;
        animation->setFrameDuration(i, duration + Script::randomInt(p, -p));
    }
}

} // namespace scripts
