#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform::events {

// A typed callback list: add and remove by identity of the shared slot, dispatch in the order added.
// Like EventDispatcher, a dispatch works on a snapshot: a slot added meanwhile waits for the next
// dispatch, one removed before its turn is skipped.
template <typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;
    using SlotPtr = std::shared_ptr<Slot>;

    // A slot already present is not added twice. Returns the slot, for a later remove.
    SlotPtr add(SlotPtr slot) {
        if (!slot || has(slot)) {
            return slot;
        }
        auto list = m_entries ? std::make_shared<EntryList>(*m_entries) : std::make_shared<EntryList>();
        list->push_back(std::make_shared<Entry>(Entry{slot}));
        m_entries = std::move(list);
        return slot;
    }

    template <typename F>
    requires(!std::is_convertible_v<F, SlotPtr>) SlotPtr add(F&& fn) {
        return add(std::make_shared<Slot>(std::forward<F>(fn)));
    }

    void remove(const SlotPtr& slot) {
        if (!m_entries) {
            return;
        }
        auto list = std::make_shared<EntryList>();
        for (const auto& entry : *m_entries) {
            if (entry->slot == slot) {
                entry->removed = true;
            } else {
                list->push_back(entry);
            }
        }
        m_entries = list->empty() ? nullptr : std::move(list);
    }

    void removeAll() {
        if (m_entries) {
            for (const auto& entry : *m_entries) {
                entry->removed = true;
            }
        }
        m_entries = nullptr;
    }

    bool has(const SlotPtr& slot) const {
        return m_entries && std::any_of(m_entries->begin(), m_entries->end(),
                                        [&](const std::shared_ptr<Entry>& e) { return e->slot == slot; });
    }

    std::size_t size() const { return m_entries ? m_entries->size() : 0; }

    void dispatch(Args... args) const {
        std::shared_ptr<const EntryList> snapshot = m_entries;
        if (!snapshot) {
            return;
        }
        for (const auto& entry : *snapshot) {
            if (!entry->removed) {
                (*entry->slot)(args...);
            }
        }
    }

private:
    struct Entry {
        SlotPtr slot;
        bool removed = false;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    std::shared_ptr<const EntryList> m_entries;
};

} // namespace platform::events
