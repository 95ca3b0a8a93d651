/*
 * Pushes SDL events into the real queue, runs frames of a headless application and checks the
 * events that come out on the stage. The fixture's push helpers fill the queue, frame() lets the
 * application deliver it, and record() must be called before that frame, since it collects events
 * through listeners. Joystick tests change a virtual SDL device instead of pushing events. The
 * swipe fixture builds on the same base and adds a recognizer that turns mouse drags into swipe
 * events.
 */
#include "platform/ui/StageInput.h"

#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/SwipeEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/KeyCodeTable.h"
#include "platform/ui/Multitouch.h"
#include "platform/ui/SdlEvents.h"
#include "platform/ui/SwipeRecognizer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;
using events::KeyboardEvent;
using events::MouseEvent;
using events::TouchEvent;

namespace {

// A headless application, whose window installs the input translation: events pushed into SDL's queue reach
// the stage through the frame loop's live path.
class StageInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::Lib::resetCurrent();
        application = std::make_unique<app::Application>();
        application->setHeadless(true);
        stage = application->createWindow().stage();
        // Starting SDL and making the window can queue events of their own; the tests compare
        // exact counts, so the queue has to start empty.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // Touch support and the open joysticks are static state, not part of the application, and
        // would otherwise carry over into the next test.
        ui::Multitouch::setSupportsTouchEvents(false);
        ui::Joystick::closeAll();
        // Drops the fixture's share of the stage before the application goes, so the stage is not
        // kept alive past it from here.
        stage.reset();
        application.reset();
        app::Lib::resetCurrent();
    }

    // SDL copies the event, so passing the address of a parameter is enough. A return of 0 means
    // an event filter dropped it and a negative one means failure. The assertion leaves only this
    // helper; the test body carries on.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    void frame() { application->runFrames(1); }

    void pushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        push(sdlevents::key(type, key, mod, repeat));
    }
    void pushButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        push(sdlevents::button(type, button, x, y, which));
    }
    void pushMotion(int x, int y, Uint32 state = 0, Uint32 which = 0) {
        push(sdlevents::motion(x, y, state, which));
    }
    void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        push(sdlevents::finger(type, finger, x, y));
    }
    void pushLeave() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_LEAVE;
        // Window events name their window, so this one carries the id of the application's own
        // window.
        e.window.windowID = application->window()->windowId();
        push(e);
    }

    // Records the events of the given types in arrival order.
    template <class E>
    std::vector<E>& record(std::initializer_list<std::string_view> types) {
        // The list lives on the heap, owned by the listeners and by recorded. The returned
        // reference therefore stays valid when a later record() call makes the recorded vector
        // reallocate. One list serves all the given types, so the order between different types is
        // kept too.
        auto list = std::make_shared<std::vector<E>>();
        for (std::string_view type : types)
            stage->addEventListener(type, events::makeListener<E>([list](E& e) { list->push_back(e); }));
        recorded.push_back(list);
        return *list;
    }

    std::unique_ptr<app::Application> application;
    std::shared_ptr<display::Stage> stage;
    // Keeps the lists of differing event types alive; shared_ptr<void> still destroys each one as
    // its real type.
    std::vector<std::shared_ptr<void>> recorded;
};

} // namespace

TEST_F(StageInputTest, KeyEventsCarryTheKeyCodeTable) {
    auto& keys = record<KeyboardEvent>({KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP});
    const std::vector<KeyCodeCase> table = keyCodeTable();
    // Everything is queued first and delivered in a single frame, so key i of the table must
    // appear at index 2i as the press and 2i + 1 as the release.
    for (const KeyCodeCase& c : table) {
        pushKey(SDL_KEYDOWN, c.key);
        pushKey(SDL_KEYUP, c.key);
    }
    frame();
    // Has to stop the test on a mismatch, because the loop below indexes keys by the table's size.
    ASSERT_EQ(keys.size(), 2 * table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(SDL_GetKeyName(table[i].key));
        EXPECT_EQ(keys[2 * i].type(), KeyboardEvent::KEY_DOWN);
        EXPECT_EQ(keys[2 * i].keyCode(), table[i].code);
        EXPECT_EQ(keys[2 * i + 1].type(), KeyboardEvent::KEY_UP);
        EXPECT_EQ(keys[2 * i + 1].keyCode(), table[i].code);
    }
}

