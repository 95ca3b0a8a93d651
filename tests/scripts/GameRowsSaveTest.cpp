#include "com/vantrel/Control.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "platform/net/SharedObject.h"
#include "scripts/GameHost.h"

#include <algorithm>
#include <fstream>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

// The whole game on a save edited by hand: the fixtures of the title, its pages and the menu at once. The
// game starts on it, mends it, and the next save (the menu opened over the title saves) writes the mended
// values back.
class GameRowsSaveTest : public GameTest {
protected:
    bool traced(std::string_view part) const {
        return std::any_of(traces->begin(), traces->end(),
                           [part](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    static Dynamic written(const std::string& name) {
        platform::net::SharedObject::forgetAll();
        return platform::net::SharedObject::getLocal("mySave")->data().get(name);
    }
};

TEST_F(GameRowsSaveTest, AHandEditedSaveIsMendedAndTheMendedValuesAreWrittenBack) {
    std::ofstream(saveFolder + "mySave.json")
        << R"({"format":"vantrel-save","version":1,"data":{)"
           R"("rewards":5,"inventory":[],"gamestate":"x","lastchest":1e300,"total":{"kills":"abc"},)"
           R"("best":"garbage","achglobalmap":{"wave1":"abc","wave2":1e300},"tutorial":"yes",)"
           R"("Custom":true,"Controls":["left;abc","nokey;5",7,"right;68"]}})";
    start();
    for (int ms = 0; ms < 6000 && !Script::asBoolean(sceneValue("title", "_title")); ms += 10) {
        step();
    }
    ASSERT_TRUE(Script::asBoolean(sceneValue("title", "_title")));
    for (const char* mended : {"gamestate is no map", "rewards is no list", "inventory is no map",
                               "best is no map", "skipped 'left;abc'", "skipped 'nokey;5'", "skipped '7'"}) {
        EXPECT_TRUE(traced(mended)) << mended;
    }
    // The one valid binding applied, and the file not written yet.
    ASSERT_NE(com::vantrel::Input::control("right"), nullptr);
    EXPECT_EQ(com::vantrel::Input::control("right")->keys, std::vector<int>{68});
    EXPECT_EQ(written("gamestate"), Dynamic("x"));

    Script::sayToScene("menu", "_customEvent_menu");
    step();
    ASSERT_TRUE(Script::asBoolean(sceneValue("menu", "_menu")));
    EXPECT_TRUE(written("rewards").isArray());
    EXPECT_TRUE(written("gamestate").isMap());
    EXPECT_TRUE(written("best").isMap());
    ASSERT_TRUE(written("inventory").isMap());
    EXPECT_EQ(written("inventory").length(), 17);
    EXPECT_TRUE(written("total").isMap());
    EXPECT_TRUE(written("achglobalmap").isMap());
}

// The saved run and the inventory are resumed and replayed as they stand: every value in them is checked.
TEST_F(GameRowsSaveTest, ASavedRunAndInventoryAreCheckedValueByValue) {
    std::ofstream(saveFolder + "mySave.json")
        << R"({"format":"vantrel-save","version":1,"data":{"tutorial":true,)"
           R"("gamestate":{"wave":6,"score":120,"health":100000,"speed":{"$float":"inf"},"firerate":2,)"
           R"("power":3,"enemies":"clammer,vendor","unlockedpowers":"3,x","sincevendor":-1,"bogus":1,)"
           R"("gamewaves":5000000,"flawlessconsec":20000000},)"
           R"("inventory":{"speed":-1,"skip5":2,"gold":3,"magnet":"a","revive":1.5}}})";
    start();
    for (int ms = 0; ms < 6000 && !Script::asBoolean(sceneValue("title", "_title")); ms += 10) {
        step();
    }
    ASSERT_TRUE(Script::asBoolean(sceneValue("title", "_title")));
    const Dynamic run = Script::getGameAttribute("gamestate");
    const Dynamic inventory = Script::getGameAttribute("inventory");
    struct Kept {
        Dynamic map;
        const char* key;
        Dynamic value;
    };
    // Sound values stay; the rest get a new run's value, and unknown keys go.
    const Kept table[] = {
        {run, "wave", Dynamic(6)},
        {run, "score", Dynamic(120)},
        {run, "firerate", Dynamic(2)},
        {run, "power", Dynamic(3)},
        {run, "health", Dynamic(5)},
        {run, "speed", Dynamic(1)},
        {run, "enemies", Dynamic(std::string("no"))},
        {run, "unlockedpowers", Dynamic(1)},
        {run, "sincevendor", Dynamic(0)},
        // A long run counts its waves far past 1,000.
        {run, "gamewaves", Dynamic(5000000)},
        {run, "flawlessconsec", Dynamic(0)},
        {run, "bogus", Dynamic()},
        {inventory, "speed", Dynamic(0)},
        {inventory, "skip5", Dynamic(2)},
        {inventory, "gold", Dynamic()},
        {inventory, "magnet", Dynamic(0)},
        {inventory, "revive", Dynamic(0)},
    };
    for (const Kept& entry : table) {
        EXPECT_EQ(entry.map.get(entry.key), entry.value)
            << entry.key << " is " << entry.map.get(entry.key).toString();
    }
    for (const char* mended : {"Saved run health is no whole number from 0 to 1000", "Saved run speed",
                               "Saved run enemies", "Saved run key 'bogus' is unknown",
                               "Saved run flawlessconsec is no whole number from 0 to 10000000",
                               "Inventory item 'gold' is unknown", "Inventory item speed"}) {
        EXPECT_TRUE(traced(mended)) << mended;
    }
    Script::sayToScene("menu", "_customEvent_menu");
    step();
    ASSERT_TRUE(Script::asBoolean(sceneValue("menu", "_menu")));
    EXPECT_EQ(written("gamestate").get("health"), Dynamic(5));
    EXPECT_TRUE(written("inventory").get("gold").isNull());
}

} // namespace
} // namespace gametest
