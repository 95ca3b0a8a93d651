/*
 * Keeps entries in a vector in insertion order and finds keys by a linear scan while there are at
 * most eight. From the ninth entry on, a hash index maps each key to its position in the vector,
 * so a change of position has to reach the index too. Pointers from find hold only until an entry
 * is added or removed.
 */
#include "runtime/Map.h"

namespace runtime {

// A key listed twice keeps its first place and takes the last value.
Map::Map(std::initializer_list<Entry> entries) {
    for (const auto& entry : entries)
        set(entry.key, entry.value);
}

int Map::indexOf(std::string_view key) const {
    if (m_entries.size() > indexFrom) {
        auto found = m_index.find(key);
        return found == m_index.end() ? -1 : found->second;
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].key == key)
            return static_cast<int>(i);
    return -1;
}

void Map::rebuildIndex() {
    m_index.clear();
    if (m_entries.size() <= indexFrom)
        return;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_index.emplace(m_entries[i].key, static_cast<int>(i));
}

bool Map::exists(std::string_view key) const {
    return indexOf(key) >= 0;
}

Dynamic Map::get(std::string_view key) const {
    const Dynamic* value = find(key);
    return value ? *value : Dynamic();
}

const Dynamic* Map::find(std::string_view key) const {
    int index = indexOf(key);
    return index < 0 ? nullptr : &m_entries[static_cast<std::size_t>(index)].value;
}

Dynamic* Map::find(std::string_view key) {
    int index = indexOf(key);
    return index < 0 ? nullptr : &m_entries[static_cast<std::size_t>(index)].value;
}

void Map::set(std::string_view key, Dynamic value) {
    if (Dynamic* present = find(key)) {
        *present = std::move(value);
        return;
    }
    m_entries.push_back(Entry{std::string(key), std::move(value)});
    // The ninth entry triggers indexing of all nine; later ones add just their own position, the
    // last.
    if (m_entries.size() == indexFrom + 1)
        rebuildIndex();
    else if (m_entries.size() > indexFrom + 1)
        m_index.emplace(m_entries.back().key, static_cast<int>(m_entries.size() - 1));
}

bool Map::remove(std::string_view key) {
    int index = indexOf(key);
    if (index < 0)
        return false;
    m_entries.erase(m_entries.begin() + index);
    // Erasing moves the later entries down by one, so their indexed positions are stale. Going
    // from nine entries to eight leaves the index empty.
    rebuildIndex();
    return true;
}

void Map::clear() {
    m_entries.clear();
    m_index.clear();
}

std::vector<std::string> Map::keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        keys.push_back(entry.key);
    return keys;
}

std::vector<Dynamic> Map::values() const {
    std::vector<Dynamic> values;
    values.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        values.push_back(entry.value);
    return values;
}

} // namespace runtime
