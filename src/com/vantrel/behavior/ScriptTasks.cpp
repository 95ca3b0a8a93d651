#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/models/Actor.h"

namespace com::vantrel::behavior {

namespace {

std::shared_ptr<TimedTask> addTask(double delay, runtime::Dynamic toExecute, bool repeats,
                                   std::shared_ptr<models::Actor> actor) {
    auto task = std::make_shared<TimedTask>(std::move(toExecute), TimedTask::toMilliseconds(delay), repeats,
                                            std::move(actor));
    // Without an engine there is no list to count it down; the caller still gets its task.
    if (Script::engine) {
        Script::engine->tasks.push_back(task);
    }
    return task;
}

} // namespace

std::shared_ptr<TimedTask> Script::runLater(double delay, runtime::Dynamic toExecute,
                                            std::shared_ptr<models::Actor> actor) {
    return addTask(delay, std::move(toExecute), false, std::move(actor));
}

std::shared_ptr<TimedTask> Script::runPeriodically(double interval, runtime::Dynamic toExecute,
                                                   std::shared_ptr<models::Actor> actor) {
    return addTask(interval, std::move(toExecute), true, std::move(actor));
}

int Script::getStepSize() {
    return Engine::STEP_SIZE;
}

} // namespace com::vantrel::behavior
