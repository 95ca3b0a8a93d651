/*
 * Compares the picture an effect draws with the same formula worked out on the CPU. The pass
 * fixture supplies the scene, the plain picture and the picture through an effect. Colour effects
 * depend on one pixel alone, so a Reference maps colour to colour; filters read neighbours too, so
 * a Filter gets the whole plain picture and a texture coordinate. The plain picture has to be
 * taken before the effect is drawn, and the effect's model removed before the next comparison. Two
 * further tests reach the effects by class name through the registry.
 */
#include "PassFixture.h"
#include "com/vantrel/graphics/GraphicsClasses.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/graphics/shaders/ColorShaders.h"
#include "com/vantrel/graphics/shaders/FilterShaders.h"
#include "com/vantrel/graphics/shaders/GrainShader.h"
#include "platform/gl/Context3D.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Registry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

using namespace com::vantrel::graphics::shaders;
using platform::display::BitmapData;

namespace {

using Colour = std::array<double, 4>;
using Reference = std::function<Colour(const Colour&)>;

// Channels come out as red, green, blue, alpha, from 0 to 1, although the packed word has alpha on
// top: 0xFF660066 gives 0.4, 0, 0.4, 1.
Colour unpack(std::uint32_t argb) {
    return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
            (argb >> 24) / 255.0};
}

// Linear blend: a at t = 0, b at t = 1. A t above 1 goes past b, which the saturation of 1.5 and
// the contrast of 1.2 below rely on.
double mixed(double a, double b, double t) {
    return a * (1 - t) + b * t;
}

// Turns the hue by going to one luminance and two colour axes (i, q), rotating the pair by the
// angle and going back. The luminance y is left alone, and the result may fall outside 0 to 1; the
// caller clamps it.
Colour hueTurned(const Colour& c, double hue) {
    const double y = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    double i = 0.595716 * c[0] - 0.274453 * c[1] - 0.321263 * c[2];
    double q = 0.211456 * c[0] - 0.522591 * c[1] + 0.311135 * c[2];
    const double chroma = std::sqrt(i * i + q * q);
    // The factors of i and of q each add up to zero, so a grey pixel has no chroma and no angle to
    // turn. It keeps its i and q, which the grey top row of the scene exercises.
    if (chroma > 1e-5) {
        const double angle = std::atan2(q, i) + hue;
        i = chroma * std::cos(angle);
        q = chroma * std::sin(angle);
    }
    return {y + 0.9563 * i + 0.6210 * q, y - 0.2721 * i - 0.6474 * q, y - 1.1070 * i + 1.7046 * q, 1};
}

// The order matters: brightness first, then saturation as a blend from the brightened intensity,
// then contrast as a blend from 0.5. With 1.2, 0.8 and 1.5 a grey of 0.5 becomes 0.4, stays 0.4 as
// it has no colour to strengthen, and ends at 0.5 x -0.2 + 0.4 x 1.2 = 0.38.
Colour csb(const Colour& c, double contrast, double brightness, double saturation) {
    Colour out{0, 0, 0, 1};
    const double intensity =
        0.2125 * c[0] * brightness + 0.7154 * c[1] * brightness + 0.0721 * c[2] * brightness;
    for (int k = 0; k < 3; ++k) {
        out[std::size_t(k)] =
            mixed(0.5, mixed(intensity, c[std::size_t(k)] * brightness, saturation), contrast);
    }
    return out;
}

