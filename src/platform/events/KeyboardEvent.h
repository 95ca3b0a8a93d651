/*
 * Describes one key change by two codes and three modifier flags, all of which a listener may
 * rewrite for the listeners that run after it in the same dispatch.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

// A key press or release on the stage; `keyCode` comes from the platform's key table.
class KeyboardEvent : public Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";

    // Bubbles is fixed to true and cancelable to false, so preventDefault does nothing on a key
    // event and dispatchEvent returns true for it whatever the listeners do.
    explicit KeyboardEvent(std::string_view type, int keyCode = 0, int charCode = 0, bool shiftKey = false,
                           bool ctrlKey = false, bool altKey = false)
        : Event(type, true, false), m_keyCode(keyCode), m_charCode(charCode), m_shiftKey(shiftKey),
          m_ctrlKey(ctrlKey), m_altKey(altKey) {}

    int keyCode() const { return m_keyCode; }
    void setKeyCode(int keyCode) { m_keyCode = keyCode; }
    int charCode() const { return m_charCode; }
    void setCharCode(int charCode) { m_charCode = charCode; }
    bool shiftKey() const { return m_shiftKey; }
    void setShiftKey(bool down) { m_shiftKey = down; }
    bool ctrlKey() const { return m_ctrlKey; }
    void setCtrlKey(bool down) { m_ctrlKey = down; }
    bool altKey() const { return m_altKey; }
    void setAltKey(bool down) { m_altKey = down; }

private:
    int m_keyCode;
    int m_charCode;
    bool m_shiftKey;
    bool m_ctrlKey;
    bool m_altKey;
};

} // namespace platform::events
