/*
 * Rebinds controls by key code, key name and configuration strings, then checks the outcome in the
 * key lists held by Input, in the control states and in the captured trace lines. The controls
 * live in static state, so the fixture loads the shipped configuration before each test and resets
 * it afterwards. Later expectations within a test build on the bindings left by earlier calls, so
 * the order of the calls matters.
 */
#include "com/vantrel/CustomControls.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Control.h"
#include "com/vantrel/Input.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/Error.h"
#include "vantrel/EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace com::vantrel;
using runtime::Dynamic;

namespace {

// The game's controls and the engine's internal ones, with traces captured.
class CustomControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Config::loadFromString(test::shippedConfig(), false);
        Input::loadInputConfig();
        // Defined after the load, these three come last in the control list, which is the order
        // getControlConfig is later expected to give.
        Input::define("iSHIFT", {16});
        Input::define("iCTRL", {17});
        Input::define("iCOMMAND", {15});
        traces = std::make_unique<test::TraceCapture>();
    }
    void TearDown() override {
        traces.reset();
        Input::resetStatics();
        Config::resetForTests();
    }
    // Dereferences the result unchecked, so the control must exist. It returns a copy, which keeps
    // a saved list unaffected by later rebinding.
    static std::vector<int> keys(const char* name) { return *Input::getKeys(name); }
    static Dynamic array(std::initializer_list<Dynamic> items) { return Dynamic::newArray(items); }

    std::unique_ptr<test::TraceCapture> traces;
};

} // namespace

TEST_F(CustomControlsTest, MessagesAreTracedAsWritten) {
    CustomControls::setControl("fire", 13);
    CustomControls::setControlByName("fire", "SPACE");
    // Key names are case-sensitive. The request is traced before the lookup fails, so a bad name
    // yields two lines and leaves the binding alone.
    CustomControls::setControlByName("fire", "space");
    CustomControls::addKeyToControl("fire", 90);
    CustomControls::addKeyToControlByName("fire", "ENTER");
    CustomControls::addKeyToControlByName("fire", "Enter");
    CustomControls::applyControlConfig(array({"menu;27,0x51"}));
    EXPECT_EQ(traces->lines(), (std::vector<std::string>{
                                   "Set control fire to key code 13.",
                                   "Set control fire to key SPACE.",
                                   "Set control fire to key space.",
                                   "Failed to set control fire to unknown key space.",
                                   "Add key code 90 to control fire.",
                                   "Add key ENTER to control fire.",
                                   "Add key Enter to control fire.",
                                   "Failed to add unknown key Enter to control fire.",
                                   "Set control menu to keys [27,0x51].",
                               }));
    // 13 is replaced by SPACE (32), then 90 and ENTER (13) are appended in call order.
    EXPECT_EQ(keys("fire"), (std::vector<int>{32, 90, 13}));
    EXPECT_EQ(keys("menu"), (std::vector<int>{27, 81}));
}

TEST_F(CustomControlsTest, SetControlLeavesOnlyTheNewKey) {
    Input::onKeyDown(platform::events::KeyboardEvent("keyDown", 37));
    ASSERT_TRUE(Input::check("left"));
    // Taken from "right", which no longer hears it; "left" is released and loses 37 and 65.
    CustomControls::setControl("left", 39);
    EXPECT_FALSE(Input::check("left"));
    EXPECT_EQ(keys("left"), std::vector<int>{39});
    EXPECT_EQ(keys("right"), std::vector<int>{68});
    Input::onKeyDown(platform::events::KeyboardEvent("keyDown", 39));
    EXPECT_TRUE(Input::check("left"));
    EXPECT_FALSE(Input::check("right"));
    Input::onKeyDown(platform::events::KeyboardEvent("keyDown", 65));
    EXPECT_FALSE(Input::check("right"));

    // Adding a key the control already has makes no duplicate.
    CustomControls::addKeyToControl("left", 39);
    EXPECT_EQ(keys("left"), std::vector<int>{39});
    // An unknown control is created here, unlike in applyControlConfig, which skips it.
    CustomControls::setControl("jump", 74);
    EXPECT_EQ(keys("jump"), std::vector<int>{74});

    const std::vector<int> before = keys("fire");
    CustomControls::setControlByName("fire", "space");
    EXPECT_EQ(keys("fire"), before);
}

