#pragma once

#include "platform/events/EventDispatcher.h"

namespace platform::display {
class Stage;
}

namespace platform::ui {

// Watches the stage's mouse events for a quick drag: at least 40 px, released within 500 ms of the
// press (Lib.getTimer). It then dispatches "swipe" on the stage with the drag as its velocity.
class SwipeRecognizer {
public:
    static constexpr double minDistancePx = 40;
    static constexpr int maxDurationMs = 500;

    // The stage must outlive the recogniser or be detached from it first.
    explicit SwipeRecognizer(display::Stage& stage);
    ~SwipeRecognizer();
    SwipeRecognizer(const SwipeRecognizer&) = delete;
    SwipeRecognizer& operator=(const SwipeRecognizer&) = delete;

    // Removes the recogniser's listeners; it sees no further events.
    void detach();

private:
    void onDown(double x, double y);
    void onUp(double x, double y);

    display::Stage* m_stage;
    events::ListenerPtr m_down;
    events::ListenerPtr m_up;
    events::ListenerPtr m_out;
    bool m_dragging = false;
    double m_startX = 0;
    double m_startY = 0;
    int m_startMs = 0;
};

} // namespace platform::ui
