#pragma once

#include "runtime/Dynamic.h"

#include <memory>

namespace com::vantrel::models {
class Actor;
}

namespace com::vantrel::behavior {

// A delayed or periodic callback counted in milliseconds, one engine step at a time. The engine's task
// list holds it; whoever made it may keep it too and change its fields, as may its own callback.
class TimedTask : public runtime::Object {
public:
    TimedTask(runtime::Dynamic toExecute, int interval, bool repeats,
              std::shared_ptr<models::Actor> actor = {})
        : toExecute(std::move(toExecute)), interval(interval), repeats(repeats), actor(std::move(actor)),
          timer(interval) {}

    // One step of the task: a task whose actor is no longer alive is done without running; an unbound
    // task waits while the engine is paused, a bound one while its actor is; otherwise the timer goes down
    // and, once it is at or below 0, the callback runs (given the task). A repeating task then carries its
    // overshoot into the next period. At most one firing per call.
    void update(int elapsed);
    // The same, with the task already held as a value by the caller for the length of the call (the
    // engine's pass), so firing costs no reference counting.
    void update(int elapsed, const runtime::Dynamic& self);

    // A delay in milliseconds as a whole number: truncated toward zero, NaN as 0, and values beyond the
    // 32-bit range held at its ends rather than wrapped (a huge delay must not come round as a negative
    // one and fire at once).
    static int toMilliseconds(double delay) noexcept;

    // Called with the task when it fires.
    runtime::Dynamic toExecute;
    int interval;
    bool repeats;
    // Empty for a task that belongs to the scene.
    std::shared_ptr<models::Actor> actor;
    // Time left until the next firing; may go below 0.
    int timer;
    bool done = false;
    // Kept for the scripting interface; nothing reads it.
    double actorCreateTime = 0;
    // A step of the game's own code in place of toExecute: called with the owner while the owner lives.
    // It needs no function value, so a task made for every new particle allocates nothing.
    void (*step)(runtime::Object& owner) = nullptr;
    std::weak_ptr<runtime::Object> owner;
};

} // namespace com::vantrel::behavior
