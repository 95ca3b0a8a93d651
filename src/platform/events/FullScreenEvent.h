/*
 * Carries two state flags that are set at construction and have no setters, so each listener of a
 * dispatch reads the same values.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

// Sent by the engine itself after it switched the display state.
class FullScreenEvent : public Event {
public:
    static constexpr std::string_view FULL_SCREEN = "fullScreen";

    // The caller chooses bubbles and cancelable here, and must give both before the two state
    // flags.
    explicit FullScreenEvent(std::string_view type, bool bubbles = false, bool cancelable = false,
                             bool fullScreen = false, bool interactive = false)
        : Event(type, bubbles, cancelable), m_fullScreen(fullScreen), m_interactive(interactive) {}

    bool fullScreen() const { return m_fullScreen; }
    bool interactive() const { return m_interactive; }

private:
    bool m_fullScreen;
    bool m_interactive;
};

} // namespace platform::events