TEST_F(StageInputTest, KeysOutsideTheTableAreNotDispatched) {
    auto& keys = record<KeyboardEvent>({KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP});
    for (SDL_Keycode key : keysOutsideTable) {
        pushKey(SDL_KEYDOWN, key);
        pushKey(SDL_KEYUP, key);
    }
    frame();
    EXPECT_TRUE(keys.empty());
}

TEST_F(StageInputTest, RepeatsAndModifiersArePassedOn) {
    auto& keys = record<KeyboardEvent>({KeyboardEvent::KEY_DOWN});
    pushKey(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT);
    // A repeat arrives as a further KEY_DOWN, which is why three events are expected. The right
    // Ctrl key alone is enough to set ctrlKey().
    pushKey(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT | KMOD_RCTRL, 1);
    pushKey(SDL_KEYDOWN, SDLK_a, KMOD_LALT, 1);
    frame();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_TRUE(keys[0].shiftKey());
    EXPECT_FALSE(keys[0].ctrlKey());
    // Shift is held, yet the character code is that of the lower-case letter, 97 and not 65.
    EXPECT_EQ(keys[0].charCode(), 'a');
    EXPECT_TRUE(keys[1].ctrlKey());
    EXPECT_TRUE(keys[2].altKey());
    // Modifiers come from the event itself: the Shift of the two earlier presses does not linger.
    EXPECT_FALSE(keys[2].shiftKey());
}

TEST_F(StageInputTest, MouseButtonsMotionWheelAndLeavingTheWindow) {
    auto& mouse = record<MouseEvent>(
        {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::RIGHT_MOUSE_DOWN,
         MouseEvent::RIGHT_MOUSE_UP, MouseEvent::MIDDLE_MOUSE_DOWN, MouseEvent::MIDDLE_MOUSE_UP,
         MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_WHEEL, MouseEvent::MOUSE_OUT});
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    pushMotion(30, 40, SDL_BUTTON_LMASK);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 31, 41);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 2);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3, 4);
    // The extra button gives no event and does not move the pointer either: the later events still
    // report 3, 4 rather than 5, 6.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 6);
    // Zeroing the event leaves the direction at SDL_MOUSEWHEEL_NORMAL, so the first turn gives 2.
    // The second push reuses the event with the flipped direction, which turns the sign and gives
    // -2.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    push(wheel);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    push(wheel);
    pushLeave();
    frame();

    struct Expected {
        std::string_view type;
        double x, y;
        int delta;
        bool buttonDown;
    };
    // Eleven events go in and ten come out, the extra button being the one left out. buttonDown
    // follows the left button alone: it is already false in the left MOUSE_UP and stays false
    // through right and middle presses. Wheel and leave events were given no position, so they
    // report the last known one, 3, 4.
    const Expected expected[] = {
        {MouseEvent::MOUSE_DOWN, 10, 20, 0, true},     {MouseEvent::MOUSE_MOVE, 30, 40, 0, true},
        {MouseEvent::MOUSE_UP, 31, 41, 0, false},      {MouseEvent::RIGHT_MOUSE_DOWN, 1, 2, 0, false},
        {MouseEvent::RIGHT_MOUSE_UP, 1, 2, 0, false},  {MouseEvent::MIDDLE_MOUSE_DOWN, 3, 4, 0, false},
        {MouseEvent::MIDDLE_MOUSE_UP, 3, 4, 0, false}, {MouseEvent::MOUSE_WHEEL, 3, 4, 2, false},
        {MouseEvent::MOUSE_WHEEL, 3, 4, -2, false},    {MouseEvent::MOUSE_OUT, 3, 4, 0, false},
    };
    ASSERT_EQ(mouse.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mouse[i].type(), expected[i].type);
        EXPECT_EQ(mouse[i].stageX(), expected[i].x);
        EXPECT_EQ(mouse[i].stageY(), expected[i].y);
        EXPECT_EQ(mouse[i].delta(), expected[i].delta);
        EXPECT_EQ(mouse[i].buttonDown(), expected[i].buttonDown);
    }
    EXPECT_EQ(stage->mouseX(), 3);
    EXPECT_EQ(stage->mouseY(), 4);
}

TEST_F(StageInputTest, FingersAreIgnoredWhileTouchIsOff) {
    auto& touches =
        record<TouchEvent>({TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END});
    auto& mouse = record<MouseEvent>({MouseEvent::MOUSE_DOWN});
    pushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    // With touch off, SDL's mouse copy of the finger is the only sign of the touch, so it must get
    // through as an ordinary press.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 160, 280, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_TRUE(touches.empty());
    EXPECT_EQ(mouse.size(), 1u);
}

