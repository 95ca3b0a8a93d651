#include "EnemyTestHost.h"

#include <cmath>

namespace enemytest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class OctopodTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        startGame({"scripts.ActorEvents_49", "scripts.ActorEvents_53", "scripts.ActorEvents_2"});
        freshMap("total");
    }
    // Steps, noting each change of the Octopod's animation and alpha, each new shot and squid, and the
    // sounds it asks for, as "step: event".
    std::vector<std::string> timeline(const ActorPtr& octopod, int count) {
        std::vector<std::string> lines;
        std::string animation = octopod->getAnimation();
        double alpha = octopod->alpha();
        std::size_t shots = liveOfType("OctoShot").size();
        std::size_t squids = liveOfType("WiggleSquid").size();
        for (int i = 0; i < count; ++i) {
            clearMessages();
            step();
            const std::string at = std::to_string(steps) + ": ";
            if (octopod->getAnimation() != animation) {
                animation = octopod->getAnimation();
                lines.push_back(at + animation);
            }
            // Shown and hidden at once; the fade-in's small steps are not noted.
            if (std::abs(octopod->alpha() - alpha) >= 0.5) {
                lines.push_back(at + "alpha " + std::to_string(static_cast<int>(octopod->alpha())));
            }
            alpha = octopod->alpha();
            for (const std::string& sound : messagesWith("_customBlock_effect")) {
                lines.push_back(at + sound.substr(sound.rfind(' ') + 1));
            }
            if (liveOfType("OctoShot").size() > shots) {
                shots = liveOfType("OctoShot").size();
                lines.push_back(at + "shot");
            }
            if (liveOfType("WiggleSquid").size() > squids) {
                squids = liveOfType("WiggleSquid").size();
                lines.push_back(at + "squid");
            }
        }
        return lines;
    }
    ActorPtr octopod(double x, double y, double firstFade) {
        queueRolls({0, firstFade});
        return create("Octopod", x, y);
    }
};

TEST_F(OctopodTest, ACycleFadesSurfacesAboveThePlayerShootsSummonsAndFadesAgain) {
    create("Dolphin", 32, 110); // centre x 40
    const ActorPtr octo = octopod(50, 20, 1.0);
    // The fade: 1 s after creation, "fading" for 5 × 0.4 s, "fade" for 0.4 s, gone for 3 s. Each later
    // step is scheduled from the task before it, which counts the step it is made in: one step earlier
    // per link of the chain.
    queueRolls({2, 5, 4, 3});
    const auto first = timeline(octo, 630);
    EXPECT_EQ(first, (std::vector<std::string>{"100: fading", "299: fade", "338: gone", "338: alpha 0"}));
    // Drifted past the middle while fading, so it now drifts right.
    EXPECT_GT(octo->getXVelocity(), 0);
    // Surfacing: x centre 40 − 3, top y 35 + 10; the shot falls at 9; two squids at 0 and 400 ms.
    queueRolls({3, 10, 9, 2, 0, 1});
    // Each squid: its fade-in, its wiggle, its charge's speed and swerve.
    queueRolls({0, 0.4, 3, 0.5, 0, 0.4, 3, 0.5});
    // The next fade-out 2400 ms after the summon.
    queueRolls({1, 4});
    const auto attack = timeline(octo, 540);
    EXPECT_EQ(attack, (std::vector<std::string>{"637: pop", "637: alpha 1", "637: octoin", "676: idle",
                                                "715: shot", "914: wig", "914: squid", "923: wig", "953: wig",
                                                "953: squid", "962: wig", "1153: fading"}));
    EXPECT_EQ(rollsLeft(), 0u);
    for (const ActorPtr& squid : liveOfType("WiggleSquid")) {
        EXPECT_EQ(number(squid, "Enemy", "_loot"), -100);
        EXPECT_TRUE(flag(squid, "ActorEvents_2", "_assault"));
    }
}

