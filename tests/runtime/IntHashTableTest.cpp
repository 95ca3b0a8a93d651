/*
 * Checks an insertion-ordered hash table with int keys, and the unordered pair set beside it,
 * through their public calls. Some tests fix one rule with a handful of entries: order of the
 * walk, duplicate keys, removal or clearing in mid-walk, reuse of storage. Others drive the
 * container and a plain standard-library model with the same seeded random steps and compare the
 * two. Storage reuse is observed by comparing the addresses that find returns, so those tests
 * depend on where values live as well as on what they are.
 */
#include "runtime/IntHashTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using runtime::IntHashTable;

namespace {

// Collects the keys in walk order. A key held by two entries appears twice, so tests can see
// duplicates as well as order.
std::vector<int> keysOf(const IntHashTable<std::string>& table) {
    std::vector<int> keys;
    for (auto [key, value] : table)
        keys.push_back(key);
    return keys;
}

} // namespace

TEST(IntHashTable, WalksInInsertionOrder) {
    // Six entries go into a table made with 4, so order has to hold beyond the size asked for;
    // negative, zero and large keys would expose a walk ordered by key or by hash.
    IntHashTable<std::string> table(4, true);
    for (int key : {50, -3, 7, 1000000, 0, 12})
        table.set(key, std::to_string(key));
    EXPECT_EQ(keysOf(table), (std::vector<int>{50, -3, 7, 1000000, 0, 12}));
    EXPECT_EQ(table.size(), 6);
    EXPECT_TRUE(table.reusesIterator());
}