class EffectsTest : public test::PassTest {
protected:
    void SetUp() override {
        // The size is handed over before the base SetUp runs, since the scene is made there and
        // painted right after. It comes from wide and high so that a derived fixture can change it
        // in its constructor.
        width = wide;
        height = high;
        PassTest::SetUp();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Different steps in x and y, wrapped at 256, give the channels values that vary
                // independently: pixel (7, 1) has red 7 x 37 + 11 = 270, which wraps to 14.
                const std::uint32_t r = (x * 37 + y * 11) % 256;
                const std::uint32_t g = (x * 13 + y * 41) % 256;
                const std::uint32_t b = (x * 71 + y * 29 + 50) % 256;
                // The top row is grey, for the hue.
                scene->setPixel32(
                    x, y, y == 0 ? 0xFF000000u | r << 16 | r << 8 | r : 0xFF000000u | r << 16 | g << 8 | b);
            }
        }
    }
    void fill(std::uint32_t argb) { scene->fillRect(scene->rect(), argb); }
    int wide = 8;
    int high = 8;
    // Every pixel of the effect's picture against the reference of the plain picture's pixel, within 2/255.
    void expectMatches(const std::string& name, const std::shared_ptr<BasicShader>& shader,
                       const Reference& reference) {
        // Taken with no effect on the stage, so this is the input of the formula. The model is
        // removed again below, or it would also act on the plain picture of the next case.
        const auto plain = frame();
        const auto shown = through(shader);
        stage->removeChild(shader->model);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Colour expected = reference(unpack(plain->getPixel32(x, y)));
                const Colour got = unpack(shown->getPixel32(x, y));
                for (std::size_t k = 0; k < 4; ++k) {
                    // The reference is clamped because an 8-bit picture cannot hold more, and two
                    // steps of 255 are allowed for rounding. A failed assertion leaves this helper
                    // but not the calling test, so one wrong pixel ends this effect's comparison
                    // and the remaining effects are still checked.
                    ASSERT_NEAR(got[k], std::clamp(expected[k], 0.0, 1.0), 2.0 / 255 + 1e-9)
                        << name << " at (" << x << ", " << y << ") channel " << k;
                }
            }
        }
    }
};

// The pass samples its texture at the nearest texel and clamps at the borders; texture rows count from the
// bottom, read-back rows from the top.
Colour texel(const BitmapData& picture, double u, double v) {
    // With 6 rows, the top row's centre is v = 5.5 / 6, which gives ty = 5 and picture row 6 - 1 -
    // 5 = 0. A coordinate outside the picture is clamped to the border texel, so taps beyond an
    // edge repeat it.
    const int w = picture.width();
    const int h = picture.height();
    const int tx = std::clamp(int(std::floor(u * w)), 0, w - 1);
    const int ty = std::clamp(int(std::floor(v * h)), 0, h - 1);
    return unpack(picture.getPixel32(tx, h - 1 - ty));
}

// The effect's output at a pixel, from the plain picture and the pixel's texture coordinate.
using Filter = std::function<Colour(const BitmapData& picture, double u, double v)>;

// A picture 8 wide and 6 high with a vertical edge in red and a horizontal one in green, so that the taps
// of every direction, and the width used for a vertical step, show in the result.
class FilterEdgeTest : public EffectsTest {
protected:
    // A constructor runs before SetUp, so the height is in place when the scene is made. With
    // height and width unequal, a step divided by the wrong one lands elsewhere.
    FilterEdgeTest() { high = 6; }
    void SetUp() override {
        // The base has to make the scene first; its pattern is then painted over. Blue rises by 28
        // a column and 9 a row, up to 241, so it tells neighbouring pixels apart without wrapping.
        EffectsTest::SetUp();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t r = x < 3 ? 0xD0 : 0x30;
                const std::uint32_t g = y < 2 ? 0xE0 : 0x20;
                const std::uint32_t b = std::uint32_t(x * 28 + y * 9);
                scene->setPixel32(x, y, 0xFF000000u | r << 16 | g << 8 | b);
            }
        }
    }
    void expectFilter(const std::string& name, const std::shared_ptr<BasicShader>& shader,
                      const Filter& filter) {
        const auto plain = frame();
        const auto shown = through(shader);
        stage->removeChild(shader->model);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The coordinate is that of the pixel's centre, with y turned round because v
                // grows upwards. Taken at a texel's corner instead, a rounding error could pick
                // the neighbour.
                const double u = (x + 0.5) / width;
                const double v = (height - 1 - y + 0.5) / height;
                const Colour expected = filter(*plain, u, v);
                const Colour got = unpack(shown->getPixel32(x, y));
                for (std::size_t k = 0; k < 4; ++k) {
                    ASSERT_NEAR(got[k], std::clamp(expected[k], 0.0, 1.0), 2.0 / 255 + 1e-9)
                        << name << " at (" << x << ", " << y << ") channel " << k;
                }
            }
        }
    }
};

