#pragma once

#include <string>
#include <vector>

namespace com::vantrel {

// A named control with its keys and its state in the current step; the input classes fill in joysticks
// and the binding rules.
class Control {
public:
    explicit Control(std::string controlName) : name(std::move(controlName)) {}

    std::string name;
    std::vector<int> keys;
    bool down = false;
    bool pressed = false;
    bool released = false;
};

} // namespace com::vantrel
