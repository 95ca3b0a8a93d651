/*
 * Exercises the static TweenManager with passes of 10 ms and checks which tweens stay listed when
 * callbacks start, cancel, restart or throw in the middle of a pass. Starting a tween puts it in
 * activeObjects(); a call to update() advances the listed tweens, and one that reaches its
 * duration moves to finishedObjects(). Both lists are static state shared by the tests, so the
 * fixture resets them before and after each one. The helpers compare addresses, so the checks are
 * about identity and position in the list.
 */
#include "com/vantrel/utils/motion/TweenManager.h"

#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenTimer.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace com::vantrel::utils::motion;

namespace {

class Manager : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::resetStatics(); }
    void TearDown() override { TweenManager::resetStatics(); }

    // The log pointer is captured as it is, so the vector must outlive every pass that can still
    // update the tween, while the name is copied into the callback.
    static std::shared_ptr<TweenFloat> started(int duration, std::vector<std::string>* log = nullptr,
                                               const std::string& name = "") {
        auto tween = std::make_shared<TweenFloat>();
        if (log) {
            tween->doOnUpdate([log, name] { log->push_back(name); });
        }
        tween->tween(0, 1, Easing::linear, duration);
        return tween;
    }

    // Keeps the order of the list, since some tests depend on which position an entry was moved
    // to.
    static std::vector<TweenObject*> active() {
        std::vector<TweenObject*> out;
        for (const auto& tween : TweenManager::activeObjects()) {
            out.push_back(tween.get());
        }
        return out;
    }

    // Adds one for each matching entry instead of stopping at the first, so a tween listed twice
    // gives 2 and fails a check for 1.
    static std::size_t countListed(const TweenObject& tween) {
        std::size_t n = 0;
        for (const auto& listed : TweenManager::activeObjects()) {
            n += listed.get() == &tween;
        }
        return n;
    }
};

} // namespace

TEST_F(Manager, APassWithoutTweensDoesNothing) {
    TweenManager::update(10);
    EXPECT_TRUE(TweenManager::activeObjects().empty());
    EXPECT_TRUE(TweenManager::finishedObjects().empty());
}

// The list starts as A, B, C and is walked from index 2 down to 0. B ends at 10 of 10 ms, and C,
// already visited, moves into index 1, which leaves A, C without updating C twice.
TEST_F(Manager, PassGoesFromLastToFirstAndFillsGapsWithTheLastEntry) {
    std::vector<std::string> log;
    auto a = started(100, &log, "A");
    auto b = started(10, &log, "B");
    auto c = started(100, &log, "C");
    TweenManager::update(10);
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(active(), (std::vector<TweenObject*>{a.get(), c.get()}));
    ASSERT_EQ(TweenManager::finishedObjects().size(), 1u);
    EXPECT_EQ(TweenManager::finishedObjects()[0].get(), b.get());
    EXPECT_TRUE(b->updated());

    // The next pass empties the finished list and clears B's updated flag, but its finished flag
    // stays set.
    TweenManager::update(10);
    EXPECT_TRUE(TweenManager::finishedObjects().empty());
    EXPECT_FALSE(b->updated());
    EXPECT_TRUE(b->finished());
}

// The completion callback adds a tween while the pass is still running. Its time stays 0 and its
// log empty until the second pass, so it gets no part of the step in which it was started.
TEST_F(Manager, TweensStartedByACallbackWaitForTheNextPass) {
    std::vector<std::string> log;
    std::shared_ptr<TweenFloat> later;
    auto first = std::make_shared<TweenFloat>();
    first->doOnComplete([&] { later = started(100, &log, "later"); });
    first->tween(0, 1, nullptr, 10);
    TweenManager::update(10);
    ASSERT_TRUE(later);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(later->time(), 0);
    TweenManager::update(10);
    EXPECT_EQ(log, (std::vector<std::string>{"later"}));
}

