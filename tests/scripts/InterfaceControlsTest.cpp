/*
 * Exercises the on-screen controls (pause and mute buttons, music player, two ability choosers)
 * through simulated presses and stepped time. The music and chooser fixtures extend the base
 * SetUp, so the scene values they write land in a scene that is already running. A test sets scene
 * or game attributes, creates the actor, presses it, advances time, then reads back attributes,
 * animations and recorded messages. Time moves in steps of 10 ms, so 120 ms is 12 steps, and many
 * checks sit one step before a limit and again right on it. Attributes such as track and mute
 * outlive a single actor, so the loops write them again before a case.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/SoundChannel.h"
#include "scripts/InterfaceTestSupport.h"

#include <filesystem>
#include <limits>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

// Derived fixtures must call this SetUp first: it starts the scene whose values they then
// overwrite.
class InterfaceControlsTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        startSettled();
    }
    // Channel 0 is where the tests look for the effect of the mute button and the music player.
    // The reference gives the live channel, so a read after a step sees the new volume and sound.
    // It needs the engine that SetUp has started.
    com::vantrel::models::SoundChannel& music() { return *engine->channels[0]; }
    // Formats through Dynamic so that the expected text has the number format of a value joined
    // into a message. std::to_string would add trailing zeros and break the comparison.
    static std::string number(double x) { return Dynamic(x).toString(); }
};

TEST_F(InterfaceControlsTest, ThePauseButtonOpensTheMenuOnlyInARunOrOnTheTitle) {
    struct Case {
        Dynamic game;
        Dynamic title;
        bool opens;
    };
    // Null and false both keep the menu closed, and one true flag of the two is enough to open it.
    for (const Case& c : {Case{Dynamic(), Dynamic(), false}, Case{false, false, false},
                          Case{true, false, true}, Case{false, true, true}}) {
        setSceneValue("SceneEvents_0", "_game", c.game);
        setSceneValue("title", "_title", c.title);
        const auto pause = create("PauseButton", 70, 2, 2);
        clearMessages();
        // These states must add no message. Both expected entries therefore have to come from the
        // one press with the default state that follows the loop.
        for (int state : {1, 4, 5, -1}) {
            press(pause, state);
        }
        press(pause);
        const std::vector<std::string> opened{"say soundblocks _customBlock_effect bubble1",
                                              "say menu _customEvent_menu"};
        std::vector<std::string> said;
        // Keeps what follows the first ": " of an entry, so the comparison does not depend on the
        // prefix. The order still counts: the sound comes before the menu event.
        for (const std::string& entry : messages()) {
            said.push_back(entry.substr(entry.find(": ") + 2));
        }
        EXPECT_EQ(said, c.opens ? opened : std::vector<std::string>{})
            << c.game.toString() << c.title.toString();
    }
}

// The animation is read straight after creation, without a step, so the button has to pick its
// look from the attribute while it is being made. An unset attribute counts as not muted.
TEST_F(InterfaceControlsTest, TheMuteButtonShowsTheStateItWasMadeIn) {
    for (const Dynamic& mute : {Dynamic(), Dynamic(false)}) {
        setGame("mute", mute);
        EXPECT_EQ(create("MuteButton", 62, 2, 2)->getAnimation(), "unmute") << mute.toString();
    }
    setGame("mute", true);
    const auto made = create("MuteButton", 62, 2, 2);
    EXPECT_EQ(made->getAnimation(), "mute");
}

TEST_F(InterfaceControlsTest, TheMuteButtonSwitchesTheMusicChannelAndIgnoresASecondPressWithin250) {
    struct Case {
        Dynamic musicvol;
        double unmutedVolume;
    };
    // The restored volume is musicvol times 0.07: 10 gives 0.7, the text "5" is converted and
    // gives 0.35, and a null gives 0.
    for (const Case& c : {Case{10, 0.7}, Case{Dynamic(), 0}, Case{"5", 0.35}}) {
        setGame("mute", false);
        setGame("musicvol", c.musicvol);
        const auto button = create("MuteButton", 62, 2, 2);
        clearMessages();
        press(button);
        EXPECT_EQ(saysTo("soundblocks"), (std::vector<std::string>{"_customBlock_effect bubble1"}));
        EXPECT_EQ(Script::getGameAttribute("mute"), Dynamic(true));
        EXPECT_EQ(button->getAnimation(), "mute");
        EXPECT_NEAR(music().volume, 0, 1e-9);
        // 24 steps after the first press the button still refuses; one more step makes 250 ms and
        // the third press counts. The refused press must not restart the wait, or the third would
        // be refused as well.
        runFor(240);
        press(button);
        EXPECT_EQ(Script::getGameAttribute("mute"), Dynamic(true)) << "ignored within 250 ms";
        step();
        press(button);
        EXPECT_EQ(Script::getGameAttribute("mute"), Dynamic(false));
        EXPECT_EQ(button->getAnimation(), "unmute");
        EXPECT_NEAR(music().volume, c.unmutedVolume, 1e-9) << c.musicvol.toString();
        // Takes the button away before the next case makes its own at the same place.
        Script::recycleActor(button);
    }
}

// The two buttons change the session's attributes only: leaving a page or the run saves them.
TEST_F(InterfaceControlsTest, ThePauseAndMuteButtonsSaveNothing) {
    // With the run flag on, the pause button really opens the menu, so the test covers a press
    // that has an effect.
    setSceneValue("SceneEvents_0", "_game", true);
    setGame("musicvol", 10);
    const auto pause = create("PauseButton", 70, 2, 2);
    const auto mute = create("MuteButton", 62, 2, 2);
    press(pause);
    press(mute);
    // Longer than the mute button's 250 ms wait, so its second press counts and mute ends as
    // false.
    runFor(300);
    press(mute);
    press(pause);
    // Gives a delayed save a full second to show up before the folder is examined.
    runFor(1000);
    // Proves that both pause presses took effect; without this the empty folder could simply mean
    // that nothing had happened.
    ASSERT_EQ(messagesWith("say menu _customEvent_menu").size(), 2u);
    EXPECT_EQ(Script::getGameAttribute("mute"), Dynamic(false));
    // is_empty throws if the path does not exist, so the folder has to be there before the test
    // gets this far.
    EXPECT_TRUE(std::filesystem::is_empty(saveFolder));
}

// --- The music player ---

class InterfaceMusicTest : public InterfaceControlsTest {
protected:
    void SetUp() override {
        InterfaceControlsTest::SetUp();
        // The run scene's five tracks, by the names of the music resources.
        tracks = Dynamic::newArray();
        // A fatal failure leaves SetUp at once and the test body is then skipped, so the name is
        // read from a sound that exists. The push order makes index 0 the sound 300 and index 4
        // the sound 304, which title() relies on.
        for (int id = 300; id < 305; ++id) {
            ASSERT_NE(Script::getSound(id), nullptr) << id;
            tracks.push(Script::getSound(id)->name);
        }
        setSceneValue("SceneEvents_0", "_tracklist", tracks);
        setGame("musicvol", 10);
        setGame("mute", false);
    }
    // Gives a player that is ready for a press. The track is set before creation because the
    // player draws its title while being made. The 120 ms cover the time in which it ignores
    // presses, and clearing the messages afterwards leaves the test with what its own presses
    // cause.
    ActorPtr player(int track) {
        setGame("track", track);
        auto made = create("MusicPlayer", 1, 80, 2);
        runFor(120);
        clearMessages();
        return made;
    }
    // The player chooses its arrow by where the pointer stands relative to its left edge, so the
    // pointer has to be placed before the press is sent.
    void pressAt(const ActorPtr& made, double offset) {
        Script::mpx = made->getX(true) + offset;
        press(made);
    }
    std::string title(int track) const { return tracks.at(track).toString(); }
    Dynamic tracks;
};

TEST_F(InterfaceMusicTest, TheArrowsWrapThroughTheTracksAndTheNewOneStartsOnceAfterHalfASecond) {
    struct Case {
        int from;
        double offset;
        int to;
        const char* look;
    };
    // Offsets 11 and 67 are the inner edges of the two arrows; 0 and 77 lie further out. From
    // track 0 the left arrow wraps to 4, and from track 4 the right one wraps to 0.
    for (const Case& c :
         {Case{0, 11, 4, "l"}, Case{4, 67, 0, "r"}, Case{2, 0, 1, "l"}, Case{2, 77, 3, "r"}}) {
        const auto made = player(c.from);
        // Raised beforehand, so that the false read below shows the press has cleared it.
        setSceneValue("SceneEvents_0", "_slur", true);
        pressAt(made, c.offset);
        const int pressedAt = steps;
        EXPECT_EQ(Script::getGameAttribute("track"), Dynamic(c.to)) << c.from;
        EXPECT_EQ(made->getAnimation(), c.look);
        EXPECT_FALSE(Script::asBoolean(sceneValue("SceneEvents_0", "_slur")));
        // At the moment of the press the old title is taken away and nothing else is said to the
        // scene. The new title follows 12 steps later, together with the return to animation "0".
        EXPECT_EQ(saysTo("SceneEvents_0"),
                  (std::vector<std::string>{"_customBlock_RemoveDraw " + title(c.from)}));
        runFor(120);
        EXPECT_EQ(made->getAnimation(), "0");
        EXPECT_EQ(stepsOf("say SceneEvents_0 _customBlock_Draw " + title(c.to) + ",30," +
                          number(made->getY(true) + 2)),
                  (std::vector<int>{pressedAt + 12}));
        // 120 and 370 ms make 490, so the change is still under way and _boo is false. The next
        // step completes 500 ms: the sound starts and _boo turns true, which lets the player take
        // presses again.
        runFor(370);
        EXPECT_FALSE(Script::asBoolean(made->getValue("ActorEvents_149", "_boo")));
        step();
        ASSERT_NE(music().currentSound, nullptr);
        EXPECT_EQ(music().currentSound->name, title(c.to));
        EXPECT_FALSE(music().looping);
        // The music volume 10 times 0.07.
        EXPECT_NEAR(music().volume, 0.7, 1e-9);
        EXPECT_TRUE(Script::asBoolean(made->getValue("ActorEvents_149", "_boo")));
        Script::recycleActor(made);
    }
}

TEST_F(InterfaceMusicTest, APressBetweenTheArrowsOnlyClearsTheSlur) {
    // 12 and 66 are the first and last whole offsets between the arrows, next to the 11 and 67
    // that count as arrows in the test above.
    for (double offset : {12.0, 39.0, 66.0}) {
        const auto made = player(1);
        setSceneValue("SceneEvents_0", "_slur", true);
        pressAt(made, offset);
        EXPECT_FALSE(Script::asBoolean(sceneValue("SceneEvents_0", "_slur"))) << offset;
        EXPECT_EQ(Script::getGameAttribute("track"), Dynamic(1)) << offset;
        EXPECT_EQ(made->getAnimation(), "0") << offset;
        // Still true because no track change began, so the player is not locked by such a press.
        EXPECT_TRUE(Script::asBoolean(made->getValue("ActorEvents_149", "_boo"))) << offset;
        // As long as a real track change takes, so a title drawn late would be caught too.
        runFor(500);
        EXPECT_TRUE(saysTo("SceneEvents_0").empty()) << offset;
        Script::recycleActor(made);
    }
}

TEST_F(InterfaceMusicTest, PressesAreIgnoredEarlyAndWhileATrackIsBeingChanged) {
    // Made by hand, since player() would already wait out the 120 ms under test. After 11 steps
    // the press is refused, and one step later the same press moves from 0 to 4.
    setGame("track", 0);
    const auto made = create("MusicPlayer", 1, 80, 2);
    runFor(110);
    pressAt(made, 0);
    EXPECT_EQ(Script::getGameAttribute("track"), Dynamic(0)) << "within 120 ms of creation";
    step();
    pressAt(made, 0);
    EXPECT_EQ(Script::getGameAttribute("track"), Dynamic(4));
    // The wait counts from the accepted press. The refusal at 490 ms does not prolong it, because
    // the press one step later goes through.
    runFor(490);
    pressAt(made, 0);
    EXPECT_EQ(Script::getGameAttribute("track"), Dynamic(4)) << "within 500 ms of the last";
    step();
    pressAt(made, 0);
    EXPECT_EQ(Script::getGameAttribute("track"), Dynamic(3));
}

TEST_F(InterfaceMusicTest, ATrackChosenWhileMutedStaysSilent) {
    // Departs from the game as it was: the chosen track used to play at the music volume under "mute".
    setGame("mute", true);
    const auto made = player(1);
    pressAt(made, 70);
    runFor(500);
    // The track must really be on the channel with volume 0; silence because nothing was started
    // would not pass.
    ASSERT_NE(music().currentSound, nullptr);
    EXPECT_EQ(music().currentSound->name, title(2));
    EXPECT_NEAR(music().volume, 0, 1e-9);
}

TEST_F(InterfaceMusicTest, ASavedTrackOutsideTheListIsTakenModuloItsLength) {
    // With five tracks, 7 becomes 7 - 5 = 2. The press to the right then stores 3 and not 8, so
    // the attribute is back inside the list after the first change.
    setGame("track", 7);
    const auto made = create("MusicPlayer", 1, 80, 2);
    // Looks at the last entry, so other messages sent to the scene during creation do not matter.
    EXPECT_EQ(saysTo("SceneEvents_0").back(),
              "_customBlock_Draw " + title(2) + ",30," + number(made->getY(true) + 2));
    runFor(120);
    pressAt(made, 70);
    EXPECT_EQ(Script::getGameAttribute("track"), Dynamic(3));
    runFor(500);
    EXPECT_EQ(music().currentSound->name, title(3));
}

TEST_F(InterfaceMusicTest, SavedValuesOfTheWrongKindCountAsNumbers) {
    struct Case {
        Dynamic track;
        int shown;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Text without a number, NaN and a map count as 0, "3" as 3 and true as 1. The volume "loud"
    // becomes 0 in the same way, hence the silent channel further down.
    for (const Case& c :
         {Case{"abc", 0}, Case{"3", 3}, Case{nan, 0}, Case{true, 1}, Case{Dynamic::newMap(), 0}}) {
        // Without this, a player that draws nothing would leave the previous case's entry as the
        // last one.
        clearMessages();
        setGame("track", c.track);
        setGame("musicvol", "loud");
        const auto made = create("MusicPlayer", 1, 80, 2);
        EXPECT_EQ(saysTo("SceneEvents_0").back(),
                  "_customBlock_Draw " + title(c.shown) + ",30," + number(made->getY(true) + 2))
            << c.track.toString();
        runFor(120);
        pressAt(made, 70);
        runFor(500);
        // Each press goes one to the right, so the case that shows 3 has to play track 4.
        EXPECT_EQ(music().currentSound->name, title((c.shown + 1) % 5)) << c.track.toString();
        EXPECT_NEAR(music().volume, 0, 1e-9);
        Script::recycleActor(made);
    }
}

TEST_F(InterfaceMusicTest, AnEmptyListDrawsAndPlaysNothing) {
    setSceneValue("SceneEvents_0", "_tracklist", Dynamic::newArray());
    setGame("track", 2);
    const auto made = create("MusicPlayer", 1, 80, 2);
    runFor(120);
    pressAt(made, 0);
    runFor(500);
    // Recycled before the messages are examined, so that a title removal on leaving is covered
    // along with creation and press.
    Script::recycleActor(made);
    for (const std::string& entry : saysTo("SceneEvents_0")) {
        // Both searches are needed: "_customBlock_Draw" does not occur inside
        // "_customBlock_RemoveDraw".
        EXPECT_EQ(entry.find("_customBlock_Draw"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("_customBlock_RemoveDraw"), std::string::npos) << entry;
    }
    EXPECT_EQ(Script::getGameAttribute("track"), Dynamic(2));
}

TEST_F(InterfaceMusicTest, ARemovedPlayerTakesItsTitleWhileEnabled) {
    const auto enabled = player(3);
    Script::recycleActor(enabled);
    EXPECT_EQ(saysTo("SceneEvents_0"), (std::vector<std::string>{"_customBlock_RemoveDraw " + title(3)}));
    // player() clears the messages again, so the first player's removal cannot be taken for this
    // one's.
    const auto disabled = player(3);
    disabled->disableBehavior("ActorEvents_149");
    Script::recycleActor(disabled);
    EXPECT_TRUE(saysTo("SceneEvents_0").empty());
}

// --- The ability choosers ---

class InterfaceChooserTest : public InterfaceControlsTest {
protected:
    void SetUp() override {
        InterfaceControlsTest::SetUp();
        // A power's number is its index in this list counted from 0, so power "1" is "Double
        // Shot".
        setSceneValue(
            "menu", "_VrennNames",
            Dynamic::newArray({"Vrenn Wave", "Double Shot", "Triple Shot", "Spread Shot", "Piercing Wave",
                               "Bubble Shield", "Explosive Shot", "Whirlpool Blast"}));
        // _motion is the hold shared by both choosers: a press raises it, and while it is up
        // neither reacts.
        setSceneValue("menu", "_motion", false);
        right = create("AbilityChooserRight", 66, 63, 2);
        left = create("AbilityChooserLeft", 2, 63, 2);
    }
    // Sets the list and the current power by hand, so a test can also combine a power with a list
    // that lacks it.
    ActorPtr dolphin(std::initializer_list<Dynamic> unlocked, const Dynamic& power) {
        auto made = create("Dolphin", 40, 100, 0);
        made->setValue("Movement", "_unlockedpowers", Dynamic::newArray(unlocked));
        made->setValue("Movement", "_power", power);
        return made;
    }
    Dynamic power(const ActorPtr& of) const { return of->getValue("Movement", "_power"); }
    ActorPtr right;
    ActorPtr left;
};

TEST_F(InterfaceChooserTest, TheChoosersStepThroughTheUnlockedPowersAndWrap) {
    struct Case {
        const char* from;
        bool toRight;
        const char* to;
    };
    // The powers have gaps on purpose: stepping goes by position in the list, so right from "1"
    // gives "3" and not "2".
    const auto player = dolphin({"1", "3", "6"}, "6");
    for (const Case& c :
         {Case{"6", true, "1"}, Case{"6", false, "3"}, Case{"1", false, "6"}, Case{"1", true, "3"}}) {
        player->setValue("Movement", "_power", c.from);
        press(c.toRight ? right : left);
        EXPECT_EQ(power(player), Dynamic(c.to)) << c.from << c.toRight;
        // Waits out the 250 ms hold; otherwise the next case's press would be ignored.
        runFor(250);
    }
}

TEST_F(InterfaceChooserTest, ASinglePowerStaysButTheNameIsRedrawn) {
    const auto player = dolphin({"1"}, "1");
    press(left);
    EXPECT_EQ(power(player), Dynamic("1"));
    EXPECT_EQ(left->getAnimation(), "0");
    EXPECT_TRUE(Script::asBoolean(sceneValue("menu", "_motion")));
    const int pressedAt = steps;
    runFor(120);
    EXPECT_EQ(stepsOf("say soundblocks _customBlock_effect bubble1"), (std::vector<int>{pressedAt}));
    EXPECT_EQ(stepsOf("say SceneEvents_0 _customBlock_RemoveDraw Double Shot"),
              (std::vector<int>{pressedAt}));
    // The y position stays a product, about 74.2, because a typed 74.2 could format differently if
    // the multiplication rounds.
    EXPECT_EQ(stepsOf("say SceneEvents_0 _customBlock_Draw Double Shot,30," + number(140 * 0.53)),
              (std::vector<int>{pressedAt + 12}));
    EXPECT_EQ(left->getAnimation(), "1");
}

TEST_F(InterfaceChooserTest, APressWithin250MillisecondsOfAnotherIsIgnoredOnEitherChooser) {
    const auto player = dolphin({"1", "3", "6"}, "1");
    press(right);
    runFor(240);
    clearMessages();
    // Both choosers are tried at 240 ms. The right one was pressed before, but the left one has to
    // refuse too, since the hold belongs to the menu scene and not to the actor.
    press(left);
    press(right);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(power(player), Dynamic("3"));
    step();
    EXPECT_FALSE(Script::asBoolean(sceneValue("menu", "_motion")));
    press(left);
    EXPECT_EQ(power(player), Dynamic("1"));
}

TEST_F(InterfaceChooserTest, WithoutADolphinOnlyTheClickAndTheHoldHappen) {
    // Makes sure the premise holds: a dolphin left by the scene would turn this into an ordinary
    // press.
    ASSERT_TRUE(liveOfType("Dolphin").empty());
    press(right);
    EXPECT_EQ(saysTo("soundblocks"), (std::vector<std::string>{"_customBlock_effect bubble1"}));
    EXPECT_TRUE(Script::asBoolean(sceneValue("menu", "_motion")));
    // The hold has to be released even without a dolphin, or the choosers would stay blocked.
    runFor(250);
    EXPECT_FALSE(Script::asBoolean(sceneValue("menu", "_motion")));
    EXPECT_EQ(right->getAnimation(), "0");
}

TEST_F(InterfaceChooserTest, PowersAreFoundByValueAndAMissingOneStepsInFromTheEnds) {
    // Departs from the game as it was: a bought power is held as a number and was never found, and the left
    // chooser then read before the list.
    struct Case {
        std::vector<Dynamic> unlocked;
        Dynamic from;
        bool toRight;
        Dynamic to;
    };
    // The number 3 and the text "3" find the same entry: left of it is "1", and right of it wraps
    // to "5". The missing "7" enters from the end, going left to the last entry "3" and right to
    // the first entry "1". With an empty list the power stays as it was.
    const std::vector<Case> cases{
        {{"5", "1", 3}, 3, false, "1"}, {{"5", "1", 3}, "3", true, "5"}, {{"1", "3"}, "7", false, "3"},
        {{"1", "3"}, "7", true, "1"},   {{}, "2", false, "2"},           {{}, "2", true, "2"},
    };
    // Not made with dolphin(), whose initializer_list parameter cannot take the vector of a case.
    const auto player = create("Dolphin", 40, 100, 0);
    for (const Case& c : cases) {
        Dynamic list = Dynamic::newArray();
        for (const Dynamic& entry : c.unlocked) {
            list.push(entry);
        }
        player->setValue("Movement", "_unlockedpowers", list);
        player->setValue("Movement", "_power", c.from);
        press(c.toRight ? right : left);
        EXPECT_EQ(power(player), c.to) << c.from.toString() << c.toRight;
        // Checked apart from the value, so that a text entry has to come out as text and not as a
        // number that compares equal.
        EXPECT_EQ(power(player).kind(), c.to.kind());
        runFor(250);
    }
}

} // namespace
} // namespace gametest
