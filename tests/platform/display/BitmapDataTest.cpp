/*
 * Checks an ARGB pixel image: size limits, single pixels, copying with masks and blending,
 * thresholds, channels, raw bytes, drawing, filters, PNG and disposal. Most tests build a tiny
 * image with makeBitmap, apply one operation and compare all pixels through pixelsOf with values
 * worked out by hand. Colours are 0xAARRGGBB, and both helpers go row by row from the top.
 * Requests that reach outside an image are clipped, so many cases place a rectangle partly outside
 * and check which pixels remain.
 */
#include "platform/display/BitmapData.h"

#include "platform/display/BitmapDataChannel.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/utils/ByteArray.h"
#include "runtime/Error.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using platform::display::BitmapData;
using platform::display::BitmapDataChannel;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

// The list must hold at least w * h colours. Index i goes to column i % w and row i / w, so with w
// = 3 index 5 lands at (2, 1).
std::shared_ptr<BitmapData> makeBitmap(int w, int h, const std::vector<std::uint32_t>& pixels,
                                       bool transparent = true) {
    auto bitmap = std::make_shared<BitmapData>(w, h, transparent, 0);
    for (int i = 0; i < w * h; ++i) {
        bitmap->setPixel32(i % w, i / w, pixels[std::size_t(i)]);
    }
    return bitmap;
}

// Reads in the same order as makeBitmap writes, so the result can be compared directly with a list
// of that form.
std::vector<std::uint32_t> pixelsOf(const BitmapData& bitmap) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            out.push_back(bitmap.getPixel32(x, y));
        }
    }
    return out;
}

} // namespace

TEST(BitmapDataSize, LimitsAndDefaults) {
    struct Case {
        int w;
        int h;
        bool throws;
    };
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {8192, 1, false}, {8192, 8192, false},
                          {-1, 4, true}, {4, -1, true}, {8193, 1, true},  {1, 8193, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        if (c.throws) {
            // Two arguments suffice because the image is then transparent and filled with opaque
            // white, as checked further down.
            EXPECT_THROW(BitmapData(c.w, c.h), runtime::TextError);
        } else if (std::int64_t(c.w) * c.h <= (1 << 20)) {
            // Allowed sizes are built only up to 2^20 pixels. The 8192 x 8192 case is left out
            // here, as it would need 256 MiB at four bytes a pixel.
            EXPECT_NO_THROW(BitmapData(c.w, c.h));
        }
    }
    // 8192 x 8192 is 2^26 exactly: allowed; one more row is not (and neither side is too long).
    EXPECT_THROW(BitmapData(8192, 8193), runtime::TextError);
    EXPECT_THROW(BitmapData(8000, 8400), runtime::TextError);

    BitmapData white(2, 2);
    EXPECT_EQ(white.getPixel32(1, 1), 0xFFFFFFFFu);
    // An opaque image forces alpha to 0xFF, both for the fill colour (0x12345678 becomes
    // 0xFF345678) and for later writes, even with alpha 0.
    BitmapData opaque(2, 2, false, 0x12345678);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF345678u);
    opaque.setPixel32(0, 0, 0x00ABCDEF);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFABCDEFu);
}

TEST(BitmapDataPixels, OutsideTheImage) {
    BitmapData b(3, 2, true, 0x80112233);
    // Writes outside the image are ignored and reads there give 0. Column 3 and row 2 are the
    // first ones past the edge of a 3 x 2 image.
    b.setPixel32(-1, 0, 0xFFFFFFFF);
    b.setPixel32(3, 0, 0xFFFFFFFF);
    b.setPixel32(0, 2, 0xFFFFFFFF);
    EXPECT_EQ(pixelsOf(b), std::vector<std::uint32_t>(6, 0x80112233));
    EXPECT_EQ(b.getPixel32(-1, 0), 0u);
    EXPECT_EQ(b.getPixel32(0, 5), 0u);
    EXPECT_EQ(b.getPixel(1, 1), 0x112233u);
    // setPixel changes only the colour: the 0xFF in the argument is ignored and the pixel keeps
    // its alpha of 0x80.
    b.setPixel(1, 1, 0xFFAABBCC);
    EXPECT_EQ(b.getPixel32(1, 1), 0x80AABBCCu);
}

