/*
 * Drives gamepad input from ID strings and device changes through Input's static state to
 * controls, listeners and saved bindings. The fixture starts the engine, attaches a virtual SDL
 * joystick and runs a frame, after which Input holds a state for the device. Axis and hat tests
 * call Input's handlers with that state, while button tests set the value in SDL and need a frame
 * before Input sees it. Presses and releases land in a shared log, which the tests compare in
 * order, so clearing it at the right moment matters.
 */
#include "com/vantrel/Control.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/JoystickButton.h"
#include "com/vantrel/JoystickState.h"
#include "com/vantrel/utils/Utils.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/net/SharedObject.h"
#include "platform/ui/Joystick.h"
#include "platform/utils/TempDir.h"
#include "runtime/Map.h"
#include "vantrel/input/InputTestSupport.h"

#include <gtest/gtest.h>

using namespace com::vantrel;
using runtime::Dynamic;

TEST(JoystickButtonTest, IDsParse) {
    const struct {
        const char* id;
        bool multiple;
        // The expected numbers are the device, the kind (0 axis, 1 hat, 2 button) and then the
        // kind's own numbers. "1, -axis 3" gives device 1, kind 0, axis 3, side -1; "up hat" gives
        // device 0, kind 1, the vertical direction 1, side -1. Text that is no known form, such as
        // "button", reads as button 0.
        std::vector<int> a;
    } cases[] = {
        {"+axis 2", false, {0, 0, 2, 1}},
        {"-axis 0", false, {0, 0, 0, -1}},
        {"up hat", false, {0, 1, 1, -1}},
        {"middle hat", false, {0, 1, 0, 0}},
        {"7", false, {0, 2, 7}},
        {"right hat", false, {0, 1, 0, 1}},
        {"down hat", false, {0, 1, 1, 1}},
        {"left hat", false, {0, 1, 0, -1}},
        {"1, -axis 3", true, {1, 0, 3, -1}},
        {"2, 5", true, {2, 2, 5}},
        {"button", false, {0, 2, 0}},
    };
    for (const auto& c : cases) {
        Input::multipleGamepadsEnabled = c.multiple;
        EXPECT_EQ(JoystickButton::fromID(c.id)->a, c.a) << c.id;
    }
    // The flag is static and would otherwise carry over into later tests.
    Input::multipleGamepadsEnabled = false;
    const auto first = JoystickButton::fromID("+axis 2");
    Input::resetStatics();
    // Buttons are kept per ID and outlive a reset of Input, so the same object comes back.
    EXPECT_EQ(JoystickButton::fromID("+axis 2"), first);
    EXPECT_TRUE(first->equals(*JoystickButton::fromID("+axis 2")));
}

namespace {

// The engine with a virtual gamepad of 2 axes, 3 buttons and a hat plugged in.
class JoystickInputTest : public test::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        start([] { Input::loadInputConfig(); });
        plugIn();
        // Each recorder adds its label and the button's ID to the log, as in "pad down:+axis 0".
        engine->whenAnyGamepadPressedListeners = Dynamic::newArray({test::recorder(log, "pad down")});
        engine->whenAnyGamepadReleasedListeners = Dynamic::newArray({test::recorder(log, "pad up")});
    }
    void TearDown() override {
        // An index of -1 means there is no device left to detach; the unplugging test sets it
        // after detaching the device itself.
        if (index >= 0) {
            SDL_JoystickDetachVirtual(index);
        }
        InputTest::TearDown();
    }
    void plugIn() {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 3, 1);
        ASSERT_GE(index, 0) << SDL_GetError();
        // The new device is noticed during a frame, so _joyState is read after one.
        frame();
        ASSERT_EQ(Input::_joyState.size(), 1u);
        // A borrowed pointer: _joyState owns the state, and the pointer must not be used once the
        // entry is gone.
        state = Input::_joyState.begin()->second.get();
        // SDL finds a joystick by instance ID only while it is open, so a non-null handle also
        // shows that Input opened the device.
        handle = SDL_JoystickFromInstanceID(state->joystick->id());
        ASSERT_NE(handle, nullptr);
    }
    void button(int b, bool down) {
        SDL_JoystickSetVirtualButton(handle, b, down ? SDL_PRESSED : SDL_RELEASED);
        frame();
    }
    static platform::ui::JoystickHatPosition hat(bool left, bool right, bool up, bool down) {
        return {left, right, up, down};
    }

    int index = -1;
    SDL_Joystick* handle = nullptr;
    JoystickState* state = nullptr;
};

} // namespace

