/*
 * Plays the scene's tutorial wave in simulated time and checks what is shown, when, and how it
 * gives way to the first real wave. SetUp leaves a run in progress with the tutorial flag false,
 * so firing _customEvent_wave begins the tutorial; each test then advances the clock, 10 ms a
 * step. The enemy count carries an offset of 50 meanwhile, so killing every enemy brings it back
 * to 50 and not to 0. The drop from 50 to 0 is what marks the end.
 */
#include "scripts/RunTestSupport.h"

#include <map>

namespace runtest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class RunTutorialTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        startRun();
        runFor(300);
        freshMaps();
        scene()._customEvent_new();
        scene()._game = true;
        setAttr("tutorial", false);
        bar = create("EnergyBar", 46, 132, 2);
        pauseButton = create("PauseButton", 70, 1, 2);
        // Needs its behaviours, since the timeline test reads _invuln through the actor's
        // "Movement" behaviour.
        player = actorWithBehaviours("Dolphin", 40, 110);
        clearMessages();
    }
    void killEnemies() {
        for (const char* type : {"WiggleSquid", "Clammer"}) {
            for (const ActorPtr& enemy : liveOfType(type)) {
                kill(enemy);
            }
        }
    }
    ActorPtr bar, pauseButton, player;
};

// Records the first step at which each thing happens over 2250 steps (22.5 s), then compares the
// records with windows of steps.
TEST_F(RunTutorialTest, TheTutorialsTimelineWithEveryEnemyKilledEarly) {
    auto& run = scene();
    const int t0 = steps;
    run._customEvent_wave();
    EXPECT_EQ(run._enemies, 50);
    const std::vector<std::string> watched = {"TUTORIAL WAVE",         "A or Left Arrow", "D or Right Arrow",
                                              "Use Spacebar and Z or", "Use 1 and Q or",  "More options"};
    std::map<std::string, int> shown, gone;
    int squidsAt = -1, clammersAt = -1, tutorialAt = -1, endAt = -1, waveAt = -1;
    std::string energyPointer, menuPointer;
    for (int i = 1; i <= 2250; ++i) {
        step();
        for (const std::string& text : watched) {
            const bool drawn = run._customBlock_isDrawn(text);
            if (drawn && !shown.count(text)) {
                shown[text] = i;
            }
            // Only the first disappearance after a showing counts, so a text drawn again later
            // moves neither record.
            if (!drawn && shown.count(text) && !gone.count(text)) {
                gone[text] = i;
            }
        }
        if (squidsAt < 0 && !liveOfType("WiggleSquid").empty()) {
            squidsAt = i;
        }
        // Looked at before killEnemies empties the field in this same step. The first squids died
        // long ago, so the two found here came with the clammers.
        if (clammersAt < 0 && liveOfType("Clammer").size() == 2) {
            clammersAt = i;
            EXPECT_EQ(liveOfType("WiggleSquid").size(), 2u);
        }
        killEnemies();
        for (const ActorPtr& pointer : liveOfType("TutorialPointer")) {
            if (pointer->getAnimation() == "energy" && energyPointer.empty()) {
                energyPointer = std::to_string(pointer->getX()) + "," + std::to_string(pointer->getY());
            }
            if (pointer->getAnimation() == "menu" && menuPointer.empty()) {
                menuPointer = std::to_string(pointer->getX()) + "," + std::to_string(pointer->getY());
            }
        }
        if (tutorialAt < 0 && Script::asBoolean(attr("tutorial"))) {
            tutorialAt = i;
        }
        if (endAt < 0 && run._enemies == 0) {
            endAt = i;
        }
        if (waveAt < 0 && run._customBlock_isDrawn("WAVE 1")) {
            waveAt = i;
        }
        // The step that sets the flag is already exempt, because tutorialAt is updated above.
        if (i > 300 && tutorialAt < 0) {
            EXPECT_TRUE(player->getValue("Movement", "_invuln").asBool()) << i;
        }
    }
    // Each time is the sum of its chain's delays; every link may come one step early.
    const auto expectAt = [](const std::map<std::string, int>& at, const std::string& text, int low,
                             int high) {
        // A failed ASSERT leaves only this lambda: at() is not reached for a missing text, and the
        // other windows are still checked.
        ASSERT_TRUE(at.count(text)) << text;
        EXPECT_GE(at.at(text), low) << text;
        EXPECT_LE(at.at(text), high) << text;
    };
    // Windows are in steps: 290 to 300 is 2.9 to 3.0 s after the wave event. The first three
    // prompts follow each other by 275 steps (300, 575, 850).
    expectAt(shown, "TUTORIAL WAVE", 45, 83);
    expectAt(gone, "TUTORIAL WAVE", 190, 234);
    expectAt(shown, "A or Left Arrow", 290, 300);
    expectAt(shown, "D or Right Arrow", 565, 575);
    expectAt(shown, "Use Spacebar and Z or", 840, 850);
    expectAt(gone, "Use Spacebar and Z or", 1240, 1250);
    expectAt(shown, "Use 1 and Q or", 1290, 1300);
    expectAt(shown, "More options", 1715, 1725);
    expectAt(gone, "More options", 2115, 2125);
    EXPECT_GE(squidsAt, 290);
    EXPECT_LE(squidsAt, 300);
    EXPECT_GE(clammersAt, 990);
    EXPECT_LE(clammersAt, 1000);
    // Pointers are placed relative to what they point at: 4 left of and 16 above the bar at
    // 46,132, and 15 left of and 12 above the button at 70,1.
    EXPECT_EQ(energyPointer, std::to_string(42.0) + "," + std::to_string(116.0));
    EXPECT_EQ(menuPointer, std::to_string(55.0) + "," + std::to_string(-11.0));
    EXPECT_GE(tutorialAt, 2115);
    EXPECT_LE(tutorialAt, 2125);
    EXPECT_GE(endAt, 2140);
    EXPECT_LE(endAt, 2150);
    EXPECT_EQ(attr("gamestate").get("enemies").toString(), "no");
    // The first real wave: saved, then its banner.
    ASSERT_GT(waveAt, 0);
    EXPECT_GE(waveAt, 2190);
    EXPECT_LE(waveAt, 2200 + 33 + 12);
    EXPECT_TRUE(liveOfType("TutorialPointer").empty());
    (void)t0;
}

