/*
 * Checks that save data survives being turned into text and read back, and that unsuitable data or
 * damaged text is refused. Two tests build a map, send it through encode and decode, and compare
 * the kinds and values that return; another compares the exact text. Refusal takes two forms:
 * encode throws runtime::TextError, while decode returns null and fills the error string.
 */
#include "platform/net/SaveFormat.h"

#include "runtime/Dynamic.h"
#include "runtime/Error.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using platform::net::SaveFormat;
using runtime::Dynamic;

namespace {

// A failed decode is recorded here with its reason, but null is still returned, since a fatal
// gtest assertion cannot stand in a function that returns a value. Callers assert on the result
// before they use it.
std::shared_ptr<runtime::Map> roundTrip(const runtime::Map& data) {
    std::string error;
    auto back = SaveFormat::decode(SaveFormat::encode(data), error);
    EXPECT_NE(back, nullptr) << error;
    return back;
}

} // namespace

TEST(SaveFormatTest, KeepsEveryKindIntsApartFromFloatsAndKeyOrder) {
    runtime::Map data;
    data.set("zeta", Dynamic(3));
    // A whole number held as a float must come back as a float, so the text has to keep 1.0 apart
    // from 1.
    data.set("alpha", Dynamic(1.0));
    data.set("half", Dynamic(2.5));
    data.set("negZero", Dynamic(-0.0));
    data.set("big", Dynamic(1e300));
    data.set("name", Dynamic("fin \"the\" dolphin ☃"));
    data.set("on", Dynamic(true));
    data.set("none", Dynamic());
    data.set("list", Dynamic::newArray({Dynamic(1), Dynamic(1.5), Dynamic("x"), Dynamic::newArray()}));
    Dynamic nested = Dynamic::newMap();
    nested.set("b", Dynamic(2));
    nested.set("a", Dynamic(1));
    data.set("nested", nested);

    auto back = roundTrip(data);
    ASSERT_NE(back, nullptr);
    // Compares order as well as names: zeta was set before alpha, so sorted keys would fail.
    EXPECT_EQ(back->keys(), data.keys());
    EXPECT_TRUE(back->get("zeta").isInt());
    EXPECT_EQ(back->get("zeta").asInt(), 3);
    EXPECT_TRUE(back->get("alpha").isFloat());
    EXPECT_EQ(back->get("alpha").asFloat(), 1.0);
    EXPECT_EQ(back->get("half").asFloat(), 2.5);
    // Negative zero compares equal to 0.0, so the sign bit has to show that the minus survived.
    EXPECT_TRUE(std::signbit(back->get("negZero").asFloat()));
    EXPECT_EQ(back->get("big").asFloat(), 1e300);
    EXPECT_EQ(*back->get("name").ifString(), "fin \"the\" dolphin ☃");
    EXPECT_TRUE(back->get("on").isBool());
    EXPECT_TRUE(back->get("none").isNull());
    Dynamic list = back->get("list");
    ASSERT_EQ(list.length(), 4);
    EXPECT_TRUE(list.at(0).isInt());
    EXPECT_TRUE(list.at(1).isFloat());
    EXPECT_TRUE(list.at(3).isArray());
    EXPECT_EQ(back->get("nested").ifMap()->keys(), (std::vector<std::string>{"b", "a"}));
}

