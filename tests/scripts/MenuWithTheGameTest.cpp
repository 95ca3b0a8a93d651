// The menu, the game-over screen and the shop beside the real run scene, title and interface actors.
#include "scripts/MenuTestSupport.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"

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

} // namespace
} // namespace gametest
