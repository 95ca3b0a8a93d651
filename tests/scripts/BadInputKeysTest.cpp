#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/system/System.h"
#include "scripts/GameHost.h"

#include <algorithm>

namespace gametest {
namespace {

using com::vantrel::Input;
using com::vantrel::behavior::Script;
using platform::events::KeyboardEvent;

constexpr int ESCAPE = 27;
constexpr int SPACE = 32;
constexpr int LEFT = 37;
constexpr int RIGHT = 39;

// Keys at awkward moments, on the whole game: during the fades of a scene reload, on the step a page
// opens, and held through the reload. The frames go through the engine's own frame loop, so the scene
// switch and its transitions run as in the game.
class BadInputKeysTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        start();
        engine->lastTime = platform::system::System::getTimer();
    }
    // One frame of one 10 ms step, through the frame loop.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            platform::system::System::advanceVirtualClock(com::vantrel::Engine::STEP_SIZE);
            engine->onUpdate();
        }
    }
    template <typename Until>
    bool frameUntil(Until until, int limit = 1000) {
        for (int i = 0; i < limit && !until(); ++i) {
            frame();
        }
        return until();
    }
    bool sceneFlag(std::string_view behavior, std::string_view field) const {
        return Script::asBoolean(sceneValue(behavior, field));
    }
    void keyDown(int code) { Input::onKeyDown(KeyboardEvent(KeyboardEvent::KEY_DOWN, code)); }
    void keyUp(int code) { Input::onKeyUp(KeyboardEvent(KeyboardEvent::KEY_UP, code)); }
    std::vector<std::string> menuButtons() const {
        std::vector<std::string> ids;
        for (const ActorPtr& button : liveOfType("MenuButton")) {
            ids.push_back(button->getValue("button2", "_id").toString());
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::size_t tracedWith(std::string_view part) const {
        return static_cast<std::size_t>(
            std::count_if(traces->begin(), traces->end(),
                          [part](const std::string& line) { return line.find(part) != std::string::npos; }));
    }
    void toTitle() {
        ASSERT_TRUE(frameUntil([this] { return sceneFlag("title", "_title"); }));
    }
    // From the title into the tutorial's first wave.
    void toRun() {
        toTitle();
        setSceneValue("title", "_action", "play");
        Script::sayToScene("title", "_customEvent_action");
        ASSERT_TRUE(frameUntil([this] { return sceneFlag("SceneEvents_0", "_game"); }));
        // The title's own pause and mute buttons burst within 200 ms, and the first wave starts 500 ms
        // after the press. Its texts come in as TextActors, which hold the menu back.
        frame(60);
        ASSERT_TRUE(frameUntil([this] { return liveOfType("TextActor").empty(); }));
    }
    // Down for one frame, up for the next.
    void tapEscape() {
        keyDown(ESCAPE);
        frame();
        keyUp(ESCAPE);
        frame();
    }
    void openMenuWithEscape() {
        tapEscape();
        ASSERT_TRUE(sceneFlag("menu", "_menu"));
    }
};

TEST_F(BadInputKeysTest, EscapeHeldThroughTheReloadToTheTitleOpensNothingAndSwitchesOnce) {
    // The two ways back to the title reload the scene: the pause menu's "Return to Title" and the
    // game-over screen's "Title".
    const struct Route {
        const char* name;
        const char* behaviour;
        const char* event;
    } routes[] = {{"pause menu", "menu", "_customEvent_totitle"},
                  {"game over", "gameover", "_customEvent_totitle1"}};
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        if (&route != routes) {
            TearDown();
            SetUp();
        }
        toRun();
        if (std::string_view(route.behaviour) == "menu") {
            openMenuWithEscape();
        } else {
            Script::shoutToScene("_customEvent_gameover");
            // Its buttons come some 4 s after the last heart.
            ASSERT_TRUE(frameUntil([this] { return !liveOfType("GameOverButton").empty(); }));
            frame(50);
            ASSERT_TRUE(sceneFlag("gameover", "_gameover"));
        }
        traces->clear();
        keyDown(ESCAPE);
        Script::sayToScene(route.behaviour, route.event);
        // Held, with the auto-repeats of the keyboard, and the button pressed again during the fade.
        for (int i = 0; i < 30; ++i) {
            frame(3);
            keyDown(ESCAPE);
            if (i == 5) {
                Script::sayToScene(route.behaviour, route.event);
            }
        }
        toTitle();
        EXPECT_EQ(tracedWith("Switching to scene"), 1u);
        EXPECT_FALSE(engine->isPaused());
        EXPECT_FALSE(sceneFlag("menu", "_menu"));
        EXPECT_TRUE(menuButtons().empty());
        EXPECT_EQ(liveOfType("TitleLogo").size(), 1u);
        EXPECT_TRUE(Input::check("menu"));

        // Released, then pressed afresh: one main page over the title.
        keyUp(ESCAPE);
        frame();
        EXPECT_FALSE(Input::check("menu"));
        openMenuWithEscape();
        EXPECT_EQ(menuButtons(), (std::vector<std::string>{"controlmenu", "defaults", "totitle"}));
        EXPECT_TRUE(engine->isPaused());
    }
}

