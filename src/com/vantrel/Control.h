#pragma once

#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace runtime {
class Registry;
}

namespace com::vantrel {

class JoystickButton;

// A named control: the keys and joystick inputs bound to it and its state in the current step. Only the
// input state changes the flags and the pressure.
class Control : public runtime::Object {
public:
    explicit Control(std::string controlName) : name(std::move(controlName)) {}

    std::string name;
    // In binding order.
    std::vector<int> keys;
    std::vector<std::shared_ptr<JoystickButton>> buttons;
    bool pressed = false;
    bool released = false;
    bool down = false;
    // 0 when up; 1 for a key, button or hat; the deflection for an axis.
    double pressure = 0;

    static void registerClass(runtime::Registry& registry);
};

} // namespace com::vantrel
