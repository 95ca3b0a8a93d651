/*
 * Checks key names and codes, the controls that the game's configuration yields, and access to the
 * input classes by name. No engine is started: controls come either from Config followed by
 * Input::loadInputConfig, or from a define call, and live in Input's static state. The tests that
 * fill this state therefore end by resetting it. Looking up a code by name and a name by code are
 * checked apart, because one does not simply reverse the other.
 */
#include "com/vantrel/Key.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Control.h"
#include "com/vantrel/Input.h"
#include "runtime/Registry.h"
#include "vantrel/EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace com::vantrel;

TEST(KeyTest, NamesGiveTheTablesCodes) {
    // Names must match exactly, and a miss gives 0: "space" fails on its case. "CAPS LOCK" fails
    // too, although it is the display name of code 20, so a display name cannot be relied on to
    // lead back to its code.
    const struct {
        const char* name;
        int code;
    } cases[] = {{"SPACE", 32}, {"NUMBER_1", 49}, {"Q", 81},    {"ESCAPE", 27}, {"A", 65},
                 {"F15", 126},  {"QUOTE", 222},   {"space", 0}, {"", 0},        {"CAPS LOCK", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Key::keyFromName(c.name), c.code) << c.name;
    }
    EXPECT_EQ(Key::keyboardNameMap.size(), 101u);
    // The letter constants are the lower-case codes, unlike the table.
    EXPECT_EQ(Key::A, 97);
    EXPECT_EQ(Key::Z, 122);
}

TEST(KeyTest, DisplayNames) {
    // Some codes could stand for a letter or for another key. Those tested between 97 and 122 come
    // out as lower-case letters, so 112 is "p" and 101 is "e", while 96 and 123 just outside give
    // "NUMPAD 0" and "F12". Code 10 comes out as the character itself.
    const struct {
        int code;
        std::string name;
    } cases[] = {{65, "A"},        {97, "a"},       {112, "p"},        {123, "F12"},
                 {96, "NUMPAD 0"}, {101, "e"},      {20, "CAPS LOCK"}, {10, "\n"},
                 {48, "0"},        {33, "PAGE UP"}, {126, "F15"},      {46, "DELETE"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Key::nameOfKey(c.code), c.name) << c.code;
    }
}

TEST(KeyTest, AFreshControlIsUp) {
    const Control control("fire");
    EXPECT_FALSE(control.pressed || control.released || control.down);
    EXPECT_EQ(control.pressure, 0);
    EXPECT_TRUE(control.keys.empty() && control.buttons.empty());
}

TEST(KeyTest, TheGamesConfigurationGivesItsControls) {
    // The configuration has to be loaded first, as loadInputConfig builds the controls from it.
    Config::loadFromString(test::shippedConfig(), false);
    Input::loadInputConfig();
    const struct {
        const char* name;
        std::vector<int> keys;
    } cases[] = {{"left", {37, 65}},     {"right", {39, 68}},      {"fire", {90, 32}}, {"ammo1", {49, 81}},
                 {"selectup", {38, 87}}, {"selectdown", {83, 40}}, {"menu", {27}}};
    // Stops the test on a different count, since the loop below indexes both lists by position.
    // The order of the controls, and of the keys within each, is part of what is checked.
    ASSERT_EQ(Input::controls().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Input::controls()[i]->name, cases[i].name);
        EXPECT_EQ(Input::controls()[i]->keys, cases[i].keys) << cases[i].name;
    }
    // getKeys answers with a pointer that is null for an unknown name, so it is checked before it
    // is followed.
    ASSERT_NE(Input::getKeys("fire"), nullptr);
    EXPECT_EQ(*Input::getKeys("fire"), (std::vector<int>{90, 32}));
    // Unknown names: false, 0 or null.
    EXPECT_FALSE(Input::check("jump") || Input::pressed("jump") || Input::released("jump"));
    EXPECT_EQ(Input::getButtonPressure("jump"), 0);
    EXPECT_EQ(Input::getKeys("jump"), nullptr);
    // Pressing and releasing an unknown control makes no control and presses none.
    EXPECT_NO_THROW(Input::simulateKeyPress("jump"));
    EXPECT_NO_THROW(Input::simulateKeyRelease("jump"));
    EXPECT_FALSE(Input::check("jump") || Input::pressed("jump") || Input::released("jump"));
    EXPECT_EQ(Input::control("jump"), nullptr);
    EXPECT_EQ(Input::controls().size(), std::size(cases));
    EXPECT_FALSE(Input::hasControlChanges());
    for (const auto& control : Input::controls()) {
        EXPECT_FALSE(control->pressed || control->released || control->down) << control->name;
    }
    Input::resetStatics();
    Config::resetForTests();
}

TEST(InputClassesTest, ReachableByName) {
    // The registry is local, but the static methods called through it work on the same Input state
    // that the direct calls read.
    runtime::Registry registry;
    Input::registerClasses(registry);
    const runtime::ClassInfo& key = registry.get("com.vantrel.Key");
    EXPECT_EQ(key.callStatic("keyFromName", std::vector<runtime::Dynamic>{"SPACE"}).asInt(), 32);
    EXPECT_EQ(key.callStatic("nameOfKey", std::vector<runtime::Dynamic>{20}).toString(), "CAPS LOCK");
    EXPECT_EQ(key.getStatic("keyboardNameMap").get("Q").asInt(), 81);

    const runtime::ClassInfo& input = registry.get("com.vantrel.Input");
    input.callStatic("define", std::vector<runtime::Dynamic>{"fire", runtime::Dynamic::newArray({90, 32})});
    input.callStatic("simulateKeyPress", std::vector<runtime::Dynamic>{"fire"});
    EXPECT_TRUE(input.callStatic("check", std::vector<runtime::Dynamic>{"fire"}).asBool());
    EXPECT_EQ(input.callStatic("getKeys", std::vector<runtime::Dynamic>{"fire"}).length(), 2);

    const std::shared_ptr<runtime::Object> made =
        registry.create("com.vantrel.Control", std::vector<runtime::Dynamic>{"jump"});
    const runtime::ClassInfo& control = registry.get("com.vantrel.Control");
    // Setting the field by name turns the dynamic array into the control's vector of ints, which
    // is checked on the C++ side two lines on.
    control.setField(*made, "keys", runtime::Dynamic::newArray({74}));
    EXPECT_EQ(control.getField(*made, "name").toString(), "jump");
    EXPECT_EQ(std::dynamic_pointer_cast<Control>(made)->keys, std::vector<int>{74});
    // The press simulated above still holds; making a separate Control and giving it keys has not
    // touched "fire".
    EXPECT_TRUE(Input::control("fire")->down);

    // Replaces the keys and does not add to them: {90, 32} becomes {13}.
    registry.get("CustomControls").callStatic("setControl", std::vector<runtime::Dynamic>{"fire", 13});
    EXPECT_EQ(*Input::getKeys("fire"), std::vector<int>{13});
    EXPECT_TRUE(registry.contains("com.vantrel.models.Joystick"));
    Input::resetStatics();
}
