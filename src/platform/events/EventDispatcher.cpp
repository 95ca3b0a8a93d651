#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform::events {

namespace {

// Room kept for the next listener lists and entries, so that a listener added and removed again and again
// (a sound channel's, once per effect) allocates nothing. Events are dispatched on the main thread.
struct Spares {
    std::vector<std::shared_ptr<void>> entries;
    std::vector<std::shared_ptr<void>> lists;
    ~Spares();
};
thread_local Spares t_spares;
// A thread's objects go before the process's statics: dispatchers that die later (the application's,
// at exit) find the room gone and allocate and free as plain lists do. A plain flag, never destroyed.
thread_local bool t_sparesGone = false;

Spares::~Spares() {
    t_sparesGone = true;
}

Spares* spares() {
    return t_sparesGone ? nullptr : &t_spares;
}

void keepEntry(std::shared_ptr<void> entry) {
    if (Spares* kept = spares()) {
        kept->entries.push_back(std::move(entry));
    }
}

// An empty list, with room when one was given back.
template <class List>
std::shared_ptr<List> spareList() {
    Spares* kept = spares();
    if (!kept || kept->lists.empty()) {
        return std::make_shared<List>();
    }
    auto list = std::static_pointer_cast<List>(std::move(kept->lists.back()));
    kept->lists.pop_back();
    return list;
}

} // namespace

void EventDispatcher::addEventListener(std::string_view type, const ListenerPtr& listener, bool useCapture,
                                       int priority, bool /*useWeakReference*/) {
    if (!listener) {
        return;
    }
    auto found = m_listeners.find(type);
    const EntryList* old = found == m_listeners.end() ? nullptr : found->second.get();
    if (old) {
        for (const auto& entry : *old) {
            if (entry->listener == listener && entry->useCapture == useCapture) {
                return;
            }
        }
    }
    // A list that no dispatch holds changes in place; one being walked is copied first.
    std::shared_ptr<EntryList> list;
    if (old && found->second.use_count() == 1) {
        list = std::const_pointer_cast<EntryList>(found->second);
    } else {
        list = spareList<EntryList>();
        if (old) {
            *list = *old;
        }
    }
    std::shared_ptr<Entry> entry;
    Spares* kept = spares();
    if (!kept || kept->entries.empty()) {
        entry = std::make_shared<Entry>(Entry{listener, priority, useCapture});
    } else {
        entry = std::static_pointer_cast<Entry>(std::move(kept->entries.back()));
        kept->entries.pop_back();
        *entry = Entry{listener, priority, useCapture};
    }
    // After every entry of the same or a higher priority.
    auto at = std::find_if(list->begin(), list->end(),
                           [priority](const std::shared_ptr<Entry>& e) { return e->priority < priority; });
    list->insert(at, std::move(entry));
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
    if (found->second.use_count() == 1) {
        // No dispatch holds the list: it shrinks in place and keeps its room.
        auto& list = const_cast<EntryList&>(old);
        auto at = list.begin() + (match - old.begin());
        // Spared only when no snapshot holds it: a dispatch under way still reads its flag.
        if (at->use_count() == 1) {
            at->get()->listener = nullptr;
            keepEntry(std::move(*at));
        }
        list.erase(at);
        return;
    }
    // The type keeps a list, empty when this was its last listener.
    auto list = spareList<EntryList>();
    for (auto it = old.begin(); it != old.end(); ++it) {
        if (it != match) {
            list->push_back(*it);
        }
    }
    found->second = std::move(list);
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    auto found = m_listeners.find(type);
    return found != m_listeners.end() && !found->second->empty();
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
        if (snapshot.use_count() == 1) {
            // Replaced while it was walked and held by nobody now: its room serves the next copy.
            auto list = std::const_pointer_cast<EntryList>(std::move(snapshot));
            for (auto& entry : *list) {
                // An entry another list still holds stays as it is.
                if (entry.use_count() == 1) {
                    entry->listener = nullptr;
                    keepEntry(std::move(entry));
                }
            }
            list->clear();
            if (Spares* kept = spares()) {
                kept->lists.push_back(std::move(list));
            }
        }
    }
    return !event.isDefaultPrevented();
}

} // namespace platform::events
