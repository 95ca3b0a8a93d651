#pragma once

#include "runtime/Dynamic.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace runtime {

// A text-keyed map of values that iterates in insertion order. Setting a present key replaces its value in
// place; removing a key keeps the order of the others.
class Map {
public:
    struct Entry {
        std::string key;
        Dynamic value;
    };

    Map() = default;
    Map(std::initializer_list<Entry> entries);

    int size() const noexcept { return static_cast<int>(m_entries.size()); }
    bool empty() const noexcept { return m_entries.empty(); }

    bool exists(std::string_view key) const;
    // Null when the key is absent.
    Dynamic get(std::string_view key) const;
    const Dynamic* find(std::string_view key) const;
    Dynamic* find(std::string_view key);
    void set(std::string_view key, Dynamic value);
    // True when the key was there.
    bool remove(std::string_view key);
    void clear();

    std::vector<std::string> keys() const;
    std::vector<Dynamic> values() const;
    // Entries in insertion order; use set() to change a value.
    std::vector<Entry>::const_iterator begin() const noexcept { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const noexcept { return m_entries.end(); }
    const Entry& entryAt(int index) const { return m_entries.at(static_cast<std::size_t>(index)); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    // Small maps are searched linearly; the index is built once a map grows past this.
    static constexpr std::size_t indexFrom = 8;

    int indexOf(std::string_view key) const;
    void rebuildIndex();

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, int, KeyHash, std::equal_to<>> m_index;
};

} // namespace runtime
