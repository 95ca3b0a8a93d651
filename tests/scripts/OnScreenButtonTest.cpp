/*
 * Checks how an on-screen button turns mouse states and touches into presses of the control
 * "left". Mouse states go straight to the button's script, while touches pass through Input and so
 * reach the handlers of every live button. Those handlers keep the touch IDs they hold in a static
 * map under the actor's name, which buttons of one name share. Tests therefore compare three
 * things that can differ: the control, the button's own state and the list of IDs.
 */
#include "platform/events/TouchEvent.h"
#include "scripts/Design_17_17_OnScreenButton.h"
#include "scripts/RunTestSupport.h"

namespace runtest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;
using Button = scripts::Design_17_17_OnScreenButton;
using platform::events::TouchEvent;

class OnScreenButtonTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        startRun();
        runFor(300);
    }
    // A LeftArrow for the control "left", at rest in "up", pressed in "down".
    ActorPtr arrow(double x, double y, bool slide) {
        auto actor = create("LeftArrow", x, y, 2);
        giveBehaviours(actor);
        // Set after the behaviours are attached, since the script does not exist before that.
        script(actor)._AllowSlide = slide;
        return actor;
    }
    // Returns a reference, so an actor without the script throws and fails the test rather than
    // yielding null.
    Button& script(const ActorPtr& actor) {
        for (const auto& behavior : actor->behaviors->getBehaviors()) {
            if (auto* button = dynamic_cast<Button*>(behavior->script.get())) {
                return *button;
            }
        }
        throw std::runtime_error("no button");
    }
    // Touch events carry stage coordinates: were SCALE 4, scene x 10 would be sent as 40.
    static double stage(double scene) { return scene * com::vantrel::Engine::SCALE; }
    // Any type other than begin and move is sent as an end.
    static void touch(std::string_view type, double x, double y, int id) {
        const TouchEvent event(type, id, stage(x), stage(y));
        if (type == TouchEvent::TOUCH_BEGIN) {
            com::vantrel::Input::onTouchBegin(event);
        } else if (type == TouchEvent::TOUCH_MOVE) {
            com::vantrel::Input::onTouchMove(event);
        } else {
            com::vantrel::Input::onTouchEnd(event);
        }
    }
    // Asks for the control, which can stay down after the button has let go.
    static bool left() { return Script::isKeyDown("left"); }
};

// The states used here are 1 for entering, -1 for leaving, 3 for the press and 5 for the release.
TEST_F(OnScreenButtonTest, MouseWithoutSlideLeavingKeepsTheControlDown) {
    auto actor = arrow(10, 100, false);
    auto& button = script(actor);
    EXPECT_EQ(actor->getAnimation(), "up");
    button.mouseState(3);
    EXPECT_TRUE(left());
    EXPECT_EQ(actor->getAnimation(), "down");
    // Leaving resets the button and its animation but sends no key release.
    button.mouseState(-1);
    EXPECT_FALSE(button._Down);
    EXPECT_EQ(actor->getAnimation(), "up");
    button.mouseState(5);
    EXPECT_TRUE(left()) << "the release is not acted on once the pointer left";
    // The control is still down from the first press and would spoil the hover check that follows.
    Script::simulateKeyRelease("left");
    // Entering without the button held only hovers.
    button.mouseState(1);
    EXPECT_FALSE(left());
    button.mouseState(3);
    button.mouseState(5);
    EXPECT_FALSE(left());
    EXPECT_FALSE(button._Down);
}

TEST_F(OnScreenButtonTest, MouseWithSlidePressesOnEnteringAndReleasesOnLeaving) {
    auto actor = arrow(10, 100, true);
    auto& button = script(actor);
    // Entering presses only while the mouse is held, so this has to be set before state 1.
    com::vantrel::Input::mouseDown = true;
    button.mouseState(1);
    EXPECT_TRUE(left());
    EXPECT_TRUE(button._Down);
    button.mouseState(-1);
    EXPECT_FALSE(left());
    // The flag is static and would otherwise carry over into later tests.
    com::vantrel::Input::mouseDown = false;
}