TEST_F(Manager, CancelClearsFlagsOfRunningTweensOnly) {
    auto running = started(100);
    auto done = started(10);
    TweenManager::update(10);
    ASSERT_TRUE(done->finished());
    // Cancelling a tween that has already ended changes nothing: it keeps its finished flag and
    // its place in the finished list, which still has one entry at the end of the test.
    TweenManager::cancel(*done);
    EXPECT_TRUE(done->finished());

    running->setPaused(true);
    TweenManager::cancel(*running);
    EXPECT_FALSE(running->active());
    EXPECT_FALSE(running->paused());
    EXPECT_FALSE(running->updated());
    EXPECT_FALSE(running->finished());
    // Cancelling does not rewind or jump to the end; the value stays where 10 of 100 ms left it.
    EXPECT_EQ(running->value(), 0.1);
    EXPECT_TRUE(TweenManager::activeObjects().empty());
    EXPECT_EQ(TweenManager::finishedObjects().size(), 1u);
}

// The timer ends in the second pass, and the cancel runs inside that completion. The pass must
// respect it afterwards and not add the timer to the finished list or set its flags again.
TEST_F(Manager, ATimerThatCancelsItselfOnCompletionLeavesBothLists) {
    auto timer = TweenManager::timer(20);
    timer->doOnComplete([&] { TweenManager::cancel(*timer); });
    TweenManager::update(10);
    TweenManager::update(10);
    EXPECT_TRUE(TweenManager::activeObjects().empty());
    EXPECT_TRUE(TweenManager::finishedObjects().empty());
    EXPECT_FALSE(timer->active());
    EXPECT_FALSE(timer->finished());
    EXPECT_FALSE(timer->updated());
}

// The runs last 10, 20 and 20 ms. Pass 1 ends the first, pass 3 the second and pass 5 the third,
// where the counter reaches 3 and no restart follows. After each restart the pass must leave the
// tween active and listed once, instead of filing it as finished.
TEST_F(Manager, ATweenRestartedFromItsOwnCompletionIsListedOnce) {
    auto tween = std::make_shared<TweenFloat>();
    int completions = 0;
    tween->doOnComplete([&] {
        if (++completions < 3) {
            tween->tween(0, 1, nullptr, 20);
        }
    });
    tween->tween(0, 1, nullptr, 10);
    TweenManager::update(10);
    EXPECT_EQ(countListed(*tween), 1u);
    EXPECT_TRUE(tween->active());
    EXPECT_TRUE(TweenManager::finishedObjects().empty());
    TweenManager::update(10);
    EXPECT_EQ(tween->time(), 10);
    TweenManager::update(10);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(countListed(*tween), 1u);
    TweenManager::update(10);
    TweenManager::update(10);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(countListed(*tween), 0u);
}

// A start with duration 0 completes before tween() returns, so the second completion is nested
// inside the first. The test on the counter stops the recursion there, and the outer completion
// must cope with a tween that has already left the active list.
TEST_F(Manager, AZeroDurationRestartFromACompletionStaysConsistent) {
    auto tween = std::make_shared<TweenFloat>();
    int completions = 0;
    tween->doOnComplete([&] {
        if (++completions == 1) {
            tween->tween(0, 1, nullptr, 0);
        }
    });
    tween->tween(0, 1, nullptr, 10);
    TweenManager::update(10);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(countListed(*tween), 0u);
    EXPECT_TRUE(tween->finished());
}

// The pass begins at index 4, where the callback removes the four entries below it. The list
// shrinks to one entry while the index still has 3 to 0 ahead, so the pass must check the current
// size and must not update the moved survivor again.
TEST_F(Manager, CallbacksThatEmptyTheListNeitherOverrunThePassNorRepeatATween) {
    std::vector<std::shared_ptr<TweenFloat>> tweens;
    for (int i = 0; i < 5; ++i) {
        tweens.push_back(started(100));
    }
    int calls = 0;
    tweens[4]->doOnUpdate([&] {
        ++calls;
        for (int i = 0; i < 4; ++i) {
            TweenManager::cancel(*tweens[i]);
        }
    });
    TweenManager::update(10);
    EXPECT_EQ(active(), (std::vector<TweenObject*>{tweens[4].get()}));
    EXPECT_EQ(calls, 1);
}

