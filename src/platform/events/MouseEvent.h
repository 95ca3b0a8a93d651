/*
 * Carries a position, a wheel step count and a button flag, kept as independent values: changing
 * one through its setter leaves the others as they were.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

// Mouse input on the stage, in window pixels.
class MouseEvent : public Event {
public:
    static constexpr std::string_view MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr std::string_view MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr std::string_view MOUSE_DOWN = "mouseDown";
    static constexpr std::string_view MOUSE_MOVE = "mouseMove";
    static constexpr std::string_view MOUSE_OUT = "mouseOut";
    static constexpr std::string_view MOUSE_UP = "mouseUp";
    static constexpr std::string_view MOUSE_WHEEL = "mouseWheel";
    static constexpr std::string_view RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr std::string_view RIGHT_MOUSE_UP = "rightMouseUp";

    // Bubbles is fixed to true and cancelable to false, so a listener cannot veto mouse input
    // through preventDefault. The defaults suit events without a wheel step: delta stays 0 unless
    // it is passed or set later.
    explicit MouseEvent(std::string_view type, double stageX = 0, double stageY = 0, int delta = 0,
                        bool buttonDown = false)
        : Event(type, true, false), m_stageX(stageX), m_stageY(stageY), m_delta(delta),
          m_buttonDown(buttonDown) {}

    // Held as doubles, so a position between two pixels keeps its fraction.
    double stageX() const { return m_stageX; }
    void setStageX(double x) { m_stageX = x; }
    double stageY() const { return m_stageY; }
    void setStageY(double y) { m_stageY = y; }
    // Wheel steps, positive away from the user.
    int delta() const { return m_delta; }
    void setDelta(int delta) { m_delta = delta; }
    // Independent of the type: a MOUSE_DOWN event built with the defaults still reads false here.
    bool buttonDown() const { return m_buttonDown; }
    void setButtonDown(bool down) { m_buttonDown = down; }

private:
    double m_stageX;
    double m_stageY;
    int m_delta;
    bool m_buttonDown;
};

} // namespace platform::events