// Nine taps along one direction, weighted by their distance from the centre. The weights add up to
// 1 (the first once, the other four twice), so a flat area keeps its colour. As both sides weigh
// the same, a negative radius gives the same picture as a positive one.
Filter blur(double radius, double dirx, double diry) {
    return [=](const BitmapData& picture, double u, double v) {
        const double weights[] = {0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162};
        // The width is used for both directions. At radius 1.2 on the 8 x 6 picture a step is
        // 0.15, which is 1.2 columns across but 0.9 rows up.
        const double step = radius / picture.width();
        Colour sum{0, 0, 0, 1};
        for (int k = -4; k <= 4; ++k) {
            const Colour tap = texel(picture, u + k * step * dirx, v + k * step * diry);
            for (std::size_t c = 0; c < 3; ++c) {
                sum[c] += tap[c] * weights[std::abs(k)];
            }
        }
        return sum;
    };
}

// The centre counts 1 + 4 x amount and four neighbours take amount away each, so the weights add
// up to 1 and edges are pushed apart. With 0.3, red 208 beside 48 at the vertical edge becomes 208
// + 0.3 x 160 = 256 and 48 - 0.3 x 160 = 0.
Filter sharpen(double amount) {
    return [=](const BitmapData& picture, double u, double v) {
        // Also a width for the vertical taps: 1 / 8 of 6 rows is 0.75, still enough to get from a
        // row's centre into the next row.
        const double reach = 1.0 / picture.width();
        const Colour c = texel(picture, u, v);
        const Colour n[] = {texel(picture, u + reach, v), texel(picture, u - reach, v),
                            texel(picture, u, v + reach), texel(picture, u, v - reach)};
        Colour out{0, 0, 0, 1};
        for (std::size_t k = 0; k < 3; ++k) {
            out[k] = c[k] * (1 + 4 * amount) - amount * (n[0][k] + n[1][k] + n[2][k] + n[3][k]);
        }
        return out;
    };
}

// The bloom with its default thresholds and multipliers, and the given sample counts and spacing.
Filter bloom(double weight, double spacing, int sampleX, int sampleY) {
    return [=](const BitmapData& picture, double u, double v) {
        const Colour o = texel(picture, u, v);
        Colour sum{0, 0, 0, 0};
        // The ranges run from minus the count to one below it, so the samples are not centred: a
        // count of 2 gives -2, -1, 0 and 1. The outer loop moves along v and the inner one along
        // u.
        for (int i = -sampleX; i < sampleX; ++i) {
            for (int j = -sampleY; j < sampleY; ++j) {
                const Colour s = texel(picture, u + j * spacing, v + i * spacing);
                for (std::size_t k = 0; k < 4; ++k) {
                    sum[k] += s[k] * weight;
                }
            }
        }
        // The comparisons are strict, so a red of exactly 0.4 belongs to the middle band and one
        // of exactly 0.6 to the last.
        const double multiplier = o[0] < 0.4 ? 0.012 : o[0] < 0.6 ? 0.009 : 0.0075;
        Colour out;
        for (std::size_t k = 0; k < 4; ++k) {
            out[k] = sum[k] * sum[k] * multiplier + o[k];
        }
        return out;
    };
}

// What an effect at its neutral setting must give: the colour as it was, with full alpha.
const Reference unchanged = [](const Colour& c) { return Colour{c[0], c[1], c[2], 1}; };

} // namespace

