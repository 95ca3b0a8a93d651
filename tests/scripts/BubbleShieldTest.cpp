/*
 * Steps a live BubbleShield through its blinking end, its tie to the player's x and its whirling
 * of an enemy it touches. The fixture starts a run with four scripts left out and queues the
 * shield's lifetime roll before creating it, so that the creation can draw it. Results are read
 * from positions, alpha, behaviour values and recorded effects.
 */
#include "PlayerTestHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"

#include <cmath>

namespace playertest {
namespace {

using com::vantrel::behavior::Script;

class BubbleShieldTest : public PlayerGame {
protected:
    void SetUp() override {
        PlayerGame::SetUp();
        leaveOut({"scripts.ActorEvents_9", "scripts.ActorEvents_27", "scripts.ActorEvents_2",
                  "scripts.Design_71_71_animationoffset"});
        startRun();
    }
    ActorPtr shield(double x, double y, double seconds = 3.5) {
        queueRolls({seconds});
        return create("BubbleShield", x, y);
    }
};

TEST_F(BubbleShieldTest, TheShieldBlinksOutAndGoesBack) {
    const auto made = shield(30, 60, 3.5);
    std::vector<std::pair<int, double>> alphas;
    double last = made->alpha();
    int goneAt = -1;
    // A step is 10 ms, so the shield gets 6 s at most; if it is never recycled, goneAt stays -1
    // and the last check fails. Recycling is tested before alpha, so a recycled actor's alpha is
    // not recorded.
    for (int i = 1; i <= 600 && goneAt < 0; ++i) {
        step();
        if (made->recycled) {
            goneAt = i;
            break;
        }
        if (made->alpha() != last) {
            last = made->alpha();
            alphas.emplace_back(i, last);
        }
    }
    ASSERT_EQ(alphas.size(), 13u);
    // The first fade starts at 3.5 s and shows a pass later; each wait is chained from a running task, so
    // it ends a pass early: 1300 ms of blinking less 13 passes.
    EXPECT_EQ(alphas[0].first, 351);
    // In steps, 50 ms becomes 4 and 500 ms becomes 49. The twelve waits add up to 113 steps, so
    // the last change falls on step 464 and the shield goes on step 467.
    const std::vector<int> waits = {50, 50, 50, 500, 50, 50, 50, 250, 50, 50, 50, 50};
    for (std::size_t i = 1; i < alphas.size(); ++i) {
        EXPECT_EQ(alphas[i].first - alphas[i - 1].first, waits[i - 1] / 10 - 1) << i;
        EXPECT_EQ(alphas[i].second, i % 2 == 0 ? 0 : 1) << i;
    }
    EXPECT_EQ(goneAt - alphas.back().first, 3);
}

TEST_F(BubbleShieldTest, TheShieldFollowsThePlayerSideways) {
    makePlayer(32, 110);
    const auto made = shield(0, 90);
    step();
    EXPECT_NEAR(made->getScreenX(), player->getScreenX() - 4, 1e-6);
    player->setX(50);
    step();
    EXPECT_NEAR(made->getScreenX(), player->getScreenX() - 4, 1e-6);
    EXPECT_NEAR(made->getY(), 90, 0.5);
}

TEST_F(BubbleShieldTest, AnEnemyIsWhirledAwayOnceUntilItsFlagClears) {
    const auto made = shield(30, 60);
    made->setYVelocity(0);
    // Centres equal: thrown to the left.
    const auto enemy = create("Clammer", made->getXCenter() - 5, made->getYCenter() - 4);
    ASSERT_NEAR(enemy->getXCenter(), made->getXCenter(), 0.5);
    const double startX = enemy->getX();
    const double startY = enemy->getY();
    // Queued once the enemy exists, so its creation cannot take them. The first is the sideways
    // distance, turned to -15 by the throw to the left; the second is used as it stands.
    queueRolls({15, -10});
    clearMessages();
    step();
    EXPECT_TRUE(value(enemy, "Enemy", "_whirled").asBool());
    EXPECT_EQ(effects().size(), 1u);
    EXPECT_NE(effects()[0].find("bubblereflect"), std::string::npos);
    EXPECT_EQ(liveOfType("Particle").size(), 8u);
    EXPECT_EQ(value(made, "ActorEvents_115", "_ach").asFloat(), 1);
    EXPECT_EQ(rollsLeft(), 0u);
    step(10);
    EXPECT_EQ(effects().size(), 1u);
    runFor(500);
    EXPECT_NEAR(enemy->getX() - startX, -15, 3);
    EXPECT_NEAR(enemy->getY() - startY, -10, 3);
    // Cleared, and back in contact: whirled again.
    setValue(enemy, "Enemy", "_whirled", false);
    enemy->setXY(made->getXCenter() - 5, made->getYCenter() - 4);
    step(2);
    EXPECT_EQ(value(made, "ActorEvents_115", "_ach").asFloat(), 2);
}

} // namespace
} // namespace playertest
