/*
 * Exercises the list, map, clone and display-tree helpers of Utils on small inputs built by hand.
 * The collection tests rest on Dynamic equality, under which 1, 1.0 and true count as the same
 * value, so search, removal, swap and map lookup are tried with such look-alikes. The display
 * tests build short parent and child chains, run one helper over the root and then read the nodes
 * through locally held shared pointers, which keep detached nodes alive. The tests share no state,
 * so their order does not matter.
 */
#include "com/vantrel/utils/Utils.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tile.h"
#include "platform/display/Tilemap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using com::vantrel::utils::Utils;
using runtime::Array;
using runtime::Dynamic;
namespace display = platform::display;

namespace {

// Names the element type, so that a braced mix of literals converts to Dynamic inside a macro
// argument.
Array list(std::initializer_list<Dynamic> items) {
    return Array(items);
}

} // namespace

TEST(UtilsCollections, SearchingUsesTheValueEquality) {
    // The elements sit at 0 to 5, and indexes 1, 2 and 3 hold equal values. A search for 1.0 or
    // true therefore stops at index 1, the first match, although an element of the very same type
    // comes later.
    const Array values = list({"a", 1, 1.0, true, "A", Dynamic()});
    EXPECT_EQ(Utils::indexOf(values, 1.0), 1);
    EXPECT_EQ(Utils::indexOf(values, true), 1);
    EXPECT_EQ(Utils::indexOf(values, "A"), 4);
    EXPECT_EQ(Utils::indexOf(values, Dynamic()), 5);
    EXPECT_EQ(Utils::indexOf(values, "b"), -1);
    EXPECT_EQ(Utils::indexOf(list({2, 3, 2}), 2), 0);
    EXPECT_TRUE(Utils::contains(values, 1));
    EXPECT_FALSE(Utils::contains(list({"a"}), 0));
    // The cast gives the null a list pointer type. A null list holds nothing, so the answer is
    // false rather than an error, and the same goes for a null Dynamic below.
    EXPECT_FALSE(Utils::contains(static_cast<const Array*>(nullptr), 1));
    EXPECT_FALSE(Utils::contains(Dynamic(), Dynamic(1)));
    EXPECT_TRUE(Utils::contains(Dynamic::newArray({"x", 2.5}), Dynamic(2.5)));

    // Any list of comparable values, such as the engine's listener lists.
    const auto f = std::make_shared<int>(1);
    // Both pointers lead to an int of 1, so only a comparison of the pointers themselves finds f
    // at index 1. Comparing the pointed-to values would give 0.
    const std::vector<std::shared_ptr<int>> callbacks = {std::make_shared<int>(1), f};
    EXPECT_EQ(Utils::indexOf(callbacks, f), 1);
}

TEST(UtilsCollections, RemovingAndClearing) {
    Array values = list({"x", 1, "y", 1.0, "z", true});
    // Removal takes out each equal element, not just the first: 1, 1.0 and true all go, and the
    // remaining order is kept.
    Utils::removeValueFromArray(values, 1);
    EXPECT_EQ(values, list({"x", "y", "z"}));
    Utils::clear(values);
    EXPECT_TRUE(values.empty());
}

