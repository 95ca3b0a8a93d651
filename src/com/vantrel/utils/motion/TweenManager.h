#pragma once

#include <memory>
#include <vector>

namespace com::vantrel::utils::motion {

class TweenObject;
class TweenTimer;

// Keeps the running tweens and advances them once per fixed step. Static state only.
class TweenManager {
public:
    using TweenList = std::vector<std::shared_ptr<TweenObject>>;

    // The running and paused tweens; a removal moves the last entry into the freed position.
    static const TweenList& activeObjects();
    // The tweens that completed since the start of the latest pass.
    static const TweenList& finishedObjects();

    // Drops both lists without callbacks; the dropped tweens keep their flags.
    static void resetStatics();
    // Appends a tween to the active list; a tween already listed is not listed again.
    static void markActive(TweenObject& tween);
    // Takes a running tween out without completing it and clears its flags; unlisted ones are left alone.
    static void cancel(TweenObject& tween);
    // Completes a listed tween at once; a paused one is left running, since it cannot advance.
    static void finish(TweenObject& tween);
    // One pass: every listed tween advances by elapsed ms, from the last position to the first.
    static void update(int elapsed);
    // A new timer, started with the duration in ms; attach the completion with doOnComplete.
    static std::shared_ptr<TweenTimer> timer(int duration);
};

} // namespace com::vantrel::utils::motion
