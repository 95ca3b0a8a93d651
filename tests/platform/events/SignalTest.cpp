/*
 * Checks that a signal calls its slots in order of adding, identifies them by handle, and
 * tolerates changes made by a slot while it is dispatching.
 */
#include "platform/events/Signal.h"

#include <gtest/gtest.h>
#include <vector>

using platform::events::Signal;

TEST(Signal, DispatchInOrderAndRemoveByIdentity) {
    Signal<int, int> signal;
    std::vector<int> seen;
    auto first = signal.add([&](int a, int b) { seen.push_back(a + b); });
    auto second = signal.add([&](int a, int b) { seen.push_back(a * b); });
    signal.add(first); // duplicate
    signal.dispatch(3, 4);
    // The slots give 3 + 4 = 7 and 3 * 4 = 12; a second entry for the first handle would append
    // another 7.
    EXPECT_EQ(seen, (std::vector<int>{7, 12}));
    EXPECT_EQ(signal.size(), 2u);

    signal.remove(first);
    seen.clear();
    signal.dispatch(2, 5);
    EXPECT_EQ(seen, (std::vector<int>{10}));
    EXPECT_TRUE(signal.has(second));
    EXPECT_FALSE(signal.has(first));
}

TEST(Signal, SnapshotRuleDuringDispatch) {
    Signal<> signal;
    std::vector<int> seen;
    // Filled in after the first slot is added, so that slot captures it by reference.
    Signal<>::SlotPtr second;
    Signal<>::SlotPtr added = std::make_shared<Signal<>::Slot>([&] { seen.push_back(3); });
    signal.add([&] {
        seen.push_back(1);
        signal.remove(second);
        signal.add(added);
    });
    second = signal.add([&] { seen.push_back(2); });
    signal.dispatch();
    EXPECT_EQ(seen, (std::vector<int>{1}));
    seen.clear();
    signal.dispatch();
    // The added slot now runs, and adding it again from the first slot makes no second entry.
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}
