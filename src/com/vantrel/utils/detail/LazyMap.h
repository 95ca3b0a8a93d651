#pragma once

// Internal to com/vantrel/utils: the shared body of LazyIntMap and LazyStringMap.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace com::vantrel::utils::detail {

template <class V>
bool isNullValue(const V& value) {
    if constexpr (requires { value == nullptr; }) {
        return value == nullptr;
    } else if constexpr (requires { value.isNull(); }) {
        return value.isNull();
    } else {
        return false;
    }
}

template <class Key>
std::string keyText(const Key& key) {
    if constexpr (std::is_arithmetic_v<Key>) {
        return std::to_string(key);
    } else {
        return "'" + std::string(key) + "'";
    }
}

// A map that builds a missing value with its loader on first request and keeps it. A stored null counts
// as missing for `get`, so the loader runs again for it, but as present for `exists`.
template <class Key, class V>
class LazyMap {
public:
    using Map = std::unordered_map<Key, V>;
    using Initializer = std::function<V(const Key&)>;

    // The inner map is shared with the caller: entries it puts there directly are seen by later lookups.
    LazyMap(std::shared_ptr<Map> map, Initializer initializer)
        : map(map ? std::move(map) : std::make_shared<Map>()), initializer(std::move(initializer)) {}

    // Whatever the loader throws propagates, and nothing is stored then.
    V get(const Key& key) {
        auto found = map->find(key);
        if (found != map->end() && !isNullValue(found->second)) {
            return found->second;
        }
        if (!initializer) {
            throw std::logic_error("lazy map: no initializer to build the value for key " + keyText(key));
        }
        V value = initializer(key);
        (*map)[key] = value;
        return value;
    }

    void set(const Key& key, V value) { (*map)[key] = std::move(value); }
    // Already built (a stored null included); never runs the loader.
    bool exists(const Key& key) const { return map->find(key) != map->end(); }
    // True when the key was there; the next get runs the loader again.
    bool remove(const Key& key) { return map->erase(key) > 0; }

    std::vector<Key> keys() const {
        std::vector<Key> out;
        out.reserve(map->size());
        for (const auto& entry : *map) {
            out.push_back(entry.first);
        }
        return out;
    }

    // The values built so far.
    std::vector<V> iterator() const {
        std::vector<V> out;
        out.reserve(map->size());
        for (const auto& entry : *map) {
            out.push_back(entry.second);
        }
        return out;
    }

    std::shared_ptr<Map> map;
    Initializer initializer;
};

} // namespace com::vantrel::utils::detail
