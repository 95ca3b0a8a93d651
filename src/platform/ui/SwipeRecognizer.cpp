/*
 * Measures one drag at a time through three stage listeners: a press records the place and time, a
 * release tests them and may dispatch the swipe, and leaving the window drops the drag. The
 * destructor detaches, and a second detach does nothing because the stage pointer is null by then.
 */
#include "platform/ui/SwipeRecognizer.h"

#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/SwipeEvent.h"
#include "platform/system/System.h"

#include <cmath>

namespace platform::ui {

using events::MouseEvent;

// The listeners capture this object, so they must be off the stage before it is destroyed. They
// are kept as members because removal needs the same pointers.
SwipeRecognizer::SwipeRecognizer(display::Stage& stage) : m_stage(&stage) {
    m_down = events::makeListener<MouseEvent>([this](MouseEvent& e) { onDown(e.stageX(), e.stageY()); });
    m_up = events::makeListener<MouseEvent>([this](MouseEvent& e) { onUp(e.stageX(), e.stageY()); });
    m_out = events::makeListener([this](events::Event&) { m_dragging = false; });
    stage.addEventListener(MouseEvent::MOUSE_DOWN, m_down);
    stage.addEventListener(MouseEvent::MOUSE_UP, m_up);
    stage.addEventListener(MouseEvent::MOUSE_OUT, m_out);
}

SwipeRecognizer::~SwipeRecognizer() {
    detach();
}

void SwipeRecognizer::detach() {
    if (!m_stage)
        return;
    m_stage->removeEventListener(MouseEvent::MOUSE_DOWN, m_down);
    m_stage->removeEventListener(MouseEvent::MOUSE_UP, m_up);
    m_stage->removeEventListener(MouseEvent::MOUSE_OUT, m_out);
    m_stage = nullptr;
    m_dragging = false;
}

void SwipeRecognizer::onDown(double x, double y) {
    m_dragging = true;
    m_startX = x;
    m_startY = y;
    m_startMs = system::System::getTimer();
}

void SwipeRecognizer::onUp(double x, double y) {
    if (!m_dragging || !m_stage)
        return;
    m_dragging = false;
    double dx = x - m_startX;
    double dy = y - m_startY;
    // Both limits are inclusive, and the distance is the straight line from press to release: a
    // drag of 24 by 32 px is exactly 40 and counts if it took 500 ms or less.
    if (system::System::getTimer() - m_startMs > maxDurationMs || std::hypot(dx, dy) < minDistancePx)
        return;
    events::SwipeEvent swipe(events::SwipeEvent::SWIPE, geom::Point{dx, dy});
    m_stage->dispatchEvent(swipe);
}

} // namespace platform::ui
