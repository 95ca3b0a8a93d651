#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform::events {

void EventDispatcher::addEventListener(std::string_view type, const ListenerPtr& listener, bool useCapture,
                                       int priority, bool /*useWeakReference*/) {
    if (!listener) {
        return;
    }
    auto found = m_listeners.find(type);
    const EntryList* old = found == m_listeners.end() ? nullptr : found->second.get();
    auto list = old ? std::make_shared<EntryList>(*old) : std::make_shared<EntryList>();
    for (const auto& entry : *list) {
        if (entry->listener == listener && entry->useCapture == useCapture) {
            return;
        }
    }
    // After every entry of the same or a higher priority.
    auto at = std::find_if(list->begin(), list->end(),
                           [priority](const std::shared_ptr<Entry>& e) { return e->priority < priority; });
    list->insert(at, std::make_shared<Entry>(Entry{listener, priority, useCapture}));
    if (found == m_listeners.end()) {
        m_listeners.emplace(std::string(type), std::move(list));
    } else {
        found->second = std::move(list);
    }
}

void EventDispatcher::removeEventListener(std::string_view type, const ListenerPtr& listener,
                                          bool useCapture) {
    auto found = m_listeners.find(type);
    if (found == m_listeners.end()) {
        return;
    }
    const EntryList& old = *found->second;
    auto match = std::find_if(old.begin(), old.end(), [&](const std::shared_ptr<Entry>& e) {
        return e->listener == listener && e->useCapture == useCapture;
    });
    if (match == old.end()) {
        return;
    }
    // A dispatch under way still holds the entry in its snapshot; the flag makes it skip it.
    (*match)->removed = true;
    if (old.size() == 1) {
        m_listeners.erase(found);
        return;
    }
    auto list = std::make_shared<EntryList>();
    list->reserve(old.size() - 1);
    for (auto it = old.begin(); it != old.end(); ++it) {
        if (it != match) {
            list->push_back(*it);
        }
    }
    found->second = std::move(list);
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return m_listeners.find(type) != m_listeners.end();
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.m_target = this;
    event.m_currentTarget = this;
    auto found = m_listeners.find(event.type());
    if (found != m_listeners.end()) {
        // A listener may remove the last reference to this dispatcher: only the snapshot is used below.
        std::shared_ptr<const EntryList> snapshot = found->second;
        for (const auto& entry : *snapshot) {
            // Capture listeners never run: there is only a target phase.
            if (entry->removed || entry->useCapture) {
                continue;
            }
            (*entry->listener)(event);
        }
    }
    return !event.isDefaultPrevented();
}

} // namespace platform::events
