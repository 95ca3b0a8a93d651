/*
 * Opens the menu's character sheet in a running game and checks what it shows: hearts for the
 * health, the selected power's name, four stats and a relic line. The fixture stores the player's
 * values in its Movement behaviour; openSheet sets the health, then sends the menu message and the
 * character message with a step after each. The tests read live actors, drawn texts and the menu's
 * flags.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "scripts/GameRules.h"
#include "scripts/MenuTestSupport.h"

#include <algorithm>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class CharacterSheetTest : public MenuGameTest {
protected:
    void SetUp() override {
        MenuGameTest::SetUp();
        startRunningGame();
        player = makePlayer();
        // Power 2 is the one the sheet names Triple Shot; the four stats come back as FIR 3, SPD
        // 4, REG 5 and BUF 2.
        setValue(player, "Movement", "_power", 2);
        setValue(player, "Movement", "_firerate", 3);
        setValue(player, "Movement", "_speed", 4);
        setValue(player, "Movement", "_regen", 5);
        setValue(player, "Movement", "_buffdura", 2);
    }

    void openSheet(double hearts) {
        setSceneValue("SceneEvents_0", "_health", hearts);
        Script::sayToScene("menu", "_customEvent_menu");
        step();
        Script::sayToScene("menu", "_customEvent_character");
        step();
    }

    ActorPtr player;
};

TEST_F(CharacterSheetTest, HeartsStandInARowWithTheirNumbers) {
    for (int hearts : {3, 0}) {
        SCOPED_TRACE(hearts);
        openSheet(hearts);
        std::vector<std::pair<double, int>> row;
        for (const ActorPtr& heart : liveOfType("HeartIcon")) {
            row.emplace_back(heart->getX(), value(heart, "ActorEvents_11", "_id").asInt());
            EXPECT_EQ(heart->getY(), 63);
        }
        // No order is assumed for the live actors, so the row is sorted by x. Hearts stand 8 px
        // apart at 19 + 8 * (id - 1), which puts id 3 at 35.
        std::sort(row.begin(), row.end());
        using Row = std::vector<std::pair<double, int>>;
        const Row expected = hearts ? Row{{19, 1}, {27, 2}, {35, 3}} : Row{};
        EXPECT_EQ(row, expected);
        EXPECT_EQ(liveOfType("bigbubble").size(), 1u);
        EXPECT_TRUE(sceneValue("menu", "_char").asBool());
        ASSERT_NE(menuButton("back"), nullptr);
        // Closes the sheet before the next round: a heart left over from the round of 3 would fail
        // the round of 0, which expects an empty row.
        Script::sayToScene("menu", "_customEvent_resume");
        runFor(200);
    }
}

// An edited save may hold any health: the sheet's row stops where the run's own row does.
TEST_F(CharacterSheetTest, AHugeHealthMakesNoMoreHeartsThanTheRunsRow) {
    // 2e9 still fits a 32-bit int, so the test meets the cap on icons and not an overflowing
    // conversion.
    openSheet(2e9);
    EXPECT_EQ(liveOfType("HeartIcon").size(), static_cast<std::size_t>(scripts::GameRules::MAX_HEART_ICONS));
    EXPECT_TRUE(sceneValue("menu", "_char").asBool());
}

TEST_F(CharacterSheetTest, ThePowerTheStatsAndTheRelicLine) {
    struct Row {
        int revive, magnet;
        const char* line;
    };
    for (const Row& row : {Row{1, 1, "Revive and Magnet"}, Row{1, 0, "Revive Stone"},
                           Row{0, 1, "Magnet Relic"}, Row{0, 0, nullptr}}) {
        SCOPED_TRACE(row.line ? row.line : "none");
        // Without this, a text drawn in an earlier round, such as "Revive and Magnet", could still
        // be found and fail the check that the other relic lines are absent.
        clearDrawn();
        setValue(player, "Movement", "_revive", row.revive);
        setValue(player, "Movement", "_magnet", row.magnet);
        openSheet(2);
        const DrawnText* name = drawnText("Triple Shot");
        ASSERT_NE(name, nullptr);
        EXPECT_NEAR(name->y, 74.2, 1e-9);
        // The first entry spells out its tuple type because the loop deduces the element type from
        // it; the bare braces after it convert. The stats form two columns, x 14 and 48, on two
        // lines.
        for (const auto& [text, x, y] : {std::tuple<const char*, double, double>{"FIR: 3", 14, 85.4},
                                         {"SPD: 4", 48, 85.4},
                                         {"REG: 5", 14, 95.2},
                                         {"BUF: 2", 48, 95.2}}) {
            const DrawnText* stat = drawnText(text);
            ASSERT_NE(stat, nullptr) << text;
            EXPECT_EQ(stat->x, x) << text;
            EXPECT_NEAR(stat->y, y, 1e-9) << text;
        }
        for (const char* line : {"Revive and Magnet", "Revive Stone", "Magnet Relic"}) {
            // row.line is tested first: the last row's is null, and a std::string must not be
            // built from null.
            EXPECT_EQ(drawnText(line) != nullptr, row.line && std::string(line) == row.line) << line;
        }
        if (row.line) {
            EXPECT_EQ(drawnText(row.line)->y, 105);
        }
        ASSERT_EQ(liveOfType("AbilityChooserLeft").size(), 1u);
        ASSERT_EQ(liveOfType("AbilityChooserRight").size(), 1u);
        EXPECT_NEAR(liveOfType("AbilityChooserLeft")[0]->getX(), 2.4, 0.41);
        EXPECT_NEAR(liveOfType("AbilityChooserRight")[0]->getX(), 66.4, 0.41);
        Script::sayToScene("menu", "_customEvent_back");
        step();
        const std::vector<std::string> after = shown();
        EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const std::string& t) {
            return t.rfind("FIR", 0) == 0 || t == "Triple Shot";
        }));
        Script::sayToScene("menu", "_customEvent_resume");
        runFor(200);
    }
}

TEST_F(CharacterSheetTest, BackRemovesTheNameOfThePowerSelectedNow) {
    openSheet(1);
    ASSERT_TRUE(isShown("Triple Shot"));
    // A chooser's change: its own name replaces the drawn one.
    Script::sayToScene("SceneEvents_0", "_customBlock_RemoveDraw", Dynamic::newArray({"Triple Shot"}));
    // Back has to find the name through _power as it is now; a name remembered from the opening
    // would leave "Bubble Shield" on the screen.
    setValue(player, "Movement", "_power", 5);
    Script::sayToScene("SceneEvents_0", "_customBlock_Draw", Dynamic::newArray({"Bubble Shield", 10, 74.2}));
    Script::sayToScene("menu", "_customEvent_back");
    step();
    EXPECT_FALSE(isShown("Bubble Shield"));
    for (const std::string& text : shown()) {
        EXPECT_TRUE(text != "Bubble Shield" && text != "Triple Shot" && text.rfind("SPD", 0) != 0) << text;
    }
    EXPECT_TRUE(sceneValue("menu", "_menu").asBool());
    EXPECT_FALSE(sceneValue("menu", "_char").asBool());
}

// The character message arrives with the menu open but a TextActor live: _char stays false and no
// heart is made, so the request has no partial effect.
TEST_F(CharacterSheetTest, TheSheetWaitsForATextComingIn) {
    Script::sayToScene("menu", "_customEvent_menu");
    step();
    auto text = create("TextActor", 10, 10, 0);
    Script::sayToScene("menu", "_customEvent_character");
    step();
    EXPECT_FALSE(sceneValue("menu", "_char").asBool());
    EXPECT_TRUE(liveOfType("HeartIcon").empty());
}

} // namespace
} // namespace gametest
