/*
 * Feeds key, mouse, swipe and touch events to Input, mostly through the SDL queue and sometimes by
 * calling its handlers directly, and checks what a fixed step and the registered listeners see.
 * Queued events take effect when frame() runs; the key poll comes next, then the per-step
 * listeners, where the probes write to the log. The pressed and released marks raised by a frame
 * last for its one step, so tests read them from a probe: once frame() returns they are cleared.
 */
#include "com/vantrel/Control.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/SwipeEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/ui/Multitouch.h"
#include "vantrel/input/InputTestSupport.h"

#include <gtest/gtest.h>

using namespace com::vantrel;
using platform::events::KeyboardEvent;
using runtime::Dynamic;

namespace {

class InputStepTest : public test::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        start([] { Input::loadInputConfig(); });
    }
    // The control must exist, since the pointer is used unchecked.
    static std::string flags(const char* name) {
        const Control* c = Input::control(name);
        return std::string(name) + (c->down ? " down" : "") + (c->pressed ? " pressed" : "") +
               (c->released ? " released" : "");
    }
};

} // namespace

// Each script: what arrives between frames, then what the step and the key listeners saw.
TEST_F(InputStepTest, KeyScripts) {
    struct Script {
        const char* name;
        std::function<void(InputStepTest&)> between;
        std::vector<std::string> log;
    };
    const Script scripts[] = {
        {"press and release in one gap",
         [](InputStepTest& t) {
             // Both edges fall before one poll, yet neither is lost: the step sees pressed and
             // released together, with down already false.
             t.pushKey(SDL_KEYDOWN, SDLK_z);
             t.pushKey(SDL_KEYUP, SDLK_z);
         },
         {"any:90", "fire:true,true", "step fire pressed released"}},
        {"a held key with repeats presses once",
         [](InputStepTest& t) {
             t.pushKey(SDL_KEYDOWN, SDLK_z);
             t.pushKey(SDL_KEYDOWN, SDLK_z, 1);
             t.pushKey(SDL_KEYDOWN, SDLK_z, 1);
         },
         {"any:90", "any:90", "any:90", "fire:true,false", "step fire down pressed"}},
        {"two keys of a control: letting one go releases it",
         [](InputStepTest& t) {
             // Key 37 is still held when 65 goes up, yet left is reported released. The step line
             // has no marks because the probe reads fire.
             t.pushKey(SDL_KEYDOWN, SDLK_LEFT);
             t.pushKey(SDL_KEYDOWN, SDLK_a);
             t.pushKey(SDL_KEYUP, SDLK_a);
         },
         {"any:37", "any:65", "left:true,true", "step fire"}},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        // All scripts share one engine. listenToKey replaces its entry, but probeSteps appends, so
        // the per-step list has to be emptied too, or later scripts would log each step more than
        // once.
        log.clear();
        listenToKey("fire");
        listenToKey("left");
        engine->whenAnyKeyPressedListeners = Dynamic::newArray({Dynamic::newFunction([this](runtime::Args a) {
            log.push_back("any:" + std::to_string(a[0].objectAs<KeyEventValue>()->event.keyCode()));
            return Dynamic();
        })});
        engine->whenUpdatedListeners = Dynamic::newArray();
        probeSteps([] { return flags("fire"); });
        s.between(*this);
        frame();
        EXPECT_EQ(log, s.log);
        EXPECT_FALSE(Input::pressed("fire") || Input::released("fire") || Input::pressed("left") ||
                     Input::released("left"));
        // Lets go of whatever the script left held, so the next one starts from controls that are
        // up; a key-up for a key already up does no harm.
        pushKey(SDL_KEYUP, SDLK_z);
        pushKey(SDL_KEYUP, SDLK_LEFT);
        frame();
        EXPECT_FALSE(Input::check("fire") || Input::check("left"));
    }
}