TEST_F(StageInputTest, TouchPointsTakeTheLowestFreeIdAndStageCoordinates) {
    // Static switch, off by default in these tests because TearDown() clears it; it has to be on
    // before the frame that delivers the fingers.
    ui::Multitouch::setSupportsTouchEvents(true);
    auto& touches =
        record<TouchEvent>({TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END});
    auto& mouse = record<MouseEvent>({MouseEvent::MOUSE_DOWN});
    // SDL's finger ids are mapped to small ones: 100 takes 0 and 200 takes 1. Lifting 100 frees 0,
    // so 300 gets 0 and not 2.
    pushFinger(SDL_FINGERDOWN, 100, 0.5f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 200, 0.0f, 1.0f);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 160, 140, SDL_TOUCH_MOUSEID);
    pushFinger(SDL_FINGERMOTION, 200, 0.25f, 0.5f);
    pushFinger(SDL_FINGERUP, 100, 0.5f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 300, 1.0f, 0.0f);
    pushFinger(SDL_FINGERMOTION, 999, 0.1f, 0.1f); // never went down
    frame();

    struct Expected {
        std::string_view type;
        int id;
        double x, y;
    };
    const double w = stage->stageWidth(), h = stage->stageHeight();
    // Finger fractions are scaled by the stage size. The fractions used, such as 0.25 and 0.5, are
    // exact in float, so plain equality is enough.
    const Expected expected[] = {
        {TouchEvent::TOUCH_BEGIN, 0, 0.5 * w, 0.25 * h},
        {TouchEvent::TOUCH_BEGIN, 1, 0, h},
        {TouchEvent::TOUCH_MOVE, 1, 0.25 * w, 0.5 * h},
        {TouchEvent::TOUCH_END, 0, 0.5 * w, 0.25 * h},
        {TouchEvent::TOUCH_BEGIN, 0, w, 0},
    };
    ASSERT_EQ(touches.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(touches[i].type(), expected[i].type);
        EXPECT_EQ(touches[i].touchPointID(), expected[i].id);
        EXPECT_EQ(touches[i].stageX(), expected[i].x);
        EXPECT_EQ(touches[i].stageY(), expected[i].y);
    }
    // SDL's mouse copy of a touch would count it twice.
    EXPECT_TRUE(mouse.empty());
}

TEST_F(StageInputTest, VirtualJoystickConnectsMovesAndDisconnects) {
    std::vector<std::shared_ptr<ui::Joystick>> connected;
    // The slot has to be in place before the device is attached, since the connection is announced
    // during the next frame.
    auto slot =
        ui::Joystick::onConnect().add([&](std::shared_ptr<ui::Joystick> j) { connected.push_back(j); });
    // Asks for 2 axes, 3 buttons and 1 hat. The result is a device index, needed again for
    // detaching, and is negative on failure.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 3, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    frame();
    ASSERT_EQ(connected.size(), 1u);
    auto joystick = connected[0];
    EXPECT_EQ(ui::Joystick::devices().count(joystick->id()), 1u);
    EXPECT_EQ(joystick->numAxes(), 2);
    EXPECT_EQ(joystick->numButtons(), 3);
    EXPECT_EQ(joystick->numHats(), 1);

    std::vector<std::pair<int, double>> axes;
    std::vector<std::pair<int, ui::JoystickHatPosition>> hats;
    std::vector<int> buttons;
    int disconnects = 0;
    joystick->onAxisMove.add([&](int axis, double v) { axes.emplace_back(axis, v); });
    joystick->onHatMove.add([&](int hat, ui::JoystickHatPosition p) { hats.emplace_back(hat, p); });
    joystick->onButtonDown.add([&](int b) { buttons.push_back(b); });
    // Releases are stored as -1 - b so that button 0 stays distinct too: its press is 0 and its
    // release -1. Button 2 gives 2 and then -3.
    joystick->onButtonUp.add([&](int b) { buttons.push_back(-1 - b); });
    joystick->onDisconnect.add([&] { ++disconnects; });

    // SDL finds a joystick by instance id only while it is open, so a handle here shows that the
    // connection opened it.
    SDL_Joystick* handle = SDL_JoystickFromInstanceID(joystick->id());
    ASSERT_NE(handle, nullptr);
    // These setters only change the virtual device's state; SDL turns the change into events when
    // it updates joysticks during the frame.
    SDL_JoystickSetVirtualAxis(handle, 1, -32768);
    frame();
    SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_LEFTUP);
    SDL_JoystickSetVirtualButton(handle, 2, SDL_PRESSED);
    // The press needs a frame of its own. Were the button released before the next update, SDL
    // would see no change and report neither.
    frame();
    SDL_JoystickSetVirtualButton(handle, 2, SDL_RELEASED);
    SDL_JoystickSetVirtualAxis(handle, 0, 16384);
    frame();

    // SDL reports an axis's resting value before its first move; only the moves matter here.
    std::erase_if(axes, [](const std::pair<int, double>& a) { return a.second == 0; });
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0].first, 1);
    EXPECT_EQ(axes[0].second, -1.0); // clamped: -32768 / 32767 is past -1
    EXPECT_EQ(axes[1].first, 0);
    // Values are divided by 32767, so half of 32768 comes out slightly above 0.5, at about
    // 0.500015.
    EXPECT_DOUBLE_EQ(axes[1].second, 16384 / 32767.0);
    ASSERT_EQ(hats.size(), 1u);
    // A diagonal is one hat event with two directions set, not two events.
    EXPECT_TRUE(hats[0].second.left && hats[0].second.up);
    EXPECT_FALSE(hats[0].second.right || hats[0].second.down);
    EXPECT_EQ(buttons, (std::vector<int>{2, -3}));

    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    frame();
    EXPECT_EQ(disconnects, 1);
    // The device leaves the static map, while the test's shared_ptr keeps the Joystick object
    // itself usable.
    EXPECT_EQ(ui::Joystick::devices().count(joystick->id()), 0u);
    EXPECT_EQ(connected.size(), 1u);
    // onConnect() is shared beyond this test and the slot captures a local vector by reference, so
    // it must be removed before the vector dies.
    ui::Joystick::onConnect().remove(slot);
}

