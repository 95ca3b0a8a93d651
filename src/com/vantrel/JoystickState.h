#pragma once

#include "platform/ui/Joystick.h"

#include <functional>
#include <memory>
#include <vector>

namespace com::vantrel {

// What one connected joystick holds. The arrays grow when an event names an index past their end.
class JoystickState {
public:
    explicit JoystickState(std::shared_ptr<platform::ui::Joystick> device);
    ~JoystickState();
    JoystickState(const JoystickState&) = delete;
    JoystickState& operator=(const JoystickState&) = delete;

    std::shared_ptr<platform::ui::Joystick> joystick;
    // [x, y], shared by all hats: -1 left or up, 1 right or down.
    std::vector<int> hatState{0, 0};
    // -1, 0 or 1 per axis: the side beyond the dead zone.
    std::vector<int> axisState;
    // The last raw value per axis.
    std::vector<double> axisPressure;
    std::vector<bool> buttonState;

    // Subscribes the input state's handlers to the device; they go with the state.
    void subscribe(const std::weak_ptr<JoystickState>& self);

private:
    platform::events::Signal<int, double>::SlotPtr m_axis;
    platform::events::Signal<int>::SlotPtr m_buttonDown;
    platform::events::Signal<int>::SlotPtr m_buttonUp;
    platform::events::Signal<int, platform::ui::JoystickHatPosition>::SlotPtr m_hat;
    platform::events::Signal<int, double, double>::SlotPtr m_ball;
    platform::events::Signal<>::SlotPtr m_disconnect;
};

} // namespace com::vantrel
