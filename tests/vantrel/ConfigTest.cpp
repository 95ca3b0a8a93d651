/*
 * Feeds JSON text to Config::loadFromString and checks the static Config fields it fills: the
 * shipped values, the merging of config- sections, the type conversions, refused input, and the
 * traces and reload that a changed value causes. A load compares with the data already held unless
 * its second argument is false. Since that state outlives a test, the fixture resets it after each
 * one, and tests that load twice do so on purpose.
 */
#include "com/vantrel/Config.h"

#include "EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/graphics/Scale.h"
#include "com/vantrel/graphics/ScaleMode.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>

using namespace com::vantrel;
using graphics::Scale;

namespace {

class ConfigTest : public ::testing::Test {
protected:
    // Config is static, so without the reset the next test's first load would be compared with
    // this test's data. TearDown also runs when an ASSERT has ended the test early.
    void TearDown() override { Config::resetForTests(); }
};

// Keeps the order of Config::keys, so comparing the result checks the order of the controls as
// well as their names.
std::vector<std::string> controlNames() {
    std::vector<std::string> names;
    for (const auto& [name, keys] : Config::keys) {
        names.push_back(name);
    }
    return names;
}

} // namespace

TEST_F(ConfigTest, ShippedFileGivesTheDesktopConfiguration) {
    Config::loadFromString(test::shippedConfig());
    EXPECT_EQ(Config::stageWidth, 80);
    EXPECT_EQ(Config::stageHeight, 140);
    EXPECT_EQ(Config::gameScale, 4.0);
    EXPECT_EQ(Config::scaleMode, graphics::ScaleMode::SCALE_TO_FIT_LETTERBOX);
    ASSERT_TRUE(Config::scales);
    // The vector holds pointers, so this compares identity: the loader must hand out the shared
    // Scale constants, not equal copies.
    EXPECT_EQ(*Config::scales, (std::vector<const Scale*>{Scale::_1X, Scale::_4X}));
    EXPECT_TRUE(Config::releaseMode);
    EXPECT_TRUE(Config::forceHiResAssets);
    EXPECT_FALSE(Config::startInFullScreen);
    EXPECT_FALSE(Config::disableBackButton);
    EXPECT_EQ(Config::physicsMode, 0);
    EXPECT_EQ(controlNames(),
              (std::vector<std::string>{"left", "right", "fire", "ammo1", "selectup", "selectdown", "menu"}));
    // Index 3 is ammo1, the fourth control in the order checked above.
    EXPECT_EQ(Config::keys[3].second, (std::vector<std::string>{"NUMBER_1", "Q"}));
    EXPECT_FALSE(Config::toolsetInterfaceHost);
    EXPECT_EQ(Config::toolsetInterfacePort.asInt(), 18525);
    EXPECT_EQ(Config::buildConfig.get("platform").toString(), "mac");
}

TEST_F(ConfigTest, SectionsMergeByTheDefines) {
    // An expected 0 means that the value was never applied, as 0 is what both fields hold after a
    // reset.
    const struct {
        const char* name;
        const char* json;
        double gameScale;
        int stageWidth;
    } cases[] = {
        {"nested applicable section", R"({"config-desktop": {"config-mac": {"gameScale": 3}}})", 3, 0},
        {"skipped section hides its applicable children",
         R"({"config-web": {"stageWidth": 5, "config-desktop": {"gameScale": 2}}})", 0, 0},
        {"the empty tag is no define", R"({"config-": {"gameScale": 2}})", 0, 0},
        {"last written wins, in the file's order", R"({"gameScale": 1, "config-desktop": {"gameScale": 2}})",
         2, 0},
        {"top level after the section", R"({"config-desktop": {"gameScale": 2}, "gameScale": 1})", 1, 0},
        {"a section key is never copied", R"({"config-desktop": 7, "stageWidth": 9})", 0, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from reset fields, so no result can come from the case before.
        Config::resetForTests();
        Config::loadFromString(c.json);
        EXPECT_EQ(Config::gameScale, c.gameScale);
        EXPECT_EQ(Config::stageWidth, c.stageWidth);
        // The section's own key must not reach the merged data, not even when its value is the
        // number 7 instead of an object.
        EXPECT_FALSE(Config::data->exists("config-desktop"));
    }
}

TEST_F(ConfigTest, TypeRulesConvertWhatTheyGet) {
    Config::loadFromString(R"({"releaseMode": 0.5, "antialias": 1.9, "pixelsnap": "1", "debugDraw": true,
        "stageWidth": 80.9, "stageHeight": 1e20, "initSceneID": "x", "scales": ["2x", "bogus"],
        "scaleMode": "letterbox", "physicsMode": "SIMPLE_PHYSICS", "gameScale": "2.5"})");
    // 0.5 gives false while 1.9 gives true, as if the fraction were cut off before the test
    // against zero.
    EXPECT_FALSE(Config::releaseMode);
    EXPECT_TRUE(Config::antialias);
    EXPECT_TRUE(Config::pixelsnap);
    EXPECT_TRUE(Config::debugDraw);
    EXPECT_EQ(Config::stageWidth, 80);
    // 1e20 does not fit an int and is held at the largest 32-bit value instead of wrapping.
    EXPECT_EQ(Config::stageHeight, 2147483647);
    EXPECT_EQ(Config::initSceneID, 0);
    ASSERT_TRUE(Config::scales);
    // The unknown name becomes 1X and keeps its place in the list.
    EXPECT_EQ(*Config::scales, (std::vector<const Scale*>{Scale::_2X, Scale::_1X}));
    EXPECT_EQ(Config::scaleMode, 0);
    EXPECT_EQ(Config::physicsMode, 1);
    EXPECT_EQ(Config::gameScale, 2.5);
    EXPECT_TRUE(Config::keys.empty());

    Config::loadFromString(R"({"scales": [], "keys": {"fire": "Z"}})", false);
    // An empty array leaves scales unset rather than set to an empty list.
    EXPECT_FALSE(Config::scales);
    ASSERT_EQ(Config::keys.size(), 1u);
    // A control whose value is not an array is kept, but with no keys.
    EXPECT_TRUE(Config::keys[0].second.empty());
}

