#include "scripts/GameHost.h"

#include "com/vantrel/Control.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "platform/net/SharedObject.h"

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
    for (const char* mended : {"gamestate is no map", "rewards is no list", "inventory is no map", "best is no map",
                               "skipped 'left;abc'", "skipped 'nokey;5'", "skipped '7'"}) {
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

} // namespace
} // namespace gametest