TEST_F(OctopodTest, OffScreenAtItsSummonsItMakesNoSquidAndNoSound) {
    create("Dolphin", 32, 110);
    const ActorPtr octo = octopod(50, 20, 1.0);
    queueRolls({2, 5, 4, 3, 3, 10, 9, 2, 0, 1});
    runFor(7150);
    EXPECT_EQ(liveOfType("OctoShot").size(), 1u);
    octo->setXVelocity(0);
    octo->setY(500);
    const auto summons = timeline(octo, 300);
    EXPECT_TRUE(summons.empty());
    EXPECT_TRUE(liveOfType("WiggleSquid").empty());
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(OctopodTest, ItSurfacesWithinSevenPixelsOfThePlayerAndBetweenFifteenAndFiftyFive) {
    create("Dolphin", 32, 110);
    for (const auto& [dx, dy] : {std::pair{7.0, 20.0}, std::pair{-7.0, -20.0}}) {
        const ActorPtr octo = octopod(50, 20, 0.75);
        queueRolls({2, 4, 4, 3, dx, dy});
        runFor(750 + 1600 + 400 + 3000);
        EXPECT_EQ(rollsLeft(), 0u);
        EXPECT_EQ(octo->getXCenter(), 40 - dx);
        EXPECT_EQ(octo->getY(true), 35 + dy);
        Script::recycleActor(octo);
    }
}

TEST_F(OctopodTest, AHitInterruptsTheCycleOnceAndFadesAgainAfterIt) {
    create("Dolphin", 32, 110);
    const ActorPtr octo = octopod(50, 20, 5);
    queueRolls({2.5, 1.5, 4});
    octo->shout("_customEvent_hit");
    EXPECT_TRUE(flag(octo, "ActorEvents_49", "_hit"));
    EXPECT_EQ(octo->getAnimation(), "idle");
    EXPECT_NEAR(octo->getXVelocity(), -2.5, 1e-6);
    // A second hit does not prolong it.
    octo->shout("_customEvent_hit");
    // It has slid past the middle by the new speed's draw.
    queueRolls({2.75});
    step(150);
    EXPECT_NEAR(octo->getXVelocity(), 2.75, 1e-6);
    // The interruption ends 4 s after the hit with a fade-out.
    queueRolls({1, 4});
    const auto rest = timeline(octo, 300);
    EXPECT_EQ(rest, (std::vector<std::string>{"400: fading"}));
    EXPECT_FALSE(flag(octo, "ActorEvents_49", "_hit"));
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(OctopodTest, WithNoPlayerThereIsNoCycleAndAPlayerGoneAtTheSurfacingLeavesItGone) {
    queueRolls({0});
    const ActorPtr alone = create("Octopod", 50, 20);
    EXPECT_TRUE(timeline(alone, 500).empty());
    EXPECT_EQ(rollsLeft(), 0u);
    Script::recycleActor(alone);

    const ActorPtr player = create("Dolphin", 32, 110);
    const ActorPtr octo = octopod(50, 20, 1);
    queueRolls({2, 4, 4, 3});
    runFor(1000 + 1600 + 400 + 2900);
    Script::recycleActor(player);
    const auto later = timeline(octo, 800);
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(octo->getAnimation(), "gone");
    EXPECT_EQ(octo->alpha(), 0);
}

TEST_F(OctopodTest, ADisplayModeRunFadesPopsAndShootsWithoutMovingIt) {
    queueRolls({0});
    const ActorPtr octo = create("Octopod", 30, 4);
    // Every 6 s; gone for 3 s; the shot's fall.
    queueRolls({6});
    octo->shout("_customEvent_title");
    queueRolls({3, 9});
    // The second run begins before the first has ended.
    const auto run = timeline(octo, 1230);
    EXPECT_EQ(run,
              (std::vector<std::string>{"600: fading", "839: fade", "878: gone", "878: alpha 0", "1177: pop",
                                        "1177: alpha 1", "1177: shot", "1200: fading", "1216: idle"}));
    EXPECT_EQ(octo->getX(true), 30);
    EXPECT_EQ(octo->getY(true), 4);
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(OctopodTest, TheShotFallsAtItsDrawnSpeedKeepingItsXSpeed) {
    queueRolls({8.5});
    const ActorPtr shot = create("OctoShot", 30, 30);
    EXPECT_NEAR(shot->getYVelocity(), 8.5, 1e-6);
    EXPECT_EQ(shot->getXVelocity(), 0);
}

} // namespace
} // namespace enemytest
