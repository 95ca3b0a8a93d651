#pragma once

#include <array>
#include <memory>

namespace com::vantrel::utils::motion {
class TweenFloat;
class TweenFloat2;
class TweenObject;
} // namespace com::vantrel::utils::motion

namespace com::vantrel::models::actor {

// The actor's four property tweens, made once with the actor and reused by every later glide, so that a new
// glide of a property takes over the running one. Pauses, resumes and cancels all four together.
class ActorTweenProperties {
public:
    ActorTweenProperties();

    // Marks all four paused, running or not; a paused tween keeps its elapsed time.
    void pause();
    void unpause();
    // Takes the running ones out of the tween manager without completing them.
    void cancel();

    // Top-left x and y, scene pixels.
    std::shared_ptr<utils::motion::TweenFloat2> xy;
    // Degrees.
    std::shared_ptr<utils::motion::TweenFloat> angle;
    std::shared_ptr<utils::motion::TweenFloat> alpha;
    std::shared_ptr<utils::motion::TweenFloat2> realScaleXY;

private:
    // The four in field order.
    std::array<utils::motion::TweenObject*, 4> all() const;
};

} // namespace com::vantrel::models::actor
