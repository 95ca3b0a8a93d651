#pragma once

#include "platform/events/Event.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::events {

// A listener is a shared callable; add and remove compare it by identity, not by what it calls.
using Listener = std::function<void(Event&)>;
using ListenerPtr = std::shared_ptr<Listener>;

// Wraps a callable as a listener. With an event subclass as E, the callable receives that subclass
// (a listener registered for the wrong event type throws std::bad_cast when called).
template <typename E = Event, typename F>
ListenerPtr makeListener(F&& fn) {
    if constexpr (std::is_same_v<E, Event>) {
        return std::make_shared<Listener>(std::forward<F>(fn));
    } else {
        return std::make_shared<Listener>(
            [f = std::forward<F>(fn)](Event& event) mutable { f(dynamic_cast<E&>(event)); });
    }
}

// Synchronous dispatch by type: higher priority first, equal priorities in the order they were added.
// The listeners of a type are snapshotted when a dispatch starts: one added meanwhile waits for the next
// dispatch, one removed before its turn is skipped. Exceptions from listeners propagate.
class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A second add of the same (type, listener, useCapture) is ignored. Weak references are not kept
    // weak: the flag is accepted and ignored.
    void addEventListener(std::string_view type, const ListenerPtr& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false);
    void removeEventListener(std::string_view type, const ListenerPtr& listener, bool useCapture = false);
    bool hasEventListener(std::string_view type) const;

    // Returns false when a listener prevented the (cancelable) event.
    bool dispatchEvent(Event& event);

private:
    struct Entry {
        ListenerPtr listener;
        int priority;
        bool useCapture;
        bool removed = false;
    };
    // Copy on write, so that a dispatch keeps its snapshot without copying the list.
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    std::map<std::string, std::shared_ptr<const EntryList>, std::less<>> m_listeners;
};

} // namespace platform::events
