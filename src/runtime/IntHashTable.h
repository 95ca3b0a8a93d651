#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <type_traits>
#include <utility>
#include <vector>

namespace runtime {

// The integer-keyed hash table of the engine's tables (actors, regions, layers, collision pairs, contacts).
// It iterates in insertion order, and a walk survives changes made while it runs: removing the entry being
// visited, or a later one (which is then not visited), and adding entries (which the walk reaches at the
// end). `set` adds an entry even under a present key, and a look-up by that key finds the earliest; `replace`
// changes the earliest entry's value in place. Look-up, set and remove are O(1) on average, and a walk
// never allocates.
template <class V>
class IntHashTable {
    struct Slot {
        int key;
        int nextInBucket; // the next slot of the same bucket, in insertion order; -1 ends the chain
        bool alive;
        V value;
    };

public:
    // What a walk hands out; `value` refers to the entry's value, which stays where it is while any walk
    // runs.
    struct Item {
        int key;
        V& value;
    };
    struct ConstItem {
        int key;
        const V& value;
    };

    // `capacity` is a hint of the entries expected. `reuseIterator` records that the table is walked every
    // step; walks here never allocate whatever it says.
    explicit IntHashTable(int capacity = 16, bool reuseIterator = false) : m_reuseIterator(reuseIterator) {
        std::size_t buckets = 8;
        while (buckets < static_cast<std::size_t>(capacity > 0 ? capacity : 0))
            buckets *= 2;
        resetBuckets(buckets);
    }
    IntHashTable(const IntHashTable&) = delete;
    IntHashTable& operator=(const IntHashTable&) = delete;
    IntHashTable(IntHashTable&&) noexcept = default;
    IntHashTable& operator=(IntHashTable&&) noexcept = default;

    // Adds an entry, also when the key is present. True when the key was new.
    bool set(int key, V value) {
        bool isNew = findSlot(key) < 0;
        append(key, std::move(value));
        return isNew;
    }

    // Replaces the value of the earliest entry under the key, or adds one. True when the key was new.
    bool replace(int key, V value) {
        int slot = findSlot(key);
        if (slot >= 0) {
            m_slots[static_cast<std::size_t>(slot)].value = std::move(value);
            return false;
        }
        append(key, std::move(value));
        return true;
    }

    // The earliest entry's value; a default value (null for pointers) when the key is absent.
    V get(int key) const {
        const V* value = find(key);
        return value ? *value : V{};
    }
    V* find(int key) {
        int slot = findSlot(key);
        return slot < 0 ? nullptr : &m_slots[static_cast<std::size_t>(slot)].value;
    }
    const V* find(int key) const {
        int slot = findSlot(key);
        return slot < 0 ? nullptr : &m_slots[static_cast<std::size_t>(slot)].value;
    }
    bool exists(int key) const { return findSlot(key) >= 0; }

    // Removes the earliest entry under the key; a later one under the same key is found from then on.
    // True when an entry was removed.
    bool remove(int key) {
        int* link = &m_buckets[bucketOf(key)];
        while (*link >= 0) {
            Slot& slot = m_slots[static_cast<std::size_t>(*link)];
            if (slot.key == key) {
                *link = slot.nextInBucket;
                kill(slot);
                compactIfIdle();
                return true;
            }
            link = &slot.nextInBucket;
        }
        return false;
    }

    // Keeps the storage, so a table emptied and refilled every step stops allocating once warm.
    void clear() {
        for (std::size_t i = 0; i < m_used; ++i)
            if (m_slots[i].alive)
                kill(m_slots[i]);
        std::fill(m_buckets.begin(), m_buckets.end(), -1);
        compactIfIdle();
    }

    // The number of entries, duplicates of a key included.
    int size() const { return m_live; }
    bool isEmpty() const { return m_live == 0; }
    bool reusesIterator() const { return m_reuseIterator; }

    // --- Walks in insertion order ---
    struct End {};

    template <bool Const>
    class Walk {
        using Table = std::conditional_t<Const, const IntHashTable, IntHashTable>;

