#pragma once

#include <functional>

union SDL_Event;

namespace platform::system {

// What the platform's services ask of the frame loop: a place in its event and sound-completion steps,
// and whether it runs headless. The application implements it and hands it to each service when it
// wires them at start-up, so no service needs to know the application.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;

    using EventHook = std::function<void(const SDL_Event& event)>;
    using SoundCompletionHook = std::function<void()>;

    // Called for every SDL event, in the order added, after the window's own handling.
    virtual void addEventHook(EventHook hook) = 0;
    // Called once a frame to deliver the sounds that ended since the last frame.
    virtual void setSoundCompletionHook(SoundCompletionHook hook) = 0;
    virtual bool headless() const = 0;
};

} // namespace platform::system