TEST(BitmapDataPixels, FillRectIsClippedAndReplaces) {
    BitmapData b(3, 3, true, 0xFF000000);
    // The rectangle spans columns -2 to 1 and rows 1 to 5, which leaves columns 0 and 1 of rows 1
    // and 2. The half-clear red replaces the black there and is not blended with it.
    b.fillRect({-2, 1, 4, 5}, 0x40FF0000);
    EXPECT_EQ(pixelsOf(b),
              (std::vector<std::uint32_t>{0xFF000000, 0xFF000000, 0xFF000000, 0x40FF0000, 0x40FF0000,
                                          0xFF000000, 0x40FF0000, 0x40FF0000, 0xFF000000}));
}

TEST(BitmapDataCopyPixels, ReplaceMergeAndMaskAgainstHandComputedValues) {
    struct Case {
        const char* name;
        std::uint32_t src;
        std::uint32_t dst;
        std::uint32_t mask; // 0: no alpha bitmap
        bool merge;
        std::uint32_t expected;
    };
    // Merging puts the source over the destination. For "merge over half blue", alpha is 128 + 128
    // * 127 / 255 = 191.75, rounded to 0xC0, and red is 255 * 128 / 191.75, about 170 or 0xAA. A
    // mask first scales the source alpha: 200 * 100 / 255 = 78.4 gives 0x4E. Nothing over nothing
    // has a result alpha of 0, by which the colour must not be divided.
    const Case cases[] = {
        {"replace keeps source alpha", 0x80FF0000, 0xFF0000FF, 0, false, 0x80FF0000},
        {"merge half red over blue", 0x80FF0000, 0xFF0000FF, 0, true, 0xFF80007F},
        {"merge over half blue", 0x80FF0000, 0x800000FF, 0, true, 0xC0AA0055},
        {"merge of a transparent source", 0x00FF0000, 0x40123456, 0, true, 0x40123456},
        {"merge of nothing over nothing", 0x00000000, 0x00000000, 0, true, 0x00000000},
        {"merge, both partial", 0x40804020, 0xC0102030, 0, true, 0xD0322A2B},
        {"merge of an opaque source", 0xFF123456, 0x80FFFFFF, 0, true, 0xFF123456},
        {"mask halves alpha", 0xFFFF0000, 0xFF0000FF, 0x80000000, false, 0x80FF0000},
        {"mask rounds", 0xC8FF0000, 0xFF0000FF, 0x64000000, false, 0x4EFF0000},
        {"mask then merge", 0xFFFF0000, 0xFF0000FF, 0x80000000, true, 0xFF80007F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto src = makeBitmap(1, 1, {c.src});
        auto dst = makeBitmap(1, 1, {c.dst});
        // A mask value of 0 stands for no mask, in which case the alpha point is null as well.
        std::shared_ptr<BitmapData> mask = c.mask ? makeBitmap(1, 1, {c.mask}) : nullptr;
        Point origin{0, 0};
        dst->copyPixels(src, src->rect(), {0, 0}, mask, mask ? &origin : nullptr, c.merge);
        EXPECT_EQ(dst->getPixel32(0, 0), c.expected) << std::hex << dst->getPixel32(0, 0);
    }
}

TEST(BitmapDataCopyPixels, ClipsToBothImagesAndReadsTheMaskAtItsOffset) {
    auto src = makeBitmap(3, 1, {0xFF000001, 0xFF000002, 0xFF000003});
    auto dst = std::make_shared<BitmapData>(3, 2, true, 0);
    // Source rectangle starts left of the source; destination runs off the right.
    dst->copyPixels(src, {-1, 0, 4, 1}, {1, 1});
    // Source column -1 does not exist, column 0 lands at (2, 1), and column 1 would land at x = 3,
    // outside the target. So a single pixel is copied.
    EXPECT_EQ(pixelsOf(*dst), (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0xFF000001}));
    // Columns 0 and 1 fall off the left, so source column 2 is the one that lands at x = 0.
    dst->copyPixels(src, src->rect(), {-2, 0});
    EXPECT_EQ(dst->getPixel32(0, 0), 0xFF000003u);

    // Mask pixel for destination p is alphaPoint + (p - destPoint); outside the mask counts as 0.
    auto mask = makeBitmap(2, 1, {0x00000000, 0xFF000000});
    auto out = std::make_shared<BitmapData>(3, 1, true, 0x11111111);
    Point alphaPoint{1, 0};
    // Destination 0 reads mask column 1, which is opaque. Destinations 1 and 2 read columns 2 and
    // 3, outside the mask, so their alpha becomes 0 while their colour is still written.
    out->copyPixels(src, src->rect(), {0, 0}, mask, &alphaPoint, false);
    EXPECT_EQ(pixelsOf(*out), (std::vector<std::uint32_t>{0xFF000001, 0x00000002, 0x00000003}));
}