TEST_F(InputStepTest, KeyCodesOutsideTheTableAreIgnored) {
    int told = 0;
    engine->whenAnyKeyPressedListeners = Dynamic::newArray({Dynamic::newFunction([&told](runtime::Args) {
        ++told;
        return Dynamic();
    })});
    Input::define("far", {7000});
    // 7000 is the highest code accepted; 7001 lies just past it. The handlers are called directly,
    // so the listener's count changes without a frame.
    for (int code : {7001, -1, 100000, -7000}) {
        Input::onKeyDown(KeyboardEvent(KeyboardEvent::KEY_DOWN, code));
        Input::onKeyUp(KeyboardEvent(KeyboardEvent::KEY_UP, code));
    }
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(Input::check("far"));
    Input::onKeyDown(KeyboardEvent(KeyboardEvent::KEY_DOWN, 7000));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(Input::check("far"));
}

TEST_F(InputStepTest, RebindingAHeldKeyMovesTheControl) {
    pushKey(SDL_KEYDOWN, SDLK_a);
    frame();
    ASSERT_TRUE(Input::check("left"));
    // 65 leaves left and is appended to right's keys. As it is held, right goes down at once with
    // full pressure, before another frame runs.
    Input::mapKey(65, "right");
    EXPECT_FALSE(Input::check("left"));
    EXPECT_TRUE(Input::check("right"));
    EXPECT_EQ(Input::getButtonPressure("right"), 1);
    EXPECT_EQ(*Input::getKeys("left"), std::vector<int>{37});
    EXPECT_EQ(*Input::getKeys("right"), (std::vector<int>{39, 68, 65}));

    // Defining a held control anew releases it and keeps the object.
    const Control* right = Input::control("right");
    Input::define("right", {68});
    EXPECT_EQ(Input::control("right"), right);
    EXPECT_FALSE(right->down);
    EXPECT_TRUE(right->released);
    EXPECT_EQ(right->keys, std::vector<int>{68});
}

TEST_F(InputStepTest, SimulatedPresses) {
    listenToKey("fire");
    // Down already: only the pressure changes.
    Input::control("fire")->down = true;
    Input::control("fire")->pressure = 0.5;
    Input::simulateKeyPress("fire");
    EXPECT_EQ(Input::getButtonPressure("fire"), 1);
    EXPECT_FALSE(Input::pressed("fire"));
    Input::control("fire")->down = false;
    Input::control("fire")->pressure = 0;

    // Inside the poll window it is heard at once; outside it waits for the next poll.
    engine->whenUpdatedListeners.push(Dynamic::newFunction([this](runtime::Args) {
        log.push_back("updated");
        // Runs after the poll, so the waiting press shows here as down. The release made inside
        // the step reaches the listener straight away, hence "fire:false,true" after "updated".
        if (Input::check("fire")) {
            Input::simulateKeyRelease("fire");
        }
        return Dynamic();
    }));
    Input::simulateKeyPress("fire");
    EXPECT_TRUE(log.empty());
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"fire:true,false", "updated", "fire:false,true"}));
    EXPECT_FALSE(Input::pressed("fire") || Input::released("fire"));
}

TEST_F(InputStepTest, MouseButtonsAndWheel) {
    probeSteps([] {
        return std::to_string(Input::mouseWheelDelta) + (Input::mouseReleased ? " released" : "") +
               (Input::mouseDown ? " down" : "");
    });
    // Wheel events before one step are not summed: the last one wins, giving -1 instead of 2. The
    // next step sees 0, while mouseWheel stays true.
    pushWheel(3);
    pushWheel(-1);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5);
    frame();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"step -1 released", "step 0"}));
    EXPECT_TRUE(Input::mouseWheel);

    log.clear();
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5);
    probeSteps([] {
        return std::string(Input::rightMousePressed && Input::rightMouseDown ? "right" : "") +
               (Input::middleMousePressed ? " middle" : "");
    });
    frame();
    // The first probe is still registered, so one step writes two lines and the second probe's is
    // at index 1.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "step right middle");
    EXPECT_FALSE(Input::rightMousePressed || Input::middleMousePressed);
}

