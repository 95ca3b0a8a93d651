/*
 * Pins down when timed tasks fire, by stepping the engine one pass at a time and noting the passes
 * in which a callback ran. Script::runLater and Script::runPeriodically put tasks in
 * engine->tasks, and engine->update takes a step of 10 ms off those that are not held by a pause.
 * The tests cover rounding and overshoot, tasks bound to actors, and lists that change during or
 * between passes. The last test steps a task directly, without an engine.
 */
#include "com/vantrel/behavior/TimedTask.h"

#include "../EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace com::vantrel;
using behavior::Script;
using behavior::TimedTask;
using runtime::Dynamic;

namespace {

class TimedTaskTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        start();
        // The tests check the list's size and its first slot, so it must hold their own tasks
        // alone.
        engine->tasks.clear();
    }
    void TearDown() override {
        // The flag is static and outlives the engine object, so a test that failed while paused
        // would otherwise hold up the next one.
        Engine::paused = false;
        test::EngineTest::TearDown();
    }

    // Runs the passes and gives the numbers (from 1) of those in which `fired` grew.
    std::vector<int> passesFired(int passes, const int& fired) {
        std::vector<int> seen;
        for (int pass = 1; pass <= passes; ++pass) {
            const int before = fired;
            engine->update(Engine::STEP_SIZE);
            if (fired != before) {
                seen.push_back(pass);
            }
        }
        return seen;
    }

    // A callback counting its calls, and checking that it is given its own task.
    Dynamic counter(int& fired, std::shared_ptr<TimedTask>* own = nullptr) {
        // The task does not exist yet when its callback is made, so the callback keeps a pointer
        // to the caller's variable and reads it on firing. Both that variable and the counter must
        // outlive the task's last run.
        return Dynamic::newFunction([&fired, own](runtime::Args args) -> Dynamic {
            ++fired;
            if (own) {
                EXPECT_EQ(args.size(), 1u);
                EXPECT_EQ(args[0].objectAs<TimedTask>(), *own);
            }
            return {};
        });
    }
};

TEST_F(TimedTaskTest, FiresOnTheDelaysPass) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With steps of 10, a delay of 120 is used up in pass 12, while 125 has 5 left there and fires
    // in pass 13. A period of 15 has 5 left after pass 1 and stands at -5 in pass 2, where it
    // fires; adding 15 gives 10, which runs out in pass 3, and the pattern repeats. An empty list
    // means no firing within the passes run.
    const struct {
        const char* name;
        bool repeats;
        double delay;
        int passes;
        std::vector<int> expected;
    } cases[] = {
        {"zero", false, 0, 3, {1}},
        {"negative", false, -40, 3, {1}},
        {"not a number counts as 0", false, nan, 3, {1}},
        {"120", false, 120, 14, {12}},
        {"120.9 as 120", false, 120.9, 14, {12}},
        {"125", false, 125, 14, {13}},
        {"huge: held at the largest delay, not wrapped", false, 1e12, 5, {}},
        {"huge negative", false, -1e12, 3, {1}},
        {"period 15 carries its overshoot", true, 15, 9, {2, 3, 5, 6, 8, 9}},
        {"period 5: once a pass, never twice", true, 5, 4, {1, 2, 3, 4}},
        {"period not a number: every pass", true, nan, 3, {1, 2, 3}},
        {"huge negative period keeps firing", true, -1e12, 3, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A task left from the case before refers to that case's `fired` and `task`, which are
        // gone, so it must be out of the list before the next update.
        engine->tasks.clear();
        int fired = 0;
        std::shared_ptr<TimedTask> task;
        // The assignment is complete before the first update, so the callback finds its own task
        // to compare with.
        task = c.repeats ? Script::runPeriodically(c.delay, counter(fired, &task))
                         : Script::runLater(c.delay, counter(fired, &task));
        EXPECT_EQ(task->repeats, c.repeats);
        EXPECT_EQ(passesFired(c.passes, fired), c.expected);
        // A one-shot task leaves the list in the pass it fires.
        EXPECT_EQ(engine->tasks.size(), !c.repeats && !c.expected.empty() ? 0u : 1u);
    }
}

