/*
 * Checks single tweens from start to completion: their values, times, flags and callbacks under
 * steps of fixed length. A test attaches callbacks, calls tween() with start, end, easing and
 * duration, then drives the static TweenManager through steps(). Attaching comes first because a
 * zero duration completes inside the start. The manager's lists outlive a test, so the fixture
 * resets them on both sides.
 */
#include "com/vantrel/utils/motion/BackOut.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/QuadIn.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenFloat2.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "com/vantrel/utils/motion/TweenTimer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace com::vantrel::utils::motion;

namespace {

// Expected values below are worked out from this step length, so changing it breaks them.
constexpr int stepMs = 10;

class Tweens : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::resetStatics(); }
    void TearDown() override { TweenManager::resetStatics(); }

    static void steps(int n) {
        for (int i = 0; i < n; ++i) {
            TweenManager::update(stepMs);
        }
    }
};

} // namespace

// Each step adds 10 of 1000 ms, so the value grows by 1 per step and reaches 50 after 50 steps.
// The start itself makes no update call. The calls at index 0 to 99 are updates, and the
// completion follows the last of them at index 100.
TEST_F(Tweens, LinearSecondTakesHundredStepsWithHundredUpdatesAndOneCompletion) {
    auto tween = std::make_shared<TweenFloat>();
    std::vector<std::string> calls;
    tween->doOnUpdate([&] { calls.push_back("update"); }).doOnComplete([&] { calls.push_back("complete"); });
    tween->tween(0, 100, Easing::linear, 1000);
    EXPECT_EQ(tween->value(), 0);
    EXPECT_TRUE(tween->active());

    steps(1);
    EXPECT_EQ(tween->value(), 1);
    steps(49);
    EXPECT_EQ(tween->value(), 50);
    steps(49);
    EXPECT_FALSE(tween->finished());
    steps(1);
    EXPECT_EQ(tween->value(), 100);
    EXPECT_TRUE(tween->finished());
    EXPECT_FALSE(tween->active());
    ASSERT_EQ(calls.size(), 101u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), 100);
    EXPECT_EQ(calls.back(), "complete");
    EXPECT_EQ(calls[99], "update");
}

// A duration of 0 is stored as 1 with the time also at 1, so the fraction of time over duration is
// 1 and the end value is reached without dividing by zero.
TEST_F(Tweens, ZeroDurationCompletesInsideTheStart) {
    auto tween = std::make_shared<TweenFloat>();
    std::vector<std::string> calls;
    tween->doOnUpdate([&] { calls.push_back("update"); }).doOnComplete([&] { calls.push_back("complete"); });
    tween->tween(3, 8, Easing::quadIn, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "complete"}));
    EXPECT_EQ(tween->duration(), 1);
    EXPECT_EQ(tween->time(), 1);
    EXPECT_EQ(tween->value(), 8);
    EXPECT_FALSE(tween->active());
    EXPECT_TRUE(tween->finished());
    EXPECT_TRUE(tween->updated());
    EXPECT_TRUE(TweenManager::activeObjects().empty());
    ASSERT_EQ(TweenManager::finishedObjects().size(), 1u);
    EXPECT_EQ(TweenManager::finishedObjects()[0].get(), tween.get());

    // Callbacks attached after the start do not run for this run.
    auto late = std::make_shared<TweenFloat>();
    late->tween(0, 1, nullptr, 0);
    bool ran = false;
    late->doOnComplete([&] { ran = true; });
    steps(2);
    EXPECT_FALSE(ran);
}

