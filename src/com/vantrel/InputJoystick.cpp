// The joystick half of the input state: device states, input IDs bound to controls, and the saved bindings.
#include "com/vantrel/Control.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/JoystickButton.h"
#include "com/vantrel/JoystickState.h"
#include "com/vantrel/utils/Utils.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>

namespace com::vantrel {

using platform::ui::Joystick;
using platform::ui::JoystickHatPosition;

// The axis vectors get one zero entry per axis, and a negative count is taken as 0. Button and hat
// entries are not sized here; setEntry and onJoyHatMove fill them in as events arrive.
JoystickState::JoystickState(std::shared_ptr<Joystick> device) : joystick(std::move(device)) {
    const auto axes = static_cast<std::size_t>(std::max(0, joystick->numAxes()));
    axisState.assign(axes, 0);
    axisPressure.assign(axes, 0);
}

// Takes each handler off the device by the token that subscribe stored, so the device stops
// calling into a state that is gone.
JoystickState::~JoystickState() {
    joystick->onAxisMove.remove(m_axis);
    joystick->onButtonDown.remove(m_buttonDown);
    joystick->onButtonUp.remove(m_buttonUp);
    joystick->onHatMove.remove(m_hat);
    joystick->onTrackballMove.remove(m_ball);
    joystick->onDisconnect.remove(m_disconnect);
}

// Takes a weak pointer because the state holds the device and the device holds these handlers; a
// strong one would close a cycle and the destructor would never run.
void JoystickState::subscribe(const std::weak_ptr<JoystickState>& self) {
    // Each handler holds the state while it runs: a handler may drop the state from the table.
    m_axis = joystick->onAxisMove.add([self](int axis, double value) {
        if (auto state = self.lock()) {
            Input::onJoyAxisMove(*state, axis, value);
        }
    });
    m_buttonDown = joystick->onButtonDown.add([self](int button) {
        if (auto state = self.lock()) {
            Input::onJoyButtonDown(*state, button);
        }
    });
    m_buttonUp = joystick->onButtonUp.add([self](int button) {
        if (auto state = self.lock()) {
            Input::onJoyButtonUp(*state, button);
        }
    });
    m_hat = joystick->onHatMove.add([self](int hat, JoystickHatPosition position) {
        if (auto state = self.lock()) {
            Input::onJoyHatMove(*state, hat, position);
        }
    });
    m_ball = joystick->onTrackballMove.add([self](int ball, double x, double y) {
        if (auto state = self.lock()) {
            Input::onJoyBallMove(*state, ball, x, y);
        }
    });
    m_disconnect = joystick->onDisconnect.add([self] {
        if (auto state = self.lock()) {
            Input::onJoystickDisconnected(*state);
        }
    });
}

namespace {

// The ID prefix of a device: its id when several gamepads are told apart.
std::string prefixOf(const JoystickState& state) {
    // With several gamepads told apart, button 3 of device 1 becomes "1, 3"; otherwise it is just
    // "3". The result must have the same form as the keys of _joyControlMap, or joyPress finds no
    // control.
    return Input::multipleGamepadsEnabled ? std::to_string(state.joystick->id()) + ", " : std::string();
}

// Without several gamepads, a device part of the ID is dropped.
std::string cutDevice(const std::string& id) {
    if (Input::multipleGamepadsEnabled) {
        return id;
    }
    // The cut skips the comma and the space: "1, +axis 2" gives "+axis 2". An ID without a device
    // part comes back unchanged.
    const std::size_t comma = id.find(", ");
    return comma == std::string::npos ? id : id.substr(comma + 2);
}

// Null when the ID is bound to nothing. The pointer is borrowed from the table entry, so don't
// erase that entry while still using it.
Control* joyControl(std::string_view id) {
    auto found = Input::_joyControlMap.find(id);
    return found == Input::_joyControlMap.end() ? nullptr : found->second.get();
}

// Buttons are compared by pointer, so one is found only if the caller holds the same object that
// is in the list. At most one entry goes, and a missing button changes nothing.
void removeButton(Control& control, const std::shared_ptr<JoystickButton>& button) {
    if (auto at = std::find(control.buttons.begin(), control.buttons.end(), button);
        at != control.buttons.end()) {
        control.buttons.erase(at);
    }
}

// An index outside the vector reads as false or 0, so a button or axis that has sent no event yet
// counts as released or centred.
template <class T>
T entry(const std::vector<T>& values, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < values.size()
               ? values[static_cast<std::size_t>(index)]
               : T{};
}

// Grows the vector to reach the index and fills the gap with false or 0: setting button 5 in an
// empty vector leaves six entries, the first five false. Negative indexes are ignored.
template <class T>
void setEntry(std::vector<T>& values, int index, T value) {
    if (index < 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(index);
    if (at >= values.size()) {
        values.resize(at + 1, T{});
    }
    values[at] = value;
}

// Any side that is not above 0 gives "-axis ", so callers must rule out side 0 first, as they do.
std::string axisID(const std::string& prefix, int axis, int side) {
    return prefix + (side > 0 ? "+axis " : "-axis ") + std::to_string(axis);
}

// The member pointer picks the pressed or the released list, so both share this code. Without an
// engine, or with a list that is empty or no array, nothing is called.
void tellGamepad(runtime::Dynamic Engine::*list, const std::string& id) {
    if (Engine* e = Engine::engine) {
        const runtime::Array* callbacks = (e->*list).ifArray();
        if (callbacks && !callbacks->empty()) {
            Engine::invokeListeners2(e->*list, id);
        }
    }
}

// What the joystick inputs of a control add to its value.
double joystickValue(const Control& control, double value) {
    // Starts from the value the keys gave and only raises it: a held button or matching hat sets
    // 1, an axis gives its distance from the centre. With no key down and an axis at -0.6 on its
    // bound side, the result is 0.6.
    for (const auto& button : control.buttons) {
        // A binding whose device is not in the table adds nothing, but stays in the list and
        // counts again once that device is there.
        auto found = Input::_joyState.find(button->part(0));
        if (found == Input::_joyState.end()) {
            continue;
        }
        const JoystickState& state = *found->second;
        const int index = button->part(2);
        const int direction = button->part(3);
        switch (button->part(1)) {
        case JoystickButton::BUTTON:
            if (entry(state.buttonState, index)) {
                value = 1;
            }
            break;
        case JoystickButton::HAT:
            if (entry(state.hatState, index) == direction) {
                value = 1;
            }
            break;
        case JoystickButton::AXIS:
            // The recorded side is compared, not the sign of the pressure, because a small value
            // inside the dead zone is stored too and must not count.
            if (entry(state.axisState, index) == direction) {
                value = std::max(value, std::abs(entry(state.axisPressure, index)));
            }
            break;
        default:
            break;
        }
    }
    return value;
}

} // namespace

// Works the value out anew from everything bound to the control, so it can be called after any
// change of bindings. A control that loses its joystick button while one of its keys is held keeps
// the value 1 and is not released.
void Input::controlStateUpdated(Control& control) {
    double value = 0;
    for (int code : control.keys) {
        if (code >= 0 && static_cast<std::size_t>(code) < _key.size() &&
            _key[static_cast<std::size_t>(code)]) {
            value = 1;
        }
    }
    value = joystickValue(control, value);
    control.pressure = value;
    // Press and release are reported only when the control crosses between up and down; a change
    // from 0.4 to 0.9 while down alters the pressure alone.
    if (value > 0 && !control.down) {
        controlPressed(&control, value);
    } else if (value == 0 && control.down) {
        controlReleased(&control);
    }
}

void Input::mapJoystickButton(const std::string& givenID, std::string_view controlName) {
    Control* named = _controlMap.find(controlName);
    if (!named) {
        return;
    }
    const std::string id = cutDevice(givenID);
    const std::shared_ptr<JoystickButton> button = JoystickButton::fromID(id);
    // An ID drives one control at a time, so the previous owner gives the button up first and is
    // released if nothing else holds it. Mapping an ID again to the same control therefore leaves
    // one entry, not two.
    if (Control* owner = joyControl(id)) {
        removeButton(*owner, button);
        controlStateUpdated(*owner);
    }
    named->buttons.push_back(button);
    controlStateUpdated(*named);
    _joyControlMap[id] = *_controlMap.findPtr(controlName);
}

void Input::unmapJoystickButton(const std::string& givenID) {
    const std::string id = cutDevice(givenID);
    const std::shared_ptr<JoystickButton> button = JoystickButton::fromID(id);
    if (Control* owner = joyControl(id)) {
        removeButton(*owner, button);
        controlStateUpdated(*owner);
    }
    // Erased last because the entry shares ownership of the control, and the raw owner pointer
    // above must stay valid until its state is updated.
    if (auto found = _joyControlMap.find(id); found != _joyControlMap.end()) {
        _joyControlMap.erase(found);
    }
}

void Input::unmapJoystickFromControl(std::string_view controlName) {
    Control* control = _controlMap.find(controlName);
    if (!control) {
        return;
    }
    // Each button's ID leads to its table entry, so that entry goes before the button is popped.
    // The state is worked out once after the loop, when only the keys can still hold the control
    // down.
    while (!control->buttons.empty()) {
        if (auto found = _joyControlMap.find(control->buttons.back()->id); found != _joyControlMap.end()) {
            _joyControlMap.erase(found);
        }
        control->buttons.pop_back();
    }
    controlStateUpdated(*control);
}

// Controls are stored by name, not as objects, so loadJoystickConfig can tie the bindings to
// whatever controls exist when it runs.
void Input::saveJoystickConfig(const std::string& name) {
    auto bindings = std::make_shared<runtime::Map>();
    for (const auto& [id, control] : _joyControlMap) {
        bindings->set(id, control->name);
    }
    runtime::Map saved;
    saved.set("_joyControlMap", bindings);
    saved.set("_joySensitivity", _joySensitivity);
    utils::Utils::saveMap(saved, "_jc-" + name, nullptr);
}

void Input::clearJoystickConfig() {
    for (const auto& control : _controlMap.all()) {
        control->buttons = {};
    }
    _joyControlMap = {};
    _joySensitivity = 0.12;
}

void Input::loadJoystickConfig(const std::string& name) {
    clearJoystickConfig();
    // The callback shares ownership of the map, so the map lives as long as the callback does,
    // even if loading ends after this method has returned.
    auto loaded = std::make_shared<runtime::Map>();
    utils::Utils::loadMap(*loaded, "_jc-" + name, [loaded](bool) {
        // With nothing loaded, the cleared state stands: no bindings and a dead zone of 0.12.
        if (loaded->empty()) {
            return;
        }
        if (const runtime::Map* bindings = loaded->get("_joyControlMap").ifMap()) {
            for (const runtime::Map::Entry& binding : *bindings) {
                // Names are looked up when the callback runs, so the controls must be defined by
                // then; a binding to an unknown name is skipped and the rest still load.
                const std::shared_ptr<Control>* control = _controlMap.findPtr(binding.value.toString());
                if (!control) {
                    runtime::trace("Skipped joystick binding " + binding.key + " of unknown control " +
                                   binding.value.toString() + ".");
                    continue;
                }
                const std::string id = cutDevice(binding.key);
                _joyControlMap[id] = *control;
                (*control)->buttons.push_back(JoystickButton::fromID(id));
            }
        }
        // Absent, or not a finite number, counts as 0.
        const runtime::Dynamic sensitivity = loaded->get("_joySensitivity");
        // A dead zone of 0 makes any axis value other than 0 count as a push to one side.
        const double value = sensitivity.isNumber() ? sensitivity.asFloat() : 0;
        _joySensitivity = std::isfinite(value) ? value : 0;
    });
}

void Input::onJoystickConnected(const std::shared_ptr<Joystick>& joystick) {
    if (!joystick) {
        return;
    }
    runtime::trace("Connected Joystick: " + joystick->name());
    auto state = std::make_shared<JoystickState>(joystick);
    // The state must already be owned by a shared pointer here, since the handlers reach it
    // through a weak one. The table entry below then keeps it alive.
    state->subscribe(state);
    _joyState[joystick->id()] = state;
}

void Input::onJoystickDisconnected(JoystickState& state) {
    runtime::trace("Disconnected Joystick: " + state.joystick->name());
    // Everything the device holds is let go first, so no control stays down with no hand on it.
    const std::string prefix = prefixOf(state);
    for (std::size_t button = 0; button < state.buttonState.size(); ++button) {
        if (state.buttonState[button]) {
            // Cleared before the release, so whatever recomputes a control during joyRelease
            // already reads this button as up. The axes and hats below follow the same order.
            state.buttonState[button] = false;
            joyRelease(prefix + std::to_string(button));
        }
    }
    for (std::size_t axis = 0; axis < state.axisState.size(); ++axis) {
        if (const int side = state.axisState[axis]; side != 0) {
            state.axisState[axis] = 0;
            joyRelease(axisID(prefix, static_cast<int>(axis), side));
        }
    }
    // The first index is the entry in hatState, the second the side: a state of {0, 1} releases
    // "down hat".
    static const char* const hatNames[2][2] = {{"left hat", "right hat"}, {"up hat", "down hat"}};
    for (std::size_t i = 0; i < 2 && i < state.hatState.size(); ++i) {
        if (const int side = state.hatState[i]; side != 0) {
            state.hatState[i] = 0;
            joyRelease(prefix + hatNames[i][side > 0 ? 1 : 0]);
        }
    }
    const int id = state.joystick->id();
    // The entry is erased only if it still holds this very state; a newer state under the same id
    // stays.
    if (auto found = _joyState.find(id); found != _joyState.end() && found->second.get() == &state) {
        _joyState.erase(found);
    }
}

void Input::onJoyButtonDown(JoystickState& state, int button) {
    // Recorded before the press, so joystickValue agrees with the event if the control is
    // recomputed meanwhile.
    setEntry(state.buttonState, button, true);
    joyPress(prefixOf(state) + std::to_string(button), 1);
}

void Input::onJoyButtonUp(JoystickState& state, int button) {
    setEntry(state.buttonState, button, false);
    joyRelease(prefixOf(state) + std::to_string(button));
}

void Input::onJoyAxisMove(JoystickState& state, int axis, double value) {
    if (axis < 0) {
        return;
    }
    const double s = _joySensitivity;
    const int oldSide = entry(state.axisState, axis);
    // The limits themselves count as centred: with a dead zone of 0.12, a value of 0.12 gives 0,
    // 0.5 gives 1 and -0.3 gives -1.
    const int newSide = value < -s ? -1 : (value > s ? 1 : 0);
    const std::string prefix = prefixOf(state);
    if (newSide == oldSide) {
        if (newSide != 0) {
            // Moving further on the same side only refreshes the pressure; no press is made and no
            // listener is told.
            if (Control* control = joyControl(axisID(prefix, axis, newSide))) {
                control->pressure = std::abs(value);
            }
        }
    } else {
        // The old side is let go before the new one is pressed: a jump from -0.8 to 0.9 on axis 0
        // releases "-axis 0", then presses "+axis 0" with 0.9.
        if (oldSide != 0) {
            joyRelease(axisID(prefix, axis, oldSide));
        }
        if (newSide != 0) {
            joyPress(axisID(prefix, axis, newSide), std::abs(value));
        }
    }
    setEntry(state.axisState, axis, newSide);
    setEntry(state.axisPressure, axis, value);
}

void Input::onJoyHatMove(JoystickState& state, int, const JoystickHatPosition& position) {
    // Left wins over right and up over down if both are set. Up is -1 and down is 1.
    const int x = position.left ? -1 : (position.right ? 1 : 0);
    const int y = position.up ? -1 : (position.down ? 1 : 0);
    const std::string prefix = prefixOf(state);
    const int oldX = entry(state.hatState, 0);
    const int oldY = entry(state.hatState, 1);
    // The two directions are compared separately, so moving from left to up-left presses "up hat"
    // and leaves "left hat" held.
    if (x != oldX) {
        if (oldX == 1) {
            joyRelease(prefix + "right hat");
        } else if (oldX == -1) {
            joyRelease(prefix + "left hat");
        }
        if (x == 1) {
            joyPress(prefix + "right hat", 1);
        } else if (x == -1) {
            joyPress(prefix + "left hat", 1);
        }
    }
    if (y != oldY) {
        if (oldY == 1) {
            joyRelease(prefix + "down hat");
        } else if (oldY == -1) {
            joyRelease(prefix + "up hat");
        }
        if (y == 1) {
            joyPress(prefix + "down hat", 1);
        } else if (y == -1) {
            joyPress(prefix + "up hat", 1);
        }
    }
    state.hatState = {x, y};
}

// Listeners are told of the ID even when no control is bound to it, and after the control has been
// handled. joyRelease works the same way.
void Input::joyPress(const std::string& id, double pressure) {
    controlPressed(joyControl(id), pressure);
    tellGamepad(&Engine::whenAnyGamepadPressedListeners, id);
}

void Input::joyRelease(const std::string& id) {
    controlReleased(joyControl(id));
    tellGamepad(&Engine::whenAnyGamepadReleasedListeners, id);
}

} // namespace com::vantrel
