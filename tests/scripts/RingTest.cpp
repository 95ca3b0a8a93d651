/*
 * Checks a ring from its fall to its pickup: speed and spin, the pull of the magnet, the counters
 * a pickup raises and the achievements that follow from them. Random draws are queued ahead of the
 * code that uses them, and rings are laid over the player to be taken. The pickup takes several 10
 * ms steps to finish, so the counters are read only after enough time has run. The achievement
 * tests set a counter just below the value of interest and let one pickup raise it.
 */
#include "PlayerTestHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/models/Actor.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "runtime/Map.h"

#include <cmath>

namespace playertest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class RingTest : public PlayerGame {
protected:
    void SetUp() override {
        PlayerGame::SetUp();
        // The script has to be left out before startRun() starts the game.
        leaveOut({"scripts.ActorEvents_9"});
        startRun();
    }
    // A ring with its rolls: fall speed, spin, sparkle interval.
    ActorPtr ring(double x, double y, double speed = 3, int spin = 45, double sparkle = 0.3) {
        queueRolls({speed, static_cast<double>(spin), sparkle});
        return create("Ring", x, y);
    }
    int fixtures(const ActorPtr& actor) const {
        int count = 0;
        // The body's fixtures form a linked list, so counting means walking it; a body without any
        // gives 0.
        for (auto* f = actor->getBody()->getFixtureList(); f; f = f->getNext()) {
            ++count;
        }
        return count;
    }
    // A ring dropped on the player from the pool, taken and given back.
    void takeRing() {
        queueRolls({3, 45, 0.3});
        const auto taken =
            Script::createRecycledActorOnLayer(Script::getActorTypeByName("Ring"), player->getXCenter() - 3,
                                               player->getYCenter() - 3, engine->getLayerById(0));
        // Without its fall the ring stays on the player. 60 ms is twice the 30 ms a pickup needs,
        // so the ring is counted and back in the pool on return.
        taken->setYVelocity(0);
        runFor(60);
    }
};

TEST_F(RingTest, ARingFallsSpinsAtItsOwnSpeedAndSparkles) {
    const auto made = ring(30, 20, 3.5, 52, 0.3);
    EXPECT_NEAR(made->getYVelocity(), 3.5, 1e-9);
    const auto& durations = made->currAnimation->getFrameDurations();
    ASSERT_EQ(durations.size(), 6u);
    // The spin roll sets four of the six frames; the third and the sixth stay at 80.
    EXPECT_EQ(durations, (std::vector<int>{52, 52, 80, 52, 52, 80}));
    EXPECT_EQ(rollsLeft(), 0u);
    // An interval of 0.3 s is 30 steps, so 70 steps hold two sparkles.
    EXPECT_EQ(particleSteps(70), (std::vector<int>{30, 60}));
}

TEST_F(RingTest, TheMagnetAimsAtThePlayerOnlyBelowTheMiddle) {
    makePlayer(32, 120);
    setMovement("_magnet", 1);
    const auto made = ring(10, 40, 3);
    made->setXVelocity(0);
    // Above y 70 it keeps falling straight.
    runFor(300);
    EXPECT_EQ(made->getXVelocity(), 0);
    made->setY(80);
    // The speed of the pull, drawn once the ring is low enough. The player is to the right and
    // below, so both parts are positive and together measure about 4.
    queueRolls({4});
    runFor(150);
    EXPECT_EQ(rollsLeft(), 0u);
    const double vx = made->getXVelocity();
    const double vy = made->getYVelocity();
    EXPECT_NEAR(std::hypot(vx, vy), 4, 0.05);
    EXPECT_GT(vx, 0);
    EXPECT_GT(vy, 0);
}

TEST_F(RingTest, WithoutTheMagnetNothingSteersIt) {
    makePlayer(32, 120);
    // Starts below y 70, where the magnet would act, so only the missing magnet explains the
    // straight fall.
    const auto made = ring(10, 80, 3);
    made->setXVelocity(0);
    runFor(600);
    EXPECT_EQ(made->getXVelocity(), 0);
}

