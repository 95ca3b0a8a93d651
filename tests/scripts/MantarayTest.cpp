/*
 * Plays the Mantaray's cycle of cooling, hunting, lancing and cooling again, together with the
 * lance that hangs on to it. Random numbers come from a queue the tests fill beforehand, so the
 * rolls must be queued in the order in which the scripts draw them. Time passes in steps of 10 ms,
 * which makes 50 steps of a wake time of 0.5 s. The lance finds its Mantaray through its _Anchor
 * value and sets _Bye once it has lost it.
 */
#include "EnemyTestHost.h"
#include "com/vantrel/graphics/BitmapAnimation.h"

namespace enemytest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class MantarayTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        startGame({"scripts.ActorEvents_67", "scripts.ActorEvents_71"});
        freshMap("total");
        // Only the first roll can be queued here, since the number of the others depends on the
        // frame count that the probe is created to supply.
        queueRolls({0});
        const ActorPtr probe = create("Mantaray", 0, 0);
        frames = probe->getNumFrames();
        // Kept out of the way and out of the pool, so that reuse finds the Mantarays of the tests.
        probe->disableBehavior("ActorEvents_67");
        probe->setX(-500);
    }
    // A Mantaray (20 × 10) that wakes after `wake` seconds, its frames changed by `jitter`.
    ActorPtr manta(double x, double y, double wake, double jitter = 0) {
        // Creation draws one roll, then one for each frame, then the wake time. A roll too many or
        // too few would shift every later value to the wrong use.
        queueRolls({0});
        for (int i = 0; i < frames; ++i) {
            queueRolls({jitter});
        }
        queueRolls({wake});
        return create("Mantaray", x, y);
    }
    bool cooling(const ActorPtr& actor) { return flag(actor, "ActorEvents_67", "_Cooling"); }
    bool lancing(const ActorPtr& actor) { return flag(actor, "ActorEvents_67", "_Lancing"); }
    int frames = 0;
};

