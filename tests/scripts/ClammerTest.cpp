#include "EnemyTestHost.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/models/actor/ActorType.h"

namespace enemytest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class ClammerTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        startGame({"scripts.ActorEvents_27", "scripts.ActorEvents_29"});
        freshMap("total");
    }
    // The rolls of a Clammer's creation: its fade-in, its first shot (with a player) and one per frame of
    // its first animation.
    ActorPtr clammer(double x, double y, std::initializer_list<double> ownRolls, double frameJitter = 0) {
        queueRolls({0});
        queueRolls(ownRolls);
        for (int i = 0; i < frames; ++i) {
            queueRolls({frameJitter});
        }
        return create("Clammer", x, y);
    }
    bool spinning(const ActorPtr& actor) { return flag(actor, "ActorEvents_27", "_assault"); }
    int frames = 0;

    void findFrames() {
        queueRolls({0});
        const ActorPtr probe = create("Clammer", 0, 0);
        frames = probe->getNumFrames();
        // The probe's own draws came from the engine's source; its frames were not yet known.
        Script::recycleActor(probe);
        queueRolls({});
    }
};

TEST_F(ClammerTest, ItSwaysAboutItsSpawnXAndFiresItsChain) {
    findFrames();
    create("Dolphin", 32, 110);
    const ActorPtr clam = clammer(30, 20, {2});
    EXPECT_EQ(rollsLeft(), 0u);
    EXPECT_EQ(number(clam, "ActorEvents_27", "_spawnX"), 30);
    EXPECT_NEAR(clam->getXVelocity(), 0.75, 1e-6);
    step(100);
    EXPECT_NEAR(clam->getXVelocity(), -0.75, 1e-6);
    // The first firing step at 2 s: the next one drawn at once (5 s), the shot's fall 300 ms later; each
    // later task of the chain is made inside the one before and counts that step too.
    clearMessages();
    queueRolls({5, 4});
    step(100);
    EXPECT_EQ(clam->getAnimation(), "shoot");
    step(28);
    EXPECT_TRUE(liveOfType("ClamShot").empty());
    const double cx = clam->getXCenter();
    const double top = clam->getY(true);
    step();
    const auto shots = liveOfType("ClamShot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->getX(true), cx - 2);
    // It has fallen for the step it was made in.
    EXPECT_NEAR(shots[0]->getY(), top + clam->getHeight() + 0.4, 1e-6);
    EXPECT_NEAR(shots[0]->getYVelocity(), 4, 1e-6);
    EXPECT_EQ(messagesWith("_customBlock_effect clamshot").size(), 1u);
    step(9);
    EXPECT_EQ(clam->getAnimation(), "static");
    // The sway turn two seconds after the reversal: right of its spawn x, it turns left.
    clam->setX(40);
    step(61);
    EXPECT_NEAR(clam->getXVelocity(), -0.75, 1e-6);
    EXPECT_EQ(rollsLeft(), 0u);
}

// A whirl's drag can leave a Clammer wholly past a side edge; frozen there it could never be hit and its
// wave would never end.
TEST_F(ClammerTest, DraggedWhollyPastTheLeftEdgeItSwaysBackOntoThePlayfield) {
    findFrames();
    create("Dolphin", 32, 110);
    const ActorPtr clam = clammer(10, 20, {2});
    step();
    clam->setX(-15);
    step(200);
    EXPECT_FALSE(clam->isOnScreen());
    EXPECT_NE(clam->getX(), -15);
    // Left of its spawn x from the first sway turn on, it goes right until it is back.
    step(500);
    EXPECT_TRUE(clam->isOnScreen());
    EXPECT_GE(clam->getX(true), 0);
}

TEST_F(ClammerTest, ASpinLastsItsDrawnTimeIsNotProlongedAndSkipsAShot) {
    findFrames();
    create("Dolphin", 32, 110);
    const ActorPtr clam = clammer(30, 20, {1.5});
    queueRolls({7}); // 7 × 0.4 s
    clam->shout("_customEvent_spin");
    EXPECT_TRUE(spinning(clam));
    EXPECT_TRUE(flag(clam, "ActorEvents_27", "_firstspin"));
    EXPECT_EQ(clam->getAnimation(), "spin");
    clam->shout("_customEvent_spin");
    // The firing step during the spin makes nothing but schedules the next.
    queueRolls({5});
    step(150);
    EXPECT_EQ(rollsLeft(), 0u);
    EXPECT_EQ(clam->getAnimation(), "spin");
    EXPECT_TRUE(liveOfType("ClamShot").empty());
    step(129);
    EXPECT_TRUE(spinning(clam));
    step();
    EXPECT_FALSE(spinning(clam));
    EXPECT_EQ(clam->getAnimation(), "static");
}

TEST_F(ClammerTest, OneThatDiesOfItsFirstHitNeverSpun) {
    findFrames();
    const ActorPtr clam = clammer(30, 20, {});
    setValue(clam, "Enemy", "_health", 1);
    queueRolls({10});
    clam->shout("_customEvent_dmg");
    step(10);
    EXPECT_FALSE(clam->isAlive());
    EXPECT_FALSE(flag(clam, "ActorEvents_27", "_firstspin"));
}

TEST_F(ClammerTest, EachFrameChangesByAtMostTenMsInItsOwnCopy) {
    findFrames();
    ASSERT_GT(frames, 0);
    const ActorPtr clam = clammer(30, 20, {}, 10);
    const std::vector<int> own = clam->currAnimation->getFrameDurations();
    queueRolls({0});
    const ActorPtr other = create("Clammer", 50, 20);
    // The other's draws are the engine's own, within ±10.
    const std::vector<int> theirs = other->currAnimation->getFrameDurations();
    ASSERT_EQ(own.size(), theirs.size());
    for (std::size_t i = 0; i < own.size(); ++i) {
        EXPECT_LE(std::abs(own[i] - theirs[i]), 20);
    }
    const ActorPtr third = clammer(60, 20, {}, -10);
    const std::vector<int> low = third->currAnimation->getFrameDurations();
    for (std::size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(own[i] - low[i], 20);
    }
}

TEST_F(ClammerTest, WithNoPlayerItNeitherSwaysNorFiresAndTheDisplayModeDoesBoth) {
    findFrames();
    const ActorPtr clam = clammer(30, 20, {});
    EXPECT_EQ(clam->getXVelocity(), 0);
    step(600);
    EXPECT_TRUE(liveOfType("ClamShot").empty());
    EXPECT_EQ(rollsLeft(), 0u);
    // First shot after 4 s, spins every 6 s.
    queueRolls({4, 6});
    clam->shout("_customEvent_title");
    queueRolls({5, 3.5}); // the next firing step, the shot's fall
    step(430);
    EXPECT_EQ(liveOfType("ClamShot").size(), 1u);
    queueRolls({7});
    step(200);
    EXPECT_TRUE(spinning(clam));
    EXPECT_EQ(rollsLeft(), 0u);
}

} // namespace
} // namespace enemytest