TEST_F(EffectsTest, ColourEffectsMatchTheirFormulas) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<BasicShader>()> make;
        Reference reference;
    };
    // Most entries pair a shader with its formula; the rest use a setting that must change nothing
    // or flatten the picture. Contrast 0, for example, leaves 0.5 everywhere, and tint amount 1
    // leaves the tint itself. The makers are functions so that a shader is built just before its
    // own comparison.
    const Case cases[] = {
        {"sepia", [] { return std::make_shared<SepiaShader>(); },
         [](const Colour& c) {
             return Colour{0.393 * c[0] + 0.769 * c[1] + 0.189 * c[2],
                           0.349 * c[0] + 0.686 * c[1] + 0.168 * c[2],
                           0.272 * c[0] + 0.534 * c[1] + 0.131 * c[2], c[3]};
         }},
        {"greyscale", [] { return std::make_shared<GrayscaleShader>(); },
         [](const Colour& c) {
             const double y = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
             return Colour{y, y, y, 1};
         }},
        {"invert", [] { return std::make_shared<InvertShader>(); },
         [](const Colour& c) {
             return Colour{1 - c[0], 1 - c[1], 1 - c[2], c[3]};
         }},
        {"tint amount 0", [] { return std::make_shared<TintShader>(0xFF8000, 0); }, unchanged},
        {"tint amount 1", [] { return std::make_shared<TintShader>(0xFF8000); },
         [](const Colour&) {
             return Colour{1, 128 / 255.0, 0, 1};
         }},
        {"tint amount 0.3", [] { return std::make_shared<TintShader>(0x2040FF, 0.3); },
         [](const Colour& c) {
             return Colour{mixed(c[0], 0x20 / 255.0, 0.3), mixed(c[1], 0x40 / 255.0, 0.3),
                           mixed(c[2], 1, 0.3), 1};
         }},
        {"csb 1 1 1", [] { return std::make_shared<CSBShader>(); }, unchanged},
        {"contrast 0", [] { return std::make_shared<CSBShader>(0.0); },
         [](const Colour&) {
             return Colour{0.5, 0.5, 0.5, 1};
         }},
        {"saturation 0", [] { return CSBShader::create("saturation", 0); },
         [](const Colour& c) { return csb(c, 1, 1, 0); }},
        {"csb mixed", [] { return std::make_shared<CSBShader>(1.2, 0.8, 1.5); },
         [](const Colour& c) { return csb(c, 1.2, 0.8, 1.5); }},
        {"hue 0", [] { return std::make_shared<HueShader>(); }, unchanged},
        {"hue 90", [] { return std::make_shared<HueShader>(90); },
         [](const Colour& c) { return hueTurned(c, std::numbers::pi / 2); }},
        {"blur radius 0", [] { return std::make_shared<BlurShader>(0.0); }, unchanged},
        {"sharpen 0", [] { return std::make_shared<SharpenShader>(0.0); }, unchanged},
        {"grain amount 0", [] { return std::make_shared<GrainShader>(0.0); }, unchanged},
        {"grain lumamount 0", [] { return std::make_shared<GrainShader>(0.05, true, 0.6, 1.6, 0.0); },
         unchanged},
    };
    for (const Case& c : cases) {
        expectMatches(c.name, c.make(), c.reference);
    }
}

