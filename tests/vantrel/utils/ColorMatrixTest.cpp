/*
 * Pins down the numbers a ColorMatrix holds after each operation and what they do to colours.
 * Operations multiply into or overwrite the twenty entries of one matrix, which can then be
 * applied to lists, to ARGB values or, through getFilter, to packed pixels. Most entry checks
 * compare doubles exactly, so a change in the order of arithmetic can fail them; only the hue
 * rotations get a tolerance. Several tests pass the same object as input and output, which the
 * class has to support.
 */
#include "com/vantrel/utils/ColorMatrix.h"

#include "com/vantrel/utils/ARGB.h"
#include "platform/filters/ColorMatrixFilter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace com::vantrel::utils;
using Entries = ColorMatrix::Entries;

namespace {

// The three weights add up to 1, so a grey colour keeps its value when it is reduced to luminance.
// They are compared exactly and must have the same digits as the ones the class uses.
constexpr double lr = 0.212671;
constexpr double lg = 0.71516;
constexpr double lb = 0.072169;

// Four rows for red, green, blue and alpha, each with four channel factors followed by an offset
// on the 0 to 255 scale. The ones therefore sit at entries 0, 6, 12 and 18.
const Entries identity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// Writes the same row into each row from firstRow to lastRow, both included. Rows 0 to 2 make the
// three colour channels equal, which is how the grey results are spelled out; row 3 is alpha.
Entries withRows(const Entries& base, int firstRow, int lastRow, std::array<double, 5> row) {
    Entries out = base;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = 0; c < 5; ++c) {
            out[static_cast<std::size_t>(r * 5 + c)] = row[static_cast<std::size_t>(c)];
        }
    }
    return out;
}

void expectNear(const Entries& actual, const Entries& expected, double tolerance) {
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
    }
}

} // namespace

TEST(ColorMatrix, StartsAsTheIdentityAndHandsItToTheFilter) {
    ColorMatrix m;
    // The list meant for the filter is still empty although the entries already form the identity;
    // it is filled by the time getFilter returns.
    EXPECT_TRUE(m.matrix()->empty());
    auto filter = m.getFilter();
    EXPECT_EQ(*filter->matrix(), std::vector<double>(identity.begin(), identity.end()));
    m.adjustBrightness(1).identity();
    EXPECT_EQ(m.entries(), identity);
}

