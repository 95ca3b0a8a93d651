#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace com::vantrel::models::scene {

// An integer-keyed map that iterates in the order its keys were first set, so the scene's tables walk
// in data order. Setting a present key replaces its value in place. Entries read like std::map's
// (`first`, `second`).
template <class V>
class OrderedIntMap {
public:
    using value_type = std::pair<int, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // Adds the entry, or replaces the value of a present key.
    void set(int key, V value) {
        auto [slot, isNew] = m_index.try_emplace(key, m_entries.size());
        if (isNew)
            m_entries.emplace_back(key, std::move(value));
        else
            m_entries[slot->second].second = std::move(value);
    }
    // Removes the entry; later entries keep their order.
    bool erase(int key) {
        auto found = m_index.find(key);
        if (found == m_index.end())
            return false;
        const std::size_t at = found->second;
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        m_index.erase(found);
        for (auto& [k, slot] : m_index)
            if (slot > at)
                --slot;
        return true;
    }
    void clear() {
        m_entries.clear();
        m_index.clear();
    }

    iterator find(int key) {
        auto found = m_index.find(key);
        return found == m_index.end() ? end() : begin() + static_cast<std::ptrdiff_t>(found->second);
    }
    const_iterator find(int key) const {
        auto found = m_index.find(key);
        return found == m_index.end() ? end() : begin() + static_cast<std::ptrdiff_t>(found->second);
    }
    bool contains(int key) const { return m_index.count(key) != 0; }
    std::size_t count(int key) const { return m_index.count(key); }
    // The value under the key; a default value (null for pointers) when absent.
    V get(int key) const {
        auto found = find(key);
        return found == end() ? V{} : found->second;
    }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

private:
    std::vector<value_type> m_entries;
    std::unordered_map<int, std::size_t> m_index;
};

} // namespace com::vantrel::models::scene