    public:
        Walk(Table* table, std::size_t index) : m_table(table), m_index(index) {
            ++m_table->m_walks;
            skipDead();
        }
        Walk(const Walk& other) : m_table(other.m_table), m_index(other.m_index) { ++m_table->m_walks; }
        Walk& operator=(const Walk& other) {
            Walk copy(other);
            std::swap(m_table, copy.m_table);
            std::swap(m_index, copy.m_index);
            return *this;
        }
        ~Walk() { --m_table->m_walks; }

        std::conditional_t<Const, ConstItem, Item> operator*() const {
            auto& slot = m_table->m_slots[m_index];
            return {slot.key, slot.value};
        }
        Walk& operator++() {
            ++m_index;
            skipDead();
            return *this;
        }
        // The table's current size is read at every step, so entries added during the walk are reached.
        bool operator==(End) const { return m_index >= m_table->m_used; }

    private:
        void skipDead() {
            while (m_index < m_table->m_used && !m_table->m_slots[m_index].alive)
                ++m_index;
        }

        Table* m_table;
        std::size_t m_index;
    };

    Walk<false> begin() { return Walk<false>(this, 0); }
    Walk<true> begin() const { return Walk<true>(this, 0); }
    End end() const { return {}; }

private:
    std::size_t bucketOf(int key) const {
        // Fibonacci hashing spreads the consecutive IDs the engine hands out.
        return static_cast<std::size_t>((static_cast<std::uint32_t>(key) * 2654435769u) >> m_shift);
    }

    int findSlot(int key) const {
        for (int i = m_buckets[bucketOf(key)]; i >= 0;) {
            const Slot& slot = m_slots[static_cast<std::size_t>(i)];
            if (slot.key == key)
                return i;
            i = slot.nextInBucket;
        }
        return -1;
    }

    void append(int key, V value) {
        compactIfIdle(m_used >= m_slots.size());
        if (static_cast<std::size_t>(m_live) >= m_buckets.size())
            rehash(m_buckets.size() * 2);
        int index = static_cast<int>(m_used);
        // Full while a walk keeps it from compacting: half as many again as spare slots, so a table that
        // fills during its walks grows a few times in a long run, not at every fill.
        if (m_used >= m_slots.size())
            m_slots.resize(m_slots.size() + (m_walks > 0 ? std::max<std::size_t>(1, m_slots.size() / 2) : 1));
        m_slots[m_used] = Slot{key, -1, true, std::move(value)};
        ++m_used;
        ++m_live;
        link(index);
    }

    // Appends the slot to its bucket's chain, so a chain stays in insertion order and finds the earliest.
    void link(int index) {
        Slot& slot = m_slots[static_cast<std::size_t>(index)];
        slot.nextInBucket = -1;
        int* tail = &m_buckets[bucketOf(slot.key)];
        while (*tail >= 0)
            tail = &m_slots[static_cast<std::size_t>(*tail)].nextInBucket;
        *tail = index;
    }

    // A dead slot keeps its place, so a walk standing on it or before it still finds its way.
    void kill(Slot& slot) {
        slot.alive = false;
        slot.value = V{}; // let go of what it held now, not at the next compaction
        --m_live;
        ++m_dead;
    }

    void resetBuckets(std::size_t count) {
        m_buckets.assign(count, -1);
        m_shift = 32;
        for (std::size_t c = count; c > 1; c >>= 1)
            --m_shift;
    }

    void rehash(std::size_t buckets) {
        resetBuckets(buckets);
        // Linking back to front at the heads keeps every chain in insertion order without a tail walk.
        for (std::size_t i = m_used; i-- > 0;) {
            Slot& slot = m_slots[i];
            if (!slot.alive)
                continue;
            int& head = m_buckets[bucketOf(slot.key)];
            slot.nextInBucket = head;
            head = static_cast<int>(i);
        }
    }