TEST(UtilsCollections, NextAndPrevious) {
    const Array abc = list({"a", "b", "c"});
    struct Case {
        std::string name;
        Dynamic result;
        Dynamic expected;
    };
    // The calls run while this table is built, before the loop starts. The results for an absent
    // value match a search index of -1: next gives 0, hence "a", and prev gives -2, which wraps to
    // 1 in a list of three, hence "b". Without wrapping, prev is held at 0, hence "a".
    const Case cases[] = {
        {"next of last, wrapping", Utils::next(Dynamic("c"), abc), "a"},
        {"next of last", Utils::next(Dynamic("c"), abc, false), "c"},
        {"prev of first, wrapping", Utils::prev(Dynamic("a"), abc), "c"},
        {"prev of first", Utils::prev(Dynamic("a"), abc, false), "a"},
        {"next of absent, wrapping", Utils::next(Dynamic("q"), abc), "a"},
        {"next of absent", Utils::next(Dynamic("q"), abc, false), "a"},
        {"prev of absent, wrapping", Utils::prev(Dynamic("q"), abc), "b"},
        {"prev of absent", Utils::prev(Dynamic("q"), abc, false), "a"},
        {"prev of absent in a list of one", Utils::prev(Dynamic("q"), list({"only"})), "only"},
        {"next without wrapping in an empty list", Utils::next(Dynamic("q"), Array{}, false), Dynamic()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
    // Written as a try block because the message is compared as well as the type. Wrapping divides
    // by the list length, so an empty list raises the error, while the non-wrapping call in the
    // table returns null.
    try {
        Utils::next(Dynamic(1), Array{});
        // FAIL leaves the test at once, so the check of prev below is then not reached.
        FAIL() << "no error";
    } catch (const runtime::TextError& e) {
        EXPECT_STREQ(e.what(), "Mod by 0 Error.");
    }
    EXPECT_THROW(Utils::prev(Dynamic(1), Array{}), runtime::TextError);
}

TEST(UtilsCollections, SwapAndTextToBoolean) {
    // The current value 1 equals the first choice 1.0, so the other one comes back. A value that
    // equals neither, such as 7, yields the first choice.
    EXPECT_EQ(Utils::swap(Dynamic(1), Dynamic(1.0), Dynamic("b")), "b");
    EXPECT_EQ(Utils::swap(Dynamic(7), Dynamic("a"), Dynamic("b")), "a");
    // Only the exact lower-case text counts as true; even the boolean true gives false.
    EXPECT_TRUE(Utils::toBoolean("true"));
    EXPECT_FALSE(Utils::toBoolean("TRUE"));
    EXPECT_FALSE(Utils::toBoolean("1"));
    EXPECT_FALSE(Utils::toBoolean(Dynamic()));
    EXPECT_FALSE(Utils::toBoolean(Dynamic(true)));
    EXPECT_TRUE(Utils::toBoolean(Dynamic("true")));
}

TEST(UtilsCollections, MapHelpers) {
    runtime::Map map{{"a", 1}, {"b", "x"}, {"c", Dynamic::newArray({1, 2})}};
    EXPECT_TRUE(Utils::mapContainsValue(map, 1.0));
    EXPECT_FALSE(Utils::mapContainsValue(map, "X"));
    EXPECT_EQ(Utils::mapCount(map), 3);
    EXPECT_EQ(Utils::mapCount(runtime::Map{}), 0);
    EXPECT_EQ(*Utils::mapToList(map, "keys"), list({"a", "b", "c"}));
    // The selector is case-sensitive: "Keys" is not "keys", and the result holds the values
    // instead.
    const auto values = Utils::mapToList(map, "Keys");
    ASSERT_EQ(values->size(), 3u);
    EXPECT_EQ((*values)[1], "x");

    const auto copy = Utils::copyMap(map);
    const auto cloned = Utils::clone(Dynamic(std::make_shared<runtime::Map>(map)));
    // The array under "c" is changed through the original map. The copied map shares that array
    // and sees length 3, while the clone has its own and stays at 2.
    map.get("c").push(3);
    EXPECT_EQ(copy->get("c").length(), 3);
    EXPECT_EQ(cloned.get("c").length(), 2);
    // The copy shares the values but not the table of keys, so a key added to it does not appear
    // in the original.
    copy->set("d", 4);
    EXPECT_FALSE(map.exists("d"));
}

TEST(UtilsCollections, CloneCopiesCyclesWithoutLooping) {
    Dynamic loop = Dynamic::newArray({1});
    // The array now holds itself at index 1. The clone must hold itself there as well, not the
    // original, which takes a record of the containers already copied.
    loop.push(loop);
    const Dynamic copy = Utils::clone(loop);
    EXPECT_FALSE(copy == loop);
    EXPECT_TRUE(copy.at(1) == copy);
    // Shared references never free a cycle by themselves.
    loop.setAt(1, Dynamic());
    copy.setAt(1, Dynamic());
}

TEST(UtilsDisplayTree, ApplyVisitsDescendantsBeforeTheirContainer) {
    auto outer = std::make_shared<display::Sprite>();
    auto inner = std::make_shared<display::Sprite>();
    auto first = std::make_shared<display::Bitmap>();
    auto second = std::make_shared<display::Bitmap>();
    inner->addChild(first);
    inner->addChild(second);
    outer->addChild(inner);
    std::vector<display::DisplayObject*> visited;
    // The walk goes depth first and leaves out the starting container: the two bitmaps, then
    // inner, but not outer.
    Utils::applyToAllChildren(*outer, [&](const std::shared_ptr<display::DisplayObject>& child) {
        visited.push_back(child.get());
    });
    EXPECT_EQ(visited, (std::vector<display::DisplayObject*>{first.get(), second.get(), inner.get()}));

    // A callback that takes children away does not make the walk fail.
    int calls = 0;
    Utils::applyToAllChildren(*inner, [&](const std::shared_ptr<display::DisplayObject>&) {
        ++calls;
        // The first call shrinks inner from two children to one, and the walk ends without a
        // second call.
        inner->removeChildAt(0);
    });
    EXPECT_EQ(calls, 1);
}

TEST(UtilsDisplayTree, RemoveAllChildrenEmptiesContainersAndTileMaps) {
    auto root = std::make_shared<display::Sprite>();
    auto holder = std::make_shared<display::Sprite>();
    auto tiles = std::make_shared<display::Tilemap>(10, 10);
    tiles->addTile(std::make_shared<display::Tile>(0));
    tiles->addTile(std::make_shared<display::Tile>(1));
    holder->addChild(tiles);
    root->addChild(holder);
    root->addChild(std::make_shared<display::Bitmap>());
    // Tiles are not display children, so emptying the tile map two levels down is checked through
    // its own count. The holder is checked too, since detaching it from root would not empty it.
    Utils::removeAllChildren(*root);
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_EQ(tiles->numTiles(), 0);
}

TEST(UtilsDisplayTree, DemouseClearsOnlyContainersWithChildren) {
    auto root = std::make_shared<display::Sprite>();
    root->addChild(std::make_shared<display::Bitmap>());
    auto empty = std::make_shared<display::Sprite>();
    root->addChild(empty);
    // Root has a child and loses both mouse flags. The childless sprite keeps both, although it is
    // a container inside the tree.
    Utils::demouse(*root);
    EXPECT_FALSE(root->mouseEnabled());
    EXPECT_FALSE(root->mouseChildren());
    EXPECT_TRUE(empty->mouseEnabled());
    EXPECT_TRUE(empty->mouseChildren());
}

TEST(UtilsDisplayTree, AnchorPointIsTheNegatedTopLeftOfTheOwnRectangle) {
    auto sprite = std::make_shared<display::Sprite>();
    sprite->graphics().beginFill(0xff0000);
    // The rectangle starts at (3, -4), so the anchor is (-3, 4). Measured in the parent's space,
    // the x of 50 would have made it -53.
    sprite->graphics().drawRect(3, -4, 10, 10);
    sprite->graphics().endFill();
    sprite->setX(50); // the object's own space ignores its position
    EXPECT_EQ(Utils::getAnchorPoint(*sprite), (platform::geom::Point{-3, 4}));
}
