/*
 * Walks through the menu's pages by sending the scene's events or pressing keys and buttons, then
 * compares the buttons, flags, pause state and messages that result. Opening depends on the state
 * of the other scene scripts: a run in progress or the title must be marked, and no text may be
 * coming in. The main page leads to the options, and those to the key bindings; leaving goes by
 * back, resume or the return to the title. Page changes are checked after a step, while some
 * settings and the return to the title are checked straight after the message.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "scripts/MenuTestSupport.h"

#include <map>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class MenuTest : public MenuGameTest {
protected:
    void SetUp() override {
        MenuGameTest::SetUp();
        startGame();
        step();
    }

    // Marks a run as in progress before sending the event, since opening is refused without a run
    // or the title. The step lets the page be built.
    void openDuringRun() {
        setSceneValue("SceneEvents_0", "_game", true);
        Script::sayToScene("menu", "_customEvent_menu");
        step();
    }

    double menuOpacity() const { return Script::getTileLayerOpacity(engine->getLayerByName("Menu")); }

    // Button id to its top-left corner.
    std::map<std::string, std::pair<double, double>> page() const {
        // Keyed by id, so two buttons with the same id would show as one. Tests that must notice
        // doubled buttons count the live actors instead.
        std::map<std::string, std::pair<double, double>> found;
        for (const ActorPtr& button : liveOfType("MenuButton")) {
            found[button->getValue("button2", "_id").toString()] = {button->getX(), button->getY()};
        }
        return found;
    }

    bool menuFlag(const char* field) const { return sceneValue("menu", field).asBool(); }
};

TEST_F(MenuTest, TheMainPageDuringARunSavesTheRunFirstAndPauses) {
    // The player has to exist before the menu opens: the page then includes the character button,
    // and the run has stats to gather.
    auto player = makePlayer();
    clearMessages();
    openDuringRun();
    EXPECT_TRUE(engine->isPaused());
    EXPECT_EQ(menuOpacity(), 100);
    EXPECT_TRUE(menuFlag("_menu"));
    using P = std::pair<double, double>;
    EXPECT_EQ(page(), (std::map<std::string, P>{{"character", P{6, 44}},
                                                {"controlmenu", P{6, 55}},
                                                {"defaults", P{6, 66}},
                                                {"totitle", P{6, 77}},
                                                {"resume", P{6, 88}}}));
    EXPECT_EQ(messagesWith("_customEvent_save").size(), 1u);
    EXPECT_EQ(messagesWith("_customEvent_getstats").size(), 1u);
    runFor(30);
    // The captions come 10 ms after the buttons.
    ASSERT_NE(drawnText("Resume Game"), nullptr);
    EXPECT_NE(drawnText("Character"), nullptr);
}

TEST_F(MenuTest, OverTheTitleTheTitleActorsGoAndThereIsNoResumeNorCharacter) {
    setSceneValue("title", "_title", true);
    // An actor of the title, there to show that opening the menu clears the title away.
    auto logo = create("TitleLogo", 10, 10, 0);
    Script::sayToScene("menu", "_customEvent_menu");
    step();
    EXPECT_TRUE(logo->recycled);
    EXPECT_FALSE(sceneValue("title", "_title").asBool());
    // The menu remembers that it was opened over the title, which decides below how "totitle"
    // leaves it.
    EXPECT_TRUE(menuFlag("_title"));
    // The five buttons of a run's page less resume and character.
    EXPECT_EQ(page().size(), 3u);
    EXPECT_EQ(page().count("resume"), 0u);
    // There is no run to save here.
    EXPECT_TRUE(messagesWith("_customEvent_save").empty());
    // "Return to Title" over the title rebuilds it without a reload.
    clearMessages();
    Script::sayToScene("menu", "_customEvent_totitle");
    step();
    EXPECT_FALSE(engine->isPaused());
    EXPECT_EQ(messagesWith("say title _customEvent_title").size(), 1u);
    EXPECT_FALSE(Script::isTransitioning());
    EXPECT_FALSE(menuFlag("_title"));
    EXPECT_TRUE(page().empty());
}

TEST_F(MenuTest, OpeningIsRefusedOutsideARunWhileATextComesInAndWhenOpen) {
    Script::sayToScene("menu", "_customEvent_menu");
    step();
    EXPECT_FALSE(engine->isPaused());
    setSceneValue("SceneEvents_0", "_game", true);
    // A live text actor holds the menu shut even though a run is now marked.
    auto text = create("TextActor", 10, 10, 0);
    Script::sayToScene("menu", "_customEvent_menu");
    step();
    EXPECT_FALSE(engine->isPaused());
    EXPECT_TRUE(menuFlag("_delay"));
    Script::recycleActor(text);
    openDuringRun();
    EXPECT_TRUE(engine->isPaused());
    Script::sayToScene("menu", "_customEvent_menu");
    step();
    // Counts actors, because a page built twice would have the same ids. This run has no player,
    // so the main page holds four buttons and not five.
    EXPECT_EQ(liveOfType("MenuButton").size(), 4u);
}

// A press acts 40 ms after it, and each button of the page it opens shows its caption 10 ms after it is made:
// a delay started from a delay fires at the sum of the two.
TEST_F(MenuTest, APageOpenedByAPressCaptionsItsButtonsAtTheSumOfTheDelays) {
    openDuringRun();
    // Waits out the creation guard of the buttons, or the press below would be ignored.
    runFor(200);
    const ActorPtr options = menuButton("controlmenu");
    ASSERT_NE(options, nullptr);
    // Drops the main page's captions, so that those collected afterwards belong to the new page
    // alone.
    clearDrawn();
    const int pressed = steps;
    press(options);
    runFor(200);
    ASSERT_TRUE(menuFlag("_options"));
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(drawn().empty());
    for (const DrawnText& caption : drawn()) {
        // Five steps of 10 ms: 40 ms until the press acts and 10 ms more until the captions.
        EXPECT_EQ((caption.step - pressed) * 10, 50) << caption.text;
    }
}

TEST_F(MenuTest, TheOptionsPageAndBack) {
    openDuringRun();
    Script::sayToScene("menu", "_customEvent_controlmenu");
    step();
    using P = std::pair<double, double>;
    EXPECT_EQ(page(), (std::map<std::string, P>{{"custom", P{6, 36}},
                                                {"fullscreen", P{6, 47}},
                                                {"effectvol", P{6, 58}},
                                                {"musicvol", P{6, 69}},
                                                {"reset", P{6, 91}},
                                                {"back", P{4, 121}}}));
    // A new actor stands at whole pixels: 0.87 x 140 = 121.8.
    ASSERT_EQ(liveOfType("MusicPlayer").size(), 1u);
    EXPECT_EQ(liveOfType("MusicPlayer")[0]->getX(), 1);
    EXPECT_EQ(liveOfType("MusicPlayer")[0]->getY(), 80);
    EXPECT_TRUE(menuFlag("_options"));
    EXPECT_FALSE(menuFlag("_menu"));
    // A busy power chooser holds "back" off.
    setSceneValue("menu", "_motion", true);
    Script::sayToScene("menu", "_customEvent_back");
    step();
    EXPECT_TRUE(menuFlag("_options"));
    setSceneValue("menu", "_motion", false);
    Script::sayToScene("menu", "_customEvent_back");
    step();
    EXPECT_FALSE(menuFlag("_options"));
    EXPECT_TRUE(menuFlag("_menu"));
    EXPECT_EQ(page().count("resume"), 1u);
    // The music player belongs to the options page and leaves with it.
    EXPECT_TRUE(liveOfType("MusicPlayer").empty());
}

TEST_F(MenuTest, ResumeReleasesTheControlsAndHasTheHudRebuilt) {
    auto player = makePlayer();
    // A movement left over from before the menu opened, which resuming has to set back to 0.
    setValue(player, "Movement", "_Move", 3);
    openDuringRun();
    runFor(30);
    for (const char* control : {"left", "right", "fire"}) {
        // Pressed without a release, so the controls can only be up afterwards if resuming let
        // them go.
        Script::simulateKeyPress(control);
    }
    clearMessages();
    Script::sayToScene("menu", "_customEvent_resume");
    step();
    EXPECT_FALSE(engine->isPaused());
    EXPECT_EQ(menuOpacity(), 0);
    EXPECT_TRUE(liveOfType("MenuButton").empty());
    for (const char* control : {"left", "right", "fire"}) {
        EXPECT_FALSE(Script::isKeyDown(control)) << control;
    }
    EXPECT_EQ(value(player, "Movement", "_Move").asInt(), 0);
    EXPECT_EQ(sceneValue("touchzone", "_SlideX").asInt(), -5);
    EXPECT_EQ(sceneValue("touchzone", "_SlideID").asInt(), -5);
    EXPECT_EQ(messagesWith("shout _customEvent_UI").size(), 1u);
    // The captions left with their buttons.
    EXPECT_FALSE(isShown("Resume Game"));
    // The flag is raised by the resume and drops by itself within the 130 ms waited here.
    EXPECT_TRUE(menuFlag("_delay"));
    runFor(130);
    EXPECT_FALSE(menuFlag("_delay"));
}

TEST_F(MenuTest, TheMenuControlActsByPage) {
    // Set directly instead of calling openDuringRun, because here the key itself has to open the
    // menu.
    setSceneValue("SceneEvents_0", "_game", true);
    tapKey(27);
    EXPECT_TRUE(menuFlag("_menu"));
    Script::sayToScene("menu", "_customEvent_controlmenu");
    step();
    tapKey(27);
    EXPECT_TRUE(menuFlag("_menu")) << "back from the options page";
    // The key-binding page ignores the control.
    Script::sayToScene("menu", "_customEvent_controlmenu");
    step();
    Script::sayToScene("menu", "_customEvent_custom");
    step();
    tapKey(27);
    EXPECT_TRUE(engine->isPaused());
    EXPECT_FALSE(menuFlag("_menu"));
    // Still at the first prompt, so the key neither left the page nor was taken as a binding.
    EXPECT_EQ(sceneValue("menu", "_custom").asInt(), 1);
}

TEST_F(MenuTest, TheMenuControlOnTheMainPageResumes) {
    openDuringRun();
    tapKey(27);
    // One key press both opens and closes the menu, depending on whether the main page is showing.
    EXPECT_FALSE(engine->isPaused());
    EXPECT_FALSE(menuFlag("_menu"));
}

TEST_F(MenuTest, ReturnToTitleDuringARunReloadsWithFades) {
    openDuringRun();
    Script::sayToScene("menu", "_customEvent_totitle");
    // Checked without a step: the pause ends and the transition starts while the message is being
    // handled. Over the title, the same event only rebuilds the title and starts no transition.
    EXPECT_FALSE(engine->isPaused());
    EXPECT_TRUE(sceneValue("SceneEvents_0", "_totitledebug").asBool());
    EXPECT_TRUE(Script::isTransitioning());
    expectTitleFades(0.5);
}

TEST_F(MenuTest, SettingsToggleAndHoldTheStateReached) {
    // The starting state is read and not assumed, so the test holds whether the engine begins in a
    // window or full screen.
    const bool first = engine->isInFullScreen();
    Script::sayToScene("menu", "_customEvent_fullscreen");
    EXPECT_EQ(attr("fullscreen").asBool(), engine->isInFullScreen());
    Script::sayToScene("menu", "_customEvent_fullscreen");
    EXPECT_EQ(engine->isInFullScreen(), first);
    EXPECT_EQ(attr("fullscreen").asBool(), first);
    // An unset value toggles to true first, then to false.
    setAttr("vibrate", Dynamic());
    Script::sayToScene("menu", "_customEvent_vibrate");
    EXPECT_TRUE(attr("vibrate").asBool());
    Script::sayToScene("menu", "_customEvent_vibrate");
    EXPECT_FALSE(attr("vibrate").asBool());
    setSceneValue("SceneEvents_0", "_tut1", true);
    Script::sayToScene("menu", "_customEvent_reset");
    // The type is checked as well, so that an attribute that was never set cannot pass for a
    // stored false.
    EXPECT_TRUE(attr("tutorial").isBool());
    EXPECT_FALSE(attr("tutorial").asBool());
    EXPECT_FALSE(sceneValue("SceneEvents_0", "_tut1").asBool());
}

TEST_F(MenuTest, FullScreenIsKeptThroughBackAndTheSave) {
    openDuringRun();
    Script::sayToScene("menu", "_customEvent_controlmenu");
    step();
    Script::sayToScene("menu", "_customEvent_fullscreen");
    // Taken from the engine after the toggle, so the save is compared with the state really
    // reached.
    const bool reached = engine->isInFullScreen();
    Script::sayToScene("menu", "_customEvent_back");
    // Going back from the options has written the save by the end of this step.
    step();
    EXPECT_EQ(saved("fullscreen").asBool(), reached);
}

TEST_F(MenuTest, ThirtyClicksInOnePauseAllSound) {
    openDuringRun();
    runFor(130);
    // The defaults button suits repeated presses, as its event leaves the main page open and the
    // same actor in place.
    auto button = menuButton("defaults");
    ASSERT_NE(button, nullptr);
    clearMessages();
    for (int i = 0; i < 30; ++i) {
        press(button);
        // Outlasts the guard, so each of the 30 presses counts. They add up to 3.9 s within a
        // single pause, and the last must sound just like the first.
        runFor(130);
    }
    EXPECT_EQ(effects("bubble1"), 30u);
    EXPECT_EQ(messagesWith("say menu _customEvent_defaults").size(), 30u);
}

} // namespace
} // namespace gametest