    // Dead slots are dropped only while no walk runs, since walks hold slot positions. With every slot in
    // use (`full`), a quarter of them dead is enough: the table then reuses its storage rather than grow it,
    // so one whose entries come and go a few at a time stops allocating at the room its live entries need.
    void compactIfIdle(bool full = false) {
        if (m_walks > 0 || m_dead == 0)
            return;
        if (m_live == 0) {
            m_used = 0;
        } else {
            if (full ? m_dead * 4 < static_cast<int>(m_used) : (m_dead < 16 || m_dead < m_live))
                return;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < m_used; ++i)
                if (m_slots[i].alive) {
                    if (kept != i) {
                        m_slots[kept] = std::move(m_slots[i]);
                        m_slots[i].value = V{};
                    }
                    ++kept;
                }
            m_used = kept;
            rehash(m_buckets.size());
        }
        m_dead = 0;
    }

    // Insertion order, in a deque so that values stay in place as entries are added; it makes its first
    // block when it is made, so a table's first entries (an actor's first collision in a step) allocate
    // nothing. Only the first `m_used` slots are in use: the rest are spare storage, dead and holding
    // default values, kept for the next entries.
    std::deque<Slot> m_slots;
    std::size_t m_used = 0;
    std::vector<int> m_buckets;
    int m_shift = 29;
    int m_live = 0;
    int m_dead = 0;
    mutable int m_walks = 0;
    bool m_reuseIterator;
};

// A set of unordered pairs of integer keys, made for the pairs of actors handled in one step: (a, b) and
// (b, a) are the same pair. One probe of a flat table per look-up, and `clear` is O(1) (entries carry the
// generation they were added in), so a table emptied every step costs nothing to empty and, once grown,
// never allocates.
class IntPairSet {
public:
    explicit IntPairSet(int capacity = 32) {
        std::size_t slots = 16;
        while (slots < static_cast<std::size_t>(capacity > 0 ? capacity : 0) * 2)
            slots *= 2;
        m_slots.assign(slots, Slot{});
    }

    bool contains(int a, int b) const {
        const std::uint64_t key = keyOf(a, b);
        for (std::size_t i = indexOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (slot.generation != m_generation)
                return false;
            if (slot.key == key)
                return true;
        }
    }

    // True when the pair was new.
    bool insert(int a, int b) {
        const std::uint64_t key = keyOf(a, b);
        for (std::size_t i = indexOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[i];
            if (slot.generation != m_generation) {
                slot = Slot{key, m_generation};
                // Kept at most half full, so a probe ends soon at a free slot.
                if (++m_size * 2 > m_slots.size())
                    grow();
                return true;
            }
            if (slot.key == key)
                return false;
        }
    }

    void clear() {
        m_size = 0;
        if (++m_generation == 0) {
            // Once in 2^32 clears the stamps could be taken for current ones: start them afresh.
            std::fill(m_slots.begin(), m_slots.end(), Slot{});
            m_generation = 1;
        }
    }

    int size() const { return static_cast<int>(m_size); }
    bool isEmpty() const { return m_size == 0; }

private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t generation = 0; // 0 is never current, so a fresh slot is free
    };

    static std::uint64_t keyOf(int a, int b) {
        const auto lo = static_cast<std::uint32_t>(a < b ? a : b);
        const auto hi = static_cast<std::uint32_t>(a < b ? b : a);
        return (static_cast<std::uint64_t>(hi) << 32) | lo;
    }
    std::size_t indexOf(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (m_slots.size() - 1);
    }

    void grow() {
        std::vector<Slot> old(m_slots.size() * 2, Slot{});
        old.swap(m_slots);
        const std::uint32_t current = m_generation;
        m_size = 0;
        for (const Slot& slot : old)
            if (slot.generation == current)
                for (std::size_t i = indexOf(slot.key);; i = (i + 1) & (m_slots.size() - 1))
                    if (m_slots[i].generation != current) {
                        m_slots[i] = slot;
                        ++m_size;
                        break;
                    }
    }

    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
    std::uint32_t m_generation = 1;
};

} // namespace runtime