TEST_F(CustomControlsTest, AConfigurationRestoresEveryControl) {
    CustomControls::setControl("fire", 13);
    // Takes 65 away from left, which is why left is expected with 37 alone.
    CustomControls::addKeyToControl("fire", 65);
    const std::vector<std::string> config = CustomControls::getControlConfig();
    EXPECT_EQ(config, (std::vector<std::string>{"left;37", "right;39,68", "fire;13,65", "ammo1;49,81",
                                                "selectup;38,87", "selectdown;83,40", "menu;27", "iSHIFT;16",
                                                "iCTRL;17", "iCOMMAND;15"}));
    // getControlConfig also traces the entries it returns, one line per control.
    EXPECT_EQ(std::vector<std::string>(traces->lines().end() - 10, traces->lines().end()), config);

    std::vector<std::vector<int>> saved;
    for (const auto& control : Input::controls()) {
        saved.push_back(control->keys);
    }
    // Puts other bindings in place first; otherwise the comparison would pass even if applying did
    // nothing.
    Input::loadInputConfig();
    Dynamic stored = Dynamic::newArray();
    for (const std::string& entry : config) {
        stored.push(entry);
    }
    CustomControls::applyControlConfig(stored);
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(Input::controls()[i]->keys, saved[i]) << Input::controls()[i]->name;
    }
}

TEST_F(CustomControlsTest, EntriesAreReadLeniently) {
    // Text after a second semicolon is ignored, items without a number are dropped, and a number's
    // trailing letters are cut: 32a gives 32. Negative codes are kept.
    const struct {
        const char* entry;
        std::vector<int> keys;
    } cases[] = {{"fire;32,90;13", {32, 90}}, {"fire;", {}},      {"fire", {}},
                 {"fire; 32", {32}},          {"fire;32a", {32}}, {"fire;0x20", {32}},
                 {"fire;32,,90", {32, 90}},   {"fire;-1,x", {-1}}};
    for (const auto& c : cases) {
        CustomControls::applyControlConfig(array({c.entry}));
        EXPECT_EQ(keys("fire"), c.keys) << c.entry;
    }
    const std::vector<int> before = keys("left");
    CustomControls::applyControlConfig(Dynamic::newArray());
    CustomControls::applyControlConfig(Dynamic());
    EXPECT_EQ(keys("left"), before);
}

TEST_F(CustomControlsTest, DamagedConfigurations) {
    try {
        CustomControls::applyControlConfig(array({"left;65", 5, "fire;13"}));
        FAIL() << "no error";
    } catch (const runtime::TextError& error) {
        EXPECT_EQ(error.text(), "Invalid Cast");
    }
    // Entries are applied one at a time, so left;65 has taken effect before the 5 throws, and fire
    // keeps its loaded keys.
    EXPECT_EQ(keys("left"), std::vector<int>{65});
    EXPECT_EQ(keys("fire"), (std::vector<int>{90, 32}));
    EXPECT_THROW(CustomControls::applyControlConfig(Dynamic("left;37")), runtime::TextError);

    traces->clear();
    // A null entry is skipped like an undefined control and does not stop the rest: fire still
    // gets 13.
    CustomControls::applyControlConfig(array({"jump;74", nullptr, "fire;13"}));
    CustomControls::addKeyToControl("jump", 74);
    EXPECT_EQ(Input::control("jump"), nullptr);
    EXPECT_EQ(keys("fire"), std::vector<int>{13});
    EXPECT_TRUE(traces->contains("Skipped undefined control jump."));
    EXPECT_TRUE(traces->contains("Skipped undefined control ."));
}
