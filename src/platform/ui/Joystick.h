#pragma once

#include "platform/events/Signal.h"
#include "platform/ui/JoystickHatPosition.h"

#include <map>
#include <memory>
#include <string>

union SDL_Event;

namespace platform::ui {

// One raw SDL joystick; the engine does its own binding. `id` is SDL's instance id.
class Joystick {
public:
    ~Joystick();
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    int id() const { return m_id; }
    const std::string& name() const { return m_name; }
    int numAxes() const { return m_numAxes; }
    int numButtons() const { return m_numButtons; }
    int numHats() const { return m_numHats; }

    // Axis values are raw / 32767, clamped to -1..1.
    events::Signal<int, double> onAxisMove;
    events::Signal<int> onButtonDown;
    events::Signal<int> onButtonUp;
    events::Signal<int, JoystickHatPosition> onHatMove;
    events::Signal<int, double, double> onTrackballMove;
    // Nothing held is released on a disconnect.
    events::Signal<> onDisconnect;

    // The connected joysticks by id.
    static const std::map<int, std::shared_ptr<Joystick>>& devices();
    // Once per connection, devices present at start included.
    static events::Signal<std::shared_ptr<Joystick>>& onConnect();

    // Turns SDL's joystick events into the signals above; false for other events.
    static bool handleEvent(const SDL_Event& event);
    // Closes every device without signals (tests, shutdown).
    static void closeAll();

private:
    struct Handle;
    Joystick(std::unique_ptr<Handle> handle, int id);

    std::unique_ptr<Handle> m_handle;
    int m_id;
    std::string m_name;
    int m_numAxes = 0;
    int m_numButtons = 0;
    int m_numHats = 0;
};

} // namespace platform::ui
