/*
 * Drives the engine's frame loop by hand and checks how frame time becomes steps of 10, in which
 * order the phases of a step and a draw run, and how the task list behaves when callbacks change
 * it. The tests write straight into the engine's fields, listener arrays and the static Input
 * state, then call update(10), onUpdate(), postUpdate() or draw(). Recorders and probe objects
 * append strings to a log local to each test, and the order of these strings is what is compared.
 * Callbacks hold references to such locals, so what is left in the engine must not run after they
 * are gone.
 */
#include "EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/graphics/shaders/PostProcess.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "platform/app/Lib.h"
#include "platform/display/Sprite.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace com::vantrel;
using runtime::Dynamic;
using Phase = Engine::Phase;

namespace {

// Gives each test a started engine. The base SetUp runs first because start() works on what it
// prepares.
class FrameLoopTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        start();
    }
};

// logPhase takes nothing but the phase, so it finds the current test's log through this pointer.
// It is dereferenced unchecked and has to be set before a phase is reported.
std::vector<std::string>* phaseLog = nullptr;

// The phase's numeric value is the index into the table, so the names must stand in the order of
// the enumerators. A phase added or moved in Engine::Phase needs the same change here, or later
// phases get the wrong name and a value past the end reads outside the array.
const char* nameOf(Phase phase) {
    static const char* const names[] = {
        "tweens",     "activation",    "mouse",         "tasks",          "keys",
        "updated",    "physics",       "regions",       "collisionReset", "animations",
        "actors",     "keyPollEnd",    "tiles",         "transition",     "scrolling",
        "debugView",  "shake",         "clearOverlays", "resetContext",   "drawActors",
        "tileLayers", "engineDrawing", "textCache",     "drawTransition", "capture"};
    return names[static_cast<int>(phase)];
}

// The brackets keep a phase mark apart from an entry made by work inside that phase, as in
// "[tweens]" followed by "tween".
void logPhase(Phase phase) {
    phaseLog->push_back(std::string("[") + nameOf(phase) + "]");
}

// Stand-ins that report where the frame loop reaches them.
struct ProbeRegion : models::Region {
    // Like the log pointers of the other probes, this has no initial value: the test must set it
    // before the engine reaches the object.
    std::vector<std::string>* log;
    void innerUpdate(double, bool) override { log->push_back("region"); }
};
struct ProbeActor : models::Actor {
    std::vector<std::string>* log;
    void innerUpdate(double, bool) override { log->push_back("actor"); }
};
// The base gets null for its four last arguments; update() is overridden without calling the base,
// so a step only writes to the log.
struct ProbeTile : models::scene::Tile {
    std::vector<std::string>* log;
    ProbeTile() : Tile(0, -1, "", 0, nullptr, nullptr, nullptr, nullptr) {}
    void update(double) override { log->push_back("tile"); }
};
struct ProbeTransition : graphics::transitions::Transition {
    std::vector<std::string>* log;
    // The test places the object in engine->enter without starting it, so the constructor marks it
    // active itself.
    ProbeTransition() : Transition(100) { active = true; }
    void update(double) override { log->push_back("transition"); }
    void draw() override { log->push_back("transition draws"); }
};
struct ProbeLayer : models::scene::layers::RegularLayer {
    std::vector<std::string>* log;
    // The 4 is also the key under which the test enters this layer in engine->layers; keep the two
    // equal.
    ProbeLayer() : RegularLayer(4, "Back", 0, 1, 1, 1) {}
    void updatePosition(double, double, double) override { log->push_back("layer"); }
};
// Overrides capture() alone, so the log shows when the engine asks the pass for its picture but
// nothing about the shader being run.
struct ProbePass : graphics::shaders::PostProcess {
    ProbePass() : PostProcess(nullptr, "void main() { gl_FragColor = vec4(0.0); }", true) {}
    std::vector<std::string>* log;
    void capture() override { log->push_back("pass captures"); }
};

