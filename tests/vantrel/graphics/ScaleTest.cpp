/*
 * Checks the conversions between names and values for scales, scale modes and blend modes. They
 * need no window or assets, so these are plain tests without a fixture. In all three, names match
 * exactly, including case and spaces; they differ in what an unknown name gives.
 */
#include "com/vantrel/graphics/Scale.h"

#include "com/vantrel/graphics/BlendModes.h"
#include "com/vantrel/graphics/ScaleMode.h"

#include <gtest/gtest.h>

using namespace com::vantrel::graphics;
using platform::display::BlendMode;

// The pointers themselves are compared, so a lookup must return the shared object and not an equal
// copy. Anything unknown falls back to 1x, even "4X" or " 2x".
TEST(ScaleTest, FromStringHandsOutTheSharedInstances) {
    const struct {
        const char* name;
        const Scale* expected;
    } cases[] = {
        {"1x", Scale::_1X}, {"1.5x", Scale::_1_5X}, {"2x", Scale::_2X},
        {"3x", Scale::_3X}, {"4x", Scale::_4X},     {"1.25x", Scale::_1X},
        {"4X", Scale::_1X}, {"", Scale::_1X},       {" 2x", Scale::_1X},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scale::fromString(c.name), c.expected);
    }
    EXPECT_EQ(Scale::fromString("2x"), Scale::fromString("2x"));
    EXPECT_EQ(Scale::_1_5X->value, 1.5);
}

TEST(ScaleTest, PrintsOnlyTheFiveFactors) {
    EXPECT_EQ(Scale(1).toString(), "1x");
    EXPECT_EQ(Scale(1.5).toString(), "1.5x");
    EXPECT_EQ(Scale(4).toString(), "4x");
    EXPECT_EQ(Scale(2.5).toString(), "");
    // Factors are compared exactly, with no tolerance, so a tiny deviation already prints as an
    // empty string.
    EXPECT_EQ(Scale(1.0000001).toString(), "");
}

// Unknown names give code 0, and codes outside 0 to 5 print as "NO_SCALING". Inside that range
// each code survives the trip to its name and back.
TEST(ScaleModeTest, NamesAndCodes) {
    EXPECT_EQ(ScaleMode::fromString("letterbox"), 0);
    EXPECT_EQ(ScaleMode::fromString("SCALE_TO_FIT_FILL"), 4);
    EXPECT_EQ(ScaleMode::fromString("SCALE_TO_FIT_FULLSCREEN"), 5);
    EXPECT_EQ(ScaleMode::fromString("scale_to_fit_fill"), 0);
    EXPECT_EQ(ScaleMode::toString(3), "SCALE_TO_FIT_LETTERBOX");
    EXPECT_EQ(ScaleMode::toString(6), "NO_SCALING");
    EXPECT_EQ(ScaleMode::toString(-1), "NO_SCALING");
    for (int mode = 0; mode <= 5; ++mode) {
        EXPECT_EQ(ScaleMode::fromString(ScaleMode::toString(mode)), mode);
    }
}

// Here an unknown name gives no value at all, so a caller can tell it from "normal".
TEST(BlendModesTest, ExactNamesOnly) {
    EXPECT_EQ(BlendModes::get("hardlight"), BlendMode::HARDLIGHT);
    EXPECT_EQ(BlendModes::get("normal"), BlendMode::NORMAL);
    EXPECT_EQ(BlendModes::get("subtract"), BlendMode::SUBTRACT);
    EXPECT_EQ(BlendModes::get("Multiply"), std::nullopt);
    EXPECT_EQ(BlendModes::get("layer"), std::nullopt);
    EXPECT_EQ(BlendModes::get("shader"), std::nullopt);
    EXPECT_EQ(BlendModes::stringBlendMap().size(), 13u);
}
