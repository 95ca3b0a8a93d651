/*
 * Runs the title scene in two settings: on its own, with a save whose attributes have the wrong
 * types and sizes, and inside the whole game from the start to the first wave. The tests act for
 * the player by setting scene values such as `_action` and then sending the event that reads them,
 * so the value has to be set first. Between actions they advance the game with `step` and
 * `runFor`, then judge it by scene values, live actors, recorded messages and trace lines.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/TitleHost.h"

#include <algorithm>

namespace titletest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

// Matches `part` anywhere inside a line, so a check doesn't depend on the text around it; with no
// lines it gives false.
bool traced(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(),
                       [part](const std::string& line) { return line.find(part) != std::string::npos; });
}

class TitleBadSaveTest : public TitleTest {};

TEST_F(TitleBadSaveTest, AnEditedSaveIsPutInShapeAndTheTitleIsBuilt) {
    startScene();
    // The bad values go in before `_customEvent_title` is sent, so the scene meets them when it
    // builds the title: a number for a list, a list and a text for maps, texts for numbers, and
    // numbers as large as 1e300.
    setGame("rewards", 5);
    setGame("inventory", list({}));
    setGame("gamestate", "x");
    setGame("lastchest", 1e300);
    setGame("total", map({{"kills", "abc"}}));
    setGame("achglobalmap", map({{"wave1", "abc"}, {"wave2", 1e300}}));
    setGame("tutorial", "yes");
    Script::sayToScene("title", "_customEvent_title");
    runFor(2400);
    EXPECT_TRUE(title()._title);
    EXPECT_EQ(count("TitleButton"), 5u) << "the play button among them: no chest is due";
    EXPECT_TRUE(game("rewards").isArray());
    EXPECT_TRUE(game("inventory").isMap());
    EXPECT_EQ(game("inventory").length(), 17) << "the default inventory";
    EXPECT_TRUE(game("gamestate").isMap());
    EXPECT_TRUE(traced(*traces, "inventory is no map"));
    EXPECT_TRUE(traced(*traces, "gamestate is no map"));
    EXPECT_TRUE(traced(*traces, "rewards is no list"));
    ASSERT_NE(title()._chestdrop, nullptr);
    EXPECT_EQ(title()._chestdrop->size(), 1u) << "\"abc\" reads 0";

    // The run starts on the repaired state.
    setSceneValue("title", "_selectcurrent", "1e999");
    // `1e999` lies beyond the largest double, about 1.8e308, so it cannot be read as an ordinary
    // finite number; play must still lead to the wave.
    press("play");
    runFor(600);
    EXPECT_FALSE(said("shout _customEvent_wave").empty());
}

// The whole game as it ships: start, the title, play, the selection and the launch.
class TitleWholePathTest : public gametest::GameTest {};

TEST_F(TitleWholePathTest, FromStartThroughTheSelectionIntoTheFirstWave) {
    start();
    runFor(3500);
    Script::setGameAttribute("tutorial", true);
    Dynamic inventory = Script::getGameAttribute("inventory");
    ASSERT_TRUE(inventory.isMap());
    inventory.set("speed", 1);
    // Counts 10 ms for each step and gives up after 600 of them; the assertion below then tells a
    // title that came from a wait that ran out.
    for (int ms = 0; ms < 6000 && !Script::asBoolean(sceneValue("title", "_title")); ms += 10) {
        step();
    }
    ASSERT_TRUE(Script::asBoolean(sceneValue("title", "_title"))) << "the run scene asks for the title";
    EXPECT_GE(liveOfType("TitleLogo").size(), 1u);

    setSceneValue("title", "_action", "play");
    Script::sayToScene("title", "_customEvent_action");
    runFor(500 + 400);
    ASSERT_TRUE(Script::asBoolean(sceneValue("title", "_selectscreen")));
    EXPECT_EQ(liveOfType("ItemCard").size() >= 6, true);

    // Dropped here so that the wave shout looked for below can only have come after `back`.
    clearMessages();
    setSceneValue("title", "_action", "back");
    Script::sayToScene("title", "_customEvent_action");
    runFor(1200);
    EXPECT_FALSE(messagesWith("shout _customEvent_wave").empty());
    EXPECT_FALSE(Script::asBoolean(sceneValue("title", "_selecton")));
    for (const std::string& line : *traces) {
        EXPECT_EQ(line.find("Behavior does not exist"), std::string::npos) << line;
        EXPECT_EQ(line.find("Invalid field"), std::string::npos) << line;
        // Parts of the game that have not landed yet have no class to make.
        const std::size_t with = line.find(" with scripts.");
        // ` with ` is six characters, so `with + 6` lands on the class name: ` with scripts.Foo`
        // leaves `scripts.Foo`. A failed init is accepted only for a class the registry doesn't
        // know.
        if (line.find("Could not init") == 0 && with != std::string::npos) {
            EXPECT_FALSE(runtime::Registry::global().contains(line.substr(with + 6))) << line;
        }
    }
}

// Holds one rule through every change of the selection: for each owned item, the count in the
// inventory plus the slots that hold it equals the number given at the start.
TEST_F(TitleWholePathTest, ChoosingUnchoosingAndSwitchingKeepsEveryItemCounted) {
    start();
    runFor(3500);
    Script::setGameAttribute("tutorial", true);
    const std::vector<std::pair<std::string, int>> owned = {{"speed", 2}, {"regen", 1}, {"magnet", 1}};
    for (const auto& [key, n] : owned) {
        // Written through the value `getGameAttribute` returns, with no `setGameAttribute` after
        // it, so the counts below rely on that value referring to the stored map.
        Script::getGameAttribute("inventory").set(key, n);
    }
    for (int ms = 0; ms < 6000 && !Script::asBoolean(sceneValue("title", "_title")); ms += 10) {
        step();
    }
    setSceneValue("title", "_action", "play");
    Script::sayToScene("title", "_customEvent_action");
    runFor(1000);
    ASSERT_TRUE(Script::asBoolean(sceneValue("title", "_selectscreen")));

    // Presses the first live card that shows `animation` by calling its listeners directly, and
    // gives false when there is none. A `RewardCard` must also have an `_id` below 0; for other
    // types that value is not read.
    const auto pressCard = [&](const std::string& type, const std::string& animation) {
        for (const ActorPtr& card : liveOfType(type)) {
            const bool offered = type != "RewardCard" || value(card, "ActorEvents_127", "_id").asFloat() < 0;
            if (card->getAnimation() == animation && offered) {
                com::vantrel::Engine::invokeListeners2(card->mouseOverListeners, 3);
                return true;
            }
        }
        return false;
    };
    // Reads the slots and the inventory anew at each stage. With 2 of `speed` owned and one in a
    // slot the inventory must say 1, as 1 + 1 = 2; an item lost or doubled on the way breaks the
    // sum.
    const auto counted = [&](const char* stage) {
        SCOPED_TRACE(stage);
        const Dynamic slots = sceneValue("title", "_select");
        for (const auto& [key, n] : owned) {
            int slotted = 0;
            for (int i = 0; i < slots.length(); ++i) {
                slotted += slots.at(i).toString() == key ? 1 : 0;
            }
            EXPECT_EQ(Script::asNumber(Script::getGameAttribute("inventory").get(key)) + slotted, n) << key;
        }
    };
    counted("opened");
    ASSERT_TRUE(pressCard("ItemCard", "0"));
    runFor(1000);
    ASSERT_TRUE(pressCard("RewardCard", "speed"));
    // No step runs between the press and this count, so leaving the inventory and entering the
    // slot have to happen together, within the listener call.
    counted("speed chosen");
    runFor(1000);
    EXPECT_EQ(sceneValue("title", "_select").at(0).toString(), "speed");
    ASSERT_TRUE(pressCard("ItemCard", "0"));
    counted("speed given back");
    runFor(1000);
    ASSERT_TRUE(pressCard("RewardCard", "regen"));
    counted("switched to regen");
    runFor(1000);
    ASSERT_TRUE(pressCard("ItemCard", "3"));
    runFor(1000);
    ASSERT_TRUE(pressCard("RewardCard", "magnet"));
    counted("a relic too");
    runFor(1000);
    setSceneValue("title", "_action", "return");
    Script::sayToScene("title", "_customEvent_action");
    counted("returned");
    // The sum alone would also hold with the magnet still slotted (0 + 1); a count of 1 in the
    // inventory shows that it came back.
    EXPECT_EQ(Script::asNumber(Script::getGameAttribute("inventory").get("magnet")), 1);
}

} // namespace
} // namespace titletest