// Runs one frame that appears to have lasted elapsed, with accBefore left over from earlier
// frames, and returns how many steps it took. Steps are counted by an updated listener, which
// fires once in a step.
int countSteps(Engine& engine, double elapsed, double accBefore) {
    int steps = 0;
    // Assigning a new array, rather than pushing, drops the listener of the previous call. That
    // one refers to a counter that no longer exists and must be gone before onUpdate() runs.
    engine.whenUpdatedListeners = Dynamic::newArray({Dynamic::newFunction([&steps](runtime::Args) -> Dynamic {
        ++steps;
        return {};
    })});
    // Moving lastTime back stands for time passing, so no test has to wait. The exact comparison
    // of acc afterwards relies on the timer giving the same reading again inside onUpdate().
    engine.lastTime = platform::app::Lib::getTimer() - elapsed;
    engine.acc = accBefore;
    engine.onUpdate();
    return steps;
}

} // namespace

// A step is taken only while more than 10 has gathered: 25 gives two steps and leaves 5, while
// exactly 10 gives none and stays. Long frames count as 200 at most: 1000 with 5 left over makes
// 205, hence 20 steps and 5 left, and 1000 with nothing left over makes 200, hence 19 steps and 10
// left.
TEST_F(FrameLoopTest, StepsPerFrame) {
    const struct {
        double elapsed;
        double accBefore;
        int steps;
        double accAfter;
    } cases[] = {{25, 0, 2, 5}, {10, 0, 0, 10}, {1000, 5, 20, 5}, {1000, 0, 19, 10}, {11, 0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(countSteps(*engine, c.elapsed, c.accBefore), c.steps);
        EXPECT_EQ(engine->acc, c.accAfter);
    }
    // After the last row this is the length of the whole frame, 11, and neither the step size 10
    // nor the remainder 1.
    EXPECT_EQ(Engine::elapsedTime, 11);
}

// Puts one piece of work into many of the phases and compares a single log holding both the phase
// marks and the work. An entry under the wrong mark therefore fails as surely as a phase out of
// order.
TEST_F(FrameLoopTest, PhasesRunInTheirOrder) {
    std::vector<std::string> log;
    // Set before the observer is installed, since logPhase writes through the pointer without a
    // check.
    phaseLog = &log;
    Engine::phaseObserver = logPhase;

    auto tween = std::make_shared<utils::motion::TweenFloat>();
    tween->doOnUpdate([&log] { log.push_back("tween"); });
    // A length of 1000 leaves the tween unfinished after a step of 10, so its update callback adds
    // one entry.
    tween->tween(0, 1, nullptr, 1000);
    // The button is pressed but the pointer has not moved, so the mouse phase has just the pressed
    // listener to call.
    Input::mousePressed = true;
    engine->whenMousePressedListeners.push(test::recorder(log, "mouse"));
    // With an interval of 10 the task is due in the very step that update(10) runs.
    engine->tasks.push_back(std::make_shared<behavior::TimedTask>(test::recorder(log, "task"), 10, false));
    Input::define("fire", {90});
    Input::simulateKeyPress("fire");
    engine->whenKeyPressedListeners->set("fire", Dynamic::newArray({test::recorder(log, "key")}));
    // The listener was written directly into the map, so the flag that goes with it is set by
    // hand.
    engine->hasKeyPressedListeners = true;
    engine->whenUpdatedListeners.push(test::recorder(log, "updated"));
    auto region = std::make_shared<ProbeRegion>();
    region->log = &log;
    engine->regions.set(1, region);
    auto actor = std::make_shared<ProbeActor>();
    actor->log = &log;
    actor->physicsMode = 1;
    actor->isHUD = true;
    actor->ID = 5;
    actor->layer = engine->hudLayer.get();
    actor->whenDrawingListeners.push(test::recorder(log, "actor draws"));
    // The key must be the actor's own ID, 5, as set above.
    engine->allActors.set(5, actor);
    auto tile = std::make_shared<ProbeTile>();
    tile->log = &log;
    engine->animatedTiles.push_back(tile);
    auto transition = std::make_shared<ProbeTransition>();
    transition->log = &log;
    engine->enter = transition;
    auto layer = std::make_shared<ProbeLayer>();
    layer->log = &log;
    engine->layers.set(4, layer);
    engine->whenDrawingListeners.push(test::recorder(log, "engine draws"));
    auto pass = std::make_shared<ProbePass>();
    pass->log = &log;
    engine->addShader(*pass);

    // One step and one draw share the log, which fixes the order across both calls as well as
    // within each. A recorder writes its name and, if it gets arguments, a colon and their values,
    // as in "updated:10".
    engine->update(10);
    engine->draw();
    // The actor's drawing listener gets the context with its position in asset pixels.
    EXPECT_EQ(log, (std::vector<std::string>{"[tweens]",
                                             "tween",
                                             "[activation]",
                                             "[mouse]",
                                             "mouse",
                                             "[tasks]",
                                             "task",
                                             "[keys]",
                                             "key:true,false",
                                             "[updated]",
                                             "updated:10",
                                             "[physics]",
                                             "[regions]",
                                             "region",
                                             "[collisionReset]",
                                             "[animations]",
                                             "[actors]",
                                             "actor",
                                             "[keyPollEnd]",
                                             "[tiles]",
                                             "tile",
                                             "[transition]",
                                             "transition",
                                             "[scrolling]",
                                             "layer",
                                             "[debugView]",
                                             "[shake]",
                                             "[clearOverlays]",
                                             "[resetContext]",
                                             "[drawActors]",
                                             "actor draws:Object,0,0",
                                             "[tileLayers]",
                                             "[engineDrawing]",
                                             "engine draws:Object,0,0",
                                             "[textCache]",
                                             "[drawTransition]",
                                             "transition draws",
                                             "[capture]",
                                             "pass captures"}));
    phaseLog = nullptr;
}

// The rows run in order on one engine and depend on each other: movement is judged against the
// position of the row before, so 120 is a move after 80 and none when it comes again. A step that
// carries a new press reports no drag even if the pointer moved with the button down. Reordering
// rows or changing one x changes what the next row expects.
TEST_F(FrameLoopTest, MouseListeners) {
    std::vector<std::string> log;
    engine->whenMousePressedListeners.push(test::recorder(log, "pressed"));
    engine->whenMouseMovedListeners.push(test::recorder(log, "moved"));
    engine->whenMouseDraggedListeners.push(test::recorder(log, "dragged"));
    const struct {
        const char* name;
        double x;
        bool down;
        bool pressed;
        std::vector<std::string> expected;
    } cases[] = {
        {"press without moving", 0, true, true, {"pressed"}},
        {"drag", 40, true, false, {"moved", "dragged"}},
        {"press while moving", 80, true, true, {"pressed", "moved"}},
        {"move without the button", 120, false, false, {"moved"}},
        {"still", 120, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Input::mouseX = c.x;
        Input::mouseDown = c.down;
        Input::mousePressed = c.pressed;
        engine->update(10);
        EXPECT_EQ(log, c.expected);
    }
}

// A timer that reaches exactly zero is due: 10 minus 10 fires the first task, which does not
// repeat and leaves within the same update. The second goes from 30 to 20 and must still be
// counted down although the entry before it has left.
TEST_F(FrameLoopTest, FinishedTaskLeavesInItsStep) {
    std::vector<std::string> log;
    auto first = std::make_shared<behavior::TimedTask>(test::recorder(log, "first"), 10, false);
    auto second = std::make_shared<behavior::TimedTask>(test::recorder(log, "second"), 30, true);
    engine->tasks = {first, second};
    engine->update(10);
    ASSERT_EQ(engine->tasks.size(), 1u);
    EXPECT_EQ(engine->tasks[0], second);
    EXPECT_EQ(second->timer, 20);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(FrameLoopTest, ShakeStaysWithinItsIntensity) {
    // A fixed seed makes the random offsets the same in each run.
    engine->seedRandom(7);
    engine->isShaking = true;
    engine->shakeTimer = 500;
    engine->shakeIntensity = 0.01;
    bool moved = false;
    // 49 steps of 10 use up 490 of the 500, so the shake is still running at each check in the
    // loop and the step after it is the one that ends it.
    for (int i = 0; i < 49; ++i) {
        engine->update(10);
        EXPECT_LT(std::abs(engine->master->x()), 0.8 * Engine::SCALE);
        EXPECT_LT(std::abs(engine->master->y()), 1.4 * Engine::SCALE);
        // Without this, a shake that never moved the picture would pass the two bounds above.
        moved = moved || engine->master->x() != 0;
    }
    EXPECT_TRUE(moved);
    engine->update(10);
    EXPECT_FALSE(engine->isShaking);
    // The end of the shake puts the picture back to zero rather than leaving it at the last random
    // offset.
    EXPECT_EQ(engine->master->x(), 0);
    EXPECT_EQ(engine->shakeTimer, 0);
}

// The actor is marked dead between the step and postUpdate(), and postUpdate() is what removes and
// destroys it. The test's own shared pointer keeps the object alive, so destroyed can still be
// read after the engine has dropped it.
TEST_F(FrameLoopTest, DeadActorsLeaveAfterTheSteps) {
    auto actor = std::make_shared<models::Actor>();
    actor->ID = 3;
    actor->physicsMode = 1;
    actor->alwaysSimulate = true;
    engine->allActors.set(3, actor);
    engine->update(10);
    actor->dead = true;
    engine->postUpdate(platform::app::Lib::getTimer());
    EXPECT_FALSE(engine->allActors.exists(3));
    EXPECT_TRUE(actor->destroyed);
}

namespace {

// A task that says when it is freed.
class WatchedTask : public behavior::TimedTask {
public:
    // Repeats with an interval of 10, so it fires in each step and never leaves by ending; it goes
    // only when someone takes it out. The flag is held by reference and must outlive the task.
    WatchedTask(Dynamic callback, bool& freed) : TimedTask(std::move(callback), 10, true), m_freed(freed) {}
    ~WatchedTask() override { m_freed = true; }

private:
    bool& m_freed;
};

// A task that logs its firings and, with a ~, its release.
class LoggedTask : public behavior::TimedTask {
public:
    LoggedTask(std::vector<std::string>& log, const std::string& name, int interval, bool repeats)
        : TimedTask(test::recorder(log, name), interval, repeats), m_log(log), m_name(name) {}
    // Writes to the log while being destroyed, so the last reference to the task has to go before
    // the log does.
    ~LoggedTask() override { m_log.push_back("~" + m_name); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

} // namespace

// The tasks that end in a step, alone, in a row and at the end of the list, leave at their turns and are
// let go there, and the others keep their order.
TEST_F(FrameLoopTest, TasksEndingInAStepLeaveAtTheirTurns) {
    std::vector<std::string> log;
    // The list holds the only reference to these tasks, so leaving it frees them and "~L1" shows
    // the moment. The others start at 30 and reach 20 in this step, so they neither fire nor end.
    const auto ends = [&log](const char* name) { return std::make_shared<LoggedTask>(log, name, 10, false); };
    const auto stays = [&log](const char* name) { return std::make_shared<LoggedTask>(log, name, 30, true); };
    const std::shared_ptr<behavior::TimedTask> first = stays("K1");
    const std::shared_ptr<behavior::TimedTask> second = stays("K2");
    engine->tasks = {ends("L1"), first, ends("L2"), ends("L3"), second, ends("L4")};
    engine->update(10);
    EXPECT_EQ(engine->tasks, (std::vector<std::shared_ptr<behavior::TimedTask>>{first, second}));
    // Each release stands before the next task's firing: an ended task is let go at its own turn,
    // not gathered up for the end of the step.
    EXPECT_EQ(log, (std::vector<std::string>{"L1", "~L1", "L2", "~L2", "L3", "~L3", "L4", "~L4"}));
    // Before the log goes.
    engine->tasks.clear();
}

// The first task's callback changes the list it is being run from. Flags set by destructors show
// that the running task is not freed while its callback is on the stack, and that it is freed once
// its turn is over if it has left the list.
TEST_F(FrameLoopTest, ATaskTakenOutWhileItRunsLivesUntilItsTurnEnds) {
    struct Probe {
        Engine& engine;
        std::vector<std::string>& log;
        bool addedFreed = false;
        bool addedFreedDuringCall = false;
    };
    const struct {
        const char* name;
        // What the first task's callback does to the list, once.
        std::function<void(Probe&)> change;
        std::vector<std::string> expected;
        bool firstStays;
    } cases[] = {
        {"the list is cleared", [](Probe& p) { p.engine.tasks.clear(); }, {"A"}, false},
        {"the list is cleared and a step runs inside the callback",
         [](Probe& p) {
             p.engine.tasks.clear();
             // The nested step sees an empty list. It must not release the outer task, whose
             // callback is still running.
             p.engine.update(10);
         },
         {"A"},
         false},
        {"a task added in the pass takes itself out",
         [](Probe& p) {
             auto added = std::make_shared<WatchedTask>(Dynamic(), p.addedFreed);
             // The callback is set after construction because it needs the address of its own
             // task. It captures a raw pointer: a shared one would make the task own itself, and
             // it would never be freed. The task is appended during the pass and still runs in it,
             // which puts C after B.
             added->toExecute = test::recorder(p.log, "C", [&p, raw = added.get()](runtime::Args) {
                 std::erase_if(p.engine.tasks, [raw](const auto& t) { return t.get() == raw; });
                 p.addedFreedDuringCall = p.addedFreed;
             });
             p.engine.tasks.push_back(std::move(added));
         },
         {"A", "B", "C"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Probe probe{*engine, log};
        bool firstFreed = false;
        // Starts as true so that the check below fails if the callback never runs.
        bool freedDuringCall = true;
        bool once = false;
        engine->tasks.clear();
        const Dynamic first = test::recorder(log, "A", [&](runtime::Args) {
            if (!once) {
                // Set before the change is made, so that a step run inside the change could not
                // make it a second time.
                once = true;
                c.change(probe);
            }
            freedDuringCall = firstFreed;
        });
        engine->tasks.push_back(std::make_shared<WatchedTask>(first, firstFreed));
        engine->tasks.push_back(std::make_shared<behavior::TimedTask>(test::recorder(log, "B"), 10, true));
        engine->update(10);
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(freedDuringCall);
        EXPECT_EQ(firstFreed, !c.firstStays);
        EXPECT_EQ(engine->tasks.size(), c.firstStays ? 2u : 0u);
        EXPECT_FALSE(probe.addedFreedDuringCall);
        // Tasks that left between passes are released by the next one.
        engine->tasks.clear();
        // Runs while the flags and the log still exist, since the tasks released here write to the
        // flags.
        engine->update(10);
        EXPECT_TRUE(firstFreed);
        EXPECT_EQ(probe.addedFreed, c.firstStays);
    }
}

// A task that ended is out of the list at once: given a new timer and added again, in the step it ended
// or later, it is a task like any other and runs, also while other tasks end.
TEST_F(FrameLoopTest, AnEndedTaskAddedAgainRunsAgain) {
    for (const bool sameStep : {true, false}) {
        SCOPED_TRACE(sameStep ? "added again in the step it ended" : "added again a step later");
        std::vector<std::string> log;
        const auto again = std::make_shared<behavior::TimedTask>(test::recorder(log, "X"), 10, false);
        // The ended task still carries done, which has to be cleared along with the new timer, or
        // the pass would take it for finished and drop it without firing.
        const auto addAgain = [this, again] {
            again->done = false;
            again->timer = 20;
            engine->addTask(again);
        };
        bool once = false;
        const auto caller = std::make_shared<behavior::TimedTask>(test::recorder(log, "Y",
                                                                                 [&](runtime::Args) {
                                                                                     if (sameStep && !once) {
                                                                                         once = true;
                                                                                         addAgain();
                                                                                     }
                                                                                 }),
                                                                  10, true);
        // The task that ends stands before the caller, so by the time the caller's callback adds
        // it again it has already fired and left.
        engine->tasks = {again, caller};
        // Tasks that end in each of the next steps.
        for (int timer = 20; timer <= 50; timer += 10) {
            engine->tasks.push_back(std::make_shared<behavior::TimedTask>(Dynamic(), timer, false));
        }
        engine->update(10);
        if (!sameStep) {
            addAgain();
        }
        for (int step = 0; step < 4; ++step) {
            engine->update(10);
        }
        // One firing from before it was added again and one after. It does not repeat, so a third
        // would mean that it had stayed in the list.
        EXPECT_EQ(std::count(log.begin(), log.end(), "X"), 2);
        EXPECT_EQ(engine->tasks, (std::vector<std::shared_ptr<behavior::TimedTask>>{caller}));
        engine->tasks.clear();
    }
}

// Another task's callback removing a task that ended earlier in the same step removes nothing, so the task
// behind the caller still runs. Removing one still listed before the caller moves the list under the
// pass, which goes on with the same index: the task behind the caller waits for the next step.
TEST_F(FrameLoopTest, RemovingATaskBeforeTheCallerMovesTheListOnlyWhenItWasStillListed) {
    const struct {
        const char* name;
        bool removedRepeats;
        std::vector<std::string> expected;
    } cases[] = {
        {"a task that ended in this step", false, {"X", "Y", "Z"}},
        {"a task still listed", true, {"X", "Y"}},
    };
    // In the second row X, Y and Z stand at 0, 1 and 2. Y runs at 1 and removes X, which moves Z
    // to 1; the pass goes on at 2, finds the end, and Z has to wait. In both rows the list ends as
    // Y and Z.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        const auto removed =
            std::make_shared<behavior::TimedTask>(test::recorder(log, "X"), 10, c.removedRepeats);
        const auto caller = std::make_shared<behavior::TimedTask>(
            test::recorder(log, "Y", [this, removed](runtime::Args) { engine->removeTask(removed); }), 10,
            true);
        const auto behind = std::make_shared<behavior::TimedTask>(test::recorder(log, "Z"), 10, true);
        engine->tasks = {removed, caller, behind};
        engine->update(10);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(engine->tasks, (std::vector<std::shared_ptr<behavior::TimedTask>>{caller, behind}));
        engine->tasks.clear();
    }
}

// A task listed twice leaves from its first entry when it ends at its second; a nested pass leaves the
// outer one's index where it belongs.
TEST_F(FrameLoopTest, ATaskListedTwiceLeavesFromItsFirstEntry) {
    std::vector<std::string> log;
    // The 20 is chosen so that two countdowns of 10, one for each entry, bring the timer to zero
    // within a single step.
    const auto twice = std::make_shared<behavior::TimedTask>(test::recorder(log, "T"), 20, false);
    const auto between = std::make_shared<behavior::TimedTask>(test::recorder(log, "B"), 10, true);
    engine->tasks = {twice, between, twice};
    // T counts down at its first entry, fires and ends at its second; its first entry leaves, which moves
    // the list, and the second stays for the next step, where it is found done.
    engine->update(10);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "T"}));
    EXPECT_EQ(engine->tasks, (std::vector<std::shared_ptr<behavior::TimedTask>>{between, twice}));
    engine->update(10);
    EXPECT_EQ(engine->tasks, (std::vector<std::shared_ptr<behavior::TimedTask>>{between}));

    // A step run from a callback while an ended task's entry waits before it.
    log.clear();
    bool nestedOnce = false;
    const auto ended = std::make_shared<behavior::TimedTask>(test::recorder(log, "E"), 10, false);
    const auto nesting = std::make_shared<behavior::TimedTask>(test::recorder(log, "N",
                                                                              [&](runtime::Args) {
                                                                                  if (!nestedOnce) {
                                                                                      // Set before the nested step, which fires this same
                                                                                      // task again and would otherwise nest without end.
                                                                                      nestedOnce = true;
                                                                                      engine->update(10);
                                                                                  }
                                                                              }),
                                                               10, true);
    const auto last = std::make_shared<behavior::TimedTask>(test::recorder(log, "L"), 10, true);
    engine->tasks = {ended, nesting, last};
    // E ends and leaves, N fires and starts the nested step, which fires N and L, and then the
    // outer pass goes on to L. The two N entries stand together because a recorder writes its name
    // before it calls its callback. Had the nested pass left its own index behind, the outer one
    // would not go on at L.
    engine->update(10);
    // The nested step runs N's list from the start: L once in it and once in the outer step.
    EXPECT_EQ(log, (std::vector<std::string>{"E", "N", "N", "L", "L"}));
    EXPECT_EQ(engine->tasks, (std::vector<std::shared_ptr<behavior::TimedTask>>{nesting, last}));
    // The listed tasks have callbacks that refer to log and nestedOnce, so they leave the engine
    // before these locals end.
    engine->tasks.clear();
}
