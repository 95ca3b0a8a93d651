/*
 * Pins down how text and doubles become numbers: the leading part that parses counts and the rest
 * is ignored, while integers wrap at 32 bits. Tables of inputs and expected results drive the two
 * parsers, and direct checks cover the double conversion.
 */
#include "runtime/Numbers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using runtime::Numbers;

TEST(Numbers, ParseFloatTakesTheLeadingNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},    {"-1.5", -1.5},   {"+2", 2},           {"  3.25", 3.25},
        {"1e3", 1000}, {"2.5E-1", 0.25}, {"7px", 7},          {"2e", 2},
        {".5", 0.5},   {"5.", 5},        {"1e400", INFINITY}, {"-1e400", -INFINITY},
        {"1e-400", 0}, {"", nan},        {"abc", nan},        {"-", nan},
        {".", nan},    {"inf", nan},     {"0x10", 0},         {"1,5", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double got = Numbers::parseFloat(c.text);
        // NaN compares unequal even to itself, so those rows need their own check.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, c.value);
        }
    }
}

// An empty optional means no digits were found. Wrapping is modulo 2^32: 4294967297 is 2^32 + 1
// and gives 1.
TEST(Numbers, ParseIntTakesTheLeadingInteger) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"42", 42},
        {"-42", -42},
        {" 7", 7},
        {"12.9", 12},
        {"0x1F", 31},
        {"0x", 0},
        {"2147483648", -2147483647 - 1},
        {"4294967297", 1},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"x1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Numbers::parseInt(c.text), c.value);
    }
    // A digit run of any length wraps instead of overflowing.
    EXPECT_TRUE(Numbers::parseInt("99999999999999999999999999999").has_value());
}

TEST(Numbers, ToIntTruncatesAndWraps) {
    EXPECT_EQ(Numbers::toInt(2.9), 2);
    EXPECT_EQ(Numbers::toInt(-2.9), -2);
    EXPECT_EQ(Numbers::toInt(2147483648.0), -2147483647 - 1);
    EXPECT_EQ(Numbers::toInt(-2147483649.0), 2147483647);
    // 1e300 is a multiple of 2^32, so wrapping leaves 0; NaN and infinity have no integer value
    // and give 0 as well.
    EXPECT_EQ(Numbers::toInt(1e300), 0);
    EXPECT_EQ(Numbers::toInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Numbers::toInt(std::numeric_limits<double>::infinity()), 0);
}
