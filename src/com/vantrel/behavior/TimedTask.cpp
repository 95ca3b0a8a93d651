#include "com/vantrel/behavior/TimedTask.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"

namespace com::vantrel::behavior {

void TimedTask::update(int elapsed) {
    if (actor && (actor->dead || actor->recycled)) {
        done = true;
        return;
    }
    if (!actor && Engine::paused) {
        return;
    }
    timeLeft -= elapsed;
    if (timeLeft > 0) {
        return;
    }
    if (const runtime::Function* fn = toExecute.ifFunction()) {
        fn->call({});
    }
    if (repeats) {
        timeLeft += interval;
    } else {
        done = true;
    }
}

} // namespace com::vantrel::behavior
