/*
 * Checks what _customEvent_UI puts on the screen from the run's values and the stored settings,
 * and how the music passes from the title's to the run's tracks. The HUD tests clear the old HUD
 * actors, set their values, fire the event and read the new actors back. The music tests advance
 * time, or report a sound as finished, and then read the name and volume on channel 0. The volumes
 * they expect belong to the musicvol of 10 from SetUp.
 */
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/SoundChannel.h"
#include "scripts/RunTestSupport.h"

namespace runtest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class RunHudTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        startRun();
        setAttr("musicvol", 10);
        runFor(300);
        clearMessages();
    }
    // Gives an empty name while the channel holds no sound, so a comparison fails instead of
    // reading through null.
    std::string playing() {
        const auto& sound = engine->channels[0]->currentSound;
        return sound ? sound->name : std::string();
    }
    // An ASSERT cannot be used in a function that returns a value, so a wrong count is recorded
    // and the test goes on. The result is null when none is live, and callers must check it before
    // use.
    ActorPtr only(const std::string& type) {
        const auto live = liveOfType(type);
        EXPECT_EQ(live.size(), 1u) << type;
        return live.empty() ? nullptr : live.front();
    }
    // The event places a new set each time; without this, only() would find the actors of two
    // cases.
    void clearHud() {
        for (const char* type : {"PauseButton", "MuteButton", "HeartIcon", "RingCounter", "LeftArrow",
                                 "RightArrow", "EnergyBar", "AbilityIcon"}) {
            for (const ActorPtr& actor : liveOfType(type)) {
                kill(actor);
            }
        }
    }
};

