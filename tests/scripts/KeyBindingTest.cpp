/*
 * Drives the menu's key-binding page with simulated keys and reads back which key codes each
 * control holds. SetUp opens the menu in a running game, and openBindings walks on through the
 * options page, so a test starts at the first of four prompts. Each accepted key answers one
 * prompt and moves the page's step on, until the fourth returns to the options. The later tests
 * follow the bindings into the save, back to the defaults and through a fresh load of the
 * configuration.
 */
#include "com/vantrel/CustomControls.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "scripts/MenuTestSupport.h"

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class KeyBindingTest : public MenuGameTest {
protected:
    void SetUp() override {
        MenuGameTest::SetUp();
        startRunningGame();
        Script::sayToScene("menu", "_customEvent_menu");
        step();
    }

    // The two messages are stepped separately because the binding page is reached from the options
    // page, which has to be open first.
    void openBindings() {
        Script::sayToScene("menu", "_customEvent_controlmenu");
        step();
        Script::sayToScene("menu", "_customEvent_custom");
        step();
    }

    // Runs from 1 at the first prompt up to 4, and is 0 again once the last key is bound.
    int bindingStep() const { return sceneValue("menu", "_custom").asInt(); }

    // Entries pair a control with its codes, as in "left;65", and must match in full; an empty
    // list gives false.
    bool controlsHold(const Dynamic& list, const std::string& entry) const {
        for (int i = 0; i < list.length(); ++i) {
            if (list.at(i).toString() == entry) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(KeyBindingTest, FourKeysBindTheFourControlsAndReturnToTheOptions) {
    openBindings();
    ASSERT_NE(drawnText("Choose Your"), nullptr);
    EXPECT_EQ(drawnText("Choose Your")->y, 28);
    EXPECT_EQ(drawnText("Custom Keybindings")->y, 36);
    EXPECT_TRUE(liveOfType("MenuButton").empty());
    clearMessages();
    for (int code : {65, 68, 90, 81}) {
        tapKey(code);
    }
    for (const char* prompt : {"Move Left", "Move Right", "Base Vrenn Shot", "Special Vrenn Ability"}) {
        ASSERT_NE(drawnText(prompt), nullptr) << prompt;
        EXPECT_EQ(drawnText(prompt)->y, 70) << prompt;
        // drawnText still finds a prompt that has left the screen, while isShown tells whether it
        // is there now, so together they prove that each prompt came and went.
        EXPECT_FALSE(isShown(prompt)) << prompt;
    }
    EXPECT_FALSE(isShown("Choose Your"));
    EXPECT_EQ(keysOf("left"), "65");
    EXPECT_EQ(keysOf("right"), "68");
    EXPECT_EQ(keysOf("fire"), "90");
    EXPECT_EQ(keysOf("ammo1"), "81");
    EXPECT_EQ(keysOf("selectup"), "38,87");
    EXPECT_EQ(effects("bubble1"), 4u);
    EXPECT_TRUE(attr("Custom").asBool());
    EXPECT_TRUE(controlsHold(attr("Controls"), "left;65"));
    EXPECT_EQ(bindingStep(), 0);
    EXPECT_FALSE(sceneValue("menu", "_customgo").asBool());
    // Back on the options page, saved.
    EXPECT_TRUE(sceneValue("menu", "_options").asBool());
    EXPECT_NE(menuButton("custom"), nullptr);
    EXPECT_TRUE(controlsHold(saved("Controls"), "left;65"));
}

TEST_F(KeyBindingTest, OneKeyOnTwoPromptsLeavesTheEarlierControlEmpty) {
    openBindings();
    // Code 87 starts out in selectup's "38,87". The first prompt moves it to left, and the second
    // takes it from left, whose list ends up empty.
    tapKey(87);
    EXPECT_EQ(keysOf("selectup"), "38");
    tapKey(87);
    EXPECT_EQ(keysOf("left"), "");
    EXPECT_EQ(keysOf("right"), "87");
}

TEST_F(KeyBindingTest, EscapeIsIgnoredOnAPrompt) {
    openBindings();
    tapKey(27);
    // Still at the first prompt: code 27 was not taken as an answer and stays with the menu
    // control.
    EXPECT_EQ(bindingStep(), 1);
    EXPECT_TRUE(sceneValue("menu", "_customgo").asBool());
    EXPECT_EQ(keysOf("menu"), "27");
    EXPECT_TRUE(isShown("Move Left"));
}

// Departs from the plain listener: the auto-repeats of a held key would answer all four prompts.
TEST_F(KeyBindingTest, AHeldKeyBindsOnePromptUntilReleased) {
    openBindings();
    clearMessages();
    keyDown(65);
    stepWithInput();
    // Further key-downs with no key-up between them stand for auto-repeat. The step goes from 1 to
    // 2 once, and moves to 3 only after the release and a new press.
    for (int i = 0; i < 5; ++i) {
        keyDown(65);
        stepWithInput();
    }
    EXPECT_EQ(bindingStep(), 2);
    EXPECT_EQ(effects("bubble1"), 1u);
    keyUp(65);
    stepWithInput();
    keyDown(65);
    stepWithInput();
    EXPECT_EQ(bindingStep(), 3);
    EXPECT_EQ(keysOf("right"), "65");
}

// Departs: "Default Controls" saves at once, so a return to the title and its reload keep the defaults.
TEST_F(KeyBindingTest, DefaultControlsApplyAtOnceAndAreSaved) {
    openBindings();
    for (int code : {65, 68, 90, 81}) {
        tapKey(code);
    }
    Script::sayToScene("menu", "_customEvent_back");
    step();
    Script::sayToScene("menu", "_customEvent_defaults");
    // No step runs after the message, so both the new key lists and the save must be complete when
    // sayToScene returns.
    EXPECT_EQ(keysOf("left"), "37,65");
    EXPECT_EQ(keysOf("fire"), "32,90");
    EXPECT_EQ(keysOf("right"), "39,68");
    EXPECT_EQ(keysOf("ammo1"), "49,81");
    EXPECT_EQ(keysOf("selectdown"), "83,40");
    EXPECT_EQ(keysOf("menu"), "27");
    EXPECT_FALSE(attr("Custom").asBool());
    EXPECT_TRUE(sceneValue("menu", "_menu").asBool());
    EXPECT_FALSE(saved("Custom").asBool());
    EXPECT_TRUE(controlsHold(saved("Controls"), "left;37,65"));
    EXPECT_TRUE(controlsHold(saved("Controls"), "menu;27"));
}

TEST_F(KeyBindingTest, TheSavedBindingsApplyAgainAfterARestart) {
    openBindings();
    for (int code : {65, 68, 90, 81}) {
        tapKey(code);
    }
    const Dynamic stored = saved("Controls");
    // A fresh process: the configuration's keys, then the saved list as the run scene applies it.
    com::vantrel::Input::resetStatics();
    com::vantrel::Input::loadInputConfig();
    // Proves that the reset dropped the custom key, so the 65 found below can only come from the
    // stored list.
    EXPECT_EQ(keysOf("left"), "37,65");
    CustomControls::applyControlConfig(stored);
    EXPECT_EQ(keysOf("left"), "65");
    EXPECT_EQ(keysOf("ammo1"), "81");
}

} // namespace
} // namespace gametest