TEST_F(JoystickInputTest, AnAxisPressesPastTheDeadZone) {
    EXPECT_TRUE(traces->contains("Connected Joystick: " + state->joystick->name()));
    Input::mapJoystickButton("+axis 0", "fire");
    listenToKey("fire");
    // Each row starts from the state the row before it left, so their order matters. A value of
    // 0.12, exactly the default sensitivity, does not press yet. Going from 0.5 to 0.8 changes the
    // pressure but logs no second press, and 0.1 releases with a pressure of 0, not 0.1.
    const struct {
        double value;
        bool down;
        double pressure;
        std::vector<std::string> log;
    } moves[] = {{0.05, false, 0, {}},
                 {0.12, false, 0, {}},
                 {0.5, true, 0.5, {"pad down:+axis 0"}},
                 {0.8, true, 0.8, {}},
                 {0.1, false, 0, {"pad up:+axis 0"}}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.value);
        log.clear();
        Input::onJoyAxisMove(*state, 0, m.value);
        EXPECT_EQ(Input::check("fire"), m.down);
        EXPECT_EQ(Input::getButtonPressure("fire"), m.pressure);
        EXPECT_EQ(log, m.log);
    }
}

TEST_F(JoystickInputTest, CrossingSidesReleasesBeforeItPresses) {
    Input::onJoyAxisMove(*state, 0, 0.5);
    // The axis jumps from one side to the other without passing the centre, so this one move must
    // both release "+axis 0" and press "-axis 0".
    Input::onJoyAxisMove(*state, 0, -0.5);
    Input::onJoyHatMove(*state, 0, hat(true, false, true, false));
    // The hat goes from up-left to right in one step. The horizontal direction is handled first,
    // left up and right down, and then the vertical one lets "up hat" go.
    Input::onJoyHatMove(*state, 0, hat(false, true, false, false));
    EXPECT_EQ(log, (std::vector<std::string>{"pad down:+axis 0", "pad up:+axis 0", "pad down:-axis 0",
                                             "pad down:left hat", "pad down:up hat", "pad up:left hat",
                                             "pad down:right hat", "pad up:up hat"}));
    // One number per direction, horizontal first: 1 is right, 0 is neither up nor down.
    EXPECT_EQ(state->hatState, (std::vector<int>{1, 0}));
    EXPECT_EQ(state->axisState[0], -1);
}

TEST_F(JoystickInputTest, ButtonsPressAndReleaseTheirControls) {
    Input::mapJoystickButton("0", "fire");
    // Key 32 belongs to "fire" in the game's configuration, so the keyboard and the gamepad hold
    // the control together.
    Input::onKeyDown(platform::events::KeyboardEvent("keyDown", 32));
    button(0, true);
    EXPECT_TRUE(Input::check("fire"));
    // Letting either input go releases the control.
    button(0, false);
    EXPECT_FALSE(Input::check("fire"));
    EXPECT_EQ(log, (std::vector<std::string>{"pad down:0", "pad up:0"}));

    // Without several gamepads a device part is dropped.
    Input::mapJoystickButton("1, 2", "menu");
    // "1, 2" is stored under the ID "2", so that is also the key to look for in _joyControlMap
    // after unmapping.
    ASSERT_EQ(Input::control("menu")->buttons.size(), 1u);
    EXPECT_EQ(Input::control("menu")->buttons[0]->id, "2");
    Input::unmapJoystickFromControl("menu");
    EXPECT_TRUE(Input::control("menu")->buttons.empty());
    EXPECT_EQ(Input::_joyControlMap.count("2"), 0u);
}