TEST(SaveFormatTest, NonFiniteFloatsAndDollarKeysSurvive) {
    runtime::Map data;
    data.set("nan", Dynamic(std::numeric_limits<double>::quiet_NaN()));
    data.set("inf", Dynamic(std::numeric_limits<double>::infinity()));
    data.set("minusInf", Dynamic(-std::numeric_limits<double>::infinity()));
    Dynamic tricky = Dynamic::newMap();
    // This map resembles the marker written for a float NaN, yet must come back as a map holding a
    // string.
    tricky.set("$float", Dynamic("nan"));
    tricky.set("plain", Dynamic(1));
    data.set("tricky", tricky);
    Dynamic onlyMap = Dynamic::newMap();
    onlyMap.set("$map", Dynamic(7));
    data.set("$top", onlyMap);

    std::string text = SaveFormat::encode(data);
    // The real NaN gives this text. The tricky map cannot, as its second key keeps the closing
    // brace from following "nan" directly.
    EXPECT_NE(text.find(R"({"$float":"nan"})"), std::string::npos) << text;
    auto back = roundTrip(data);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(std::isnan(back->get("nan").asFloat()));
    EXPECT_EQ(back->get("inf").asFloat(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(back->get("minusInf").asFloat(), -std::numeric_limits<double>::infinity());
    Dynamic trickyBack = back->get("tricky");
    ASSERT_TRUE(trickyBack.isMap());
    EXPECT_EQ(*trickyBack.get("$float").ifString(), "nan");
    EXPECT_EQ(trickyBack.get("plain").asInt(), 1);
    EXPECT_EQ(back->keys(), data.keys());
    EXPECT_EQ(back->get("$top").get("$map").asInt(), 7);
}

TEST(SaveFormatTest, FormatDetails) {
    runtime::Map data;
    data.set("f", Dynamic(1.0));
    data.set("i", Dynamic(1));
    EXPECT_EQ(SaveFormat::encode(data), R"({"format":"vantrel-save","version":1,"data":{"f":1.0,"i":1}})"
                                        "\n");
    std::string error;
    // Whole numbers outside the 32-bit int range become floats: 4294967296 is 2^32 and -2147483649
    // is one below the lowest int, while 2147483647 is the highest and stays an int.
    auto wide = SaveFormat::decode(
        R"({"format":"vantrel-save","version":1,"data":{"big":4294967296,"low":-2147483649,"max":2147483647}})",
        error);
    ASSERT_NE(wide, nullptr) << error;
    EXPECT_TRUE(wide->get("big").isFloat());
    EXPECT_EQ(wide->get("big").asFloat(), 4294967296.0);
    EXPECT_TRUE(wide->get("low").isFloat());
    EXPECT_TRUE(wide->get("max").isInt());
}

TEST(SaveFormatTest, RefusesObjectsFunctionsAndCycles) {
    runtime::Map withFunction;
    withFunction.set("ok", Dynamic(1));
    withFunction.set("fn", Dynamic::newFunction([](runtime::Args) { return Dynamic(); }));
    EXPECT_THROW(SaveFormat::encode(withFunction), runtime::TextError);

    Dynamic loop = Dynamic::newArray();
    // The array now holds itself, so following it without keeping track would never end.
    loop.push(loop);
    runtime::Map withCycle;
    withCycle.set("loop", loop);
    EXPECT_THROW(SaveFormat::encode(withCycle), runtime::TextError);
    loop.setAt(0, Dynamic()); // break the cycle so the array can be freed
}

TEST(SaveFormatTest, DamagedTextIsRefusedWithAReason) {
    // 100000 nested arrays with matching brackets: the decoder has to give up with a reason, not
    // recurse until the stack runs out.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string cases[] = {
        "",
        "{",
        R"({"format":"vantrel-save","version":1,"data":{"a":1)",
        "[1,2]",
        R"({"format":"other","version":1,"data":{}})",
        R"({"format":"vantrel-save","version":2,"data":{}})",
        R"({"format":"vantrel-save","version":"1","data":{}})",
        R"({"format":"vantrel-save","version":1,"data":[]})",
        R"({"format":"vantrel-save","version":1})",
        R"({"format":"vantrel-save","version":1,"data":{"x":{"$float":"big"}}})",
        R"({"format":"vantrel-save","version":1,"data":{"x":{"$map":[[1,2]]}}})",
        R"({"format":"vantrel-save","version":1,"data":{"x":{"$other":1}}})",
        R"({"format":"vantrel-save","version":1,"data":{"x":)" + deep + "}}",
        std::string("{\"format\":\"vantrel-save\",\"version\":1,\"data\":{\"a\":\"\xff\"}}"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        std::string error;
        EXPECT_EQ(SaveFormat::decode(text, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}
