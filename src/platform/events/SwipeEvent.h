#pragma once

#include "platform/events/Event.h"
#include "platform/geom/Point.h"

namespace platform::events {

// A quick drag on the stage; `velocity` is the drag's (dx, dy) in stage axes.
class SwipeEvent : public Event {
public:
    static constexpr std::string_view SWIPE = "swipe";

    explicit SwipeEvent(std::string_view type, geom::Point velocity = {})
        : Event(type), m_velocity(velocity) {}

    geom::Point velocity() const { return m_velocity; }

private:
    geom::Point m_velocity;
};

} // namespace platform::events
