// The menu, the game-over screen and the shop beside the real run scene, title and interface actors.
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "scripts/MenuTestSupport.h"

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

// The title's big bubble stays behind the run. A pause, and the character sheet with its own big bubble,
// come and go over it without taking it.
TEST_F(MenuWithTheGameTest, ThePauseMenuLeavesTheRunsBigBubbleAlone) {
    Script::sayToScene("title", "_customEvent_title");
    runFor(600);
    const auto bubbles = liveOfType("bigbubble");
    ASSERT_EQ(bubbles.size(), 1u);
    const ActorPtr background = bubbles[0];
    const double x = background->getX();
    const double y = background->getY();
    setSceneValue("title", "_title", false);
    setSceneValue("SceneEvents_0", "_game", true);
    setSceneValue("SceneEvents_0", "_health", 3);
    Script::sayToScene("menu", "_customEvent_menu");
    runFor(200);
    ASSERT_TRUE(sceneValue("menu", "_menu").asBool());
    Script::sayToScene("menu", "_customEvent_character");
    runFor(200);
    ASSERT_TRUE(sceneValue("menu", "_char").asBool());
    EXPECT_EQ(liveOfType("bigbubble").size(), 2u) << "the sheet's own";
    Script::sayToScene("menu", "_customEvent_back");
    runFor(200);
    EXPECT_EQ(liveOfType("bigbubble"), std::vector<ActorPtr>{background}) << "the sheet's goes with its page";
    Script::sayToScene("menu", "_customEvent_resume");
    runFor(200);
    ASSERT_FALSE(engine->isPaused());
    EXPECT_EQ(liveOfType("bigbubble"), std::vector<ActorPtr>{background});
    EXPECT_EQ(background->getLayerID(), 0);
    EXPECT_EQ(background->getAnimation(), "no");
    EXPECT_EQ(background->getX(), x);
    EXPECT_EQ(background->getY(), y);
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