TEST_F(RingTest, APickupBurstsFlashesAndCountsOnceAfterThirtyMilliseconds) {
    makePlayer();
    // Different starting values keep the two counters apart: one pickup gives 5 and 3.
    setSceneValue("SceneEvents_0", "_rings", 4);
    setSceneValue("SceneEvents_0", "_totalrings", 2);
    const auto made = ring(player->getXCenter() - 3, player->getYCenter() - 3);
    made->setYVelocity(0);
    clearMessages();
    // 14 particles, each at 10 ms.
    queueRolls({14});
    // Queued after ring() has used its own three rolls: first the number of particles, then one
    // delay for each.
    for (int i = 0; i < 14; ++i) {
        queueRolls({0.01});
    }
    // Other particles may be alive already, so only the difference is compared.
    const std::size_t before = liveOfType("Particle").size();
    step();
    EXPECT_EQ(effects().size(), 1u);
    EXPECT_NE(effects()[0].find("ringpickup"), std::string::npos);
    // The fixtures go at the first touch, while the count is still pending, so the ring has
    // nothing left to touch the player with again.
    EXPECT_EQ(fixtures(made), 0);
    EXPECT_EQ(filterCount(made), 1);
    EXPECT_EQ(filterCount(player), 1);
    step(1);
    EXPECT_EQ(liveOfType("Particle").size() - before, 14u);
    EXPECT_EQ(sceneNumber("_rings"), 4);
    // The clearing at 20 ms; the 10 ms that follow it were added while the tasks ran and end in that pass.
    step(1);
    EXPECT_EQ(filterCount(player), 0);
    EXPECT_EQ(filterCount(made), 0);
    EXPECT_EQ(sceneNumber("_rings"), 5);
    EXPECT_EQ(sceneNumber("_totalrings"), 3);
    EXPECT_EQ(Script::getGameAttribute("total").get("rings").asFloat(), 1);
    EXPECT_TRUE(made->recycled);
    // More steps show that the count isn't repeated.
    step(5);
    EXPECT_EQ(sceneNumber("_rings"), 5);
}

TEST_F(RingTest, AReusedRingIsTakenAgain) {
    makePlayer();
    takeRing();
    takeRing();
    EXPECT_EQ(sceneNumber("_totalrings"), 2);
    // Two pickups with a single Ring listed: the second drop reused the first ring, whose fixtures
    // must be back for it to be taken.
    EXPECT_EQ(engine->getActorsOfType(Script::getActorTypeByName("Ring")).size(), 1u);
}

TEST_F(RingTest, TheRunChainUnlocksOneKeyAPickup) {
    makePlayer();
    // The pickup raises this to 10.
    setSceneValue("SceneEvents_0", "_totalrings", 9);
    takeRing();
    EXPECT_TRUE(unlocked("rings1"));
    EXPECT_EQ(sceneValue("SceneEvents_0", "_achtext1").toString(), "rings1");
    // Above 50 with "rings1" locked again: "rings1" now, "rings2" at the next pickup.
    Script::getGameAttribute("achglobalmap").set("rings1", 0);
    setSceneValue("SceneEvents_0", "_totalrings", 60);
    takeRing();
    EXPECT_TRUE(unlocked("rings1"));
    EXPECT_FALSE(unlocked("rings2"));
    takeRing();
    EXPECT_TRUE(unlocked("rings2"));
    EXPECT_FALSE(unlocked("rings3"));
}

TEST_F(RingTest, TheLifetimeChainClimbsByTheTotal) {
    makePlayer();
    // Each total is one short: the pickups make 50, 500, 5000 and 50000.
    for (double total : {49.0, 499.0, 4999.0, 49999.0}) {
        Script::getGameAttribute("total").set("rings", total);
        takeRing();
    }
    for (const char* key : {"ringstotal1", "ringstotal2", "ringstotal3", "ringstotal4"}) {
        EXPECT_TRUE(unlocked(key)) << key;
    }
}

TEST_F(RingTest, ATotalThatIsNoMapIsSkippedWithATrace) {
    makePlayer();
    // Text and a number stand where maps are expected. The run's own counter must still rise, and
    // the trace must tell of the skipped total.
    Script::setGameAttribute("total", "broken");
    Script::setGameAttribute("achglobalmap", 5);
    takeRing();
    EXPECT_EQ(sceneNumber("_totalrings"), 1);
    bool traced = false;
    for (const std::string& line : *traces) {
        traced = traced || line.find("total is no map") != std::string::npos;
    }
    EXPECT_TRUE(traced);
}

} // namespace
} // namespace playertest
