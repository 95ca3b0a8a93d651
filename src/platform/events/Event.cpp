/*
 * Builds an event and records a listener's veto, which dispatchEvent reports by returning false.
 */
#include "platform/events/Event.h"

namespace platform::events {

Event::Event(std::string_view type, bool bubbles, bool cancelable)
    : m_type(type), m_bubbles(bubbles), m_cancelable(cancelable) {}

void Event::preventDefault() {
    if (m_cancelable) {
        m_defaultPrevented = true;
    }
}

} // namespace platform::events
