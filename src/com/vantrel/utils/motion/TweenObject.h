#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace com::vantrel::utils::motion {

class EasingFunction;

// The base of the tweens: an easing, elapsed time and duration in ms, the run's flags and two callbacks.
// Tweens are owned through std::shared_ptr (the manager keeps a running tween alive) and are long-lived:
// an owner restarts the same tween for every new motion.
class TweenObject : public std::enable_shared_from_this<TweenObject> {
public:
    using Callback = std::function<void()>;

    TweenObject() = default;
    virtual ~TweenObject() = default;
    TweenObject(const TweenObject&) = delete;
    TweenObject& operator=(const TweenObject&) = delete;

    const EasingFunction* easing() const { return m_easing; }
    // Elapsed ms since the start, never beyond the duration.
    int time() const { return m_time; }
    int duration() const { return m_duration; }
    // Started and not yet completed or cancelled.
    bool active() const { return m_active; }
    // Owners pause and resume a tween by this flag; while set, advancing does nothing.
    bool paused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }
    // Advanced at least once since the start; for a completed tween, until the manager's next pass.
    bool updated() const { return m_updated; }
    bool finished() const { return m_finished; }

    // Replace the callbacks (an empty one removes it); a start leaves them as they are.
    TweenObject& doOnUpdate(Callback callback);
    TweenObject& doOnComplete(Callback callback);

    // Starts or restarts the run: no easing means linear; a duration of 0 becomes 1 ms and completes
    // before this returns. The tween must be owned by a std::shared_ptr.
    void _tween(const EasingFunction* easing, int duration);

    // Advances by elapsed ms; called by the tween manager.
    void update(int elapsed);

    // Computes the subclass's values from time, duration and easing.
    virtual void updateValue() {}

protected:
    // time / duration, both as doubles.
    double progress() const { return static_cast<double>(m_time) / static_cast<double>(m_duration); }

private:
    friend class TweenManager;

    static void call(const std::shared_ptr<const Callback>& callback);

    const EasingFunction* m_easing = nullptr;
    int m_time = 0;
    int m_duration = 0;
    bool m_active = false;
    bool m_paused = false;
    bool m_updated = false;
    bool m_finished = false;
    // Whether the manager's active list holds this tween. Kept apart from `active`, which a completion
    // clears before its callbacks run, so a tween restarted from its own callback is listed only once.
    bool m_listed = false;
    // The manager's pass that last advanced this tween, or that was running when it was listed: each
    // tween is advanced at most once per pass, and a tween listed during a pass waits for the next.
    std::uint64_t m_pass = 0;
    // Shared so that a callback may replace itself while it runs.
    std::shared_ptr<const Callback> m_onUpdate;
    std::shared_ptr<const Callback> m_onComplete;
};

} // namespace com::vantrel::utils::motion
