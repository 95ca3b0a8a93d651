/*
 * Pins down the rules of Dynamic, a value that can hold null, a bool, a number, text, an array, a
 * map, an object or a function. Tables of cases cover equality, the text form and conversions,
 * each running one set of checks over many kinds. Further tests cover construction, sharing of
 * containers, refused writes and calls, and the Map underneath, whose insertion order the text
 * form depends on. Tests that tie a container to itself must clear it at the end, since shared
 * references alone would never free it.
 */
#include "runtime/Dynamic.h"

#include "runtime/Error.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using runtime::Array;
using runtime::Dynamic;
using runtime::Map;

namespace {

// An object whose text form is chosen by the test, so that comparisons and conversions that go
// through an object's text can be driven with values such as "true" or "3".
class Named : public runtime::Object {
public:
    explicit Named(std::string text) : m_text(std::move(text)) {}
    std::string toString() const override { return m_text; }

private:
    std::string m_text;
};

Dynamic named(const std::string& text) {
    return Dynamic(std::make_shared<Named>(text));
}

// NaN is unequal to everything, itself included, so tests that expect it need std::isnan instead
// of a plain comparison.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

} // namespace

TEST(Dynamic, StaysSmall) {
    // The limit is three 8-byte words; a larger member in Dynamic would break it and make each
    // array element bigger too.
    EXPECT_LE(sizeof(Dynamic), 24u);
}