// The platform leaves held inputs held on a disconnect; the controls are let go here, so no control
// stays down with no hand on the device.
TEST_F(JoystickInputTest, UnpluggingReleasesWhatTheDeviceHeld) {
    Input::mapJoystickButton("0", "fire");
    button(0, true);
    ASSERT_TRUE(Input::check("fire"));
    // Copied before the detach, because the state it is read from goes away with the device.
    const std::string name = state->joystick->name();
    log.clear();
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    index = -1;
    frame();
    EXPECT_TRUE(traces->contains("Disconnected Joystick: " + name));
    EXPECT_FALSE(Input::check("fire"));
    EXPECT_EQ(log, std::vector<std::string>{"pad up:0"});
    EXPECT_TRUE(Input::_joyState.empty());
}

TEST_F(JoystickInputTest, AReloadHearsEachPressOnce) {
    // The device stays attached through the reset. A second set of listeners left on it would log
    // the press twice. From here on the test works through the SDL handle, since the state pointer
    // was taken before the reset.
    Input::resetStatics();
    Input::loadInputConfig();
    Input::enable();
    ASSERT_EQ(Input::_joyState.size(), 1u);
    log.clear();
    button(1, true);
    EXPECT_EQ(log, std::vector<std::string>{"pad down:1"});
}

TEST_F(JoystickInputTest, BindingsAreSavedAndLoaded) {
    TempDir dir;
    // Saves go to a temporary folder, away from any real settings.
    platform::net::SharedObject::setFolderOverride(dir.str());
    Input::mapJoystickButton("+axis 1", "left");
    Input::mapJoystickButton("3", "fire");
    Input::setJoySensitivity(0.3);
    Input::saveJoystickConfig("pad");

    // A new process.
    platform::net::SharedObject::forgetAll();
    // With the shared objects forgotten and the bindings cleared, what is found after loading can
    // only come from the saved slot.
    Input::clearJoystickConfig();
    Input::loadJoystickConfig("pad");
    EXPECT_EQ(Input::_joySensitivity, 0.3);
    ASSERT_EQ(Input::_joyControlMap.size(), 2u);
    EXPECT_EQ(Input::_joyControlMap["3"]->name, "fire");
    ASSERT_EQ(Input::control("left")->buttons.size(), 1u);
    EXPECT_EQ(Input::control("left")->buttons[0]->id, "+axis 1");

    // A slot never saved clears the bindings.
    Input::loadJoystickConfig("other");
    EXPECT_TRUE(Input::_joyControlMap.empty());
    EXPECT_TRUE(Input::control("fire")->buttons.empty());
    EXPECT_EQ(Input::_joySensitivity, 0.12);

    // A damaged slot: unknown control names are skipped, a sensitivity that is no number counts as 0.
    runtime::Map damaged;
    // The saved table leads from button ID to control name. "jump" is no control of this game, so
    // "0" is dropped and one binding, "1" to "menu", is left.
    damaged.set("_joyControlMap",
                Dynamic(std::make_shared<runtime::Map>(runtime::Map{{"0", "jump"}, {"1", "menu"}})));
    damaged.set("_joySensitivity", "high");
    // Slot "bad" is stored under the name "_jc-bad".
    utils::Utils::saveMap(damaged, "_jc-bad", nullptr);
    platform::net::SharedObject::forgetAll();
    Input::loadJoystickConfig("bad");
    EXPECT_EQ(Input::_joyControlMap.size(), 1u);
    EXPECT_EQ(Input::_joyControlMap["1"]->name, "menu");
    EXPECT_EQ(Input::_joySensitivity, 0);
    platform::net::SharedObject::forgetAll();
    // Goes back to the usual folder after the shared objects are forgotten, so nothing read from
    // the temporary folder reaches a later test.
    platform::net::SharedObject::setFolderOverride(std::nullopt);
}
