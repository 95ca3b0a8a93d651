/*
 * Checks the arithmetic of a colour matrix on single pixels, then who owns the list of numbers
 * behind it. Pixels are written 0xAARRGGBB, and the matrix has four rows of five, for red, green,
 * blue and alpha: four factors in that channel order and an offset in 0..255 units.
 */
#include "platform/filters/ColorMatrixFilter.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using platform::filters::ColorMatrixFilter;

TEST(ColorMatrixFilter, RoundsHalfUpAndClampsEachRow) {
    struct Case {
        const char* name;
        std::vector<double> matrix;
        std::uint32_t in;
        std::uint32_t out;
    };
    // In the halves case red is 3 * 0.5 = 1.5, which becomes 2, and blue 0.5 becomes 1. In the
    // negative case red is 255 - 300 = -45, which becomes 0, while alpha 128 - 0.5 = 127.5 goes
    // back up to 128. The alpha case keeps red at C8 although the resulting alpha is 0.
    const Case cases[] = {
        {"identity", {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}, 0x80123456, 0x80123456},
        {"halves round up",
         {0.5, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 1, 0},
         0xFF030201,
         0xFF020101},
        {"brightness 100 adds 255",
         {1, 0, 0, 0, 255, 0, 1, 0, 0, 255, 0, 0, 1, 0, 255, 0, 0, 0, 1, 0},
         0x40010203,
         0x40FFFFFF},
        {"negative clamps to 0",
         {1, 0, 0, 0, -300, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, -0.5},
         0x80FFFFFF,
         0x800000FF},
        {"alpha row reads the colour",
         {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0},
         0x10C80000,
         0x00C80000},
        {"channels mix in row order",
         {0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 255},
         0x00112233,
         0xFF331122},
        {"short list keeps the identity's tail", {0, 0, 0, 0, 9}, 0xFF112233, 0xFF092233},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorMatrixFilter filter(std::make_shared<std::vector<double>>(c.matrix));
        EXPECT_EQ(filter.applyToPixel(c.in), c.out) << std::hex << filter.applyToPixel(c.in);
    }
}

TEST(ColorMatrixFilter, KeepsTheListByReference) {
    auto list = std::make_shared<std::vector<double>>(
        std::vector<double>{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    ColorMatrixFilter a(list);
    ColorMatrixFilter b(list);
    (*list)[4] = 16;
    // Both filters see the new red offset of 16 (0x10) without being told, since they read the
    // shared list when applied.
    EXPECT_EQ(a.applyToPixel(0xFF000000), 0xFF100000u);
    EXPECT_EQ(b.applyToPixel(0xFF000000), 0xFF100000u);
    EXPECT_EQ(a.matrix().get(), list.get());
    // A clone owns its own copy.
    auto copy = std::static_pointer_cast<ColorMatrixFilter>(a.clone());
    (*list)[4] = 0;
    // The clone was taken while the offset was 16, so resetting the shared list changes the source
    // filter but not the clone.
    EXPECT_EQ(copy->applyToPixel(0xFF000000), 0xFF100000u);
    EXPECT_EQ(a.applyToPixel(0xFF000000), 0xFF000000u);
}
