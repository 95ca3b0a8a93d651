// The input state: controls, keys, mouse, touch and swipes, and the per-step update.
#include "com/vantrel/Input.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Control.h"
#include "com/vantrel/CustomControls.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/JoystickButton.h"
#include "com/vantrel/JoystickState.h"
#include "com/vantrel/Key.h"
#include "com/vantrel/models/Joystick.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/SwipeEvent.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Multitouch.h"
#include "platform/ui/SwipeRecognizer.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"

#include <algorithm>
#include <cmath>

namespace com::vantrel {

using platform::events::KeyboardEvent;
using platform::events::MouseEvent;
using platform::events::SwipeEvent;
using platform::events::TouchEvent;

double Input::mouseX = 0;
double Input::mouseY = 0;
bool Input::mouseWheel = false;
int Input::mouseWheelDelta = 0;
bool Input::mouseDown = false;
bool Input::mousePressed = false;
bool Input::mouseReleased = false;
bool Input::rightMouseDown = false;
bool Input::rightMousePressed = false;
bool Input::rightMouseReleased = false;
bool Input::middleMouseDown = false;
bool Input::middleMousePressed = false;
bool Input::middleMouseReleased = false;
double Input::accelX = 0;
double Input::accelY = 0;
double Input::accelZ = 0;
// Null until enable finds touch support. The key is the touch point's id as text.
std::unique_ptr<std::map<std::string, TouchEvent>> Input::multiTouchPoints;
int Input::numTouches = 0;
bool Input::swipedUp = false;
bool Input::swipedDown = false;
bool Input::swipedLeft = false;
bool Input::swipedRight = false;
bool Input::multipleGamepadsEnabled = false;
bool Input::_enabled = false;
namespace {
// Defined before the recogniser, so it is still there when the recogniser goes at exit.
std::weak_ptr<platform::display::DisplayObject> agentStage;
} // namespace

// The recogniser was built on the stage, so it is deleted only while that stage is still alive.
// Otherwise the pointer is parked in a list that is itself never destroyed, which also holds
// during exit.
void Input::SwipeAgentDeleter::operator()(platform::ui::SwipeRecognizer* agent) const {
    if (!agentStage.expired()) {
        delete agent;
        return;
    }
    // Kept reachable, never touched again.
    static auto* const abandoned = new std::vector<platform::ui::SwipeRecognizer*>();
    abandoned->push_back(agent);
}

std::unique_ptr<platform::ui::SwipeRecognizer, Input::SwipeAgentDeleter> Input::_vuxAgent;
// The swipe waiting for the next update: 0 is left, 1 right, 2 up and 3 down. enable and update
// set -1 for none.
int Input::_swipeDirection = 0;
double Input::_joySensitivity = 0.12;
std::map<int, std::shared_ptr<JoystickState>> Input::_joyState;
// Indexed by key code and grown on demand by setKey. A code beyond the end counts as not held.
std::vector<bool> Input::_key;
// Controls whose pressed or released flag was set since the last update, which clears the flags
// and empties the list.
std::vector<std::shared_ptr<Control>> Input::_controlsToReset;
Input::ControlTable Input::_controlMap;
// A key code leads to one control at most, while a control may list several codes. Changes to a
// control's keys have to be matched here, because the key events look only at this map.
std::unordered_map<int, std::shared_ptr<Control>> Input::_keyControlMap;
std::map<std::string, std::shared_ptr<Control>, std::less<>> Input::_joyControlMap;

// --- The control table ---

Control* Input::ControlTable::find(std::string_view name) const {
    const std::shared_ptr<Control>* found = findPtr(name);
    return found ? found->get() : nullptr;
}

// The result points into m_order, so it must not be kept across a put, which may move the
// elements.
const std::shared_ptr<Control>* Input::ControlTable::findPtr(std::string_view name) const {
    auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : &m_order[found->second];
}

// A control with a known name replaces the old one in its place, so the order of first insertion
// stays: after A, B and a new A, the order is still A, B.
void Input::ControlTable::put(std::shared_ptr<Control> control) {
    auto found = m_index.find(std::string_view(control->name));
    if (found != m_index.end()) {
        m_order[found->second] = std::move(control);
        return;
    }
    // The index is the size before the push, so a third control gets 2. This line must also come
    // before the move, which leaves control empty and its name out of reach.
    m_index.emplace(control->name, m_order.size());
    m_order.push_back(std::move(control));
}

namespace {

using platform::events::ListenerPtr;
using platform::events::makeListener;

// The stage listeners of enable, kept for their removal.
struct StageListeners {
    // Weak, so the listeners do not keep the stage alive, and resetStatics can tell when there is
    // nothing left to remove them from.
    std::weak_ptr<platform::display::DisplayObject> stage;
    ListenerPtr keyDown, keyUp, mouseDown, mouseUp, wheel, rightDown, rightUp, middleDown, middleUp;
    ListenerPtr touchBegin, touchMove, touchEnd, swipe;
    // Records whether enable added the touch listeners, so that resetStatics removes them only in
    // that case.
    bool touch = false;
};

StageListeners& stageListeners() {
    static StageListeners listeners;
    return listeners;
}

// Pairs an event type with the member that holds its listener. enable and resetStatics walk the
// same tables, so what is removed is the very listener that was added.
struct Binding {
    std::string_view type;
    ListenerPtr StageListeners::*listener;
};

constexpr Binding mouseAndKeyBindings[] = {
    {KeyboardEvent::KEY_DOWN, &StageListeners::keyDown},
    {KeyboardEvent::KEY_UP, &StageListeners::keyUp},
    {MouseEvent::MOUSE_DOWN, &StageListeners::mouseDown},
    {MouseEvent::MOUSE_UP, &StageListeners::mouseUp},
    {MouseEvent::MOUSE_WHEEL, &StageListeners::wheel},
    {MouseEvent::RIGHT_MOUSE_DOWN, &StageListeners::rightDown},
    {MouseEvent::RIGHT_MOUSE_UP, &StageListeners::rightUp},
    {MouseEvent::MIDDLE_MOUSE_DOWN, &StageListeners::middleDown},
    {MouseEvent::MIDDLE_MOUSE_UP, &StageListeners::middleUp},
};

constexpr Binding touchBindings[] = {
    {TouchEvent::TOUCH_BEGIN, &StageListeners::touchBegin},
    {TouchEvent::TOUCH_MOVE, &StageListeners::touchMove},
    {TouchEvent::TOUCH_END, &StageListeners::touchEnd},
};

// Builds the listeners once. They outlive resetStatics and are used again by the next enable;
// keyDown stands for the whole set, since all are made together.
void makeListeners(StageListeners& l) {
    if (l.keyDown) {
        return;
    }
    l.keyDown = makeListener<KeyboardEvent>([](KeyboardEvent& e) { Input::onKeyDown(e); });
    l.keyUp = makeListener<KeyboardEvent>([](KeyboardEvent& e) { Input::onKeyUp(e); });
    l.mouseDown = makeListener([](platform::events::Event&) { Input::onMouseDown(); });
    l.mouseUp = makeListener([](platform::events::Event&) { Input::onMouseUp(); });
    l.wheel = makeListener<MouseEvent>([](MouseEvent& e) { Input::onMouseWheel(e); });
    l.rightDown = makeListener([](platform::events::Event&) { Input::onRightMouseDown(); });
    l.rightUp = makeListener([](platform::events::Event&) { Input::onRightMouseUp(); });
    l.middleDown = makeListener([](platform::events::Event&) { Input::onMiddleMouseDown(); });
    l.middleUp = makeListener([](platform::events::Event&) { Input::onMiddleMouseUp(); });
    l.touchBegin = makeListener<TouchEvent>([](TouchEvent& e) { Input::onTouchBegin(e); });
    l.touchMove = makeListener<TouchEvent>([](TouchEvent& e) { Input::onTouchMove(e); });
    l.touchEnd = makeListener<TouchEvent>([](TouchEvent& e) { Input::onTouchEnd(e); });
    l.swipe = makeListener<SwipeEvent>([](SwipeEvent& e) { Input::onSwipe(e); });
}

// Calls an engine list with one value; a list that is absent or empty is skipped without making the value.
template <class MakeValue>
void tell(const runtime::Dynamic& list, MakeValue&& makeValue) {
    const runtime::Array* callbacks = list.ifArray();
    if (callbacks && !callbacks->empty()) {
        Engine::invokeListeners2(list, makeValue());
    }
}

Engine* engine() {
    return Engine::engine;
}

// The control's key listeners, told at once once the step's key poll has run.
void tellKeyListeners(const Control& control, bool pressed, bool released) {
    Engine* e = engine();
    if (!e || !e->keyPollOccurred || !e->whenKeyPressedListeners) {
        return;
    }
    const runtime::Dynamic list = e->whenKeyPressedListeners->get(control.name);
    if (!list.isNull()) {
        Engine::invokeListeners3(list, pressed, released);
    }
}

// The upper limit bounds the growth of the key table. The lower one matters because setKey casts
// the code to an unsigned index, where -1 would become a huge number.
bool validKeyCode(int code) {
    return code >= 0 && code <= Input::maxKeyCode;
}

bool keyHeld(int code) {
    return code >= 0 && static_cast<std::size_t>(code) < Input::_key.size() &&
           Input::_key[static_cast<std::size_t>(code)];
}

// The code must have passed validKeyCode. Setting code 65 in an empty table grows it to 66
// entries, the new ones not held.
void setKey(int code, bool down) {
    const auto index = static_cast<std::size_t>(code);
    if (index >= Input::_key.size()) {
        Input::_key.resize(index + 1, false);
    }
    Input::_key[index] = down;
}

Control* keyControl(int code) {
    auto found = Input::_keyControlMap.find(code);
    return found == Input::_keyControlMap.end() ? nullptr : found->second.get();
}

// Gives shared ownership of a control known by plain pointer. The control must already belong to a
// shared_ptr.
std::shared_ptr<Control> sharedControl(Control* control) {
    return std::static_pointer_cast<Control>(control->shared_from_this());
}

// Takes out one occurrence and leaves the rest in order. A code that is not there changes nothing.
void removeFirst(std::vector<int>& codes, int code) {
    if (auto at = std::find(codes.begin(), codes.end(), code); at != codes.end()) {
        codes.erase(at);
    }
}

} // namespace

// --- Set-up and the per-step update ---

void Input::enable() {
    // A repeated call while enabled changes nothing. Without a stage, _enabled stays false, so a
    // later call can still do the work.
    if (_enabled || !Engine::stage) {
        return;
    }
    platform::display::Stage& stage = *Engine::stage;
    StageListeners& l = stageListeners();
    makeListeners(l);
    l.stage = stage.weak_from_this();
    for (const Binding& b : mouseAndKeyBindings) {
        stage.addEventListener(b.type, l.*(b.listener), false, 2);
    }
    l.touch = platform::ui::Multitouch::supportsTouchEvents();
    if (l.touch) {
        multiTouchPoints = std::make_unique<std::map<std::string, TouchEvent>>();
        platform::ui::Multitouch::setInputMode("touchPoint");
        for (const Binding& b : touchBindings) {
            stage.addEventListener(b.type, l.*(b.listener));
        }
    }
    // Registered once per process: a reload's resetStatics keeps it, and a second one would press twice.
    static bool connectRegistered = false;
    if (!connectRegistered) {
        connectRegistered = true;
        platform::ui::Joystick::onConnect().add(
            [](std::shared_ptr<platform::ui::Joystick> joystick) { onJoystickConnected(joystick); });
    }
    // A copy: a connection handler may change the device list.
    const auto devices = platform::ui::Joystick::devices();
    // Devices that are already present go through the same handler as those connected later.
    for (const auto& [id, joystick] : devices) {
        onJoystickConnected(joystick);
    }
    // The root covers the stage, so the stage's recogniser sees what the root would.
    agentStage = l.stage;
    // agentStage is set first because the deleter frees the recogniser only while that pointer is
    // live.
    _vuxAgent.reset(new platform::ui::SwipeRecognizer(stage));
    stage.addEventListener(SwipeEvent::SWIPE, l.swipe);
    // No swipe is waiting, so the first update reports none.
    _swipeDirection = -1;
    swipedLeft = swipedRight = swipedUp = swipedDown = false;
    mouseX = mouseY = 0;
    accelX = accelY = accelZ = 0;
    numTouches = 0;
    _enabled = true;
}

// Takes the input back to a state from which enable can start again. The listeners come off the
// stage first, if it still exists, then the recogniser goes, then the values. The controls and
// their bindings are emptied too, so they must be defined or loaded anew.
void Input::resetStatics() {
    StageListeners& l = stageListeners();
    if (const auto stage = l.stage.lock()) {
        for (const Binding& b : mouseAndKeyBindings) {
            stage->removeEventListener(b.type, l.*(b.listener));
        }
        if (l.touch) {
            for (const Binding& b : touchBindings) {
                stage->removeEventListener(b.type, l.*(b.listener));
            }
        }
        stage->removeEventListener(SwipeEvent::SWIPE, l.swipe);
    }
    l.stage.reset();
    _vuxAgent.reset();
    mouseX = mouseY = 0;
    mouseDown = mousePressed = mouseReleased = false;
    rightMouseDown = rightMousePressed = rightMouseReleased = false;
    middleMouseDown = middleMousePressed = middleMouseReleased = false;
    mouseWheel = false;
    mouseWheelDelta = 0;
    accelX = accelY = accelZ = 0;
    multiTouchPoints.reset();
    numTouches = 0;
    _swipeDirection = 0;
    swipedLeft = swipedRight = swipedUp = swipedDown = false;
    _enabled = false;
    _key = {};
    _joySensitivity = 0.12;
    _joyState = {};
    _joyControlMap = {};
    _keyControlMap = {};
    _controlMap = {};
    _controlsToReset = {};
}

// Fills the tables directly from the configuration, without going through define. A control whose
// name is already known is replaced, and where two controls name the same key, the one read later
// receives its events.
void Input::loadInputConfig() {
    for (const auto& [name, keyNames] : Config::keys) {
        std::vector<int> codes;
        codes.reserve(keyNames.size());
        for (const std::string& keyName : keyNames) {
            codes.push_back(Key::keyFromName(keyName));
        }
        auto control = std::make_shared<Control>(name);
        control->keys = codes;
        _controlMap.put(control);
        for (int code : codes) {
            _keyControlMap[code] = control;
        }
    }
}

// Ends one input step and begins the next. Events between two calls set the pressed and released
// flags, and this call clears them, so code that reads those flags has to run before it. Swipes
// work the other way round: the waiting swipe becomes a flag here and stays readable until the
// next call.
void Input::update() {
    swipedLeft = swipedRight = swipedUp = swipedDown = false;
    if (_swipeDirection >= 0) {
        switch (_swipeDirection) {
        case 0:
            swipedLeft = true;
            break;
        case 1:
            swipedRight = true;
            break;
        case 2:
            swipedUp = true;
            break;
        case 3:
            swipedDown = true;
            break;
        default:
            break;
        }
        // The listeners run while the flag is set, so they can read which way the swipe went.
        if (Engine* e = engine(); e && !e->whenSwipedListeners.isNull()) {
            Engine::invokeListeners(e->whenSwipedListeners);
        }
        _swipeDirection = -1;
    }
    // No desktop has an accelerometer (platform::ui::Accelerometer), so its readings stay at 0.
    if (const platform::display::Stage* stage = Engine::stage) {
        // Turns stage coordinates into game coordinates with the offset and scale that
        // Engine::reloadScreen worked out: stage x 500, offset 100 and scale 2 give 200. The
        // offset has to come off before the division.
        mouseX = (stage->mouseX() - Engine::screenOffsetX) / Engine::screenScaleX;
        mouseY = (stage->mouseY() - Engine::screenOffsetY) / Engine::screenScaleY;
    }
    // The flags are cleared before the pop, because the list may hold the last reference to a
    // control that has since been replaced. A control pressed and released in one step is listed
    // twice, which does no harm.
    while (!_controlsToReset.empty()) {
        Control& control = *_controlsToReset.back();
        control.pressed = false;
        control.released = false;
        _controlsToReset.pop_back();
    }
    mousePressed = mouseReleased = false;
    rightMousePressed = rightMouseReleased = false;
    middleMousePressed = middleMouseReleased = false;
    // The wheel movement, too, is readable only until the next update.
    mouseWheelDelta = 0;
}

// --- Controls and key bindings ---

void Input::define(const std::string& controlName, const std::vector<int>& keyCodes) {
    // An existing control is stripped and used again rather than replaced, so pointers to it stay
    // valid. In both cases the control ends up with just the given keys, and without joystick
    // buttons.
    if (_controlMap.find(controlName)) {
        unmapControl(controlName);
    } else {
        _controlMap.put(std::make_shared<Control>(controlName));
    }
    for (int code : keyCodes) {
        mapKey(code, controlName);
    }
}

// Moves a key to the named control, taking it from its present owner first. An unknown name
// returns before that, so the old binding stays.
void Input::mapKey(int keyCode, std::string_view controlName) {
    Control* named = _controlMap.find(controlName);
    if (!named) {
        return;
    }
    if (Control* owner = keyControl(keyCode)) {
        // If the owner is the named control itself, this removal keeps the code from being listed
        // twice after the push below.
        removeFirst(owner->keys, keyCode);
        // The owner may have been down because of this key, so its state is looked at again
        // without it.
        controlStateUpdated(*owner);
    }
    named->keys.push_back(keyCode);
    controlStateUpdated(*named);
    _keyControlMap[keyCode] = sharedControl(named);
}

void Input::unmapKey(int keyCode) {
    if (Control* owner = keyControl(keyCode)) {
        removeFirst(owner->keys, keyCode);
        controlStateUpdated(*owner);
    }
    _keyControlMap.erase(keyCode);
}

// Points to the control's own list, not a copy; null means there is no such control. A change made
// through it would not reach _keyControlMap, so bindings should be changed with mapKey and
// unmapKey.
std::vector<int>* Input::getKeys(std::string_view controlName) {
    Control* found = _controlMap.find(controlName);
    return found ? &found->keys : nullptr;
}

namespace {

// Empties the key list together with the matching map entries. The down state is left to the
// callers, which treat it differently.
void takeKeysOff(Control& control) {
    while (!control.keys.empty()) {
        Input::_keyControlMap.erase(control.keys.back());
        control.keys.pop_back();
    }
}

} // namespace

// Removes all keys and joystick buttons but keeps the control itself, so its name can still be
// found and bound again.
void Input::unmapControl(std::string_view controlName) {
    Control* control = _controlMap.find(controlName);
    if (!control) {
        return;
    }
    takeKeysOff(*control);
    while (!control->buttons.empty()) {
        auto found = _joyControlMap.find(control->buttons.back()->id);
        if (found != _joyControlMap.end()) {
            _joyControlMap.erase(found);
        }
        control->buttons.pop_back();
    }
    // With no binding left, no key or button event could end the press, so it is ended here, with
    // the usual released flag and listeners.
    if (control->down) {
        controlReleased(control);
    }
}

void Input::unmapKeyboardFromControl(std::string_view controlName) {
    if (Control* control = _controlMap.find(controlName)) {
        takeKeysOff(*control);
        // Joystick buttons stay bound and may still hold the control down, so it is not simply
        // released as in unmapControl.
        controlStateUpdated(*control);
    }
}

// --- Queries ---

bool Input::check(std::string_view controlName) {
    // An unknown name reads as not down; the queries below treat it in the same way.
    const Control* found = _controlMap.find(controlName);
    return found && found->down;
}

// True from the press until the next update, even if the control has been let go in between.
bool Input::pressed(std::string_view controlName) {
    const Control* found = _controlMap.find(controlName);
    return found && found->pressed;
}

bool Input::released(std::string_view controlName) {
    const Control* found = _controlMap.find(controlName);
    return found && found->released;
}

// Keys and simulated presses give 1 while down. A released or unknown control gives 0.
double Input::getButtonPressure(std::string_view controlName) {
    const Control* found = _controlMap.find(controlName);
    return found ? found->pressure : 0;
}

// --- Control state changes ---

void Input::controlPressed(Control* control, double pressure) {
    if (!control) {
        return;
    }
    // A repeated press only refreshes the pressure. It sets no new pressed flag and tells no
    // listener.
    if (control->down) {
        control->pressure = pressure;
        return;
    }
    control->down = true;
    control->pressed = true;
    control->pressure = pressure;
    _controlsToReset.push_back(sharedControl(control));
    tellKeyListeners(*control, true, false);
}

void Input::controlReleased(Control* control) {
    // A release without a press before it is dropped, so released is set once per press.
    if (!control || !control->down) {
        return;
    }
    // pressed is left alone: after a quick tap within one step, both flags are true until update,
    // and the tap is not missed.
    control->released = true;
    control->down = false;
    control->pressure = 0;
    _controlsToReset.push_back(sharedControl(control));
    tellKeyListeners(*control, false, true);
}

// Acts on the control alone and leaves the key table untouched. An unknown name gives null, which
// controlPressed ignores.
void Input::simulateKeyPress(std::string_view controlName) {
    controlPressed(_controlMap.find(controlName), 1);
}

void Input::simulateKeyRelease(std::string_view controlName) {
    controlReleased(_controlMap.find(controlName));
}

// --- Event handlers ---

void Input::onKeyDown(const KeyboardEvent& event) {
    const int code = event.keyCode();
    if (!validKeyCode(code)) {
        return;
    }
    // While a key is held, the system may repeat its down event. Only the first one presses the
    // control, but the any-key listeners below hear each of them.
    if (!keyHeld(code)) {
        setKey(code, true);
        controlPressed(keyControl(code), 1);
    }
    if (Engine* e = engine()) {
        tell(e->whenAnyKeyPressedListeners,
             [&] { return runtime::Dynamic(std::make_shared<KeyEventValue>(event)); });
    }
}

void Input::onKeyUp(const KeyboardEvent& event) {
    const int code = event.keyCode();
    if (!validKeyCode(code)) {
        return;
    }
    // An up event for a key not known as held, for instance one pressed before enable, releases no
    // control. The any-key listeners are still told.
    if (keyHeld(code)) {
        setKey(code, false);
        controlReleased(keyControl(code));
    }
    if (Engine* e = engine()) {
        tell(e->whenAnyKeyReleasedListeners,
             [&] { return runtime::Dynamic(std::make_shared<KeyEventValue>(event)); });
    }
}

void Input::onMouseDown() {
    // A second down event without an up between them sets no new pressed flag.
    if (!mouseDown) {
        mouseDown = true;
        mousePressed = true;
    }
}

void Input::onMouseUp() {
    mouseDown = false;
    mouseReleased = true;
}

void Input::onRightMouseDown() {
    if (!rightMouseDown) {
        rightMouseDown = true;
        rightMousePressed = true;
    }
}

void Input::onRightMouseUp() {
    rightMouseDown = false;
    rightMouseReleased = true;
}

void Input::onMiddleMouseDown() {
    if (!middleMouseDown) {
        middleMouseDown = true;
        middleMousePressed = true;
    }
}

void Input::onMiddleMouseUp() {
    middleMouseDown = false;
    middleMouseReleased = true;
}

void Input::onMouseWheel(const MouseEvent& event) {
    mouseWheel = true;
    // Several wheel events in one step do not add up: the last one counts.
    mouseWheelDelta = event.delta();
}

namespace {

// The list is named by a pointer to member, so it is read only after the engine is known to exist.
void tellTouch(runtime::Dynamic Engine::*list, const TouchEvent& event) {
    if (Engine* e = engine()) {
        tell(e->*list, [&] { return runtime::Dynamic(std::make_shared<TouchEventValue>(event)); });
    }
}

} // namespace

void Input::onTouchBegin(const TouchEvent& event) {
    // The listeners are told before the touch is recorded, so during the call multiTouchPoints and
    // numTouches do not yet include it.
    tellTouch(&Engine::whenMTStartListeners, event);
    if (multiTouchPoints) {
        multiTouchPoints->insert_or_assign(std::to_string(event.touchPointID()), event);
    }
    ++numTouches;
}

void Input::onTouchMove(const TouchEvent& event) {
    tellTouch(&Engine::whenMTDragListeners, event);
    if (multiTouchPoints) {
        // The newer event replaces the stored one for the same finger, so the map holds the latest
        // position.
        multiTouchPoints->insert_or_assign(std::to_string(event.touchPointID()), event);
    }
}

void Input::onTouchEnd(const TouchEvent& event) {
    // During this call the ending touch is still in the map and still counted; both are corrected
    // afterwards.
    tellTouch(&Engine::whenMTEndListeners, event);
    if (multiTouchPoints) {
        multiTouchPoints->erase(std::to_string(event.touchPointID()));
    }
    --numTouches;
}

// Reduces a swipe to one of four directions by its stronger axis and leaves it for update. A
// second swipe before that update overwrites the first.
void Input::onSwipe(const SwipeEvent& event) {
    const double x = event.velocity().x;
    const double y = event.velocity().y;
    // Comparisons with NaN are false, so without this test such a swipe would end up as 0, a swipe
    // to the left.
    if (std::isnan(x) || std::isnan(y)) {
        return;
    }
    // A tie counts as vertical, and positive y points down: (3, 3) gives 3 for down, while (-5, 2)
    // gives 0 for left.
    if (std::abs(x) <= std::abs(y)) {
        _swipeDirection = y > 0 ? 3 : 2;
    } else {
        _swipeDirection = x > 0 ? 1 : 0;
    }
}

// --- Names for scripts ---
void Input::registerClasses(runtime::Registry& registry) {
    Control::registerClass(registry);
    Key::registerClass(registry);
    CustomControls::registerClass(registry);
    models::Joystick::registerClass(registry);

    using runtime::Args;
    using runtime::Dynamic;
    runtime::ClassBuilder<Input> input(registry.add("com.vantrel.Input", nullptr));
    // The fields are bound by address, so scripts work on the same variables as the code above.
    input.staticField("mouseX", &mouseX)
        .staticField("mouseY", &mouseY)
        .staticField("mouseWheel", &mouseWheel)
        .staticField("mouseWheelDelta", &mouseWheelDelta)
        .staticField("mouseDown", &mouseDown)
        .staticField("mousePressed", &mousePressed)
        .staticField("mouseReleased", &mouseReleased)
        .staticField("rightMouseDown", &rightMouseDown)
        .staticField("rightMousePressed", &rightMousePressed)
        .staticField("rightMouseReleased", &rightMouseReleased)
        .staticField("middleMouseDown", &middleMouseDown)
        .staticField("middleMousePressed", &middleMousePressed)
        .staticField("middleMouseReleased", &middleMouseReleased)
        .staticField("accelX", &accelX)
        .staticField("accelY", &accelY)
        .staticField("accelZ", &accelZ)
        .staticField("numTouches", &numTouches)
        .staticField("swipedUp", &swipedUp)
        .staticField("swipedDown", &swipedDown)
        .staticField("swipedLeft", &swipedLeft)
        .staticField("swipedRight", &swipedRight)
        .staticField("multipleGamepadsEnabled", &multipleGamepadsEnabled)
        .staticField("_enabled", &_enabled)
        .staticField("_swipeDirection", &_swipeDirection)
        .staticField("_joySensitivity", &_joySensitivity);
    // A missing argument becomes an empty text here and 0 in number, so a script call with too few
    // arguments still runs.
    auto text = [](Args args, std::size_t i) { return i < args.size() ? args[i].toString() : std::string(); };
    auto number = [](Args args, std::size_t i) { return i < args.size() ? args[i].asFloat() : 0.0; };
    // Accepts either a control object or a control's name. The plain pointer outlives the local
    // shared_ptr because the argument still holds the object during the call.
    auto control = [](Args args, std::size_t i) -> Control* {
        if (i >= args.size()) {
            return nullptr;
        }
        if (auto object = args[i].objectAs<Control>()) {
            return object.get();
        }
        return Input::control(args[i].toString());
    };
    // Wraps a call without a result so that scripts receive a null value from it.
    auto none = [](auto&& run) {
        return [run](Args args) {
            run(args);
            return Dynamic();
        };
    };
    input.staticMethod("enable", none([](Args) { enable(); }))
        .staticMethod("resetStatics", none([](Args) { resetStatics(); }))
        .staticMethod("loadInputConfig", none([](Args) { loadInputConfig(); }))
        .staticMethod("update", none([](Args) { update(); }))
        .staticMethod("define", none([=](Args a) {
                          std::vector<int> codes;
                          const Dynamic list = a.size() > 1 ? a[1] : Dynamic();
                          for (int i = 0; i < list.length(); ++i) {
                              codes.push_back(list.at(i).asInt());
                          }
                          define(text(a, 0), codes);
                      }))
        .staticMethod("mapKey", none([=](Args a) { mapKey(static_cast<int>(number(a, 0)), text(a, 1)); }))
        .staticMethod("unmapKey", none([=](Args a) { unmapKey(static_cast<int>(number(a, 0))); }))
        .staticMethod("getKeys",
                      [=](Args a) {
                          const std::vector<int>* keys = getKeys(text(a, 0));
                          // Null tells the script that the control does not exist, while a control
                          // without keys gives an empty array. The array is a copy, so changes to
                          // it do not alter the bindings.
                          if (!keys) {
                              return Dynamic();
                          }
                          Dynamic list = Dynamic::newArray();
                          for (int code : *keys) {
                              list.push(code);
                          }
                          return list;
                      })
        .staticMethod("unmapControl", none([=](Args a) { unmapControl(text(a, 0)); }))
        .staticMethod("unmapKeyboardFromControl", none([=](Args a) { unmapKeyboardFromControl(text(a, 0)); }))
        .staticMethod("check", [=](Args a) { return Dynamic(check(text(a, 0))); })
        .staticMethod("pressed", [=](Args a) { return Dynamic(pressed(text(a, 0))); })
        .staticMethod("released", [=](Args a) { return Dynamic(released(text(a, 0))); })
        .staticMethod("getButtonPressure", [=](Args a) { return Dynamic(getButtonPressure(text(a, 0))); })
        .staticMethod("controlPressed", none([=](Args a) { controlPressed(control(a, 0), number(a, 1)); }))
        .staticMethod("controlReleased", none([=](Args a) { controlReleased(control(a, 0)); }))
        .staticMethod("controlStateUpdated", none([=](Args a) {
                          // controlStateUpdated takes a reference, so null is caught here;
                          // controlPressed and controlReleased test for it themselves.
                          if (Control* c = control(a, 0)) {
                              controlStateUpdated(*c);
                          }
                      }))
        .staticMethod("simulateKeyPress", none([=](Args a) { simulateKeyPress(text(a, 0)); }))
        .staticMethod("simulateKeyRelease", none([=](Args a) { simulateKeyRelease(text(a, 0)); }))
        .staticMethod("mapJoystickButton", none([=](Args a) { mapJoystickButton(text(a, 0), text(a, 1)); }))
        .staticMethod("unmapJoystickButton", none([=](Args a) { unmapJoystickButton(text(a, 0)); }))
        .staticMethod("unmapJoystickFromControl", none([=](Args a) { unmapJoystickFromControl(text(a, 0)); }))
        .staticMethod("setJoySensitivity", none([=](Args a) { setJoySensitivity(number(a, 0)); }))
        .staticMethod("saveJoystickConfig", none([=](Args a) { saveJoystickConfig(text(a, 0)); }))
        .staticMethod("loadJoystickConfig", none([=](Args a) { loadJoystickConfig(text(a, 0)); }))
        .staticMethod("clearJoystickConfig", none([](Args) { clearJoystickConfig(); }))
        .staticMethod("enableJoystick", none([](Args) { enableJoystick(); }))
        .staticMethod("joyPress", none([=](Args a) { joyPress(text(a, 0), number(a, 1)); }))
        .staticMethod("joyRelease", none([=](Args a) { joyRelease(text(a, 0)); }));
}

} // namespace com::vantrel
