/*
 * Presses single menu buttons and sliders and checks the setting, animation, sound, caption or
 * message that follows. A press takes effect 40 ms after it, so the tests look after 50 ms. A
 * button also ignores presses for a short guard time after its creation and after an accepted
 * press, which the tests wait out with 130 ms. Buttons come from a pool, so one actor may return
 * under another id, and the tests look buttons up by id.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/SoundChannel.h"
#include "scripts/MenuTestSupport.h"

#include <optional>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class MenuButtonsTest : public MenuGameTest {
protected:
    void SetUp() override {
        MenuGameTest::SetUp();
        startGame();
        step();
    }

    // Sends the request to the menu scene, then waits out the new button's guard so that the
    // caller can press at once. The result is null if no button has that id.
    ActorPtr makeButton(const std::string& id, const std::string& animation, double x, double y) {
        Script::sayToScene("menu", "_customBlock_Makebutton", Dynamic::newArray({id, animation, x, y}));
        runFor(130);
        return menuButton(id);
    }
};

TEST_F(MenuButtonsTest, TheSliderZones) {
    auto slider = makeButton("effectvol", "slider", 6, 58);
    ASSERT_NE(slider, nullptr);
    const double left = slider->getX(true);
    struct Case {
        double offset;
        // Without a value the attribute is unset, which is a different case from 0.
        std::optional<int> before;
        std::optional<int> after;
    };
    // Offsets 47 to 55 lower the value and 59 raises it, while 46 and 56 to 58 do nothing. Values
    // stay within 0 to 10. An unset value counts as 0 when raised, giving 1, but lowering leaves
    // it unset instead of storing 0.
    const Case cases[] = {
        {46, 5, 5},
        {47, 5, 4},
        {55, 5, 4},
        {56, 5, 5},
        {57, 5, 5},
        {58, 5, 5},
        {59, 5, 6},
        {47, 0, 0},
        {59, 0, 1},
        {47, 10, 9},
        {59, 10, 10},
        {47, std::nullopt, std::nullopt},
        {59, std::nullopt, 1},
        {57, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        setAttr("effectvol", c.before ? Dynamic(*c.before) : Dynamic());
        press(slider, left + c.offset);
        runFor(50);
        const Dynamic now = attr("effectvol");
        if (c.after) {
            EXPECT_EQ(now.asInt(), *c.after) << c.offset << " from " << (c.before ? *c.before : -1);
        } else {
            EXPECT_TRUE(now.isNull()) << c.offset;
        }
        // The animation plays only for a real change: from 10, offset 59 stays at 10 and the
        // slider keeps its resting look. From unset to 1 counts as a change upwards.
        const bool changed = c.after && (!c.before || *c.after != *c.before);
        EXPECT_EQ(slider->getAnimation(),
                  changed ? (*c.after > c.before.value_or(0) ? "sliderplus" : "sliderminus") : "slider")
            << c.offset;
        // Lets the animation fall back to rest and the guard run out before the next case presses
        // the same slider.
        runFor(130);
        EXPECT_EQ(slider->getAnimation(), "slider");
    }
}

TEST_F(MenuButtonsTest, TheMusicSliderSetsChannelZeroUnlessMuted) {
    auto slider = makeButton("musicvol", "slider", 6, 69);
    ASSERT_NE(slider, nullptr);
    setAttr("mute", false);
    setAttr("musicvol", 9);
    press(slider, slider->getX(true) + 59);
    runFor(50);
    EXPECT_EQ(attr("musicvol").asInt(), 10);
    // The top setting of 10 gives the channel a volume of 0.7, not 1.
    EXPECT_NEAR(engine->channels[0]->volume, 0.7, 1e-9);
    runFor(130);
    setAttr("mute", true);
    // Offset 50 lies in the lowering zone, so the setting drops to 9, but while muted the channel
    // keeps its earlier volume.
    press(slider, slider->getX(true) + 50);
    runFor(50);
    EXPECT_EQ(attr("musicvol").asInt(), 9);
    EXPECT_NEAR(engine->channels[0]->volume, 0.7, 1e-9);
}

TEST_F(MenuButtonsTest, ASecondPressWithinTheGuardDoesNothing) {
    auto slider = makeButton("tiltsens", "slider", 6, 47);
    ASSERT_NE(slider, nullptr);
    setAttr("tiltsens", 3);
    clearMessages();
    press(slider, slider->getX(true) + 59);
    runFor(60);
    // Comes 60 ms after the first press, inside the guard, so the value goes from 3 to 4 and not
    // on to 5, with one sound.
    press(slider, slider->getX(true) + 59);
    runFor(60);
    EXPECT_EQ(attr("tiltsens").asInt(), 4);
    EXPECT_EQ(effects("bubble1"), 1u);
}

TEST_F(MenuButtonsTest, AReusedButtonIsGuardedAgainAfterItsCreation) {
    auto first = makeButton("reset", "button", 6, 91);
    ASSERT_NE(first, nullptr);
    Script::recycleActor(first);
    // Sent directly because makeButton would wait until the guard is over, and the press must come
    // right after the creation.
    Script::sayToScene("menu", "_customBlock_Makebutton", Dynamic::newArray({"defaults", "button", 6, 66}));
    auto again = menuButton("defaults");
    // Confirms that the pool returned the old actor; otherwise the test would say nothing about
    // reuse.
    ASSERT_EQ(again, first);
    clearMessages();
    press(again);
    runFor(130);
    EXPECT_EQ(effects("bubble1"), 0u);
    press(again);
    runFor(60);
    EXPECT_EQ(effects("bubble1"), 1u);
    EXPECT_EQ(messagesWith("say menu _customEvent_defaults").size(), 1u);
}

TEST_F(MenuButtonsTest, TheSchemeSelectorSwapsTheArrowSideAndTheTiltSlider) {
    setAttr("control", 1);
    setAttr("arrowloc", "l");
    auto scheme = makeButton("control", "control1", 6, 36);
    auto side = makeButton("arrowloc", "arrowlocl", 6, 42);
    ASSERT_NE(scheme, nullptr);
    ASSERT_NE(side, nullptr);
    const double left = scheme->getX(true);
    const double width = scheme->getWidth();
    // A press at 0.7 of the width picks scheme 2, and one at 0.4 picks scheme 1.
    press(scheme, left + 0.7 * width);
    runFor(50);
    EXPECT_EQ(attr("control").asInt(), 2);
    EXPECT_EQ(scheme->getAnimation(), "control2");
    // The pool gives the recycled arrow-side button back as the slider.
    EXPECT_EQ(menuButton("arrowloc"), nullptr);
    auto tilt = menuButton("tiltsens");
    ASSERT_NE(tilt, nullptr);
    EXPECT_EQ(tilt->getAnimation(), "slider");
    // The slider's caption appears a little later than the slider itself.
    runFor(20);
    EXPECT_TRUE(isShown("Tilt Sens:"));
    // Within the guard nothing changes.
    press(scheme, left + 0.4 * width);
    runFor(50);
    EXPECT_EQ(attr("control").asInt(), 2);
    runFor(130);
    press(scheme, left + 0.4 * width);
    runFor(50);
    EXPECT_EQ(attr("control").asInt(), 1);
    EXPECT_EQ(menuButton("tiltsens"), nullptr);
    EXPECT_FALSE(isShown("Tilt Sens:"));
    auto arrows = menuButton("arrowloc");
    ASSERT_NE(arrows, nullptr);
    // The side is still "l", as switching schemes replaces the button but leaves the attribute
    // alone.
    EXPECT_EQ(arrows->getAnimation(), "arrowlocl");
    // The arrow button was made anew by the scheme change and has a creation guard of its own.
    runFor(130);
    press(arrows, arrows->getX(true) + 0.9 * arrows->getWidth());
    runFor(50);
    EXPECT_EQ(attr("arrowloc").toString(), "r");
    EXPECT_EQ(arrows->getAnimation(), "arrowlocr");
}

TEST_F(MenuButtonsTest, OtherButtonsSayTheirIdToTheMenuAndCaptionsAreCentred) {
    auto button = makeButton("reset", "button", 6, 91);
    ASSERT_NE(button, nullptr);
    const DrawnText* caption = drawnText("Reset Tutorials");
    ASSERT_NE(caption, nullptr);
    EXPECT_NEAR(caption->y, button->getYCenter() - 2, 1e-9);
    EXPECT_LT(caption->x, button->getXCenter());
    clearMessages();
    press(button);
    // Nothing may be said at 30 ms; the further 20 ms pass the 40 ms at which the press acts.
    runFor(30);
    EXPECT_TRUE(messagesWith("say menu _customEvent_reset").empty());
    runFor(20);
    EXPECT_EQ(messagesWith("say menu _customEvent_reset").size(), 1u);
    Script::recycleActor(button);
    // The caption belongs to the button and goes with it.
    EXPECT_FALSE(isShown("Reset Tutorials"));
}

} // namespace
} // namespace gametest