TEST_F(OnScreenButtonTest, TouchesWithAndWithoutSlide) {
    auto actor = arrow(10, 100, true);
    // The centre of the arrow, well away from the edges, which do not count as a hit.
    const double inX = actor->getX() + actor->getWidth() / 2, inY = actor->getY() + actor->getHeight() / 2;
    // With slide: on from outside, off again.
    touch(TouchEvent::TOUCH_BEGIN, 60, 20, 1);
    EXPECT_FALSE(left());
    touch(TouchEvent::TOUCH_MOVE, inX, inY, 1);
    EXPECT_TRUE(left());
    touch(TouchEvent::TOUCH_MOVE, 60, 20, 1);
    EXPECT_FALSE(left());
    // Sliding off released the control and also took ID 1 from the list, so the end that follows
    // finds nothing to release.
    EXPECT_EQ(Button::touchMap.get("LeftArrow").length(), 0);
    touch(TouchEvent::TOUCH_END, 60, 20, 1);
    // Without slide: moving off drops the touch without a release, and its end is not acted on.
    script(actor)._AllowSlide = false;
    touch(TouchEvent::TOUCH_BEGIN, inX, inY, 2);
    EXPECT_TRUE(left());
    EXPECT_EQ(Button::touchMap.get("LeftArrow").length(), 1);
    touch(TouchEvent::TOUCH_MOVE, 60, 20, 2);
    // The move dropped ID 2 without releasing the control; the end no longer finds the ID and
    // leaves it down too.
    EXPECT_TRUE(left());
    touch(TouchEvent::TOUCH_END, 60, 20, 2);
    EXPECT_TRUE(left());
    // Released by hand so that the next check shows what touch 3 does.
    Script::simulateKeyRelease("left");
    // A touch that starts and ends on it presses and releases.
    touch(TouchEvent::TOUCH_BEGIN, inX, inY, 3);
    touch(TouchEvent::TOUCH_END, inX, inY, 3);
    EXPECT_FALSE(left());
    EXPECT_EQ(actor->getAnimation(), "up");
    // The edge is outside.
    touch(TouchEvent::TOUCH_BEGIN, actor->getX(), inY, 4);
    // A touch at exactly the left x misses: the hit test needs a larger x.
    EXPECT_FALSE(left());
}

// Both buttons handle each touch and share the "LeftArrow" list. The first adds ID 7, then the
// second, which the touch misses, removes it.
TEST_F(OnScreenButtonTest, TwoButtonsOfOneNameLoseATouchToTheOther) {
    auto first = arrow(10, 100, false);
    auto second = arrow(40, 100, false);
    const double inX = first->getX() + first->getWidth() / 2, inY = first->getY() + first->getHeight() / 2;
    touch(TouchEvent::TOUCH_BEGIN, inX, inY, 7);
    EXPECT_TRUE(left());
    EXPECT_EQ(Button::touchMap.get("LeftArrow").length(), 0) << "the second's handler took the ID";
    touch(TouchEvent::TOUCH_END, inX, inY, 7);
    EXPECT_TRUE(left()) << "so the end is not acted on";
    Script::simulateKeyRelease("left");
    // On the second, whose handler runs last, the touch keeps its ID.
    const double secondX = second->getX() + second->getWidth() / 2;
    // Here the first button's handler misses and runs first, so the ID added by the second remains
    // and the end releases the control.
    touch(TouchEvent::TOUCH_BEGIN, secondX, inY, 8);
    EXPECT_EQ(Button::touchMap.get("LeftArrow").length(), 1);
    touch(TouchEvent::TOUCH_END, secondX, inY, 8);
    EXPECT_FALSE(left());
}

TEST_F(OnScreenButtonTest, MultiTouchOffAnswersTheMouseOnly) {
    auto actor = arrow(10, 100, true);
    // Switched off after the button was set up, so the flag takes effect when a touch arrives.
    script(actor)._EnableMultiTouch = false;
    // Two units inside the corner, so only the flag keeps this touch from pressing.
    touch(TouchEvent::TOUCH_BEGIN, actor->getX() + 2, actor->getY() + 2, 1);
    EXPECT_FALSE(left());
    script(actor).mouseState(3);
    EXPECT_TRUE(left());
}

// Departs from the plain order, where a mobile-only button recycled at its creation still registers its
// listeners and its stale handlers edit the touch list of the live buttons of its name.
TEST_F(OnScreenButtonTest, AMobileOnlyButtonIsRecycledWithoutHandlers) {
    // Shares the name "LeftArrow" with the mobile-only button, so a handler left by that one would
    // work on the same list.
    auto live = arrow(40, 100, false);
    auto mobile = create("LeftArrow", 10, 100, 2);
    attach(mobile, "scripts.Design_17_17_OnScreenButton", "MobileButton",
           {{"_ShowOnlyinMobileGames", true}, {"_Control", std::string("left")}});
    EXPECT_TRUE(mobile->recycled);
    const double inX = live->getX() + live->getWidth() / 2, inY = live->getY() + live->getHeight() / 2;
    touch(TouchEvent::TOUCH_BEGIN, inX, inY, 3);
    EXPECT_TRUE(left());
    // Had ID 3 been taken from the list, this end would pass unnoticed and the control would stay
    // down.
    touch(TouchEvent::TOUCH_END, inX, inY, 3);
    EXPECT_FALSE(left()) << "no stale handler took the touch away";
}

} // namespace
} // namespace runtest