TEST_F(InputStepTest, PointerMapsIntoTheRootsUnits) {
    // Letterboxed full screen: the root sits 20 px in and is drawn at twice its size.
    Engine::screenOffsetX = 20;
    Engine::screenOffsetY = 6;
    Engine::screenScaleX = 2;
    Engine::screenScaleY = 2;
    pushMotion(120, 46);
    frame();
    // (120 - 20) / 2 = 50 across and (46 - 6) / 2 = 20 down: the offset is taken off before the
    // scale is divided out.
    EXPECT_EQ(Input::mouseX, 50);
    EXPECT_EQ(Input::mouseY, 20);
}

TEST_F(InputStepTest, SwipeDirections) {
    // The larger distance picks the axis and a tie goes to the vertical, so 3,-3 is up. Up is
    // negative y, and a swipe of 0,0 counts as up as well.
    const struct {
        double x, y;
        bool* flag;
    } cases[] = {{3, -3, &Input::swipedUp},
                 {-4, 1, &Input::swipedLeft},
                 {0, 0, &Input::swipedUp},
                 {5, 1, &Input::swipedRight},
                 {1, 2, &Input::swipedDown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Input::onSwipe(platform::events::SwipeEvent(platform::events::SwipeEvent::SWIPE, {c.x, c.y}));
        Input::update();
        EXPECT_TRUE(*c.flag);
        EXPECT_EQ(Input::swipedUp + Input::swipedDown + Input::swipedLeft + Input::swipedRight, 1);
    }
    // Two swipes before one update: the later replaces the earlier.
    Input::onSwipe(platform::events::SwipeEvent(platform::events::SwipeEvent::SWIPE, {0, 9}));
    Input::onSwipe(platform::events::SwipeEvent(platform::events::SwipeEvent::SWIPE, {-9, 0}));
    Input::update();
    EXPECT_TRUE(Input::swipedLeft);
    EXPECT_FALSE(Input::swipedDown);
    Input::update();
    EXPECT_FALSE(Input::swipedLeft);
}

TEST_F(InputStepTest, ADragReachesTheSwipeListeners) {
    engine->whenSwipedListeners = Dynamic::newArray({test::recorder(log, "swiped")});
    probeSteps([] { return std::string(Input::swipedUp ? "up" : "-"); });
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 300);
    frame();
    // 40 pixels upward. The step of the frame with the release still sees no swipe; the listener
    // and the flag follow by the next step.
    pushMotion(100, 260, SDL_BUTTON_LMASK);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 260);
    frame();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"step -", "step -", "swiped", "step up"}));
}

namespace {

class TouchTest : public test::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // Set before start, so the engine finds touch support on as it comes up; the base TearDown
        // turns it off again.
        platform::ui::Multitouch::setSupportsTouchEvents(true);
        start([] { Input::loadInputConfig(); });
    }
};

} // namespace

TEST_F(TouchTest, TouchesAreCountedAndListed) {
    engine->whenMTStartListeners.push(test::recorder(log, "start"));
    engine->whenMTEndListeners.push(test::recorder(log, "end"));
    ASSERT_NE(Input::multiTouchPoints, nullptr);
    EXPECT_EQ(Input::numTouches, 0);
    pushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    frame();
    EXPECT_EQ(Input::numTouches, 1);
    // The point is listed under "0", not under SDL's finger id 7.
    EXPECT_EQ(Input::multiTouchPoints->count("0"), 1u);
    pushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    frame();
    EXPECT_EQ(Input::numTouches, 0);
    EXPECT_TRUE(Input::multiTouchPoints->empty());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 5), "start");
    EXPECT_EQ(log[1].substr(0, 3), "end");
}
