#pragma once

#include <string>
#include <string_view>

namespace platform::events {

class EventDispatcher;

// An event sent through an EventDispatcher. There is only a target phase: `target` and `currentTarget`
// are the dispatcher, set while it dispatches.
class Event {
public:
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view DEACTIVATE = "deactivate";
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view SOUND_COMPLETE = "soundComplete";

    explicit Event(std::string_view type, bool bubbles = false, bool cancelable = false);
    virtual ~Event() = default;

    const std::string& type() const { return m_type; }
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }

    // Non-owning: valid while the event is being dispatched.
    EventDispatcher* target() const { return m_target; }
    EventDispatcher* currentTarget() const { return m_currentTarget; }

    // Only a cancelable event can be prevented.
    void preventDefault();
    bool isDefaultPrevented() const { return m_defaultPrevented; }

private:
    friend class EventDispatcher;

    std::string m_type;
    bool m_bubbles;
    bool m_cancelable;
    bool m_defaultPrevented = false;
    EventDispatcher* m_target = nullptr;
    EventDispatcher* m_currentTarget = nullptr;
};

} // namespace platform::events