TEST(BitmapDataCopyPixels, ClippedMaskedCopiesReadTheMaskWhereTheRuleSays) {
    // Source colours 1..4 and mask alphas 0x10..0x40, both 2 x 2 and row by row; an opaque source
    // pixel takes exactly the mask's alpha, so each result shows which mask pixel it read.
    auto src = makeBitmap(2, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    auto mask = makeBitmap(2, 2, {0x10000000, 0x20000000, 0x30000000, 0x40000000});
    struct Case {
        const char* name;
        Rectangle sourceRect;
        Point destPoint;
        Point alphaPoint;
        std::vector<std::uint32_t> expected;
    };
    // In "destination off the left", target (0, 0) takes source pixel (1, 0), colour 2, and mask
    // pixel 0 + (0 - -1) = 1 in that row, alpha 0x20. In the last case the alpha point of -1
    // cancels the shift, so the mask is read at (0, 0) and gives 0x10, though the source pixel is
    // still colour 4. Clipping must therefore move the source and the mask together.
    const Case cases[] = {
        {"destination off the left", {0, 0, 2, 2}, {-1, 0}, {0, 0}, {0x20000002, 0, 0x40000004, 0}},
        {"destination off the top", {0, 0, 2, 2}, {0, -1}, {0, 0}, {0x30000003, 0x40000004, 0, 0}},
        {"destination off both", {0, 0, 2, 2}, {-1, -1}, {0, 0}, {0x40000004, 0, 0, 0}},
        {"source left of the source", {-1, 0, 2, 2}, {0, 0}, {0, 0}, {0, 0x20000001, 0, 0x40000003}},
        {"source above the source", {0, -1, 2, 2}, {0, 0}, {0, 0}, {0, 0, 0x30000001, 0x40000002}},
        {"source off both", {-1, -1, 2, 2}, {0, 0}, {0, 0}, {0, 0, 0, 0x40000001}},
        {"clip and a shifted mask", {0, 0, 2, 2}, {-1, -1}, {-1, -1}, {0x10000004, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dst = std::make_shared<BitmapData>(2, 2, true, 0);
        dst->copyPixels(src, c.sourceRect, c.destPoint, mask, &c.alphaPoint, false);
        EXPECT_EQ(pixelsOf(*dst), c.expected);
    }
}

TEST(BitmapDataCopyPixels, OverlapWithinOneImageLikeMemmove) {
    auto b = makeBitmap(4, 1, {1, 2, 3, 4});
    // Source and target overlap, so the copy has to act as if the source had been read completely
    // first. A plain left-to-right loop would read pixels it had just written and give 1, 1, 1, 1.
    b->copyPixels(b, {0, 0, 3, 1}, {1, 0});
    EXPECT_EQ(pixelsOf(*b), (std::vector<std::uint32_t>{1, 1, 2, 3}));
    // Now the copy goes the other way. The last pixel is not a target, so its 3 stays and appears
    // twice.
    b->copyPixels(b, {1, 0, 3, 1}, {0, 0});
    EXPECT_EQ(pixelsOf(*b), (std::vector<std::uint32_t>{1, 2, 3, 3}));
}

TEST(BitmapDataThreshold, ComparesUnsignedUnderTheMask) {
    const std::vector<std::uint32_t> source = {0x10000000, 0x80FF0000, 0xFF00FF00, 0x7FFFFFFF};
    struct Case {
        const char* op;
        std::uint32_t threshold;
        std::uint32_t mask;
        bool copySource;
        int count;
        std::vector<std::uint32_t> expected;
    };
    const std::uint32_t c = 0xFF0000FF;
    const std::uint32_t o = 0x22222222;
    // A pixel passes if (pixel & mask) compares true with the threshold; it then gets colour c and
    // is counted. With ">=" on alpha, 0x80 and 0xFF pass while 0x10 and 0x7F do not; signed
    // numbers would turn this round, since 0x80000000 would be negative. Pixels that fail keep the
    // target's colour o, or take the source pixel when copySource is set, as in the "!=" case. An
    // unknown operator changes nothing and counts 0.
    const Case cases[] = {
        {">=", 0x80000000, 0xFF000000, false, 2, {o, c, c, o}},
        {"<", 0x80000000, 0xFF000000, false, 2, {c, o, o, c}},
        {"<=", 0x80000000, 0xFF000000, false, 3, {c, c, o, c}},
        {">", 0x80000000, 0xFF000000, false, 1, {o, o, c, o}},
        {"==", 0x0000FF00, 0x0000FF00, false, 2, {o, o, c, c}},
        {"!=", 0x0000FF00, 0x0000FF00, true, 2, {c, c, 0xFF00FF00, 0x7FFFFFFF}},
        {"bogus", 0, 0, false, 0, {o, o, o, o}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.op);
        auto src = makeBitmap(4, 1, source);
        auto dst = std::make_shared<BitmapData>(4, 1, true, o);
        int count = dst->threshold(src, src->rect(), {0, 0}, t.op, t.threshold, c, t.mask, t.copySource);
        EXPECT_EQ(count, t.count);
        EXPECT_EQ(pixelsOf(*dst), t.expected);
    }
}

TEST(BitmapDataCopyChannel, MovesOneChannel) {
    struct Case {
        int from;
        int to;
        std::uint32_t expected;
    };
    // The source 0x11223344 has alpha 0x11, red 0x22, green 0x33 and blue 0x44. Copying red to
    // blue therefore replaces just the last byte of 0x80AABBCC with 0x22.
    const Case cases[] = {
        {BitmapDataChannel::RED, BitmapDataChannel::BLUE, 0x80AABB22},
        {BitmapDataChannel::ALPHA, BitmapDataChannel::ALPHA, 0x11AABBCC},
        {BitmapDataChannel::BLUE, BitmapDataChannel::ALPHA, 0x44AABBCC},
        {BitmapDataChannel::GREEN, BitmapDataChannel::RED, 0x8033BBCC},
        {3, BitmapDataChannel::RED, 0x80AABBCC}, // not one channel: nothing happens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto src = makeBitmap(1, 1, {0x11223344});
        auto dst = makeBitmap(1, 1, {0x80AABBCC});
        dst->copyChannel(src, src->rect(), {0, 0}, c.from, c.to);
        EXPECT_EQ(dst->getPixel32(0, 0), c.expected);
    }
}

TEST(BitmapDataBytes, GetPixelsIsARGBRowsFromTheTop) {
    auto b = makeBitmap(2, 2, {0x11223344, 0xAABBCCDD, 0x01020304, 0xF0E0D0C0});
    auto bytes = b->getPixels({0, 0, 2, 2});
    // The position is left at 0, so the bytes can be read, or handed to setPixels, without
    // rewinding.
    EXPECT_EQ(bytes->position(), 0);
    EXPECT_EQ(bytes->vector(), (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0xCC, 0xDD,
                                                          0x01, 0x02, 0x03, 0x04, 0xF0, 0xE0, 0xD0, 0xC0}));
    // Clipped rectangle: only the right column.
    auto column = b->getPixels({1, -5, 10, 10});
    // Two rows of one pixel remain, at four bytes each, so the result has 8 bytes and no padding
    // for the clipped area.
    EXPECT_EQ(column->vector(), (std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC, 0xDD, 0xF0, 0xE0, 0xD0, 0xC0}));
}

TEST(BitmapDataBytes, SetPixelsReadsFromThePositionAndStopsAtTheEnd) {
    auto b = std::make_shared<BitmapData>(2, 2, true, 0);
    platform::utils::ByteArray bytes({0x99, 0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0xCC, 0xDD, 0x01, 0x02});
    // Skips the first byte. Of the 10 that are left, 8 make two whole pixels, and the last two are
    // too few for a third.
    bytes.setPosition(1);
    b->setPixels(b->rect(), bytes);
    // Two whole pixels were there; the rest keeps its value and nothing throws.
    EXPECT_EQ(pixelsOf(*b), (std::vector<std::uint32_t>{0x11223344, 0xAABBCCDD, 0, 0}));
    // The position stops after the last whole pixel, 1 + 8 = 9, so the incomplete one is not
    // consumed.
    EXPECT_EQ(bytes.position(), 9);

    // The second pixel has an alpha of only 1. Its colour must survive exactly, which it would not
    // if colours were stored multiplied by alpha.
    auto round = makeBitmap(2, 1, {0x80FF8040, 0x01020304});
    auto copy = std::make_shared<BitmapData>(2, 1, true, 0);
    auto out = round->getPixels(round->rect());
    copy->setPixels(copy->rect(), *out);
    EXPECT_EQ(pixelsOf(*copy), pixelsOf(*round));
}

TEST(BitmapDataDraw, BitmapSourceThroughAMatrixComposites) {
    auto src = makeBitmap(2, 1, {0xFFFF0000, 0x8000FF00});
    auto dst = std::make_shared<BitmapData>(6, 2, true, 0xFF0000FF);
    platform::geom::Matrix m;
    // Scaling comes before the move, so the move is not doubled. Source pixel 0 covers columns 1
    // and 2 of row 1, and source pixel 1 covers columns 3 and 4.
    m.scale(2, 1);
    m.translate(1, 1);
    dst->draw(src, &m);
    // The half-clear green goes over opaque blue: green becomes 128 (0x80) and blue 127 (0x7F),
    // with full alpha. The opaque red simply replaces the blue.
    EXPECT_EQ(pixelsOf(*dst), (std::vector<std::uint32_t>{0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF,
                                                          0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000,
                                                          0xFFFF0000, 0xFF00807F, 0xFF00807F, 0xFF0000FF}));
    // A colour transform applies to the source before compositing; a clip limits the pixels.
    auto out = std::make_shared<BitmapData>(2, 1, true, 0);
    platform::geom::ColorTransform ct;
    ct.redMultiplier = 0;
    ct.blueOffset = 255;
    Rectangle clip{1, 0, 1, 1};
    out->draw(src, nullptr, &ct, platform::display::BlendMode::NORMAL, &clip);
    // The clip leaves only column 1. Its green pixel gains 255 blue from the offset and keeps its
    // alpha of 0x80; column 0 stays clear.
    EXPECT_EQ(pixelsOf(*out), (std::vector<std::uint32_t>{0, 0x8000FFFF}));
}

TEST(BitmapDataFilter, ApplyFilterClampsAndSeesTheSharedList) {
    // Four rows of five numbers give the new red, green, blue and alpha: factors for the old four
    // channels, then an offset. Here red is 2 * 128 = 256, clamped to 255, green is 64 - 300,
    // clamped to 0, and blue is 0.5 * 1, rounded up to 1.
    auto list = std::make_shared<std::vector<double>>(
        std::vector<double>{2, 0, 0, 0, 0, 0, 1, 0, 0, -300, 0, 0, 0.5, 0, 0, 0, 0, 0, 1, 0});
    auto filter = std::make_shared<platform::filters::ColorMatrixFilter>(list);
    auto src = makeBitmap(2, 1, {0xFF804001, 0x80FFFFFF});
    auto dst = std::make_shared<BitmapData>(2, 1, true, 0);
    dst->applyFilter(src, src->rect(), {0, 0}, filter);
    // R doubled and clamped, G pushed below 0, B halved with halves rounded up.
    EXPECT_EQ(pixelsOf(*dst), (std::vector<std::uint32_t>{0xFFFF0001, 0x80FF0080}));
    (*list)[12] = 0;
    (*list)[14] = 7;
    // The filter shares the list with the test, so the two edits above apply without making a new
    // filter. Blue no longer depends on the source and is 7 throughout. Source and target are the
    // same image here, so each pixel must be read before it is overwritten.
    dst->applyFilter(dst, dst->rect(), {0, 0}, filter);
    EXPECT_EQ(pixelsOf(*dst), (std::vector<std::uint32_t>{0xFFFF0007, 0x80FF0007}));
}

// A pixel like the one before it reuses that result: runs, a clear first pixel whose colour the matrix
// changes, a colour coming back after another and rows of both kinds of target give what each pixel on its
// own gives.
TEST(BitmapDataFilter, RepeatedColoursFilterAsEachPixelAlone) {
    // The offsets matter for clear pixels: 0 becomes red 9, green 0, blue 40 and alpha 60. A
    // reused result therefore cannot start out by assuming that a clear pixel stays clear.
    const std::vector<double> values{0.5, 0, 0, 0, 9, 0, 1.5, 0, 0, -3, 0, 0, 1, 0, 40, 0, 0, 0, 0.5, 60};
    auto filter =
        std::make_shared<platform::filters::ColorMatrixFilter>(std::make_shared<std::vector<double>>(values));
    // applyToPixel takes a fixed array, so the 20 numbers are copied over from the list.
    std::array<double, 20> m{};
    std::copy(values.begin(), values.end(), m.begin());
    const std::vector<std::uint32_t> pixels{
        0, 0, 0xFF804001, 0xFF804001, 0x80FFFFFF, 0, 0xFF804001, 0x80FFFFFF, 0x80FFFFFF, 0, 0, 0x01020304};
    auto src = makeBitmap(4, 3, pixels);
    for (const bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        auto dst = std::make_shared<BitmapData>(4, 3, transparent, 0);
        dst->applyFilter(src, src->rect(), {0, 0}, filter);
        std::vector<std::uint32_t> expected;
        for (const std::uint32_t p : pixels) {
            // The expected value is worked out from this pixel and the matrix alone, so it cannot
            // be affected by a result kept from a neighbour.
            const std::uint32_t out = platform::filters::ColorMatrixFilter::applyToPixel(m, p);
            // An opaque target gives the same colours but forces alpha to 0xFF after the filter.
            expected.push_back(transparent ? out : out | 0xFF000000u);
        }
        EXPECT_EQ(pixelsOf(*dst), expected);
    }
}

TEST(BitmapDataPng, EncodeDecodeRoundTripAndBadBytes) {
    auto b = makeBitmap(3, 2, {0xFF102030, 0x80FFFFFF, 0x00000000, 0x01020304, 0xFFFFFFFF, 0x7F7F7F7F});
    auto bytes = b->encode(b->rect(), {});
    // The PNG signature alone takes 8 bytes, and its second byte is the letter P.
    ASSERT_GT(bytes->length(), 8);
    EXPECT_EQ(bytes->vector()[1], 'P');
    auto future = BitmapData::loadFromBytes(*bytes);
    // The future has to be complete already when loadFromBytes returns, because the value is read
    // without waiting.
    ASSERT_TRUE(future.isComplete());
    ASSERT_NE(future.value(), nullptr);
    EXPECT_EQ(pixelsOf(*future.value()), pixelsOf(*b));

    // Starts like a PNG but breaks off within the signature. Bad, empty or missing input gives a
    // null pointer and no exception.
    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_EQ(BitmapData::fromBytes(junk, sizeof junk), nullptr);
    EXPECT_EQ(BitmapData::fromBytes(nullptr, 0), nullptr);
    EXPECT_EQ(BitmapData::fromFile("/nonexistent/image.png"), nullptr);
}

TEST(BitmapDataLife, DisposedBitmapIgnoresEverything) {
    auto b = makeBitmap(2, 1, {0xFF000001, 0xFF000002});
    // The clone is taken before disposal and has its own pixels, so it must still be readable
    // afterwards.
    auto copy = b->clone();
    b->dispose();
    EXPECT_FALSE(b->readable());
    EXPECT_EQ(b->getPixel32(0, 0), 0u);
    b->setPixel32(0, 0, 0xFFFFFFFF);
    b->fillRect({0, 0, 2, 1}, 0xFFFFFFFF);
    // A disposed image has no area left, so the rectangle is clipped to nothing and the byte array
    // is empty.
    EXPECT_EQ(b->getPixels({0, 0, 2, 1})->length(), 0);
    EXPECT_EQ(copy->getPixel32(1, 0), 0xFF000002u);
    // Copying from a disposed source must leave the target as it was, and not fill it with clear
    // pixels.
    copy->copyPixels(b, {0, 0, 2, 1}, {0, 0});
    EXPECT_EQ(copy->getPixel32(0, 0), 0xFF000001u);
}
