/*
 * Covers packing, unpacking and blending of colours as RGB and ARGB values. The static functions
 * work on packed ints, where overflow handling differs from one function to the next, while
 * instances hold channels as fractions that may leave the range 0 to 1. The expected values fix
 * where a channel is clamped, where it is cut to eight bits and where it spills over.
 */
#include "com/vantrel/utils/ARGB.h"
#include "com/vantrel/utils/RGB.h"

#include <cstdint>
#include <gtest/gtest.h>

using com::vantrel::utils::ARGB;
using com::vantrel::utils::RGB;

namespace {

// Packed colours with a high alpha are negative ints; comparing them unsigned lets them be written
// as plain hex patterns.
std::uint32_t u(int color) {
    return static_cast<std::uint32_t>(color);
}
int c(std::uint32_t pattern) {
    return static_cast<int>(pattern);
}

} // namespace

// Fractions are clamped and rounded, so 0.5 * 255 = 127.5 becomes 80. The integer versions keep
// the low eight bits instead: 0x1ab gives ab and -1 gives ff.
TEST(ColorValues, PackingFromFractionsClampsAndRounds) {
    EXPECT_EQ(RGB::setRGBf(1.0, 0.5, 0.0), 0xff8000);
    EXPECT_EQ(RGB::setRGBf(1.5, -0.2, 0.2), 0xff0033);
    EXPECT_EQ(u(ARGB::setARGBf(0.5, 1, 0, 2)), 0x80ff00ffu);
    EXPECT_EQ(RGB::setRGBi(0x1ff, 0, 0), 0xff0000);
    EXPECT_EQ(u(ARGB::setARGBi(0x1ff, 0x100, 0x1ab, -1)), 0xff00abffu);
}

TEST(ColorValues, UnmaskedChannelWritesOverflowWhereTheyShould) {
    const int halfAlpha = c(0x80000000);
    // The ninth bit of 0x1ff moves up into alpha and turns 80 into 81.
    EXPECT_EQ(u(ARGB::setRGB(halfAlpha, 0x1ff, 0, 0)), 0x81ff0000u);
    EXPECT_EQ(u(ARGB::setG(0, 0x1ff)), 0x0001ff00u);
    EXPECT_EQ(u(ARGB::setB(0, 0x1ff)), 0x000001ffu);
    EXPECT_EQ(RGB::setG(0, 0x1ff), 0x00ff00);
    EXPECT_EQ(RGB::setB(0, 0x1ff), 0x0000ff);
    EXPECT_EQ(u(ARGB::setA(0x123456, 0x1ab)), 0xab123456u);
    EXPECT_EQ(u(ARGB::setR(c(0xff000000), 0x1ab)), 0xffab0000u);
    EXPECT_EQ(RGB::setR(0x00ffff, 0x1ab), 0xabffff);
}

TEST(ColorValues, ReadingChannelsOfPackedColours) {
    EXPECT_EQ(ARGB::getA(ARGB::WHITE), 255);
    EXPECT_EQ(ARGB::getAf(ARGB::WHITE), 1.0);
    EXPECT_EQ(ARGB::getA(ARGB::BLACK), 255);
    EXPECT_EQ(ARGB::getRGB(ARGB::YELLOW), 0xffff00);
    EXPECT_EQ(RGB::getG(RGB::CYAN), 255);
    EXPECT_EQ(RGB::getRf(0x800000), 128 * 0.00392156862745098);
    EXPECT_EQ(u(ARGB::setAf(0x123456, 2)), 0xff123456u);
    EXPECT_EQ(RGB::setBf(0x123456, -1), 0x123400);
    EXPECT_EQ(u(ARGB::MAGENTA), 0xffff00ffu);
}

TEST(ColorValues, EveryByteSurvivesTheRoundTrip) {
    for (int byte = 0; byte < 256; ++byte) {
        RGB colour;
        colour.set24(byte, byte, byte);
        EXPECT_EQ(colour.getR8(), byte);
    }
    const ARGB half = ARGB::toARGB(c(0x80ff0000));
    EXPECT_EQ(half.a, 128 * 0.00392156862745098);
    EXPECT_EQ(half.r, 1.0);
    EXPECT_EQ(half.g, 0);
    EXPECT_EQ(u(half.get32()), 0x80ff0000u);
}

TEST(ColorValues, InstanceGettersDoNotClamp) {
    RGB over(1.2, -0.1, 0);
    EXPECT_EQ(over.getR8(), 306);
    EXPECT_EQ(over.getG8(), -26);
    // 1.2 * 255 = 306 needs nine bits, so the packed value runs past bit 23.
    EXPECT_EQ(RGB(1.2, 0, 0).get24(), 306 << 16);
    RGB stored;
    stored.set24(256, 255, -1);
    // set24 keeps the low eight bits before scaling: 256 becomes 0, and -1 becomes 255, stored as
    // 1.0.
    EXPECT_EQ(stored.r, 0.0);
    EXPECT_EQ(stored.g, 1.0);
    EXPECT_EQ(stored.b, 1.0);
    ARGB a(0.5, 0.25, 0.75, 1);
    a.set24(0, 0, 0);
    EXPECT_EQ(a.a, 0.5);
}

TEST(ColorValues, LerpAndCopy) {
    RGB black;
    RGB white(1, 1, 1);
    RGB mid;
    black.lerp(white, mid, 0.5);
    EXPECT_EQ(mid.r, 0.5);
    EXPECT_EQ(mid.g, 0.5);
    EXPECT_EQ(mid.b, 0.5);
    // The factor is not limited to 0 to 1, so 2 goes past the target.
    black.lerp(white, mid, 2);
    EXPECT_EQ(mid.r, 2);
    // out may be the target itself.
    ARGB from(0, 0, 0, 0);
    ARGB to(1, 1, 1, 1);
    from.lerp(to, to, 0.25);
    EXPECT_EQ(to.a, 0.25);
    ARGB copy;
    EXPECT_EQ(&to.copy(copy), &copy);
    EXPECT_EQ(copy.b, 0.25);
}
