#pragma once

#include "platform/events/Event.h"

namespace platform::events {

// Loading progress of the preloader, in bytes (or items when sizes are unknown).
class ProgressEvent : public Event {
public:
    static constexpr std::string_view PROGRESS = "progress";

    explicit ProgressEvent(std::string_view type, double bytesLoaded = 0, double bytesTotal = 0)
        : Event(type), m_bytesLoaded(bytesLoaded), m_bytesTotal(bytesTotal) {}

    double bytesLoaded() const { return m_bytesLoaded; }
    void setBytesLoaded(double bytes) { m_bytesLoaded = bytes; }
    double bytesTotal() const { return m_bytesTotal; }
    void setBytesTotal(double bytes) { m_bytesTotal = bytes; }

private:
    double m_bytesLoaded;
    double m_bytesTotal;
};

} // namespace platform::events
