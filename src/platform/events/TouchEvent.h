/*
 * Ties a position on the stage to a finger's id, so listeners can tell apart several touches that
 * share one event type.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

// A finger on the stage; `touchPointID` is the lowest id free when the finger went down.
class TouchEvent : public Event {
public:
    static constexpr std::string_view TOUCH_BEGIN = "touchBegin";
    static constexpr std::string_view TOUCH_END = "touchEnd";
    static constexpr std::string_view TOUCH_MOVE = "touchMove";

    // Bubbles is fixed to true and cancelable to false, so preventDefault has no effect. The id
    // defaults to 0, which is also a real finger's id, not a marker for none.
    explicit TouchEvent(std::string_view type, int touchPointID = 0, double stageX = 0, double stageY = 0)
        : Event(type, true, false), m_touchPointID(touchPointID), m_stageX(stageX), m_stageY(stageY) {}

    int touchPointID() const { return m_touchPointID; }
    void setTouchPointID(int id) { m_touchPointID = id; }
    double stageX() const { return m_stageX; }
    void setStageX(double x) { m_stageX = x; }
    double stageY() const { return m_stageY; }
    void setStageY(double y) { m_stageY = y; }

private:
    int m_touchPointID;
    double m_stageX;
    double m_stageY;
};

} // namespace platform::events