TEST_F(MantarayTest, ItHuntsLancesChasesFasterAndCools) {
    create("Dolphin", 32, 110); // centre x 40
    const ActorPtr ray = manta(50, 10, 0.5);
    EXPECT_TRUE(cooling(ray));
    step(50);
    // The ray's centre is 50 + 20 / 2 = 60 and the player's is 40, so once awake it heads left.
    EXPECT_FALSE(cooling(ray));
    step();
    EXPECT_EQ(ray->getXVelocity(), -1);
    // Level with the player: the lance below it, falling at 2, lancing for 2.5 s.
    ray->setXVelocity(0);
    // Puts the ray's centre at 30 + 10 = 40, equal to the player's.
    ray->setX(30);
    clearMessages();
    queueRolls({2, 2.5});
    step();
    EXPECT_TRUE(lancing(ray));
    EXPECT_EQ(messagesWith("_customBlock_effect mantashot").size(), 1u);
    const auto lances = liveOfType("MantaLance");
    ASSERT_EQ(lances.size(), 1u);
    EXPECT_NEAR(lances[0]->getYVelocity(), 2, 1e-6);
    EXPECT_EQ(com::vantrel::models::Actor::fromValue(value(lances[0], "ActorEvents_71", "_Anchor")), ray);
    // Equal centres chase at 2.5 to the right.
    step();
    EXPECT_EQ(ray->getXVelocity(), 2.5);
    EXPECT_EQ(lances[0]->getXCenter(), ray->getXCenter());
    // The next cooling time, drawn when the lancing ends. That takes 1 + 248 + 1 = 250 steps after
    // the one that began it, which is 2.5 s.
    queueRolls({5});
    step(248);
    EXPECT_TRUE(lancing(ray));
    step();
    EXPECT_FALSE(lancing(ray));
    EXPECT_TRUE(cooling(ray));
    EXPECT_EQ(ray->getXVelocity(), 0);
    // The step that ended the lancing counts towards the 5 s: 1 + 498 + 1 = 500 steps.
    step(498);
    EXPECT_TRUE(cooling(ray));
    step();
    EXPECT_FALSE(cooling(ray));
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(MantarayTest, ALanceInTheUpperHalfHoldsEveryonesFire) {
    create("Dolphin", 32, 110);
    // Both sides of the limit: a lance with its top at 69 still holds fire, one at 70 no longer
    // does.
    for (const double top : {69.0, 70.0}) {
        SCOPED_TRACE(top);
        const ActorPtr other = create("MantaLance", 0, top);
        // Held still, or it would fall past the limit while the ray is waking.
        other->setYVelocity(0);
        const ActorPtr ray = manta(30, 10, 0.1);
        // Awake at 100 ms, it chases in the same step.
        if (top >= 70) {
            // Queued only when a lance is expected, because rolls left over would fail the count
            // at the end of the pass.
            queueRolls({2, 2.5});
        }
        step(10);
        EXPECT_EQ(lancing(ray), top >= 70);
        EXPECT_EQ(liveOfType("MantaLance").size(), top >= 70 ? 2u : 1u);
        for (const ActorPtr& lance : liveOfType("MantaLance")) {
            // The first pass's lance would otherwise go on holding fire in the second.
            Script::recycleActor(lance);
        }
        Script::recycleActor(ray);
        EXPECT_EQ(rollsLeft(), 0u);
    }
}

TEST_F(MantarayTest, TheLanceFliesStraightOnceItsMantarayIsGone) {
    create("Dolphin", 32, 110);
    const ActorPtr ray = manta(30, 10, 0.1);
    queueRolls({2, 2.5});
    // Ten steps to wake and fire, and one more in which the lance follows.
    step(11);
    const auto lances = liveOfType("MantaLance");
    ASSERT_EQ(lances.size(), 1u);
    const ActorPtr lance = lances[0];
    ray->setX(20);
    step();
    EXPECT_EQ(lance->getXCenter(), ray->getXCenter());
    Script::recycleActor(ray);
    const double x = lance->getXCenter();
    step();
    EXPECT_TRUE(flag(lance, "ActorEvents_71", "_Bye"));
    step(10);
    EXPECT_EQ(lance->getXCenter(), x);
}

// Departs from following any live anchor: a Mantaray taken back from the pool is no longer the lance's,
// and a lance given no Mantaray at all flies straight at once.
TEST_F(MantarayTest, ALanceLosesAReusedOrMissingAnchor) {
    create("Dolphin", 32, 110);
    const ActorPtr ray = manta(30, 10, 0.1);
    queueRolls({2, 2.5});
    step(11);
    const ActorPtr lance = liveOfType("MantaLance").at(0);
    Script::recycleActor(ray);
    for (int i = 0; i < frames; ++i) {
        queueRolls({0});
    }
    // The same draw as in manta, with all the frame changes 0. The wake time of 4 s keeps the
    // reused ray cooling during the step below.
    queueRolls({0, 4});
    const ActorPtr reused = Script::createRecycledActor(ray->getType(), 60, 10, 0);
    // The pool returns the very same object, so comparing pointers would not tell the lance that
    // its anchor has begun a new life.
    ASSERT_EQ(reused, ray);
    step();
    EXPECT_TRUE(flag(lance, "ActorEvents_71", "_Bye"));
    EXPECT_NE(lance->getXCenter(), reused->getXCenter());

    const ActorPtr alone = create("MantaLance", 10, 80);
    step();
    EXPECT_TRUE(flag(alone, "ActorEvents_71", "_Bye"));
}

TEST_F(MantarayTest, WithNoPlayerTheChaseDoesNothing) {
    const ActorPtr ray = manta(30, 10, 0.1);
    ray->setXVelocity(0.3);
    // Runs 1 s, of which the ray is awake for about 0.9 s, with its speed untouched.
    step(100);
    EXPECT_NEAR(ray->getXVelocity(), 0.3, 1e-6);
    EXPECT_TRUE(liveOfType("MantaLance").empty());
}

TEST_F(MantarayTest, EachFrameChangesByAtMostTwentyMsInItsOwnCopy) {
    const ActorPtr high = manta(10, 10, 1, 20);
    const ActorPtr low = manta(40, 10, 1, -20);
    const auto a = high->currAnimation->getFrameDurations();
    const auto b = low->currAnimation->getFrameDurations();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The shared base duration cancels out, leaving 20 - (-20) = 40. If both rays changed one
        // common copy, the difference would be 0.
        EXPECT_EQ(a[i] - b[i], 40);
    }
}

} // namespace
} // namespace enemytest