TEST_F(EffectsTest, ConstructorsAndSettersWriteTheirUniforms) {
    TintShader tint(0xFF8000);
    EXPECT_DOUBLE_EQ(tint.getProperty("red"), 1);
    EXPECT_DOUBLE_EQ(tint.getProperty("green"), 128 / 255.0);
    EXPECT_DOUBLE_EQ(tint.getProperty("blue"), 0);
    EXPECT_DOUBLE_EQ(tint.getProperty("amount"), 1);
    // All colour bits of -1 are set, so it reads as white and green goes from 128 / 255 to 1.
    tint.setColor(-1);
    EXPECT_DOUBLE_EQ(tint.getProperty("green"), 1);

    // The name is compared by exact case: "Contrast" is not taken for contrast, and the value ends
    // up in brightness while contrast keeps its 1.
    const auto capital = CSBShader::create("Contrast", 2);
    EXPECT_EQ(capital->getProperty("brightness"), 2);
    EXPECT_EQ(capital->getProperty("contrast"), 1);
    EXPECT_EQ(CSBShader::create()->getProperty("contrast"), 1);
    EXPECT_EQ(CSBShader::create("saturation", 0.5)->getProperty("saturation"), 0.5);

    HueShader hue;
    hue.setHue(180);
    const double degrees = hue.getProperty("hue");
    // The second argument says whether the angle is in degrees, which is the default; pi in
    // radians must store the same value as 180.
    hue.setHue(std::numbers::pi, false);
    EXPECT_DOUBLE_EQ(hue.getProperty("hue"), degrees);

    BloomShader bloom;
    EXPECT_EQ(bloom.getProperty("sampleX"), 4);
    EXPECT_EQ(bloom.getProperty("highMultiplier"), 0.0075);
    GrainShader grain(0.05, true);
    EXPECT_EQ(grain.getProperty("colored"), 1);
    grain.disableColor();
    EXPECT_EQ(grain.getProperty("colored"), 0);
}

TEST_F(EffectsTest, BloomBandsFollowTheRedOfThePixel) {
    // A flat picture: all 48 samples alike, so the sum is 12 times the colour.
    struct Case {
        std::uint32_t colour;
        double multiplier;
    };
    for (const Case& c : {Case{0xFF660066, 0.009}, Case{0xFF990066, 0.0075}, Case{0xFF330066, 0.012}}) {
        fill(c.colour);
        // The sum of 12 times the colour is squared, hence 144. Red 0x66 is 102 / 255 = 0.4, right
        // on the border, and gives 144 x 0.16 x 0.009 + 0.4 = 0.607. The multiplier of the band
        // below would give 0.676, far outside the tolerance.
        expectMatches("bloom", std::make_shared<BloomShader>(), [&](const Colour& o) {
            Colour out;
            for (std::size_t k = 0; k < 4; ++k) {
                out[k] = 144 * o[k] * o[k] * c.multiplier + o[k];
            }
            return out;
        });
    }
}

TEST_F(EffectsTest, ScanlinesBlackenBandsCountedFromTheBottom) {
    const auto plain = frame();
    const auto shown = through(std::make_shared<ScanlineShader>(2));
    for (int row = 0; row < height; ++row) {
        // Read-back rows run from the top.
        const int y = height - 1 - row;
        // With a size of 2, rows 0 and 1 from the bottom are black, rows 2 and 3 are kept, and so
        // on, so the two top rows of the picture stay visible.
        const bool black = (row / 2) % 2 == 0;
        EXPECT_EQ(shown->getPixel32(3, y), black ? 0xFF000000 : plain->getPixel32(3, y)) << row;
    }
}

TEST_F(EffectsTest, DefaultGrainIsGreyNoise) {
    // A dark grey rather than black or white, where the damping by luminance would leave no grain
    // to find.
    fill(0xFF1A1A1A);
    const auto plain = frame();
    const auto shown = through(std::make_shared<GrainShader>());
    int changed = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = plain->getPixel32(x, y);
            const std::uint32_t b = shown->getPixel32(x, y);
            const int dr = int((b >> 16) & 0xFF) - int((a >> 16) & 0xFF);
            const int dg = int((b >> 8) & 0xFF) - int((a >> 8) & 0xFF);
            const int db = int(b & 0xFF) - int(a & 0xFF);
            // Grey noise moves the three channels alike; one step of difference is left for
            // rounding.
            EXPECT_LE(std::abs(dr - dg), 1);
            EXPECT_LE(std::abs(dg - db), 1);
            changed += dr != 0;
        }
    }
    // Without this an effect that did nothing would pass the checks above.
    EXPECT_GT(changed, 0);
}

