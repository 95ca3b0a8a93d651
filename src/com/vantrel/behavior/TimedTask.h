#pragma once

#include "runtime/Dynamic.h"

#include <memory>

namespace com::vantrel::models {
class Actor;
}

namespace com::vantrel::behavior {

// A delayed or periodic callback counted in milliseconds.
class TimedTask {
public:
    TimedTask(runtime::Dynamic callback, int intervalMs, bool repeats, std::shared_ptr<models::Actor> owner = {})
        : toExecute(std::move(callback)), interval(intervalMs), repeats(repeats), timeLeft(intervalMs),
          actor(std::move(owner)) {}
    virtual ~TimedTask() = default;

    // Counts the step down and runs the callback (with the task) when the time is up. A task bound to an
    // actor that has died is done without running.
    virtual void update(int elapsed);

    runtime::Dynamic toExecute;
    int interval;
    bool repeats;
    int timeLeft;
    std::shared_ptr<models::Actor> actor;
    bool done = false;
};

} // namespace com::vantrel::behavior
