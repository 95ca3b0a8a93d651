#include "EnemyTestHost.h"

namespace enemytest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class StarShooterTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        startGame({"scripts.ActorEvents_14", "scripts.ActorEvents_18"});
    }
    // A StarShooter (14 wide) that wakes after `wake` seconds.
    ActorPtr shooter(double x, double y, double wake) {
        queueRolls({0, wake});
        return create("StarShooter", x, y);
    }
    bool seeking(const ActorPtr& actor) { return flag(actor, "ActorEvents_14", "_seek"); }
};

TEST_F(StarShooterTest, LevelWithThePlayerItShootsBouncesAndHuntsAgain) {
    create("Dolphin", 32, 110);               // centre x 40
    const ActorPtr star = shooter(33, 10, 1); // centre x 40
    step(99);
    EXPECT_FALSE(seeking(star));
    clearMessages();
    step();
    EXPECT_FALSE(seeking(star));
    EXPECT_EQ(star->getAnimation(), "shoot");
    EXPECT_EQ(star->getXVelocity(), 0);
    // The shot 500 ms later, then the bounce 150 ms after it.
    queueRolls({9});
    step(49);
    EXPECT_TRUE(liveOfType("StarShot").empty());
    step();
    const auto shots = liveOfType("StarShot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->getX(true), 33 + 6);
    // It has fallen for the step it was made in.
    EXPECT_NEAR(shots[0]->getY(), 10 + 4 + 0.9, 1e-6);
    EXPECT_NEAR(shots[0]->getYVelocity(), 9, 1e-6);
    EXPECT_EQ(messagesWith("_customBlock_effect hyper").size(), 1u);
    queueRolls({1.5, 3});
    step(14);
    EXPECT_EQ(star->getAnimation(), "bounce");
    EXPECT_NEAR(star->getXVelocity(), 1.5, 1e-6); // a centre of 40 bounces right
    step(298);
    EXPECT_FALSE(seeking(star));
    step();
    EXPECT_TRUE(seeking(star));
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(StarShooterTest, ItHuntsAtFiveAndFiresOnlyOnEqualCentres) {
    create("Dolphin", 32, 110); // centre x 40
    const ActorPtr star = shooter(53, 10, 1);
    step(100);
    EXPECT_TRUE(seeking(star));
    step();
    EXPECT_EQ(star->getXVelocity(), -5);
    int fired = 0;
    for (int i = 0; i < 100 && !fired; ++i) {
        const double before = star->getXCenter();
        step();
        if (!seeking(star)) {
            fired = 1;
            EXPECT_EQ(before == 40 || star->getXCenter() == 40, true);
            EXPECT_EQ(star->getXVelocity(), 0);
        }
    }
    EXPECT_EQ(fired, 1);
}

TEST_F(StarShooterTest, WithNoPlayerItNeverHunts) {
    const ActorPtr star = shooter(20, 10, 0.5);
    star->setXVelocity(0.5);
    step(200);
    EXPECT_TRUE(seeking(star));
    EXPECT_NEAR(star->getXVelocity(), 0.5, 1e-6);
    EXPECT_TRUE(liveOfType("StarShot").empty());
}

TEST_F(StarShooterTest, TheDisplayModeShootsAtItsDrawnInterval) {
    const ActorPtr star = shooter(20, 10, 4);
    queueRolls({2.5});
    star->shout("_customEvent_title");
    clearMessages();
    // Each run: the shot's fall, the bounce's speed, the rest.
    queueRolls({9, 1, 2, 9, 1, 2});
    // Fired at 2.5 and 5 s, each shot leaving 500 ms later.
    step(570);
    EXPECT_EQ(messagesWith("_customBlock_effect hyper").size(), 2u);
    EXPECT_EQ(rollsLeft(), 0u);
}

} // namespace
} // namespace enemytest
