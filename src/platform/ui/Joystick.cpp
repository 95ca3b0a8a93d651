/*
 * Maps SDL's joystick events onto Joystick objects kept in one table by instance id. An added
 * device is opened, stored and announced through onConnect; later events find their object by id
 * and fire its signals, and a removal takes it out of the table before onDisconnect fires.
 * Ownership is shared, so a device stays open while anyone still holds its Joystick. Joystick
 * events handled here count as consumed even when their id is unknown.
 */
#include "platform/ui/Joystick.h"

#include "runtime/Trace.h"

#include <SDL.h>
#include <algorithm>

namespace platform::ui {

// Owns one opened SDL joystick. It cannot be copied, as two copies would close the same device
// twice.
struct Joystick::Handle {
    explicit Handle(SDL_Joystick* opened) : joystick(opened) {}
    ~Handle() { SDL_JoystickClose(joystick); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    SDL_Joystick* joystick;
};

namespace {

std::map<int, std::shared_ptr<Joystick>>& deviceTable() {
    static std::map<int, std::shared_ptr<Joystick>> devices;
    return devices;
}

std::shared_ptr<Joystick> deviceOf(SDL_JoystickID id) {
    auto it = deviceTable().find(id);
    return it == deviceTable().end() ? nullptr : it->second;
}

// SDL packs the directions as bits, so up-right sets both up and right, and a value of 0 leaves
// the hat centred.
JoystickHatPosition hatPosition(Uint8 value) {
    JoystickHatPosition pos;
    pos.left = (value & SDL_HAT_LEFT) != 0;
    pos.right = (value & SDL_HAT_RIGHT) != 0;
    pos.up = (value & SDL_HAT_UP) != 0;
    pos.down = (value & SDL_HAT_DOWN) != 0;
    return pos;
}

} // namespace

Joystick::Joystick(std::unique_ptr<Handle> handle, int id) : m_handle(std::move(handle)), m_id(id) {
    // SDL gives null for a device without a name, and a std::string cannot be built from null.
    const char* name = SDL_JoystickName(m_handle->joystick);
    m_name = name ? name : "";
    // SDL reports a failed count as a negative number; it is taken as none.
    m_numAxes = std::max(0, SDL_JoystickNumAxes(m_handle->joystick));
    m_numButtons = std::max(0, SDL_JoystickNumButtons(m_handle->joystick));
    m_numHats = std::max(0, SDL_JoystickNumHats(m_handle->joystick));
}

// Defined here because the unique_ptr needs the complete Handle type to destroy it.
Joystick::~Joystick() = default;

const std::map<int, std::shared_ptr<Joystick>>& Joystick::devices() {
    return deviceTable();
}

events::Signal<std::shared_ptr<Joystick>>& Joystick::onConnect() {
    static events::Signal<std::shared_ptr<Joystick>> signal;
    return signal;
}

bool Joystick::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_JOYDEVICEADDED: {
        // In this event `which` is a device index, unlike the instance id in the other joystick
        // events, so the id has to be asked of the opened device.
        SDL_Joystick* raw = SDL_JoystickOpen(event.jdevice.which);
        if (!raw) {
            runtime::trace(std::string("joystick: cannot open a new device: ") + SDL_GetError());
            return true;
        }
        int id = SDL_JoystickInstanceID(raw);
        // SDL reports devices present at start once more when the subsystem starts; one connection each.
        if (deviceOf(id)) {
            // Opening an open device only raises SDL's reference count; this gives back the extra
            // reference and the first one stays valid.
            SDL_JoystickClose(raw);
            return true;
        }
        auto joystick = std::shared_ptr<Joystick>(new Joystick(std::make_unique<Handle>(raw), id));
        // Stored before the dispatch, so listeners already find the device in devices().
        deviceTable()[id] = joystick;
        onConnect().dispatch(joystick);
        return true;
    }
    case SDL_JOYDEVICEREMOVED: {
        // This local pointer keeps the object alive for its last signal after the table has let go
        // of it.
        auto joystick = deviceOf(event.jdevice.which);
        if (joystick) {
            deviceTable().erase(joystick->id());
            joystick->onDisconnect.dispatch();
        }
        return true;
    }
    // The raw range is -32768..32767, so the lowest value divides to just under -1 and needs the
    // clamp.
    case SDL_JOYAXISMOTION:
        if (auto j = deviceOf(event.jaxis.which))
            j->onAxisMove.dispatch(event.jaxis.axis, std::clamp(event.jaxis.value / 32767.0, -1.0, 1.0));
        return true;
    case SDL_JOYBUTTONDOWN:
        if (auto j = deviceOf(event.jbutton.which))
            j->onButtonDown.dispatch(event.jbutton.button);
        return true;
    case SDL_JOYBUTTONUP:
        if (auto j = deviceOf(event.jbutton.which))
            j->onButtonUp.dispatch(event.jbutton.button);
        return true;
    case SDL_JOYHATMOTION:
        if (auto j = deviceOf(event.jhat.which))
            j->onHatMove.dispatch(event.jhat.hat, hatPosition(event.jhat.value));
        return true;
    case SDL_JOYBALLMOTION:
        if (auto j = deviceOf(event.jball.which))
            j->onTrackballMove.dispatch(event.jball.ball, event.jball.xrel, event.jball.yrel);
        return true;
    default:
        return false;
    }
}

void Joystick::closeAll() {
    deviceTable().clear();
}

} // namespace platform::ui