TEST(Dynamic, ValueEquality) {
    Dynamic array = Dynamic::newArray({1, 2});
    Dynamic map = Dynamic::newMap();
    Dynamic function = Dynamic::newFunction([](runtime::Args) { return Dynamic(); });
    Dynamic object = named("X");
    struct Case {
        const char* name;
        // Plain literals in the table become Dynamic by implicit conversion, so 3 is an int, 3.0 a
        // float and "3" a text, and the kind under test depends on how the literal is written.
        Dynamic a, b;
        bool equal;
    } cases[] = {
        {"null equals null", Dynamic(), Dynamic(nullptr), true},
        {"null is not 0", Dynamic(), 0, false},
        {"null is not false", Dynamic(), false, false},
        {"null is not the empty text", Dynamic(), "", false},
        {"null is not the text null", Dynamic(), "null", false},
        {"int equals same int", 3, 3, true},
        {"int differs", 3, 4, false},
        {"int equals float of same value", 1, 1.0, true},
        {"float equals int of same value", 3.0, 3, true},
        {"float compares as float", 1, 1.5, false},
        {"true equals 1", true, 1, true},
        {"false equals 0", false, 0, true},
        {"true is not 2", true, 2, false},
        {"true equals 1.0", true, 1.0, true},
        {"false equals -0.0", false, -0.0, true},
        {"bools compare", true, true, true},
        {"NaN never equals NaN", notANumber, notANumber, false},
        {"texts by characters", Dynamic(std::string("ab")), "ab", true},
        {"letter case matters", "A", "a", false},
        {"text never equals a number", "3", 3, false},
        {"text never equals a float", "1.5", 1.5, false},
        {"text never equals a bool", "true", true, false},
        {"text equals an object's text form", "X", object, true},
        {"object's text form equals text", object, "X", true},
        {"object's text form differs", object, "Y", false},
        {"objects by identity", object, object, true},
        {"objects with the same text are distinct", object, named("X"), false},
        {"array by identity", array, array, true},
        {"arrays with equal elements are distinct", array, Dynamic::newArray({1, 2}), false},
        {"maps by identity", map, map, true},
        {"distinct empty maps", map, Dynamic::newMap(), false},
        {"function by identity", function, function, true},
        {"distinct functions", function, Dynamic::newFunction([](runtime::Args) { return Dynamic(); }),
         false},
        {"array is not a number", array, 1, false},
        {"array is not its text", array, "[1,2]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the result with a bool lets one loop check equal and unequal pairs alike.
        EXPECT_EQ(c.a == c.b, c.equal);
        // The operands may be of different kinds, such as a text and an object, so a rule written
        // for one order alone would show up here.
        EXPECT_EQ(c.b == c.a, c.equal) << "equality must be symmetric";
    }
}

TEST(Dynamic, TextForm) {
    // An array and a map inside an array, to show that inner containers are written by their own
    // rules: [[1],{}].
    Dynamic nested = Dynamic::newArray({Dynamic::newArray({1}), Dynamic::newMap()});
    Dynamic map = Dynamic::newMap();
    map.set("a", 1);
    map.set("b", Dynamic::newArray({"x", Dynamic()}));
    struct Case {
        const char* name;
        Dynamic value;
        // Floats are written with at most fifteen significant digits and no trailing zeros. 0.1 +
        // 0.2 is really 0.30000000000000004, which differs only at the seventeenth digit and so
        // reads 0.3, while 4.0 loses its fraction altogether.
        const char* text;
    } cases[] = {
        {"null", Dynamic(), "null"},
        {"true", true, "true"},
        {"false", false, "false"},
        {"int", 42, "42"},
        {"negative int", -7, "-7"},
        {"integral float has no fraction", 4.0, "4"},
        {"large integral float", 123456789.0, "123456789"},
        {"fraction", 0.5, "0.5"},
        {"negative fraction", -2.25, "-2.25"},
        {"fifteen significant digits", 1.0 / 3.0, "0.333333333333333"},
        {"no trailing zeros", 0.1 + 0.2, "0.3"},
        {"huge", 1e20, "1e+20"},
        {"negative zero", -0.0, "0"},
        {"NaN", notANumber, "NaN"},
        {"infinity", inf, "Infinity"},
        {"negative infinity", -inf, "-Infinity"},
        {"text", "hello", "hello"},
        {"empty text", "", ""},
        {"array", Dynamic::newArray({1, "a", 2.5, true}), "[1,a,2.5,true]"},
        {"empty array", Dynamic::newArray(), "[]"},
        {"nested", nested, "[[1],{}]"},
        {"map in insertion order", map, "{a => 1, b => [x,null]}"},
        {"object", named("[Actor 3,Dolphin]"), "[Actor 3,Dolphin]"},
        {"function", Dynamic::newFunction([](runtime::Args) { return Dynamic(); }), "<function>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toString(), c.text);
        // asString must agree with toString for every kind, null included, which gives the text
        // "null" and not an empty one.
        EXPECT_EQ(c.value.asString(), c.text);
    }
}

TEST(Dynamic, TextFormOfACycleStops) {
    Dynamic array = Dynamic::newArray({1});
    // The array now holds 1 and itself. Writing it out enters the outer array, meets the same
    // array again and puts [...] in its place, where plain recursion would never end.
    array.push(array);
    EXPECT_EQ(array.toString(), "[1,[...]]");
    Dynamic map = Dynamic::newMap();
    map.set("me", map);
    EXPECT_EQ(map.toString(), "{me => {...}}");
    // Shared references count, they don't collect: a cycle is broken by hand.
    array.ifArray()->clear();
    map.ifMap()->clear();
}

TEST(Dynamic, Conversions) {
    struct Case {
        const char* name;
        Dynamic value;
        // Only true, a number equal to 1 and the text "true" count as true in this table. Other
        // nonzero numbers do not, nor does the text "1", and an object is judged by its text.
        bool asBool;
        // Floats are cut toward zero and wrapped to 32 bits: 4294967297 is 2^32 + 1 and leaves 1.
        // Text gives its leading number, so " 7px" is 7, and 0 when there is none.
        int asInt;
        double asFloat; // NaN means "is NaN"
    } cases[] = {
        {"null", Dynamic(), false, 0, 0.0},
        {"true", true, true, 1, 1.0},
        {"false", false, false, 0, 0.0},
        {"one", 1, true, 1, 1.0},
        {"two is not true", 2, false, 2, 2.0},
        {"float one", 1.0, true, 1, 1.0},
        {"float truncates toward zero", -2.7, false, -2, -2.7},
        {"float wraps to 32 bits", 4294967297.0, false, 1, 4294967297.0},
        {"NaN gives int 0", notANumber, false, 0, notANumber},
        {"text true", "true", true, 0, notANumber},
        {"text True is not true", "True", false, 0, notANumber},
        {"text number", "12.5", false, 12, 12.5},
        {"text with leading number", " 7px", false, 7, 7.0},
        {"text one is not true", "1", false, 1, 1.0},
        {"text without number", "abc", false, 0, notANumber},
        {"object with text true", named("true"), true, 0, notANumber},
        {"object with numeric text", named("3"), false, 3, 3.0},
        {"array", Dynamic::newArray(), false, 0, notANumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        // EXPECT_EQ would fail on NaN even when the conversion is right, so those rows are checked
        // separately.
        if (std::isnan(c.asFloat)) {
            EXPECT_TRUE(std::isnan(c.value.asFloat()));
        } else {
            EXPECT_EQ(c.value.asFloat(), c.asFloat);
        }
    }
}

TEST(Dynamic, ConstructionPicksTheKind) {
    EXPECT_TRUE(Dynamic(true).isBool());
    EXPECT_TRUE(Dynamic(7).isInt());
    // 2147483648 is 2^31, one above the largest int, and wraps to -2^31. The expected value is
    // written as a subtraction because 2147483648 does not fit an int literal, so negating it
    // would not give an int.
    EXPECT_EQ(Dynamic(2147483648LL).asInt(), -2147483647 - 1) << "integers wrap to 32 bits";
    EXPECT_TRUE(Dynamic(2.5f).isFloat());
    EXPECT_TRUE(Dynamic(std::string("x")).isString());
    // A null character pointer becomes null and must not be read as text, unlike "", which is an
    // empty text.
    EXPECT_TRUE(Dynamic(static_cast<const char*>(nullptr)).isNull());
    EXPECT_TRUE(Dynamic(std::shared_ptr<Array>()).isNull()) << "a null reference is null";
    EXPECT_TRUE(Dynamic(std::shared_ptr<Named>()).isNull());
    EXPECT_TRUE(named("a").isObject());
}

TEST(Dynamic, ArraysAndMapsAreSharedByReference) {
    Dynamic array = Dynamic::newArray({1});
    Dynamic alias = array;
    alias.push(2);
    // The array has two elements here, so writing index 3 first fills index 2 with null and makes
    // the length 4.
    alias.setAt(3, "x");
    EXPECT_EQ(array.toString(), "[1,2,null,x]");
    EXPECT_EQ(array.length(), 4);
    EXPECT_TRUE(array.at(4).isNull()) << "reading past the end yields null";
    EXPECT_TRUE(array.at(-1).isNull());

    Dynamic map = Dynamic::newMap();
    Dynamic mapAlias = map;
    mapAlias.set("k", array);
    EXPECT_EQ(map.get("k"), array) << "the map holds the same array";
    // The map hands back the array itself and not a copy, so pushing through it lengthens the
    // array to 5.
    map.get("k").push(5);
    EXPECT_EQ(array.length(), 5);
    EXPECT_TRUE(map.get("missing").isNull());

    Dynamic text = "abc";
    Dynamic copy = text;
    // Assigning to a variable replaces what that variable holds. It never reaches others that were
    // copied from it, in contrast to the push through an alias above.
    copy = "other";
    EXPECT_EQ(text.toString(), "abc");
}

TEST(Dynamic, WritesThroughTheWrongKindAreTextErrors) {
    Dynamic number = 3;
    EXPECT_THROW(number.push(1), runtime::TextError);
    EXPECT_THROW(number.set("k", 1), runtime::TextError);
    EXPECT_THROW(number.call({}), runtime::TextError);
    // Writing past the end grows an array, but a negative index has no place to grow to and is
    // refused.
    EXPECT_THROW(Dynamic::newArray().setAt(-1, 0), runtime::TextError);
    // Reads are lenient where writes are not: indexing or looking up a key in a number yields null
    // without an error.
    EXPECT_TRUE(number.at(0).isNull());
    EXPECT_TRUE(number.get("k").isNull());
}

TEST(Dynamic, AsConvertsToCppTypes) {
    auto object = std::make_shared<Named>("n");
    Dynamic value(object);
    EXPECT_EQ(value.as<std::shared_ptr<Named>>(), object);
    // Asking a value that holds no such object for a typed reference gives a null pointer, so
    // callers must test the result before using it.
    EXPECT_EQ(Dynamic(3).as<std::shared_ptr<Named>>(), nullptr);
    EXPECT_EQ(Dynamic("2.5").as<double>(), 2.5);
    EXPECT_EQ(Dynamic(2.5).as<int>(), 2);
    EXPECT_EQ(Dynamic(1).as<std::string>(), "1");
    EXPECT_TRUE(Dynamic(1).as<bool>());
}

TEST(Dynamic, FunctionsTakeTheirArguments) {
    Dynamic sum = Dynamic::newFunction([](runtime::Args args) {
        double total = 0;
        for (const Dynamic& a : args)
            total += a.asFloat();
        return Dynamic(total);
    });
    // The function object takes plain C++ arguments and wraps them itself. The text "3" converts
    // to a number in the body, so the sum is 1 + 2.5 + 3 = 6.5.
    EXPECT_EQ((*sum.ifFunction())(1, 2.5, "3"), 6.5);
    const Dynamic args[] = {1, 1};
    // call takes a ready-made list of arguments. The result is the float 2.0, which equals the int
    // 2 under the rules for numbers.
    EXPECT_EQ(sum.call(args), 2);
}

TEST(Map, KeepsInsertionOrderAcrossReplaceAndRemove) {
    Map map;
    for (const char* key : {"c", "a", "b"})
        map.set(key, key);
    map.set("a", 1); // replaced in place
    map.remove("c");
    map.set("c", 2); // back at the end
    // The order goes c, a, b at first; replacing a leaves it in place, removing c gives a, b, and
    // setting c anew puts it last.
    EXPECT_EQ(map.keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(map.get("a"), 1);
    // Removing a key that is absent reports false and is no error.
    EXPECT_FALSE(map.remove("zzz"));
}

TEST(Map, LargeMapsFindEveryKeyAfterRemovals) {
    // Past the small-map size a hash index is used; removals must keep it in step with the order.
    Map map;
    for (int i = 0; i < 40; ++i)
        map.set("k" + std::to_string(i), i);
    // This takes out k0, k3 and so on up to k39, fourteen keys spread over the whole order, so
    // entries after each gap have to shift while their lookups stay right.
    for (int i = 0; i < 40; i += 3)
        EXPECT_TRUE(map.remove("k" + std::to_string(i)));
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // Removed keys are looked up as well, since a stale index could still find them or lead to
        // a neighbour's value.
        EXPECT_EQ(map.exists("k" + std::to_string(i)), i % 3 != 0);
        if (i % 3 != 0) {
            EXPECT_EQ(map.get("k" + std::to_string(i)), i);
        }
    }
    // k0 was removed, so k1 is now first; 40 - 14 leaves 26 entries.
    EXPECT_EQ(map.entryAt(0).key, "k1");
    EXPECT_EQ(map.size(), 26);
}
