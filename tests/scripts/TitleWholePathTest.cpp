#include "scripts/TitleHost.h"

#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/Design_55_55_title.h"

#include <algorithm>

namespace titletest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

bool traced(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(),
                       [part](const std::string& line) { return line.find(part) != std::string::npos; });
}

class TitleBadSaveTest : public TitleTest {};

TEST_F(TitleBadSaveTest, AnEditedSaveIsPutInShapeAndTheTitleIsBuilt) {
    startScene();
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
        if (line.find("Could not init") == 0 && with != std::string::npos) {
            EXPECT_FALSE(runtime::Registry::global().contains(line.substr(with + 6))) << line;
        }
    }
}

} // namespace
} // namespace titletest
