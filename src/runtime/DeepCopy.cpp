/*
 * Copies a graph of arrays and maps by pairing each source container with a new one, found again
 * by the source's address. Each deepCopy call uses a fresh Copier: copy starts with copyOf on the
 * root and then drains m_work, while fill passes elements back to copyOf, which may queue more.
 */
#include "runtime/DeepCopy.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace runtime {
namespace {

// Containers are created empty on first sight and filled from a work list, not by recursion, so neither a
// cycle nor a deeply nested value can exhaust the stack.
class Copier {
public:
    Dynamic copy(const Dynamic& root) {
        Dynamic result = copyOf(root);
        while (!m_work.empty()) {
            // Taken out before the pop, since fill can append to m_work and reallocate it.
            auto [source, target] = std::move(m_work.back());
            m_work.pop_back();
            fill(source, target);
        }
        return result;
    }

private:
    Dynamic copyOf(const Dynamic& value) {
        if (!value.isArray() && !value.isMap())
            return value;
        const void* key = value.isArray() ? static_cast<const void*>(value.ifArray()) : value.ifMap();
        auto found = m_copies.find(key);
        if (found != m_copies.end())
            return found->second;
        Dynamic made = value.isArray() ? Dynamic::newArray() : Dynamic::newMap();
        // Recorded while still empty: if array a contains itself, filling its copy finds this
        // entry and stores the same copy, closing the cycle.
        m_copies.emplace(key, made);
        m_work.emplace_back(value, made);
        return made;
    }

    void fill(const Dynamic& source, const Dynamic& target) {
        if (const Array* from = source.ifArray()) {
            Array& to = *target.ifArray();
            to.reserve(from->size());
            for (std::size_t i = 0; i < from->size(); ++i)
                to.push_back(copyOf((*from)[i]));
            return;
        }
        const Map& from = *source.ifMap();
        Map& to = *target.ifMap();
        for (int i = 0; i < from.size(); ++i) {
            const Map::Entry& entry = from.entryAt(i);
            to.set(entry.key, copyOf(entry.value));
        }
    }

    std::unordered_map<const void*, Dynamic> m_copies;
    std::vector<std::pair<Dynamic, Dynamic>> m_work;
};

} // namespace

Dynamic deepCopy(const Dynamic& value) {
    return Copier().copy(value);
}

} // namespace runtime