TEST(ColorMatrix, OperationsOnTheIdentity) {
    // apply is a plain function pointer, so the lambdas in the table must not capture anything.
    struct Case {
        std::string name;
        void (*apply)(ColorMatrix&);
        Entries expected;
    };
    const Entries grey = withRows(identity, 0, 2, {lr, lg, lb, 0, 0});
    // Offsets follow from the arguments: brightness 0.5 adds 0.5 * 255 = 127.5, contrast 0.5
    // scales by 1.5 and adds -128 * 0.5 = -64, and threshold 0.25 adds -256 * 0.25 = -64.
    // Inverting twice ends at -255 rather than 0, because the product applies the factor -1 to the
    // new offset 255 and drops the old one. In setChannels the bits 1, 2, 4 and 8 pick red, green,
    // blue and alpha, and the picked channels share the weight equally: mask 3 gives 0.5 and 0.5,
    // mask 15 gives four quarters.
    const Case cases[] = {
        {"saturation 0 is grey", [](ColorMatrix& m) { m.adjustSaturation(0); }, grey},
        {"desaturate", [](ColorMatrix& m) { m.desaturate(); }, grey},
        {"saturation 1 keeps", [](ColorMatrix& m) { m.adjustSaturation(1); }, identity},
        {"hue 0 keeps", [](ColorMatrix& m) { m.adjustHue(0); }, identity},
        {"brightness", [](ColorMatrix& m) { m.adjustBrightness(0.5); }, {1, 0, 0, 0, 127.5, 0, 1, 0, 0, 127.5,
                                                                         0, 0, 1, 0, 127.5, 0, 0, 0, 1, 0}},
        {"saturation drops earlier offsets",
         [](ColorMatrix& m) { m.adjustBrightness(0.5).adjustSaturation(1); }, identity},
        {"invert twice", [](ColorMatrix& m) { m.invert().invert(); }, {1, 0, 0, 0, -255, 0, 1, 0, 0, -255,
                                                                       0, 0, 1, 0, -255, 0, 0, 0, 1, 0}},
        {"contrast", [](ColorMatrix& m) { m.adjustContrast(0.5); }, {1.5, 0, 0,   0, -64, 0, 1.5, 0, 0, -64,
                                                                     0,   0, 1.5, 0, -64, 0, 0,   0, 1, 0}},
        {"tint black", [](ColorMatrix& m) { m.colorize(0x000000); },
         withRows(identity, 0, 2, {0, 0, 0, 0, 0})},
        {"tint amount 0", [](ColorMatrix& m) { m.adjustBrightness(0.5).colorize(0x123456, 0); }, identity},
        {"tint white", [](ColorMatrix& m) { m.colorize(0xffffff, 1); }, grey},
        {"tint ignores high bits", [](ColorMatrix& m) { m.colorize(0x7f000000, 1); },
         withRows(identity, 0, 2, {0, 0, 0, 0, 0})},
        {"threshold", [](ColorMatrix& m) { m.threshold(0.25); },
         withRows(identity, 0, 2, {256 * lr, 256 * lg, 256 * lb, 0, -64})},
        {"channels",
         [](ColorMatrix& m) { m.setChannels(15, 1, 0, 8); },
         {0.25, 0.25, 0.25, 0.25, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"channel mask 16 selects nothing", [](ColorMatrix& m) { m.setChannels(16, 2, 4, 8); },
         withRows(identity, 0, 0, {0, 0, 0, 0, 0})},
        {"channels mean", [](ColorMatrix& m) { m.setChannels(3); },
         withRows(identity, 0, 0, {0.5, 0.5, 0, 0, 0})},
        {"clear alpha",
         [](ColorMatrix& m) { m.adjustBrightness(1).clearChannels(false, false, false, true); },
         {1, 0, 0, 0, 255, 0, 1, 0, 0, 255, 0, 0, 1, 0, 255, 0, 0, 0, 0, 0}},
        {"achromatopsia", [](ColorMatrix& m) { m.applyColorDeficiency(ColorDeficiencyTypes::Achromatopsia); },
         withRows(identity, 0, 2, {0.299, 0.587, 0.114, 0, 0})},
        {"tritanopia",
         [](ColorMatrix& m) { m.applyColorDeficiency(ColorDeficiencyTypes::Tritanopia); },
         {0.95, 0.05, 0, 0, 0, 0, 0.433, 0.567, 0, 0, 0, 0.475, 0.525, 0, 0, 0, 0, 0, 1, 0}},
        {"average", [](ColorMatrix& m) { m.average(); },
         withRows(identity, 0, 2, {0.33333333, 0.33333333, 0.33333333, 0, 0})},
        {"luminance to alpha",
         [](ColorMatrix& m) { m.luminance2Alpha(); },
         {0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, lr, lg, lb, 0, 0}},
        {"average to alpha",
         [](ColorMatrix& m) { m.averageRGB2Alpha(); },
         {0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 1.0 / 3, 1.0 / 3, 1.0 / 3, 0, 0}},
        {"invert alpha", [](ColorMatrix& m) { m.invertAlpha(); },
         withRows(identity, 3, 3, {0, 0, 0, -1, 255})},
        {"alpha threshold", [](ColorMatrix& m) { m.thresholdAlpha(0.5, 2); },
         withRows(identity, 3, 3, {0, 0, 0, 2, -1})},
        {"alpha contrast", [](ColorMatrix& m) { m.adjustAlphaContrast(1); },
         withRows(identity, 3, 3, {0, 0, 0, 2, -128})},
        {"multiplicators",
         [](ColorMatrix& m) { m.setMultiplicators(2, 3, 4, 0.5); },
         {2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0.5, 0}},
        {"set alpha", [](ColorMatrix& m) { m.setAlpha(0.25); }, withRows(identity, 3, 3, {0, 0, 0, 0.25, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new matrix for each case, since operations build on what the matrix already holds.
        ColorMatrix m;
        c.apply(m);
        EXPECT_EQ(m.entries(), c.expected);
    }
}

TEST(ColorMatrix, ProductUsesOnlyTheLeftChannelColumns) {
    ColorMatrix m;
    m.set({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    // The left factor is the matrix itself. Its first offset becomes 1 * 10 + 2 * 20 + 3 * 30 + 4
    // * 40 = 300, and the 5 that stood there is not added.
    m.mul({1, 0, 0, 0, 10, 0, 1, 0, 0, 20, 0, 0, 1, 0, 30, 0, 0, 0, 1, 40});
    // Offsets are M's channel columns applied to A's offsets; M's own offsets are gone.
    EXPECT_EQ(m.entries(),
              (Entries{1, 2, 3, 4, 300, 6, 7, 8, 9, 800, 11, 12, 13, 14, 1300, 16, 17, 18, 19, 1800}));
}

TEST(ColorMatrix, MatrixProductsAndBlends) {
    ColorMatrix a;
    a.adjustContrast(0.3).adjustHue(40);
    ColorMatrix b;
    b.colorize(0x336699, 0.7);
    // The expected product has to be taken from a first, because the static call below writes its
    // result over a.
    ColorMatrix viaMul;
    viaMul.set(a.entries());
    viaMul.mul(b.entries());
    ColorMatrix::mulMatrixMatrix(a, b, a);
    EXPECT_EQ(a.entries(), viaMul.entries());

    ColorMatrix r;
    ColorMatrix::blendMatrixMatrix(a, b, r, 0);
    EXPECT_EQ(r.entries(), a.entries());
    ColorMatrix::blendMatrixMatrix(a, b, r, 1);
    EXPECT_EQ(r.entries(), b.entries());
    // r already equals b here, so the halfway blend must give b again, even though r is read and
    // written in the same call.
    ColorMatrix::blendMatrixMatrix(r, b, r, 0.5);
    EXPECT_EQ(r.entries(), b.entries());
}

TEST(ColorMatrix, ListConversionsKeepExtraElements) {
    ColorMatrix m;
    m.adjustBrightnessRGB(0.1, 0.2, 0.3);
    std::vector<double> empty;
    // A list that is too short is filled up with zeros to four channels, so the result is just the
    // offsets: 0.1 * 255 = 25.5, then 51, 76.5 and 0 for alpha.
    m.transformVector(empty);
    EXPECT_EQ(empty, (std::vector<double>{25.5, 51, 76.5, 0}));

    std::vector<double> six = {10, 20, 30, 40, 7, 8};
    m.transformVector(six);
    EXPECT_EQ(six, (std::vector<double>{35.5, 71, 106.5, 40, 7, 8}));

    std::vector<double> long25(25, -1.0);
    // toArray writes into the existing list instead of replacing it; the -1 markers show that
    // nothing past entry 19 is touched.
    m.toArray(long25);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(long25[i], m.entries()[i]);
    }
    for (std::size_t i = 20; i < 25; ++i) {
        EXPECT_EQ(long25[i], -1.0);
    }
}

TEST(ColorMatrix, FiltersShareTheMatrixList) {
    ColorMatrix m;
    auto first = m.getFilter();
    m.invert();
    auto second = m.getFilter();
    // Both filters hold the same list, not equal copies. A filter handed out earlier therefore
    // changes with the matrix, as the inverted offset 255 seen through first shows.
    EXPECT_EQ(first->matrix(), second->matrix());
    EXPECT_EQ((*first->matrix())[4], 255);
}

TEST(ColorMatrix, FilterChangesPixelsAsTheMatrixSays) {
    struct Case {
        std::string name;
        void (*apply)(ColorMatrix&);
        std::uint32_t in;
        std::uint32_t out;
    };
    // Pixels are packed as alpha, red, green, blue. With brightness 0.5, red 160 + 127.5 passes
    // 255 and is clamped to ff, green 16 + 127.5 = 143.5 becomes 144 or 90, and blue 127.5 becomes
    // 128 or 80. Clearing alpha leaves the colour bytes as they were.
    const Case cases[] = {
        {"invert", [](ColorMatrix& m) { m.invert(); }, 0xff102030, 0xffefdfcf},
        {"brightness clamps", [](ColorMatrix& m) { m.adjustBrightness(0.5); }, 0x80a01000, 0x80ff9080},
        {"tint white keeps grey", [](ColorMatrix& m) { m.colorize(0xffffff); }, 0xff808080, 0xff808080},
        {"clear alpha", [](ColorMatrix& m) { m.clearChannels(false, false, false, true); }, 0xff123456,
         0x00123456},
        {"luminance of white", [](ColorMatrix& m) { m.luminance2Alpha(); }, 0x00ffffff, 0xffffffff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorMatrix m;
        c.apply(m);
        EXPECT_EQ(m.getFilter()->applyToPixel(c.in), c.out);
    }
}

TEST(ColorMatrix, ApplyMatrixWorksOnColourValues) {
    ColorMatrix m;
    m.invert();
    ARGB out;
    m.applyMatrix(ARGB(1, 1, 0.5, 0), out);
    // The inverted green is 0.5, or 127.5 of 255, and comes out as 7f, whereas the pixel filter
    // above turns 127.5 into 80.
    EXPECT_EQ(out.get32(), static_cast<int>(0xff007fffu));
}

TEST(ColorMatrix, HueRotationKeepsLuminanceAndTurnsFullCircle) {
    ColorMatrix none;
    none.rotateHue(0);
    expectNear(none.entries(), identity, 1e-12);
    // A rotation by 0 also sets up the hue data, although the entries stay the identity.
    EXPECT_TRUE(none.hueInitialized());

    ColorMatrix full;
    full.rotateHue(360);
    expectNear(full.entries(), identity, 1e-9);

    ColorMatrix twice;
    // Rotations add up, so 50 and 70 degrees must match a single turn of 120 within rounding.
    twice.rotateHue(50).rotateHue(70);
    ColorMatrix once;
    once.rotateHue(120);
    expectNear(twice.entries(), once.entries(), 1e-9);

    const auto luminance = [](const std::vector<double>& c) {
        return ColorMatrix::LUMA_R2 * c[0] + ColorMatrix::LUMA_G2 * c[1] + ColorMatrix::LUMA_B2 * c[2];
    };
    for (const std::vector<double>& colour :
         {std::vector<double>{255, 0, 0, 255}, {0, 255, 0, 255}, {30, 90, 200, 128}}) {
        std::vector<double> turned = colour;
        once.transformVector(turned);
        EXPECT_NEAR(luminance(turned), luminance(colour), 1e-9);
        EXPECT_EQ(turned[3], colour[3]);
        // Without this check a rotation that did nothing would pass the luminance and alpha checks
        // above.
        EXPECT_GT(std::abs(turned[0] - colour[0]) + std::abs(turned[1] - colour[1]), 10);
    }
}
