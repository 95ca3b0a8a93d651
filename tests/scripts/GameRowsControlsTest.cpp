/*
 * Saves key bindings, starts the game on them and checks which keys each control ends up with. A
 * binding is text such as left;65, a control name and a key code, with commas between several
 * codes. startWithSave() prepares and starts the game, after which keysOf() and skipTraces() read
 * the outcome. One test goes on to press keys and measure how far the dolphin moves.
 */
#include "com/vantrel/Control.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/net/SharedObject.h"
#include "scripts/GameHost.h"

#include <algorithm>

namespace gametest {
namespace {

using com::vantrel::Input;
using com::vantrel::behavior::Script;
using runtime::Dynamic;

constexpr int KEY_A = 65;
constexpr int KEY_D = 68;
constexpr int KEY_LEFT = 37;

// The saved key bindings as a fresh process meets them: written to the save folder before the start, read
// by the run scene's start and applied at its settings step, then used by the real dolphin.
class GameRowsControlsTest : public GameTest {
protected:
    void startWithSave(const Dynamic& controls) {
        Script::saveData("mySave", "Custom", true);
        Script::saveData("mySave", "Controls", controls);
        // Forgets the save held in memory, so that the start has to read back what was just
        // written.
        platform::net::SharedObject::forgetAll();
        leaveOut({"scripts.Design_55_55_title", "scripts.Design_53_53_gameover", "scripts.Design_34_34_menu",
                  "scripts.Design_22_22_vendor"});
        start();
        // Has to come before the 300 ms below, in which the saved bindings are applied. Loaded
        // later, the configuration's keys would replace them.
        Input::loadInputConfig();
        // From here on, skipTraces() counts only what the settings step reports.
        traces->clear();
        runFor(300);
    }
    // Joins the codes in their stored order, as in "511,0". An unknown control gives "none", while
    // one without keys gives an empty text.
    static std::string keysOf(const std::string& name) {
        const com::vantrel::Control* control = Input::control(name);
        if (!control) {
            return "none";
        }
        std::string text;
        for (std::size_t i = 0; i < control->keys.size(); ++i) {
            text += (i ? "," : "") + std::to_string(control->keys[i]);
        }
        return text;
    }
    std::size_t skipTraces() const {
        return static_cast<std::size_t>(
            std::count_if(traces->begin(), traces->end(), [](const std::string& line) {
                return line.find("saved key bindings not applied") != std::string::npos;
            }));
    }
    // Holds the key for `steps` frames, each ending with the frame loop's input update; the x moved.
    double moveWithKey(const ActorPtr& dolphin, int code, int steps) {
        const double before = dolphin->getX();
        Input::onKeyDown(platform::events::KeyboardEvent(platform::events::KeyboardEvent::KEY_DOWN, code));
        for (int i = 0; i < steps; ++i) {
            step();
            Input::update();
        }
        Input::onKeyUp(platform::events::KeyboardEvent(platform::events::KeyboardEvent::KEY_UP, code));
        step();
        Input::update();
        // Takes away any speed left over, so that the next measurement starts from rest.
        dolphin->setXVelocity(0);
        return dolphin->getX() - before;
    }
};

TEST_F(GameRowsControlsTest, SavedCustomBindingsApplyAtTheStartAndTheirKeysMoveTheDolphin) {
    startWithSave(Dynamic::newArray({"left;65", "right;68", "fire;90", "ammo1;81"}));
    EXPECT_EQ(keysOf("left"), "65");
    EXPECT_EQ(keysOf("right"), "68");
    EXPECT_EQ(keysOf("fire"), "90");
    EXPECT_EQ(keysOf("ammo1"), "81");
    EXPECT_EQ(skipTraces(), 0u);

    const auto dolphin = create("Dolphin", 32, 110, 0);
    ASSERT_NE(dolphin, nullptr);
    dolphin->setValue("Movement", "_Control", true);
    step();
    // x grows to the right, so the key bound to left must give a negative move.
    EXPECT_LT(moveWithKey(dolphin, KEY_A, 20), -1);
    EXPECT_GT(moveWithKey(dolphin, KEY_D, 20), 1);
    // The arrow key left the control with its binding.
    EXPECT_NEAR(moveWithKey(dolphin, KEY_LEFT, 20), 0, 1e-9);
}

TEST_F(GameRowsControlsTest, MalformedSavedBindingsAreSkippedWithATrace) {
    // skipped is the number of traces expected. One bad code drops its whole binding:
    // "left;65,abc" does not leave 65 alone but keeps the configured 37,65. A value that is no
    // list counts once.
    const struct Case {
        const char* name;
        Dynamic controls;
        std::size_t skipped;
    } cases[] = {
        {"no semicolon", Dynamic::newArray({"left65"}), 1},
        {"no key", Dynamic::newArray({"left;"}), 1},
        {"not a number", Dynamic::newArray({"left;abc"}), 1},
        {"unknown control", Dynamic::newArray({"nokey;5"}), 1},
        {"code above 511", Dynamic::newArray({"left;512"}), 1},
        {"negative code", Dynamic::newArray({"left;-1"}), 1},
        {"one bad code of two", Dynamic::newArray({"left;65,abc"}), 1},
        {"no text", Dynamic::newArray({7}), 1},
        {"no list", Dynamic("left;65"), 1},
        {"a map", Dynamic::newMap(), 1},
        {"all of them",
         Dynamic::newArray({"left65", "left;", "left;abc", "nokey;5", "left;600", 7, Dynamic()}), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts the fixture by hand, so that no bindings or traces carry over from the case
        // before. GoogleTest's own TearDown then matches the last SetUp.
        TearDown();
        SetUp();
        startWithSave(c.controls);
        // Nothing valid: the configuration's keys stay.
        EXPECT_EQ(keysOf("left"), "37,65");
        EXPECT_EQ(keysOf("right"), "39,68");
        EXPECT_EQ(skipTraces(), c.skipped);
        EXPECT_EQ(Input::control("nokey"), nullptr);
    }
}

TEST_F(GameRowsControlsTest, TheValidSavedBindingsApplyBesideTheSkippedOnes) {
    // The first four entries are skipped and the last two apply. 511 is the highest code accepted,
    // and 0 is valid too.
    startWithSave(Dynamic::newArray({"left;", "left;abc", "nokey;5", 7, "right;68", "fire;511,0"}));
    EXPECT_EQ(keysOf("left"), "37,65");
    EXPECT_EQ(keysOf("right"), "68");
    EXPECT_EQ(keysOf("fire"), "511,0");
    EXPECT_EQ(skipTraces(), 4u);
}

} // namespace
} // namespace gametest