TEST(IntHashTable, WalkSurvivesRemovalOfTheVisitedAndOfALaterEntry) {
    IntHashTable<std::string> table(16);
    for (int key = 1; key <= 6; ++key)
        table.set(key, "v" + std::to_string(key));
    // Filled inside the loop, so it records what the walk reached; keysOf afterwards records what
    // the table still holds. They differ by key 2, which was visited before it was removed.
    std::vector<int> visited;
    for (auto [key, value] : table) {
        visited.push_back(key);
        // Compared before the removals below, because removing the visited entry also releases its
        // value.
        EXPECT_EQ(value, "v" + std::to_string(key));
        if (key == 2)
            table.remove(2); // the entry being visited
        if (key == 3)
            table.remove(5); // a later entry: not visited
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(keysOf(table), (std::vector<int>{1, 3, 4, 6}));
    EXPECT_FALSE(table.exists(2));
    EXPECT_FALSE(table.exists(5));
}

TEST(IntHashTable, EntriesAddedDuringAWalkAreReached) {
    IntHashTable<std::string> table(2);
    table.set(1, "a");
    std::vector<int> visited;
    for (auto [key, value] : table) {
        visited.push_back(key);
        // The bound is what ends the walk: key 1 adds 2, 2 adds 3, and so on until 40 adds
        // nothing.
        if (key < 40)
            table.set(key + 1, "x"); // grows the table several times while walking
        // Read after the set on purpose: value was bound before the table could grow, so storage
        // that moved would leave it dangling.
        EXPECT_EQ(value, key == 1 ? "a" : "x") << "the reference stays valid across growth";
    }
    EXPECT_EQ(visited.size(), 40u);
    EXPECT_EQ(visited.back(), 40);
}

TEST(IntHashTable, WalkOverManyBlocksSkipsDeadSlotsAndFollowsRemovalsAhead) {
    // Enough entries for several storage blocks, with dead runs at and across block starts; during the
    // walk, entries ahead of it are removed (never visited) and new ones added (visited at the end).
    struct Case {
        int entries;
        int deadEvery; // every n-th entry removed before the walk (0: none)
        int deadRun;   // and this many after it
    };
    // With {100, 16, 9} keys 0 to 9 of each sixteen die and 10 to 15 live; with {200, 5, 3} only
    // keys ending in 4 or 9 live; {70, 1, 0} kills all entries, so the walk must end without a
    // visit.
    for (const Case c :
         {Case{100, 0, 0}, Case{100, 8, 1}, Case{100, 16, 9}, Case{200, 5, 3}, Case{70, 1, 0}}) {
        IntHashTable<std::string> table(4);
        std::vector<int> model;
        for (int key = 0; key < c.entries; ++key)
            table.set(key, std::to_string(key));
        for (int key = 0; key < c.entries; ++key) {
            // The test for deadEvery > 0 comes first because a remainder by zero is undefined.
            const bool dead = c.deadEvery > 0 && key % c.deadEvery <= c.deadRun;
            if (dead)
                ASSERT_TRUE(table.remove(key));
            else
                model.push_back(key);
        }
        std::vector<int> expected;
        std::vector<int> visited;
        // Holds only keys whose removal succeeded during the walk; a key already dead before it
        // makes remove return false and is not recorded.
        std::set<int> removedAhead;
        for (auto [key, value] : table) {
            ASSERT_EQ(value, std::to_string(key));
            visited.push_back(key);
            // A removed key is 1 modulo 7 and a removing key 3, so no removal cancels a later one.
            // Key 17 removes 22 when both live, and 22 then never gets to add its own follower.
            if (key + 5 < c.entries && key % 7 == 3 && table.remove(key + 5))
                removedAhead.insert(key + 5);
            // The bound on key keeps added entries, numbered from c.entries up, from adding more,
            // so the walk is finite.
            if (key < c.entries && key % 11 == 0)
                table.set(c.entries + key, std::to_string(c.entries + key));
        }
        for (int key : model)
            if (!removedAhead.count(key))
                expected.push_back(key);
        // The followers come after all the original entries, in the order their originals were
        // visited. An original removed ahead of the walk was never visited and so has no follower.
        for (int key : model)
            if (key % 11 == 0 && !removedAhead.count(key))
                expected.push_back(c.entries + key);
        EXPECT_EQ(visited, expected) << c.entries << " entries, dead every " << c.deadEvery;
    }
}

TEST(IntHashTable, SetAddsASecondEntryAndLookupFindsTheEarliest) {
    IntHashTable<std::string> table(16);
    EXPECT_TRUE(table.set(4, "first"));
    EXPECT_FALSE(table.set(4, "second")) << "the key was present";
    table.set(9, "other");
    // Three entries under two keys: size counts entries, not distinct keys.
    EXPECT_EQ(table.size(), 3);
    EXPECT_EQ(table.get(4), "first");
    EXPECT_EQ(keysOf(table), (std::vector<int>{4, 4, 9}));
    EXPECT_TRUE(table.remove(4));
    EXPECT_EQ(table.get(4), "second") << "removing the earliest uncovers the later one";
    EXPECT_TRUE(table.remove(4));
    EXPECT_FALSE(table.remove(4));
    EXPECT_EQ(table.get(4), "") << "absent keys give the default value";
    EXPECT_EQ(table.find(4), nullptr);
}

TEST(IntHashTable, ReplaceChangesTheEarliestEntryInPlace) {
    IntHashTable<std::string> table(16);
    table.set(1, "a");
    table.set(2, "b");
    table.set(2, "b2");
    // The result tells whether an entry was added: false for key 2, whose earliest value "b"
    // becomes "B" while "b2" stays, and true for key 3, which goes to the end.
    EXPECT_FALSE(table.replace(2, "B"));
    EXPECT_TRUE(table.replace(3, "c"));
    std::vector<std::pair<int, std::string>> entries;
    for (auto [key, value] : table)
        entries.emplace_back(key, value);
    EXPECT_EQ(entries, (std::vector<std::pair<int, std::string>>{{1, "a"}, {2, "B"}, {2, "b2"}, {3, "c"}}));
}

TEST(IntHashTable, RemovalReleasesTheValueAtOnce) {
    IntHashTable<std::shared_ptr<int>> table(16, true);
    auto held = std::make_shared<int>(1);
    table.set(1, held);
    for (auto [key, value] : table) {
        table.remove(key);
        // The count is 1 only if the table dropped its copy and the loop variable is a reference;
        // a copy in value would be a second owner.
        EXPECT_EQ(held.use_count(), 1) << "a removed actor must not stay alive until the walk ends";
    }
    EXPECT_EQ(table.get(1), nullptr);
}

TEST(IntHashTable, ClearDuringAWalkEndsIt) {
    IntHashTable<std::string> table(16);
    for (int key = 0; key < 5; ++key)
        table.set(key, "v");
    int visits = 0;
    for (auto [key, value] : table) {
        // Must come before clear, which ends the life of the entry that value refers to.
        EXPECT_EQ(value, "v") << key;
        ++visits;
        table.clear();
    }
    EXPECT_EQ(visits, 1);
    EXPECT_TRUE(table.isEmpty());
    // A table cleared in mid-walk has to accept entries again and show none of the old ones.
    table.set(3, "again");
    EXPECT_EQ(keysOf(table), (std::vector<int>{3}));
}

TEST(IntHashTable, ClearedTableRefillsItsOwnStorage) {
    // The engine empties and refills its table of handled pairs every step; the refill must land in the
    // slots the table already has rather than in fresh storage.
    IntHashTable<std::string> table(8, true);
    // Address of the value at each insertion index, taken while the table is still growing. The
    // later comparisons therefore also need growth to leave earlier values where they are.
    std::vector<const std::string*> first;
    for (int key = 0; key < 100; ++key) {
        table.set(key, "v");
        first.push_back(table.find(key));
    }
    for (int round = 0; round < 3; ++round) {
        table.clear();
        EXPECT_TRUE(table.isEmpty());
        EXPECT_EQ(table.get(5), "");
        for (int key = 0; key < 100; ++key) {
            // Different keys from the first fill, 1000 down to 901, so a matching address comes
            // from insertion position and not from the key.
            table.set(1000 - key, "w");
            EXPECT_EQ(table.find(1000 - key), first[static_cast<std::size_t>(key)]) << "round " << round;
        }
        EXPECT_EQ(keysOf(table).front(), 1000);
        EXPECT_EQ(table.size(), 100);
    }
    table.clear();
    table.set(7, "x");
    EXPECT_EQ(keysOf(table), (std::vector<int>{7}));
}

TEST(IntHashTable, EntriesComingAndGoingAFewAtATimeStayInTheRoomTheyNeed) {
    // An actor's contact events: a few live at once, one added as the oldest goes. The table must reuse its
    // dead slots rather than grow past twice its live entries, and keep its order and look-ups doing so.
    constexpr int LIVE = 3;
    IntHashTable<std::string> table(16, true);
    // Distinct addresses that values have ever had, which stands for the number of slots used over
    // the whole run.
    std::set<const std::string*> storage;
    for (int key = 0; key < 1000; ++key) {
        table.set(key, std::to_string(key));
        storage.insert(table.find(key));
        // The new entry goes in before the oldest leaves, so four entries live for a moment and
        // three remain.
        if (key >= LIVE) {
            ASSERT_TRUE(table.remove(key - LIVE));
        }
        // The oldest live key: after key 10 is added and 7 removed, 8 is in front. The maximum
        // covers the first steps, when nothing has been removed and 0 is still in front.
        ASSERT_EQ(keysOf(table).front(), std::max(0, key - LIVE + 1));
        ASSERT_EQ(table.get(key), std::to_string(key));
    }
    EXPECT_EQ(table.size(), LIVE);
    EXPECT_LE(storage.size(), std::size_t(2 * LIVE));
}

TEST(IntHashTable, AgreesWithASimpleModelUnderChurn) {
    // Many adds and removes force growth and compaction; the table must keep order and earliest-first
    // look-ups.
    IntHashTable<std::string> table(4);
    // A vector in insertion order, where the first match is the earliest entry; it may hold a key
    // many times, as the table may.
    std::vector<std::pair<int, std::string>> model;
    // The fixed seed repeats the same steps on each run, so a reported step number can be
    // reproduced.
    std::mt19937 random(12345);
    for (int step = 0; step < 20000; ++step) {
        // Only 64 keys, from -8 to 55, so duplicates are frequent. The cast precedes the
        // subtraction because the generator's result is unsigned and would wrap below zero.
        int key = static_cast<int>(random() % 64) - 8;
        std::string value = std::to_string(step);
        switch (random() % 4) {
        case 0:
        case 1:
            table.set(key, value);
            model.emplace_back(key, value);
            break;
        case 2: {
            table.replace(key, value);
            auto it = std::find_if(model.begin(), model.end(), [&](auto& e) { return e.first == key; });
            if (it != model.end())
                it->second = value;
            else
                model.emplace_back(key, value);
            break;
        }
        default: {
            auto it = std::find_if(model.begin(), model.end(), [&](auto& e) { return e.first == key; });
            // Removal takes one entry, the earliest; later entries with the same key stay in both
            // containers.
            EXPECT_EQ(table.remove(key), it != model.end());
            if (it != model.end())
                model.erase(it);
        }
        }
        // Searched again after the step, since the changes to the vector may have invalidated
        // earlier iterators.
        auto first = std::find_if(model.begin(), model.end(), [&](auto& e) { return e.first == key; });
        ASSERT_EQ(table.get(key), first == model.end() ? "" : first->second) << "step " << step;
    }
    std::vector<std::pair<int, std::string>> walked;
    for (auto [key, value] : table)
        walked.emplace_back(key, value);
    EXPECT_EQ(walked, model);
    EXPECT_EQ(table.size(), static_cast<int>(model.size()));
}

TEST(IntPairSet, APairIsUnorderedAndDistinctFromItsNeighbours) {
    runtime::IntPairSet pairs(4);
    EXPECT_TRUE(pairs.insert(3, -7));
    // The same pair with its keys swapped is already present, which is why the size at the end is
    // 1.
    EXPECT_FALSE(pairs.insert(-7, 3));
    EXPECT_TRUE(pairs.contains(3, -7));
    EXPECT_TRUE(pairs.contains(-7, 3));
    // Pairs that share a key, or whose keys would collide if packed carelessly.
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{3, 3}, {-7, -7}, {3, 7}, {-3, 7}, {0, -1}})
        EXPECT_FALSE(pairs.contains(a, b)) << a << "," << b;
    EXPECT_EQ(pairs.size(), 1);
}