// One squid is left alive past the end of the prompts, so the count stays above 50 and the first
// real wave must wait for it.
TEST_F(RunTutorialTest, TheEndCheckWaitsForTheLastTutorialEnemy) {
    auto& run = scene();
    run._customEvent_wave();
    runFor(3100);
    const auto squids = liveOfType("WiggleSquid");
    ASSERT_EQ(squids.size(), 2u);
    EXPECT_EQ(run._enemies, 52);
    kill(squids[0]);
    runFor(20000);
    // 50 of offset, the squid left alive, then two squids and two clammers: 55.
    EXPECT_EQ(run._enemies, 51 + 4) << "the second formations' four enemies live too";
    EXPECT_TRUE(Script::asBoolean(attr("tutorial")));
    EXPECT_FALSE(run._customBlock_isDrawn("WAVE 1"));
    killEnemies();
    EXPECT_EQ(run._enemies, 50);
    // The count goes from 50 to 0 by the end check and not by a kill, so it needs time to run.
    runFor(1100);
    EXPECT_EQ(run._enemies, 0);
    EXPECT_TRUE(run._customBlock_isDrawn("WAVE 1"));
}

TEST_F(RunTutorialTest, DropsAreRecycledWithinAStep) {
    auto& run = scene();
    run._customEvent_wave();
    runFor(3100);
    auto ring = create("Ring", 30, 30);
    auto powerUp = create("PowerUp", 30, 30);
    step();
    EXPECT_TRUE(ring->recycled);
    EXPECT_TRUE(powerUp->recycled);
}

} // namespace
} // namespace runtest