TEST_F(EffectsTest, EffectsAreMadeAndCalledByClassName) {
    runtime::Registry registry;
    com::vantrel::graphics::registerGraphicsClasses(registry);
    const std::string path = "com.vantrel.graphics.shaders.";
    auto tint = std::dynamic_pointer_cast<TintShader>(registry.create(path + "TintShader"));
    ASSERT_NE(tint, nullptr);
    // Made by name without arguments, the tint has no red but full amount.
    EXPECT_EQ(tint->getProperty("red"), 0);
    EXPECT_EQ(tint->getProperty("amount"), 1);
    const runtime::Dynamic args[] = {runtime::Dynamic("green"), runtime::Dynamic(0.25)};
    registry.get(path + "TintShader").callMethod(*tint, "setProperty", args);
    EXPECT_EQ(tint->getProperty("green"), 0.25);
    const runtime::Dynamic create[] = {runtime::Dynamic("saturation"), runtime::Dynamic(0.5)};
    const auto made = registry.get(path + "CSBShader").callStatic("create", create);
    auto csb = std::dynamic_pointer_cast<CSBShader>(made.objectPtr());
    ASSERT_NE(csb, nullptr);
    EXPECT_EQ(csb->getProperty("saturation"), 0.5);
    // A null argument counts as one left out, so the hue gets its default of 0.
    const runtime::Dynamic none[] = {runtime::Dynamic()};
    auto hue = std::dynamic_pointer_cast<HueShader>(registry.create(path + "HueShader", none));
    EXPECT_EQ(hue->getProperty("hue"), 0);
}

// Steps that fall between texel centres, well clear of their borders, so that nearest sampling is exact.
TEST_F(FilterEdgeTest, BlurAndSharpenMatchTheirFormulasAcrossEdges) {
    expectFilter("blur horizontal", std::make_shared<BlurShader>(1.2, 1.0, 0.0), blur(1.2, 1, 0));
    // A vertical step is measured in widths as well.
    expectFilter("blur vertical", std::make_shared<BlurShader>(1.2, 0.0, 1.0), blur(1.2, 0, 1));
    expectFilter("blur diagonal", std::make_shared<BlurShader>(1.2), blur(1.2, 1, 1));
    expectFilter("blur negative radius", std::make_shared<BlurShader>(-1.2, 1.0, 0.0), blur(1.2, 1, 0));
    expectFilter("sharpen", std::make_shared<SharpenShader>(0.3), sharpen(0.3));
    expectFilter("sharpen default", std::make_shared<SharpenShader>(), sharpen(2));
}

TEST_F(FilterEdgeTest, BloomSamplesColumnsBySampleYAndRowsBySampleX) {
    // Two rows of offsets from sampleY 1 by four from sampleX 2; swapped, the taps would cross other edges.
    auto make = [](double sampleX, double sampleY) {
        return std::make_shared<BloomShader>(0.25, 0.1, sampleX, sampleY);
    };
    // Four rows by two columns of samples against two rows by four columns: the count is eight
    // both times, so a mix-up of the axes shows in the colours and not in the total weight.
    expectFilter("bloom 2 by 1", make(2, 1), bloom(0.25, 0.1, 2, 1));
    expectFilter("bloom 1 by 2", make(1, 2), bloom(0.25, 0.1, 1, 2));
    // With a sampleY of 0 there are no columns to sample, so the sum stays zero and the plain
    // picture must come back.
    expectFilter("bloom 2.9 by 0", make(2.9, 0), bloom(0.25, 0.1, 2, 0));
}

