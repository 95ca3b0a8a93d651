/*
 * Checks that deepCopy duplicates maps and arrays while keeping the shape of the graph: a
 * container reached by two paths, or through itself, has one counterpart in the copy. Objects and
 * functions are carried over by reference. The main test builds one map holding all these cases,
 * copies it, then changes the original to prove that the two are separate.
 */
#include "runtime/DeepCopy.h"

#include <gtest/gtest.h>

using runtime::deepCopy;
using runtime::Dynamic;

namespace {

// It adds nothing: the test only needs an object whose identity can be compared.
class Thing : public runtime::Object {};

} // namespace

TEST(DeepCopy, CopiesContainersKeepsSharingAndCycles) {
    Dynamic shared = Dynamic::newArray({1, "two"});
    Dynamic object(std::make_shared<Thing>());
    Dynamic function = Dynamic::newFunction([](runtime::Args) { return Dynamic(); });
    Dynamic root = Dynamic::newMap();
    root.set("first", shared);
    root.set("second", shared);
    root.set("self", root);
    root.set("object", object);
    root.set("function", function);
    root.set("number", 2.5);

    Dynamic copy = deepCopy(root);

    ASSERT_TRUE(copy.isMap());
    EXPECT_FALSE(copy == root);
    // Containers compare by identity, so equal content is checked through the text form, which
    // also stops at cycles.
    EXPECT_EQ(copy.toString(), root.toString());
    EXPECT_EQ(copy.get("self"), copy) << "the cycle points at the copy, not the original";
    EXPECT_FALSE(copy.get("first") == shared);
    EXPECT_EQ(copy.get("first"), copy.get("second")) << "a value reached twice is copied once";
    EXPECT_EQ(copy.get("object"), object) << "objects are shared";
    EXPECT_EQ(copy.get("function"), function) << "functions are shared";

    shared.push(3);
    // "self" leads back to root, so this adds the key to the original map itself.
    root.get("self").set("later", 1);
    EXPECT_EQ(copy.get("first").length(), 2) << "the copy is independent of the original";
    EXPECT_FALSE(copy.ifMap()->exists("later"));
    root.ifMap()->clear(); // break both cycles
    copy.ifMap()->clear();
}

TEST(DeepCopy, ValuesComeBackAsThemselves) {
    for (const Dynamic& value : {Dynamic(), Dynamic(true), Dynamic(3), Dynamic(0.5), Dynamic("t")}) {
        SCOPED_TRACE(value.toString());
        Dynamic copy = deepCopy(value);
        EXPECT_EQ(copy.kind(), value.kind());
        EXPECT_EQ(copy.toString(), value.toString());
    }
}
