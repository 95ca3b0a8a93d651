#pragma once

#include "platform/events/Event.h"

namespace platform::display {
class Renderer;
}

namespace platform::events {

// Sent to a visible on-stage object when the renderer reaches it, so the object can draw with GL itself.
class RenderEvent : public Event {
public:
    static constexpr std::string_view RENDER_OPENGL = "renderOpenGL";

    explicit RenderEvent(std::string_view type, display::Renderer* renderer = nullptr)
        : Event(type), m_renderer(renderer) {}

    // Non-owning; valid during the dispatch.
    display::Renderer* renderer() const { return m_renderer; }

private:
    display::Renderer* m_renderer;
};

} // namespace platform::events