TEST_F(RunHudTest, ButtonsAndHearts) {
    auto& run = scene();
    // Only whole points of health earn a heart, so 2.7 shows two. Hearts stand 8 apart from x = 1:
    // the fifth is at 1 + 4 * 8 = 33.
    const struct {
        double health;
        bool mute;
        std::vector<double> hearts;
    } cases[] = {{5, false, {1, 9, 17, 25, 33}}, {0, true, {}}, {2.7, false, {1, 9}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        clearHud();
        run._health = c.health;
        setAttr("mute", c.mute);
        run._customEvent_UI();
        const auto pause = only("PauseButton");
        const auto mute = only("MuteButton");
        ASSERT_TRUE(pause && mute);
        EXPECT_EQ(pause->getX(), 70);
        EXPECT_EQ(pause->getY(), 1);
        EXPECT_EQ(mute->getX(), 62);
        EXPECT_EQ(mute->getY(), 2);
        EXPECT_EQ(mute->getAnimation() == "unmute", !c.mute);
        std::vector<double> hearts;
        std::vector<double> ids;
        for (const ActorPtr& heart : liveOfType("HeartIcon")) {
            hearts.push_back(heart->getX());
            EXPECT_EQ(heart->getY(), 1);
            // Read back through the heart's own sheet, as the damage and the shop find their heart.
            ids.push_back(value(heart, "ActorEvents_11", "_id").asFloat());
        }
        EXPECT_EQ(hearts, c.hearts);
        // The ids count from 1, left to right, without gaps.
        std::vector<double> expectedIds;
        for (std::size_t i = 1; i <= c.hearts.size(); ++i) {
            expectedIds.push_back(static_cast<double>(i));
        }
        EXPECT_EQ(ids, expectedIds);
    }
}

TEST_F(RunHudTest, RingCounterEnergyBarAndArrowsByScheme) {
    auto& run = scene();
    // A left of -1 means that no arrows are expected. Control 1 shows them and lifts the ring
    // counter from 131 to 10; an unset control behaves like 2. The bar moves to the room the
    // arrows leave, for example to 25 when they stand at 0 and 61.
    const struct {
        Dynamic control;
        const char* place;
        double ringY;
        double left, right, bar;
    } cases[] = {{2, "l", 131, -1, -1, 46}, {Dynamic(), "l", 131, -1, -1, 46}, {1, "l", 10, 0, 19, 46},
                 {1, "r", 10, 0, 61, 25},   {1, "m", 10, 42, 61, 2},           {1, "", 10, 42, 61, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control.toString() + " " + c.place);
        clearHud();
        setAttr("control", c.control);
        setAttr("arrowloc", std::string(c.place));
        run._customEvent_UI();
        const auto ring = only("RingCounter");
        const auto bar = only("EnergyBar");
        const auto icon = only("AbilityIcon");
        ASSERT_TRUE(ring && bar && icon);
        EXPECT_EQ(ring->getX(), 2);
        EXPECT_EQ(ring->getY(), c.ringY);
        EXPECT_EQ(bar->getX(), c.bar);
        EXPECT_EQ(bar->getY(), 132);
        EXPECT_EQ(icon->getX(), c.bar);
        EXPECT_EQ(icon->getY(), 123);
        if (c.left < 0) {
            EXPECT_TRUE(liveOfType("LeftArrow").empty());
            EXPECT_TRUE(liveOfType("RightArrow").empty());
        } else {
            const auto left = only("LeftArrow");
            const auto right = only("RightArrow");
            ASSERT_TRUE(left && right);
            EXPECT_EQ(left->getX(), c.left);
            EXPECT_EQ(right->getX(), c.right);
            EXPECT_EQ(left->getY(), 114);
            EXPECT_EQ(right->getY(), 114);
        }
    }
}

TEST_F(RunHudTest, TheBarShowsThePlayersEnergy) {
    auto player = actorWithBehaviours("Dolphin", 40, 110);
    // Set before the HUD is built, since the bar is read straight after the event with no time
    // passing.
    player->setValue("Movement", "_energy", 12);
    scene()._customEvent_UI();
    const auto bar = only("EnergyBar");
    ASSERT_NE(bar, nullptr);
    // An energy of 12 belongs on frame 18, or on the last frame if the animation is shorter.
    EXPECT_EQ(bar->getCurrentFrame(), std::min(18, bar->getNumFrames() - 1));
    EXPECT_EQ(messagesWith("say Movement _customEvent_buff").size(), 1u);
}

TEST_F(RunHudTest, TheChosenTrackReplacesTheTitleMusic) {
    auto& run = scene();
    ASSERT_TRUE(run._slur);
    // The track is an index from 0 into the run's track list, so 3 is the fourth name.
    setAttr("track", 3);
    run._customEvent_UI();
    EXPECT_TRUE(run._slur);
    runFor(1200);
    EXPECT_EQ(playing(), "Wobble Tide");
    EXPECT_DOUBLE_EQ(engine->channels[0]->volume, 0.7);

    setAttr("track", 0);
    // Changing from a running track fades it out first: at 500 ms the old one is quieter but still
    // on, and the change falls between 1090 and 1110 ms.
    run._customEvent_UI();
    EXPECT_FALSE(run._slur);
    runFor(500);
    EXPECT_LT(engine->channels[0]->volume, 0.7);
    EXPECT_EQ(playing(), "Wobble Tide");
    runFor(590);
    EXPECT_EQ(playing(), "Wobble Tide");
    runFor(20);
    EXPECT_EQ(playing(), "Shallow Bay");
    EXPECT_DOUBLE_EQ(engine->channels[0]->volume, 0.7);
    // A later HUD keeps the track.
    run._customEvent_UI();
    runFor(1200);
    EXPECT_EQ(playing(), "Shallow Bay");
}

TEST_F(RunHudTest, ATrackOutOfRangeIsTakenModuloFive) {
    auto& run = scene();
    // 12 modulo 5 is 2, the third name in the list.
    setAttr("track", 12);
    run._customEvent_UI();
    runFor(1200);
    EXPECT_EQ(playing(), "Reef Runner");
}

TEST_F(RunHudTest, TrackEndsCycleThroughTheList) {
    auto& run = scene();
    // The names follow the list from its second entry, wrap from "Deep Current" to "Shallow Bay"
    // and go on into a second lap. The volume belongs to the track, so it must change along with
    // the name.
    const struct {
        const char* name;
        double volume;
    } expected[] = {{"Kelp Forest", 0.7},  {"Reef Runner", 0.5}, {"Wobble Tide", 0.7},
                    {"Deep Current", 0.5}, {"Shallow Bay", 0.7}, {"Kelp Forest", 0.7}};
    for (const auto& e : expected) {
        engine->soundFinished(0);
        EXPECT_FALSE(run._slur);
        EXPECT_EQ(playing(), e.name);
        EXPECT_NEAR(engine->channels[0]->volume, e.volume, 1e-12) << e.name;
    }
    // Muting does not stop the cycle: the next track is started at volume 0.
    setAttr("mute", true);
    engine->soundFinished(0);
    EXPECT_EQ(engine->channels[0]->volume, 0);
}

} // namespace
} // namespace runtest