// The grain does not depend on the picture, only on the position and time: its noise, read from a
// mid-grey picture, predicts what it adds to any other picture, damped by that picture's luminance.
TEST_F(FilterEdgeTest, GrainIsDampedByTheLuminanceOfEachPixel) {
    const double amount = 0.2;
    // The share of the noise a pixel receives. The part in t rises smoothly from 0 at a luminance
    // of 0.2 to 1 at black, so both ends of the scale are damped fully. At 0.1, t is 0.5 and lum
    // 0.1 + 0.5 = 0.6, which leaves 1 - 0.6^4 = 0.87; black and white both reach lum 1 and get
    // nothing.
    auto damping = [](double luma) {
        const double t = std::clamp((0.2 - luma) / 0.2, 0.0, 1.0);
        const double lum = luma + t * t * (3 - 2 * t);
        return 1 - std::pow(lum, 4);
    };
    fill(0xFF808080);
    const double grey = 128 / 255.0;
    const auto flat = through(std::make_shared<GrainShader>(amount));
    stage->removeChild(effect->model);
    std::vector<double> noise;
    double strength = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour c = unpack(flat->getPixel32(x, y));
            // A channel clipped at 0 or 1 would hide part of the noise, and the value worked out
            // from it would be too small.
            ASSERT_GT(c[0], 0.0);
            ASSERT_LT(c[0], 1.0);
            EXPECT_DOUBLE_EQ(c[1], c[0]);
            EXPECT_DOUBLE_EQ(c[2], c[0]);
            // Undoes amount and damping to get the bare noise. The divisor is well above zero, as
            // mid-grey keeps about 0.94 of the grain.
            noise.push_back((c[0] - grey) / (amount * damping(grey)));
            strength += std::abs(noise.back());
        }
    }
    // If the noise were close to zero, the prediction below would hold for a picture without any
    // grain.
    EXPECT_GT(strength / double(noise.size()), 0.05);

    // Columns of black, a dark grey, a light tint and white: none, some, most and none of the grain.
    const std::uint32_t columns[] = {0xFF000000, 0xFF000000, 0xFF1A1A1A, 0xFF1A1A1A,
                                     0xFFCC99CC, 0xFFCC99CC, 0xFFFFFFFF, 0xFFFFFFFF};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The table has one entry for each of the 8 columns, so the width of this fixture must
            // not grow beyond it.
            scene->setPixel32(x, y, columns[x]);
        }
    }
    const auto shown = through(std::make_shared<GrainShader>(amount));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour col = unpack(columns[x]);
            const double luma = 0.299 * col[0] + 0.587 * col[1] + 0.114 * col[2];
            // The noise was stored row by row from the top, so the same index finds the same
            // position. The prediction holds as long as both pictures are drawn at the same grain
            // time.
            const double added = noise[std::size_t(y * width + x)] * amount * damping(luma);
            const Colour got = unpack(shown->getPixel32(x, y));
            for (std::size_t k = 0; k < 3; ++k) {
                // Half a step more than elsewhere is allowed, because the noise itself was read
                // back from an 8-bit picture and brings its own rounding into the prediction.
                ASSERT_NEAR(got[k], std::clamp(col[k] + added, 0.0, 1.0), 2.5 / 255)
                    << x << ", " << y << " channel " << k;
            }
        }
    }
}