TEST(IntPairSet, AgreesWithASimpleModelAcrossGrowthAndClears) {
    // Steps of random marks, each ended by a clear as the frame loop does, through several growths.
    runtime::IntPairSet pairs(2);
    std::set<std::pair<int, int>> model;
    std::mt19937 random(777);
    for (int step = 0; step < 300; ++step) {
        const int marks = static_cast<int>(random() % 200);
        for (int i = 0; i < marks; ++i) {
            const int a = static_cast<int>(random() % 100) - 20;
            const int b = static_cast<int>(random() % 100) - 20;
            // Ordering the two keys makes (5, 2) and (2, 5) one model entry. The declared type
            // copies the ints, as minmax itself returns references.
            const std::pair<int, int> key = std::minmax(a, b);
            ASSERT_EQ(pairs.insert(a, b), model.insert(key).second);
            const int c = static_cast<int>(random() % 100) - 20;
            // Asks with the keys in the other order from the model's call, over pairs that are
            // mostly unmarked, so false positives show up too.
            ASSERT_EQ(pairs.contains(c, a), model.count(std::minmax(a, c)) > 0);
        }
        ASSERT_EQ(pairs.size(), static_cast<int>(model.size()));
        // The same set is kept for all steps, so a mark left over from one step would make an
        // insert in a later one return false.
        pairs.clear();
        model.clear();
        EXPECT_TRUE(pairs.isEmpty());
        EXPECT_FALSE(pairs.contains(1, 2));
    }
}
