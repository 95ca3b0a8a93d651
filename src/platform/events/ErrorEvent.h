/*
 * Adds a message to the base event, stored apart from the type and replaceable even while
 * listeners run.
 */
#pragma once

#include "platform/events/Event.h"

#include <string>

namespace platform::events {

// An event that carries an error message.
class ErrorEvent : public Event {
public:
    static constexpr std::string_view ERROR = "error";

    // The text comes last, so a caller that passes one must spell out both flags first.
    explicit ErrorEvent(std::string_view type, bool bubbles = false, bool cancelable = false,
                        std::string text = "")
        : Event(type, bubbles, cancelable), m_text(std::move(text)) {}

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }

private:
    std::string m_text;
};

} // namespace platform::events
