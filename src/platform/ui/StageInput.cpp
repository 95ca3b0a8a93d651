/*
 * Offers each SDL event to the joysticks first and then, if there is a stage, to the key, mouse,
 * window or touch branch, which builds the engine's event and dispatches it on that stage. Mouse
 * motion and button events store the pointer position on the stage before dispatching, and wheel
 * and leave events reuse it. The state kept here between events is the finger map, filled when a
 * finger goes down and emptied as it lifts.
 */
#include "platform/ui/StageInput.h"

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/system/FrameHooks.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Multitouch.h"

#include <SDL.h>
#include <algorithm>
#include <memory>
#include <string_view>

namespace platform::ui {
namespace {

using events::MouseEvent;

// An empty result means the button has no event, and handleMouse then drops the press or release.
std::string_view buttonEventType(Uint8 button, bool down) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP;
    case SDL_BUTTON_RIGHT:
        return down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP;
    case SDL_BUTTON_MIDDLE:
        return down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP;
    default:
        return {}; // X1 and X2 are ignored
    }
}

// Wheel and window events carry no button state, so SDL is asked for its current one.
bool leftButtonHeld() {
    return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
}

} // namespace

void StageInput::install(system::FrameHooks& hooks, StageSource stage) {
    // A headless window never has the focus, and SDL drops joystick input without it.
    if (hooks.headless())
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The hook shares ownership of the input, so the finger map lasts from one event to the next.
    auto input = std::make_shared<StageInput>();
    hooks.addEventHook([input, stage = std::move(stage)](const SDL_Event& event) {
        // The stage is asked for on each event, so input follows a change of stage. An empty
        // source counts as no stage.
        input->handle(event, stage ? stage() : nullptr);
    });
}

void StageInput::handle(const SDL_Event& event, display::Stage* stage) {
    // The joystick call has to come first: testing the stage before it would lose devices
    // connected while there is no stage.
    if (Joystick::handleEvent(event) || !stage)
        return;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event, *stage);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        handleMouse(event, *stage);
        break;
    case SDL_WINDOWEVENT:
        // The leave event has no coordinates, so the last stored position is sent. SwipeRecognizer
        // relies on this event to abandon a drag.
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            MouseEvent out(MouseEvent::MOUSE_OUT, stage->mouseX(), stage->mouseY(), 0, leftButtonHeld());
            stage->dispatchEvent(out);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleTouch(event, *stage);
        break;
    default:
        break;
    }
}

// SDL's auto-repeat is not filtered, so a held key sends KEY_DOWN again and again. Shift with A
// gives key code 65, character 97 and the shift flag.
void StageInput::handleKey(const SDL_Event& event, display::Stage& stage) {
    const SDL_Keysym& key = event.key.keysym;
    auto code = Keyboard::keyCodeOf(key.sym);
    if (!code)
        return;
    bool down = event.type == SDL_KEYDOWN;
    events::KeyboardEvent keyEvent(down ? events::KeyboardEvent::KEY_DOWN : events::KeyboardEvent::KEY_UP,
                                   *code, Keyboard::charCodeOf(key.sym), (key.mod & KMOD_SHIFT) != 0,
                                   (key.mod & KMOD_CTRL) != 0, (key.mod & KMOD_ALT) != 0);
    stage.dispatchEvent(keyEvent);
}

// The device id sits in a different member of the event union for each kind of event, hence the
// three-way choice. While touch support is off, the mouse events SDL makes from fingers pass
// through like those of a real mouse.
void StageInput::handleMouse(const SDL_Event& event, display::Stage& stage) {
    // The touch path reports fingers itself; SDL's copies of them as mouse events would count twice.
    Uint32 which = event.type == SDL_MOUSEWHEEL    ? event.wheel.which
                   : event.type == SDL_MOUSEMOTION ? event.motion.which
                                                   : event.button.which;
    if (which == SDL_TOUCH_MOUSEID && Multitouch::supportsTouchEvents())
        return;
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        stage.setMousePosition(event.motion.x, event.motion.y);
        MouseEvent move(MouseEvent::MOUSE_MOVE, event.motion.x, event.motion.y, 0,
                        (event.motion.state & SDL_BUTTON_LMASK) != 0);
        stage.dispatchEvent(move);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports the opposite sign, so -1 flipped becomes a delta of 1.
        int delta = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        MouseEvent wheel(MouseEvent::MOUSE_WHEEL, stage.mouseX(), stage.mouseY(), delta, leftButtonHeld());
        stage.dispatchEvent(wheel);
        break;
    }
    default: {
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        std::string_view type = buttonEventType(event.button.button, down);
        // An ignored button returns before the stored mouse position changes.
        if (type.empty())
            return;
        stage.setMousePosition(event.button.x, event.button.y);
        // For the left button the event itself gives the answer; SDL's current state may already
        // be ahead of an event that waited in the queue.
        bool leftDown = event.button.button == SDL_BUTTON_LEFT ? down : leftButtonHeld();
        MouseEvent button(type, event.button.x, event.button.y, 0, leftDown);
        stage.dispatchEvent(button);
        break;
    }
    }
}

// A known finger keeps its point; a new one takes the lowest number not in use. With points 0, 1
// and 2 down, lifting 1 means the next finger gets 1 again.
int StageInput::touchPointFor(long long fingerId) {
    auto known = m_fingers.find(fingerId);
    if (known != m_fingers.end())
        return known->second;
    int id = 0;
    while (std::any_of(m_fingers.begin(), m_fingers.end(), [id](const auto& f) { return f.second == id; }))
        ++id;
    m_fingers[fingerId] = id;
    return id;
}

void StageInput::handleTouch(const SDL_Event& event, display::Stage& stage) {
    if (!Multitouch::supportsTouchEvents())
        return;
    const SDL_TouchFingerEvent& finger = event.tfinger;
    long long fingerId = finger.fingerId;
    // Checked before touchPointFor, which would add the unknown finger to the map.
    bool known = m_fingers.count(fingerId) != 0;
    // A finger that moves or lifts without having gone down while touch was on is not ours.
    if (event.type != SDL_FINGERDOWN && !known)
        return;
    int point = touchPointFor(fingerId);
    // SDL gives finger positions as fractions of the window, so 0.5 on a stage 800 wide becomes
    // 400.
    double x = finger.x * stage.stageWidth();
    double y = finger.y * stage.stageHeight();
    std::string_view type = event.type == SDL_FINGERDOWN     ? events::TouchEvent::TOUCH_BEGIN
                            : event.type == SDL_FINGERMOTION ? events::TouchEvent::TOUCH_MOVE
                                                             : events::TouchEvent::TOUCH_END;
    // The point number is already copied, so it can be freed before the listeners for the end of
    // the touch run.
    if (event.type == SDL_FINGERUP)
        m_fingers.erase(fingerId);
    events::TouchEvent touch(type, point, x, y);
    stage.dispatchEvent(touch);
}

} // namespace platform::ui