TEST_F(EffectsTest, PassAndChainAreReachableByName) {
    runtime::Registry registry;
    com::vantrel::graphics::registerGraphicsClasses(registry);
    const std::string path = "com.vantrel.graphics.shaders.";
    const runtime::ClassInfo& passClass = registry.get(path + "PostProcess");
    const runtime::ClassInfo& base = registry.get(path + "BasicShader");
    const runtime::Dynamic blurArgs[] = {runtime::Dynamic(2.0)};
    auto blur = registry.create(path + "BlurShader", blurArgs);
    auto sharpen = registry.create(path + "SharpenShader");
    // A plain view of the object that blur owns, used to compare what is reached by name with the
    // members themselves.
    auto* blurShader = dynamic_cast<BasicShader*>(blur.get());

    // The model crosses as the pass itself, and its members answer by name.
    const runtime::Dynamic model = base.getField(*blur, "model");
    ASSERT_TRUE(model.isObject());
    EXPECT_EQ(model.objectAs<com::vantrel::graphics::Handle<platform::display::DisplayObject>>()->object,
              blurShader->model);
    EXPECT_EQ(runtime::Reflect::getField(model, "timeScale").asFloat(), 1);
    const auto gl = runtime::Reflect::getField(model, "gl")
                        .objectAs<com::vantrel::graphics::Handle<platform::gl::Context3D>>();
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->object.get(), stage->context3D());
    // The context can be read by name but not replaced.
    EXPECT_THROW(runtime::Reflect::setField(model, "gl", runtime::Dynamic()), runtime::TextError);
    runtime::Reflect::setField(model, "timeScale", runtime::Dynamic(2.5));
    EXPECT_EQ(blurShader->model->timeScale, 2.5);
    // The pass leads back to the very effect it belongs to, not to a copy or a new wrapper.
    EXPECT_EQ(runtime::Reflect::getField(model, "basicShader").objectPtr(), blur);
    const runtime::Dynamic radius[] = {runtime::Dynamic("radius"), runtime::Dynamic(3.0)};
    // A uniform set on the pass is the effect's property of that name, so the radius goes from 2
    // to 3 in both views. The tween below starts from this 3.
    runtime::Reflect::callMethod(model, "setUniform", radius);
    EXPECT_EQ(blurShader->getProperty("radius"), 3);
    EXPECT_EQ(runtime::Reflect::getField(model, "uniforms").get("radius").get("value").asFloat(), 3);
    EXPECT_EQ(passClass.getStatic("UNIFORM_NOT_FOUND").asInt(), -1);
    EXPECT_EQ(passClass.getStatic("vertices").length(), 24);
    EXPECT_TRUE(passClass.callStatic("get_isSupported", {}).asBool());
    EXPECT_EQ(passClass.getStatic("vertexShader").toString(), PostProcess::vertexShader);

    // The chain's links are read and written by name; the model can be taken from another effect.
    base.setField(*blur, "multipassTarget", runtime::Dynamic(sharpen));
    base.setField(*sharpen, "multipassParent", runtime::Dynamic(blur));
    EXPECT_EQ(base.getField(*blur, "multipassTarget").objectPtr(), sharpen);
    EXPECT_EQ(base.getField(*sharpen, "multipassParent").objectPtr(), blur);
    EXPECT_TRUE(base.getField(*blur, "multipassParent").isNull());
    // From here on the two effects hold the same pass.
    base.setField(*sharpen, "model", model);
    EXPECT_EQ(dynamic_cast<BasicShader&>(*sharpen).model, blurShader->model);

    // The easing named in the call shapes the tween: half-way through a quadratic start it has gone a
    // quarter.
    const runtime::Dynamic tween[] = {runtime::Dynamic("radius"), runtime::Dynamic(7.0),
                                      runtime::Dynamic(1.0), runtime::Dynamic("quadIn")};
    // The duration is in seconds and the update in milliseconds, so 500 is half-way: 3 + (7 - 3) x
    // 0.25 = 4.
    base.callMethod(*blur, "tweenProperty", tween);
    com::vantrel::utils::motion::TweenManager::update(500);
    EXPECT_NEAR(blurShader->getProperty("radius"), 4, 1e-6);
    const runtime::Dynamic linear[] = {runtime::Dynamic("radius"), runtime::Dynamic(8.0),
                                       runtime::Dynamic(1.0)};
    // With no easing named the tween is linear. It starts from the 4 reached so far and gives 4 +
    // (8 - 4) x 0.5 = 6; the earlier tween, which would have arrived at 7 by now, must not decide
    // the value.
    base.callMethod(*blur, "tweenProperty", linear);
    com::vantrel::utils::motion::TweenManager::update(500);
    EXPECT_NEAR(blurShader->getProperty("radius"), 6, 1e-6);
}