// The pass visits b at index 1 first, and its callback brings the fresh tween to index 0. Position
// alone therefore cannot tell whether a tween was there when the pass began. The fresh one stays
// at 0 ms, then reaches 10 while b reaches 20.
TEST_F(Manager, ATweenStartedDuringAPassWaitsEvenWhenMovedToAnUnvisitedPosition) {
    auto a = started(100);
    auto b = started(100);
    std::shared_ptr<TweenFloat> fresh;
    b->doOnUpdate([&] {
        if (!fresh) {
            fresh = started(100);
            // The last entry, the fresh tween, fills a's position, which the pass has yet to visit.
            TweenManager::cancel(*a);
        }
    });
    TweenManager::update(10);
    EXPECT_EQ(active(), (std::vector<TweenObject*>{fresh.get(), b.get()}));
    EXPECT_EQ(fresh->time(), 0);
    TweenManager::update(10);
    EXPECT_EQ(fresh->time(), 10);
    EXPECT_EQ(b->time(), 20);
}

TEST_F(Manager, AListedTweenOutlivesItsOwner) {
    bool fired = false;
    // The returned pointer is gone after this statement, so only the manager's shared ownership
    // keeps the timer alive until it completes.
    TweenManager::timer(20)->doOnComplete([&] { fired = true; });
    TweenManager::update(10);
    TweenManager::update(10);
    EXPECT_TRUE(fired);
}

// The failing tween is listed last and so visited first; its exception leaves update() before the
// low one is reached. It stays listed and completes again in the next pass, which then also gets
// to the low one.
TEST_F(Manager, AFailingCallbackEndsThePassAndCompletesAgainNextTime) {
    std::vector<std::string> log;
    auto low = started(100, &log, "low");
    auto failing = std::make_shared<TweenFloat>();
    int attempts = 0;
    failing->doOnComplete([&] {
        if (++attempts == 1) {
            throw std::runtime_error("broken");
        }
    });
    failing->tween(0, 1, nullptr, 10);
    EXPECT_THROW(TweenManager::update(10), std::runtime_error);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(countListed(*failing), 1u);
    TweenManager::update(10);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(countListed(*failing), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"low"}));
}

// A call to finish() has no effect while the tween is paused. Once resumed, the same call takes it
// to its end value and off the active list without a pass.
TEST_F(Manager, FinishingAPausedTweenLeavesItRunning) {
    auto tween = started(100);
    tween->setPaused(true);
    TweenManager::finish(*tween);
    EXPECT_EQ(countListed(*tween), 1u);
    EXPECT_TRUE(tween->active());
    tween->setPaused(false);
    TweenManager::finish(*tween);
    EXPECT_TRUE(tween->finished());
    EXPECT_EQ(countListed(*tween), 0u);
    EXPECT_EQ(tween->value(), 1);
}

TEST_F(Manager, ResetDropsTweensWithoutCompletingThem) {
    bool completed = false;
    auto tween = std::make_shared<TweenFloat>();
    tween->doOnComplete([&] { completed = true; });
    tween->tween(0, 1, nullptr, 10);
    TweenManager::resetStatics();
    EXPECT_TRUE(TweenManager::activeObjects().empty());
    EXPECT_TRUE(TweenManager::finishedObjects().empty());
    TweenManager::update(10);
    EXPECT_FALSE(completed);
    // The reset empties the lists but does not touch the tween, so its active flag can be true
    // while it is not listed. A restart must not take that flag as proof of being listed.
    EXPECT_TRUE(tween->active());

    // A restart after the reset lists the tween again.
    tween->tween(0, 1, nullptr, 10);
    EXPECT_EQ(countListed(*tween), 1u);
    TweenManager::update(10);
    EXPECT_TRUE(completed);
}