// The step count is the duration divided by 10 and rounded up: 15 ms takes 2 steps, and the second
// is cut short so that the time is 15 and not 20. A negative duration is kept as it is and ends in
// the first step with a fraction of -5 / -5 = 1. Zero is absent because it would already be
// finished before any step.
TEST_F(Tweens, RunsEndExactlyAtTheirDuration) {
    struct Case {
        int duration;
        int stepsToComplete;
    };
    const Case cases[] = {{1000, 100}, {15, 2}, {7, 1}, {1, 1}, {10, 1}, {11, 2}, {-5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("duration " + std::to_string(c.duration));
        TweenManager::resetStatics();
        auto tween = std::make_shared<TweenFloat>();
        // Starts outside the expected result, so the check for 1.0 also fails if the callback
        // never runs.
        double lastT = -1;
        tween->doOnUpdate([&] { lastT = static_cast<double>(tween->time()) / tween->duration(); });
        tween->tween(0, 1, Easing::linear, c.duration);
        // With one step to complete this runs none, and the next check then shows that the start
        // alone did not finish the tween.
        steps(c.stepsToComplete - 1);
        EXPECT_FALSE(tween->finished());
        steps(1);
        EXPECT_TRUE(tween->finished());
        EXPECT_EQ(tween->time(), c.duration);
        EXPECT_EQ(lastT, 1.0);
        EXPECT_EQ(tween->value(), 1.0);
    }
}

// The null easing is replaced when the tween starts, so easing() returns the linear function and
// not null. After 30 of 100 ms the value is 3.
TEST_F(Tweens, NoEasingMeansLinear) {
    auto tween = std::make_shared<TweenFloat>();
    tween->tween(0, 10, nullptr, 100);
    EXPECT_EQ(tween->easing(), Easing::linear);
    steps(3);
    EXPECT_EQ(tween->value(), 3);
}

// Four steps take the value to 40, which becomes the new start. The restart clears the pause and
// sets the time to 0 without adding a second entry, which would advance the tween twice per step.
// Ten steps are then half of 200 ms, so the value is 20.
TEST_F(Tweens, RestartKeepsOneListEntryAndResumesAPausedTween) {
    auto tween = std::make_shared<TweenFloat>();
    tween->tween(0, 100, Easing::linear, 100);
    steps(4);
    tween->setPaused(true);
    tween->tween(tween->value(), 0, Easing::linear, 200);
    EXPECT_EQ(TweenManager::activeObjects().size(), 1u);
    EXPECT_EQ(tween->time(), 0);
    EXPECT_FALSE(tween->paused());
    EXPECT_EQ(tween->value(), 40);
    steps(10);
    EXPECT_EQ(tween->value(), 20);
}

// Time spent paused is not made up later. The 50 paused steps leave the time at 30 ms, so seven
// more steps are needed, and the updates total 3 + 7 = 10.
TEST_F(Tweens, PausedStepsChangeNothing) {
    auto tween = std::make_shared<TweenFloat>();
    int updates = 0;
    tween->doOnUpdate([&] { ++updates; });
    tween->tween(0, 100, Easing::linear, 100);
    steps(3);
    tween->setPaused(true);
    steps(50);
    EXPECT_EQ(tween->value(), 30);
    EXPECT_EQ(tween->time(), 30);
    EXPECT_EQ(updates, 3);
    EXPECT_TRUE(tween->active());
    tween->setPaused(false);
    steps(6);
    EXPECT_FALSE(tween->finished());
    steps(1);
    EXPECT_TRUE(tween->finished());
    EXPECT_EQ(updates, 10);
}

// The highest value is recorded at each update because the overshoot is over by the end, where the
// value must be exactly 20.
TEST_F(Tweens, OvershootPassesTheEndAndTheLastStepLandsOnIt) {
    auto tween = std::make_shared<TweenFloat>();
    double highest = 0;
    tween->doOnUpdate([&] { highest = std::max(highest, tween->value()); });
    tween->tween(10, 20, Easing::backOut, 500);
    steps(50);
    EXPECT_GT(highest, 20);
    EXPECT_EQ(tween->value(), 20);
}

// Halfway, the quadratic easing gives 0.5 * 0.5 = 0.25. The first value is then 0 + 100 * 0.25 =
// 25 and the second 50 - 100 * 0.25 = 25, so both meet there while moving in opposite directions.
TEST_F(Tweens, PairMovesBothValuesWithOneEasing) {
    auto tween = std::make_shared<TweenFloat2>();
    tween->tween(0, 100, 50, -50, Easing::quadIn, 100);
    EXPECT_EQ(tween->value1(), 0);
    EXPECT_EQ(tween->value2(), 50);
    steps(5);
    EXPECT_EQ(tween->value1(), 25);
    EXPECT_EQ(tween->value2(), 25);
    steps(5);
    EXPECT_EQ(tween->value1(), 100);
    EXPECT_EQ(tween->value2(), -50);
}

TEST_F(Tweens, TimerCompletesInItsThirtiethStep) {
    auto timer = TweenManager::timer(300);
    int completedAt = 0;
    // Declared outside the loop so that the callback can read the current step. The loop goes on
    // to 40, so a repeated completion would overwrite the expected 30.
    int step = 0;
    timer->doOnComplete([&] { completedAt = step; });
    for (step = 1; step <= 40; ++step) {
        TweenManager::update(stepMs);
    }
    EXPECT_EQ(completedAt, 30);
    EXPECT_EQ(timer->easing(), Easing::linear);
}

// Passing null removes the update callback in the middle of a run. The one update comes from the
// first step, and the completion callback still runs at 30 ms.
TEST_F(Tweens, RemovingTheUpdateCallbackStillCompletes) {
    auto tween = std::make_shared<TweenFloat>();
    int updates = 0;
    bool done = false;
    tween->doOnUpdate([&] { ++updates; }).doOnComplete([&] { done = true; });
    tween->tween(0, 1, nullptr, 30);
    steps(1);
    tween->doOnUpdate(nullptr);
    steps(2);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(done);
}

// The callback is replaced while it is still executing, so the running one must stay alive until
// it returns. The new one takes over from the next step, which gives one call to the first and two
// to the second over three steps.
TEST_F(Tweens, ACallbackMayReplaceItself) {
    auto tween = std::make_shared<TweenFloat>();
    int first = 0;
    int second = 0;
    tween->doOnUpdate([&] {
        ++first;
        tween->doOnUpdate([&] { ++second; });
    });
    tween->tween(0, 1, nullptr, 30);
    steps(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

// The manager shares ownership of listed tweens, which an object on the stack cannot offer. The
// start throws and leaves nothing in the list that would dangle once the object is gone.
TEST_F(Tweens, ATweenOutsideASharedPointerCannotStart) {
    TweenFloat loose;
    EXPECT_THROW(loose.tween(0, 1, nullptr, 100), std::logic_error);
    EXPECT_TRUE(TweenManager::activeObjects().empty());
}