TEST_F(ConfigTest, InvalidJsonChangesNothing) {
    Config::loadFromString(R"({"stageWidth": 80})");
    EXPECT_ANY_THROW(Config::loadFromString(R"({"stageWidth": 10,)"));
    // This is valid JSON, but its root is not an object.
    EXPECT_ANY_THROW(Config::loadFromString("[1, 2]"));
    EXPECT_EQ(Config::stageWidth, 80);
    EXPECT_EQ(Config::data->get("stageWidth").asInt(), 80);
}

// A configuration nested past any sensible depth is refused with a message, not read until the stack runs
// out.
TEST_F(ConfigTest, DeepNestingIsRefusedAndChangesNothing) {
    Config::loadFromString(R"({"stageWidth": 80})");
    const int depth = 200000;
    // stageWidth stands before the deep value, so a loader that applied values while still parsing
    // would already have turned 80 into 10.
    const std::string deep =
        R"({"stageWidth": 10, "deep": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
    try {
        Config::loadFromString(deep);
        FAIL() << "no error";
    } catch (const runtime::TextError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Config::stageWidth, 80);
}

TEST_F(ConfigTest, ComparingLoadTracesChangesAndReacts) {
    test::TraceCapture traces;
    int fullReloads = 0;
    Universal::am.reloadGame = [&fullReloads] { ++fullReloads; };
    const std::string base =
        R"({"gameScale": 4.0, "physicsMode": "NORMAL_PHYSICS", "stageWidth": 80, "initSceneID": 0})";
    Config::loadFromString(base);
    // The first load has nothing to compare with and so traces nothing.
    EXPECT_TRUE(traces.lines().empty());

    Config::loadFromString(
        R"({"gameScale": 2.0, "physicsMode": "SIMPLE_PHYSICS", "stageWidth": 80, "initSceneID": 0})");
    // Two values changed, yet the game reloads once per load, not once per value.
    EXPECT_EQ(fullReloads, 1);
    EXPECT_EQ(traces.lines(),
              (std::vector<std::string>{"value of gameScale changed: 4 -> 2",
                                        "value of physicsMode changed: NORMAL_PHYSICS -> SIMPLE_PHYSICS"}));

    // Goes back to the base values without comparing.
    Config::loadFromString(base, false);
    traces.clear();
    Config::loadFromString(
        R"({"gameScale": 4.0, "physicsMode": "NORMAL_PHYSICS", "stageWidth": 80, "initSceneID": 1,
        "showConsole": true})");
    // showConsole is applied but not traced, as the data before had no such key. The initSceneID
    // change is traced without causing a full reload.
    EXPECT_EQ(traces.lines(), (std::vector<std::string>{"value of initSceneID changed: 0 -> 1"}));
    EXPECT_TRUE(Config::showConsole);
    EXPECT_EQ(fullReloads, 1);

    traces.clear();
    Config::loadFromString(R"({"gameScale": 1})", false);
    EXPECT_TRUE(traces.lines().empty());
    EXPECT_EQ(fullReloads, 1);
    // The callback refers to the local counter, so it must be gone before the counter is.
    Universal::am = {};
}
