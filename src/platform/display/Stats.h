#pragma once

#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"

#include <array>

namespace platform::display {

// The statistics overlay: a fixed-size panel with a frame-rate bar and a memory bar (no text),
// refreshed on every "enterFrame" of the stage it is on.
class Stats : public Sprite {
public:
    static constexpr double panelWidth = 70;
    static constexpr double panelHeight = 24;

    Stats();
    ~Stats() override;

    // Frames per second over the last second, and resident memory in bytes, as last drawn.
    double framesPerSecond() const { return m_fps; }
    double memoryBytes() const { return m_memory; }

    // Counts one frame at `timeMs` and redraws the bars.
    void update(int timeMs);

private:
    void redraw();

    events::ListenerPtr m_onAdded;
    events::ListenerPtr m_onRemoved;
    events::ListenerPtr m_onEnterFrame;
    Stage* m_listeningStage = nullptr;
    // Times of the frames in the last second, as a ring.
    std::array<int, 256> m_frameTimes{};
    std::size_t m_frameCount = 0;
    std::size_t m_next = 0;
    double m_fps = 0;
    double m_memory = 0;
    double m_memoryPeak = 1;
};

} // namespace platform::display