// The pool that recycles and reuses actors is built elsewhere; these set the actor's flags as it would.
TEST_F(TimedTaskTest, TaskOfAnActorNoLongerAliveIsDroppedUnfired) {
    // Any one of the three flags is enough to end the task, so each case sets a single one.
    const struct {
        const char* name;
        std::function<void(models::Actor&)> end;
    } cases[] = {
        {"dead", [](models::Actor& a) { a.dead = true; }},
        {"dying", [](models::Actor& a) { a.dying = true; }},
        {"recycled", [](models::Actor& a) { a.recycled = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->tasks.clear();
        auto actor = std::make_shared<models::Actor>();
        int fired = 0;
        // The delay of 30 would come due in the third pass. The actor ends after the first, so the
        // second has to drop the task before it is due.
        const std::shared_ptr<TimedTask> task = Script::runLater(30, counter(fired), actor);
        engine->update(Engine::STEP_SIZE);
        c.end(*actor);
        engine->update(Engine::STEP_SIZE);
        EXPECT_TRUE(task->done);
        EXPECT_TRUE(engine->tasks.empty());
        // Taken back alive, as the pool would: the task stays dropped.
        actor->dead = actor->dying = actor->recycled = false;
        // Five more passes go well beyond the original due time, so a task that had merely been
        // held would show itself here.
        EXPECT_EQ(passesFired(5, fired), std::vector<int>{});
    }
}

TEST_F(TimedTaskTest, PausesStopOnlyTheirOwnTasks) {
    auto actor = std::make_shared<models::Actor>();
    int unbound = 0;
    int bound = 0;
    Script::runLater(30, counter(unbound));
    Script::runLater(30, counter(bound), actor);
    Engine::paused = true;
    // The engine's pause holds the task without an actor, while the one bound to an actor fires on
    // time in pass 3.
    EXPECT_EQ(passesFired(5, bound), std::vector<int>{3});
    EXPECT_EQ(unbound, 0);
    Engine::paused = false;
    // The full 30 ms are still to run after the pause, hence pass 3 again; had the paused passes
    // counted, it would fire in pass 1.
    EXPECT_EQ(passesFired(5, unbound), std::vector<int>{3});

    // A paused actor holds its task even while the engine runs.
    actor->paused = true;
    bound = 0;
    const std::shared_ptr<TimedTask> held = Script::runLater(20, counter(bound), actor);
    passesFired(5, bound);
    // Five passes took nothing off the timer, so after the release it fires in the second pass.
    EXPECT_EQ(held->timer, 20);
    actor->paused = false;
    EXPECT_EQ(passesFired(3, bound), std::vector<int>{2});
}

TEST_F(TimedTaskTest, CallbacksEndTasksAndAddOthers) {
    std::vector<std::string> log;
    // Entries read "pass:event", and the periodic task ticks in every pass until something ends
    // it. A task added in pass 2 is stepped in that same pass: a delay of 10 reaches 0 at once,
    // while 20 has 10 left and fires in pass 3, after the tick because it stands later in the
    // list.
    const struct {
        const char* name;
        // What the periodic task's callback does on its second firing.
        std::function<void(TimedTask&)> onSecond;
        std::vector<std::string> expected;
    } cases[] = {
        {"done", [](TimedTask& t) { t.done = true; }, {"1:tick", "2:tick"}},
        {"repeats false", [](TimedTask& t) { t.repeats = false; }, {"1:tick", "2:tick"}},
        {"a new task of 10 fires in this pass",
         [&log](TimedTask&) {
             // Added during the pass, it is still given itself.
             Script::runLater(10, Dynamic::newFunction([&log](runtime::Args args) -> Dynamic {
                                  const auto self = args[0].objectAs<TimedTask>();
                                  log.push_back(self && self->interval == 10 ? "ten" : "ten without itself");
                                  return {};
                              }));
         },
         {"1:tick", "2:tick", "2:ten", "3:tick", "4:tick"}},
        {"a new task of 20 fires in the next",
         [&log](TimedTask&) { Script::runLater(20, test::recorder(log, "twenty")); },
         {"1:tick", "2:tick", "3:tick", "3:twenty", "4:tick"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->tasks.clear();
        log.clear();
        int pass = 0;
        int firings = 0;
        std::vector<std::string> seen;
        // The callback receives its own task as the first argument, which is how a case can end
        // the task from inside its firing.
        Script::runPeriodically(10, Dynamic::newFunction([&](runtime::Args args) -> Dynamic {
                                    log.push_back("tick");
                                    if (++firings == 2) {
                                        c.onSecond(*args[0].objectAs<TimedTask>());
                                    }
                                    return {};
                                }));
        for (pass = 1; pass <= 4; ++pass) {
            engine->update(Engine::STEP_SIZE);
            // The log is emptied after each pass, so an entry gets the number of the pass that
            // wrote it and keeps its order within it.
            for (const std::string& entry : log) {
                seen.push_back(std::to_string(pass) + ":" + entry);
            }
            log.clear();
        }
        EXPECT_EQ(seen, c.expected);
    }
}

// The pass keeps its own copy of the list from pass to pass; a list changed behind it must still be
// followed exactly.
TEST_F(TimedTaskTest, ATaskPutInAnothersPlaceBetweenPassesRunsAndTheOtherIsReleased) {
    int firstFired = 0;
    int secondFired = 0;
    std::shared_ptr<TimedTask> second;
    // Held weakly, so that the engine's list and the pass's own copy are what keeps the first task
    // alive.
    std::weak_ptr<TimedTask> first = Script::runPeriodically(10, counter(firstFired));
    engine->update(Engine::STEP_SIZE);
    second = std::make_shared<TimedTask>(counter(secondFired, &second), 10, true);
    // The list keeps its length, so a pass that compared sizes alone would miss the change.
    engine->tasks[0] = second;
    engine->update(Engine::STEP_SIZE);
    engine->update(Engine::STEP_SIZE);
    // The first task ran in the first pass only; the second, with a period of 10, ran in both
    // passes after the swap.
    EXPECT_EQ(firstFired, 1);
    EXPECT_EQ(secondFired, 2);
    // Fails if the pass's copy still holds the replaced task.
    EXPECT_TRUE(first.expired());
}

TEST_F(TimedTaskTest, StepSizeIsTheEngines) {
    // The pass numbers expected throughout these tests rest on this value.
    EXPECT_EQ(Script::getStepSize(), 10);
}

TEST(TimedTask, AStepOutsideTheEnginesPassGivesTheTaskToo) {
    std::shared_ptr<TimedTask> seen;
    auto task = std::make_shared<TimedTask>(Dynamic::newFunction([&seen](runtime::Args args) -> Dynamic {
                                                seen = args[0].objectAs<TimedTask>();
                                                return {};
                                            }),
                                            10, false);
    // One step of 10 uses up the whole delay, so the callback runs within this call. It must be
    // given the shared task itself, although no engine list holds it, and the one-shot task marks
    // itself done.
    task->update(10);
    EXPECT_EQ(seen, task);
    EXPECT_TRUE(task->done);
}

} // namespace