TEST_F(BadInputKeysTest, KeysPressedAndReleasedDuringTheFadesLeaveNoneHeld) {
    toRun();
    keyDown(LEFT);
    keyDown(SPACE);
    frame();
    openMenuWithEscape();
    Script::sayToScene("menu", "_customEvent_totitle");
    frame(10);
    ASSERT_TRUE(engine->isTransitioningOut());
    keyUp(LEFT);
    keyDown(RIGHT);
    ASSERT_TRUE(frameUntil([this] { return !engine->isTransitioningOut(); }));
    frame();
    keyUp(SPACE);
    ASSERT_TRUE(engine->isTransitioning()) << "released during the fade-in";
    frame(5);
    keyUp(RIGHT);
    toTitle();
    for (const char* control : {"left", "right", "fire", "menu"}) {
        EXPECT_FALSE(Input::check(control)) << control;
    }
    // A fresh press is seen at once.
    keyDown(LEFT);
    frame();
    EXPECT_TRUE(Input::check("left"));
    keyUp(LEFT);
    frame();
    EXPECT_FALSE(Input::check("left"));
}

TEST_F(BadInputKeysTest, APressOnTheStepThePauseMenuOpensBuildsOnePage) {
    toRun();
    const std::size_t hearts = liveOfType("HeartIcon").size();
    ASSERT_GT(hearts, 0u);
    const std::vector<std::string> mainPage = {"character", "controlmenu", "defaults", "resume", "totitle"};
    // The pause button and Escape in one step: the second request finds the menu opening, and one main
    // page stands.
    const auto pause = liveOfType("PauseButton");
    ASSERT_EQ(pause.size(), 1u);
    com::vantrel::Engine::invokeListeners2(pause[0]->mouseOverListeners, 3);
    tapEscape();
    frame(20);
    EXPECT_TRUE(engine->isPaused());
    EXPECT_TRUE(sceneFlag("menu", "_menu"));
    EXPECT_EQ(menuButtons(), mainPage);

    // The options page and Escape in one step: one page, the options. The music player's track name is
    // still coming in as a TextActor, which holds "back" off; pressed again once it stands, Escape goes
    // back to the main page.
    Script::sayToScene("menu", "_customEvent_controlmenu");
    tapEscape();
    const std::vector<std::string> optionsPage = {"back",       "custom",   "effectvol",
                                                  "fullscreen", "musicvol", "reset"};
    EXPECT_EQ(menuButtons(), optionsPage);
    EXPECT_TRUE(sceneFlag("menu", "_options"));
    EXPECT_FALSE(sceneFlag("menu", "_menu"));
    ASSERT_TRUE(frameUntil([this] { return liveOfType("TextActor").empty(); }));
    tapEscape();
    frame(20);
    EXPECT_EQ(menuButtons(), mainPage);
    EXPECT_TRUE(liveOfType("MusicPlayer").empty());
    EXPECT_TRUE(engine->isPaused());

    // Resumed: the HUD is built once again.
    tapEscape();
    frame(20);
    EXPECT_FALSE(engine->isPaused());
    EXPECT_EQ(liveOfType("PauseButton").size(), 1u);
    EXPECT_EQ(liveOfType("HeartIcon").size(), hearts);
}

TEST_F(BadInputKeysTest, EscapeOnTheStepATitleButtonIsPressedLeavesOnePage) {
    toTitle();
    // The engine reads the mouse before the keys: the title is left first, so Escape finds nothing to
    // open over, and the about page comes alone.
    ActorPtr about;
    for (const ActorPtr& button : liveOfType("TitleButton")) {
        if (button->getAnimation() == "about") {
            about = button;
        }
    }
    ASSERT_NE(about, nullptr);
    com::vantrel::Engine::invokeListeners2(about->mouseOverListeners, 3);
    tapEscape();
    frame(100);
    EXPECT_FALSE(sceneFlag("menu", "_menu"));
    EXPECT_FALSE(engine->isPaused());
    EXPECT_TRUE(sceneFlag("title", "_about"));
    EXPECT_EQ(liveOfType("TitleButton").size(), 9u) << "the about page's buttons, once";
    // Escape on the page itself opens nothing either.
    tapEscape();
    frame(10);
    EXPECT_FALSE(sceneFlag("menu", "_menu"));
}

} // namespace
} // namespace gametest
