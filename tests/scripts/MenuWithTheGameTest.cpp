// The menu, the game-over screen and the shop beside the real run scene, title and interface actors.
#include "scripts/MenuTestSupport.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"

#include <utility>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;

class MenuWithTheGameTest : public MenuGameTest {
protected:
    void SetUp() override {
        MenuGameTest::SetUp();
        start([] { com::vantrel::Input::loadInputConfig(); });
        runFor(500);
    }
};

TEST_F(MenuWithTheGameTest, OverTheTitleTheMenuOpensAndReturns) {
    setSceneValue("title", "_title", true);
    Script::sayToScene("menu", "_customEvent_menu");
    runFor(200);
    EXPECT_TRUE(engine->isPaused());
    EXPECT_NE(menuButton("totitle"), nullptr);
    EXPECT_EQ(menuButton("resume"), nullptr);
    Script::sayToScene("menu", "_customEvent_totitle");
    runFor(500);
    EXPECT_FALSE(engine->isPaused());
    EXPECT_TRUE(liveOfType("MenuButton").empty());
}

TEST_F(MenuWithTheGameTest, AGameOverAndTheShopRunWithoutFault) {
    setSceneValue("SceneEvents_0", "_game", true);
    setSceneValue("SceneEvents_0", "_gamescore", 1300);
    Script::shoutToScene("_customEvent_vendor");
    runFor(3000);
    EXPECT_FALSE(liveOfType("ShopButton").empty());
    Script::shoutToScene("_customEvent_gameover");
    runFor(5000);
    EXPECT_TRUE(sceneValue("gameover", "_gameover").asBool());
    EXPECT_EQ(attr("total").get("games").asInt(), 1);
}

// Opening the menu clears its group, and an achievement notice on screen is of it: the notice takes its lines
// down as it goes, and the pause catches the text actors of that, which then wait for the end of the pause.
// The menu takes no press while a text comes in, but those texts come in only once it has closed again.
TEST_F(MenuWithTheGameTest, TextsCaughtByThePauseHoldNoPageBack) {
    setSceneValue("SceneEvents_0", "_game", true);
    setSceneValue("SceneEvents_0", "_achtext1", "stat6");
    Script::shoutToScene("_customEvent_achievement");
    runFor(500);
    ASSERT_EQ(liveOfType("AchievementCard").size(), 1u);
    ASSERT_TRUE(liveOfType("TextActor").empty());
    Script::sayToScene("menu", "_customEvent_menu");
    runFor(200);
    ASSERT_TRUE(engine->isPaused());
    const auto caught = liveOfType("TextActor");
    ASSERT_FALSE(caught.empty());
    for (const ActorPtr& text : caught) {
        EXPECT_TRUE(text->paused);
    }
    // Each page and the way out, from the page before: the flag that shows it taken.
    const std::pair<const char*, const char*> requests[] = {{"_customEvent_controlmenu", "_options"},
                                                            {"_customEvent_back", "_menu"},
                                                            {"_customEvent_character", "_char"},
                                                            {"_customEvent_back", "_menu"}};
    for (const auto& [request, shown] : requests) {
        Script::sayToScene("menu", request);
        runFor(200);
        EXPECT_TRUE(sceneValue("menu", shown).asBool()) << request;
    }
    Script::sayToScene("menu", "_customEvent_resume");
    runFor(200);
    EXPECT_FALSE(engine->isPaused());
    EXPECT_FALSE(sceneValue("menu", "_menu").asBool());
    // The caught texts end their time after the pause.
    runFor(200);
    for (const ActorPtr& text : caught) {
        EXPECT_TRUE(text->recycled);
    }
}

} // namespace
} // namespace gametest
