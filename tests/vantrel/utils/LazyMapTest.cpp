/*
 * Exercises the maps that call a loader on the first request for a key and store its answer. A
 * counter in the loader shows when it really runs, and exists() shows what was stored. The inner
 * map may be passed in and is then shared with the caller.
 */
#include "com/vantrel/utils/LazyIntMap.h"
#include "com/vantrel/utils/LazyStringMap.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

using com::vantrel::utils::LazyIntMap;
using com::vantrel::utils::LazyStringMap;

namespace {

struct Resource {
    int id;
};

} // namespace

TEST(LazyMap, BuildsOnFirstRequestAndKeepsTheValue) {
    int loads = 0;
    // Passing nullptr for the inner map still gives a usable, empty map.
    LazyIntMap<std::shared_ptr<Resource>> map(nullptr, [&](int id) {
        ++loads;
        return std::make_shared<Resource>(Resource{id});
    });
    EXPECT_FALSE(map.exists(7));
    const auto first = map.get(7);
    const auto second = map.get(7);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->id, 7);
    EXPECT_TRUE(map.exists(7));

    EXPECT_TRUE(map.remove(7));
    EXPECT_FALSE(map.remove(7));
    // After a removal the key counts as unknown, so the loader runs a second time.
    map.get(7);
    EXPECT_EQ(loads, 2);
}

TEST(LazyMap, ANullAnswerIsStoredButAskedForAgain) {
    int loads = 0;
    LazyStringMap<std::shared_ptr<Resource>> map(nullptr, [&](const std::string&) {
        ++loads;
        return std::shared_ptr<Resource>();
    });
    EXPECT_EQ(map.get("missing"), nullptr);
    // exists() tells whether a key is stored, not whether its value is usable: a null entry
    // counts, yet get() calls the loader again.
    EXPECT_TRUE(map.exists("missing"));
    EXPECT_EQ(map.get("missing"), nullptr);
    EXPECT_EQ(loads, 2);
}

TEST(LazyMap, SharesTheInnerMapAndNeverLoadsForListings) {
    auto inner = std::make_shared<LazyIntMap<std::shared_ptr<Resource>>::Map>();
    int loads = 0;
    LazyIntMap<std::shared_ptr<Resource>> map(inner, [&](int id) {
        ++loads;
        return std::make_shared<Resource>(Resource{id});
    });
    auto direct = std::make_shared<Resource>(Resource{42});
    (*inner)[1] = direct;
    map.set(2, std::make_shared<Resource>(Resource{2}));
    EXPECT_EQ(map.get(1), direct);
    auto keys = map.keys();
    // Sorting keeps the check independent of the order in which keys() lists them.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int>{1, 2}));
    EXPECT_EQ(map.iterator().size(), 2u);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(inner->size(), 2u);
}

TEST(LazyMap, LoaderErrorsPropagateAndStoreNothing) {
    LazyStringMap<std::shared_ptr<Resource>> map(nullptr,
                                                 [](const std::string& name) -> std::shared_ptr<Resource> {
                                                     throw std::runtime_error("cannot read " + name);
                                                 });
    EXPECT_THROW(map.get("x"), std::runtime_error);
    EXPECT_FALSE(map.exists("x"));

    // A missing loader is accepted at construction and fails only when a value has to be built,
    // with a logic_error instead of the loader's own exception.
    LazyIntMap<std::shared_ptr<Resource>> noLoader(nullptr, nullptr);
    EXPECT_THROW(noLoader.get(3), std::logic_error);
}