namespace {

// The recogniser on the stage of a headless application, fed by injected mouse events.
class SwipeTest : public StageInputTest {
protected:
    void SetUp() override {
        // The base class has to run first, as the recognizer is built on the stage it creates.
        StageInputTest::SetUp();
        recognizer = std::make_unique<ui::SwipeRecognizer>(*stage);
        stage->addEventListener(events::SwipeEvent::SWIPE,
                                events::makeListener<events::SwipeEvent>(
                                    [this](events::SwipeEvent& e) { swipes.push_back(e.velocity()); }));
    }
    void TearDown() override {
        // The recognizer was built from a reference to the stage, so it is destroyed while the
        // stage still exists.
        recognizer.reset();
        StageInputTest::TearDown();
    }
    // The press is delivered in the first frame and the release framesBetween frames later, so
    // this argument sets how long the drag lasts. With the default of 1 the two fall in
    // neighbouring frames.
    void drag(int x0, int y0, int x1, int y1, int framesBetween = 1) {
        pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x0, y0);
        frame();
        for (int i = 1; i < framesBetween; ++i)
            frame();
        pushMotion(x1, y1, SDL_BUTTON_LMASK);
        pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x1, y1);
        frame();
    }

    std::unique_ptr<ui::SwipeRecognizer> recognizer;
    std::vector<geom::Point> swipes;
};

} // namespace

TEST_F(SwipeTest, AQuickLongDragIsASwipe) {
    drag(100, 300, 130, 200);
    ASSERT_EQ(swipes.size(), 1u);
    // The reported velocity is the plain offset from press to release: 130 - 100 = 30 and 200 -
    // 300 = -100, not divided by time.
    EXPECT_EQ(swipes[0].x, 30);
    EXPECT_EQ(swipes[0].y, -100);
}

TEST_F(SwipeTest, ShortSlowAndCancelledDragsAreNot) {
    drag(100, 100, 139, 100);     // 39 px
    drag(100, 100, 200, 100, 33); // about 520 ms
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
    // This drag covers 100 px within one frame and would count as a swipe; only the pointer
    // leaving the window in between cancels it.
    pushLeave();
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 100);
    frame();
    EXPECT_TRUE(swipes.empty());
    // The offset is 24 by 32, and the root of 576 + 1024 is 40. The limit is thus inclusive and
    // does not apply to each axis alone, as neither reaches 40. It also shows that the cancelled
    // drag left the recognizer working.
    drag(100, 100, 124, 132); // exactly 40 px
    EXPECT_EQ(swipes.size(), 1u);
}

TEST_F(SwipeTest, DetachedRecognizerSeesNothing) {
    recognizer->detach();
    drag(100, 300, 100, 100);
    EXPECT_TRUE(swipes.empty());
}
