#pragma once

#include <functional>
#include <map>

union SDL_Event;

namespace platform::display {
class Stage;
}
namespace platform::system {
class FrameHooks;
}

namespace platform::ui {

// Turns SDL's keyboard, mouse, touch and joystick events into the stage's input events, in arrival
// order. Keys outside the key-code table are dropped, so they can never be bound.
class StageInput {
public:
    // The stage that input goes to when an event arrives; null while there is none.
    using StageSource = std::function<display::Stage*()>;

    // Adds the translation to the frame loop's SDL event hooks; events go to the stage `stage` gives.
    static void install(system::FrameHooks& hooks, StageSource stage);

    // Translates one event and dispatches the result on `stage` (joysticks need no stage).
    void handle(const SDL_Event& event, display::Stage* stage);
    // Forgets the live fingers (tests).
    void reset() { m_fingers.clear(); }

private:
    void handleKey(const SDL_Event& event, display::Stage& stage);
    void handleMouse(const SDL_Event& event, display::Stage& stage);
    void handleTouch(const SDL_Event& event, display::Stage& stage);
    int touchPointFor(long long fingerId);

    // SDL finger id → touch point id, the lowest free one when the finger went down.
    std::map<long long, int> m_fingers;
};

} // namespace platform::ui
