#include "PassFixture.h"

#include "com/vantrel/graphics/GraphicsClasses.h"
#include "com/vantrel/graphics/shaders/ColorShaders.h"
#include "com/vantrel/graphics/shaders/FilterShaders.h"
#include "com/vantrel/graphics/shaders/GrainShader.h"

#include "runtime/ClassInfo.h"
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

Colour unpack(std::uint32_t argb) {
    return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0, (argb >> 24) / 255.0};
}

double mixed(double a, double b, double t) {
    return a * (1 - t) + b * t;
}

Colour hueTurned(const Colour& c, double hue) {
    const double y = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    double i = 0.595716 * c[0] - 0.274453 * c[1] - 0.321263 * c[2];
    double q = 0.211456 * c[0] - 0.522591 * c[1] + 0.311135 * c[2];
    const double chroma = std::sqrt(i * i + q * q);
    if (chroma > 1e-5) {
        const double angle = std::atan2(q, i) + hue;
        i = chroma * std::cos(angle);
        q = chroma * std::sin(angle);
    }
    return {y + 0.9563 * i + 0.6210 * q, y - 0.2721 * i - 0.6474 * q, y - 1.1070 * i + 1.7046 * q, 1};
}

Colour csb(const Colour& c, double contrast, double brightness, double saturation) {
    Colour out{0, 0, 0, 1};
    const double intensity = 0.2125 * c[0] * brightness + 0.7154 * c[1] * brightness + 0.0721 * c[2] * brightness;
    for (int k = 0; k < 3; ++k) {
        out[std::size_t(k)] = mixed(0.5, mixed(intensity, c[std::size_t(k)] * brightness, saturation), contrast);
    }
    return out;
}

class EffectsTest : public test::PassTest {
protected:
    void SetUp() override {
        width = 8;
        height = 8;
        PassTest::SetUp();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t r = (x * 37 + y * 11) % 256;
                const std::uint32_t g = (x * 13 + y * 41) % 256;
                const std::uint32_t b = (x * 71 + y * 29 + 50) % 256;
                // The top row is grey, for the hue.
                scene->setPixel32(x, y, y == 0 ? 0xFF000000u | r << 16 | r << 8 | r : 0xFF000000u | r << 16 | g << 8 | b);
            }
        }
    }
    void fill(std::uint32_t argb) { scene->fillRect(scene->rect(), argb); }
    // Every pixel of the effect's picture against the reference of the plain picture's pixel, within 2/255.
    void expectMatches(const std::string& name, const std::shared_ptr<BasicShader>& shader, const Reference& reference) {
        const auto plain = frame();
        const auto shown = through(shader);
        stage->removeChild(shader->model);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Colour expected = reference(unpack(plain->getPixel32(x, y)));
                const Colour got = unpack(shown->getPixel32(x, y));
                for (std::size_t k = 0; k < 4; ++k) {
                    ASSERT_NEAR(got[k], std::clamp(expected[k], 0.0, 1.0), 2.0 / 255 + 1e-9)
                        << name << " at (" << x << ", " << y << ") channel " << k;
                }
            }
        }
    }
};

const Reference unchanged = [](const Colour& c) { return Colour{c[0], c[1], c[2], 1}; };

} // namespace

TEST_F(EffectsTest, ColourEffectsMatchTheirFormulas) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<BasicShader>()> make;
        Reference reference;
    };
    const Case cases[] = {
        {"sepia", [] { return std::make_shared<SepiaShader>(); },
         [](const Colour& c) {
             return Colour{0.393 * c[0] + 0.769 * c[1] + 0.189 * c[2], 0.349 * c[0] + 0.686 * c[1] + 0.168 * c[2],
                           0.272 * c[0] + 0.534 * c[1] + 0.131 * c[2], c[3]};
         }},
        {"greyscale", [] { return std::make_shared<GrayscaleShader>(); },
         [](const Colour& c) {
             const double y = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
             return Colour{y, y, y, 1};
         }},
        {"invert", [] { return std::make_shared<InvertShader>(); },
         [](const Colour& c) { return Colour{1 - c[0], 1 - c[1], 1 - c[2], c[3]}; }},
        {"tint amount 0", [] { return std::make_shared<TintShader>(0xFF8000, 0); }, unchanged},
        {"tint amount 1", [] { return std::make_shared<TintShader>(0xFF8000); },
         [](const Colour&) { return Colour{1, 128 / 255.0, 0, 1}; }},
        {"tint amount 0.3", [] { return std::make_shared<TintShader>(0x2040FF, 0.3); },
         [](const Colour& c) {
             return Colour{mixed(c[0], 0x20 / 255.0, 0.3), mixed(c[1], 0x40 / 255.0, 0.3), mixed(c[2], 1, 0.3), 1};
         }},
        {"csb 1 1 1", [] { return std::make_shared<CSBShader>(); }, unchanged},
        {"contrast 0", [] { return std::make_shared<CSBShader>(0.0); }, [](const Colour&) { return Colour{0.5, 0.5, 0.5, 1}; }},
        {"saturation 0", [] { return CSBShader::create("saturation", 0); }, [](const Colour& c) { return csb(c, 1, 1, 0); }},
        {"csb mixed", [] { return std::make_shared<CSBShader>(1.2, 0.8, 1.5); },
         [](const Colour& c) { return csb(c, 1.2, 0.8, 1.5); }},
        {"hue 0", [] { return std::make_shared<HueShader>(); }, unchanged},
        {"hue 90", [] { return std::make_shared<HueShader>(90); },
         [](const Colour& c) { return hueTurned(c, std::numbers::pi / 2); }},
        {"blur radius 0", [] { return std::make_shared<BlurShader>(0.0); }, unchanged},
        {"sharpen 0", [] { return std::make_shared<SharpenShader>(0.0); }, unchanged},
        {"grain amount 0", [] { return std::make_shared<GrainShader>(0.0); }, unchanged},
        {"grain lumamount 0", [] { return std::make_shared<GrainShader>(0.05, true, 0.6, 1.6, 0.0); }, unchanged},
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
    tint.setColor(-1);
    EXPECT_DOUBLE_EQ(tint.getProperty("green"), 1);

    const auto capital = CSBShader::create("Contrast", 2);
    EXPECT_EQ(capital->getProperty("brightness"), 2);
    EXPECT_EQ(capital->getProperty("contrast"), 1);
    EXPECT_EQ(CSBShader::create()->getProperty("contrast"), 1);
    EXPECT_EQ(CSBShader::create("saturation", 0.5)->getProperty("saturation"), 0.5);

    HueShader hue;
    hue.setHue(180);
    const double degrees = hue.getProperty("hue");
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
        const bool black = (row / 2) % 2 == 0;
        EXPECT_EQ(shown->getPixel32(3, y), black ? 0xFF000000 : plain->getPixel32(3, y)) << row;
    }
}

TEST_F(EffectsTest, DefaultGrainIsGreyNoise) {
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
            EXPECT_LE(std::abs(dr - dg), 1);
            EXPECT_LE(std::abs(dg - db), 1);
            changed += dr != 0;
        }
    }
    EXPECT_GT(changed, 0);
}

TEST_F(EffectsTest, EffectsAreMadeAndCalledByClassName) {
    runtime::Registry registry;
    com::vantrel::graphics::registerGraphicsClasses(registry);
    const std::string path = "com.vantrel.graphics.shaders.";
    auto tint = std::dynamic_pointer_cast<TintShader>(registry.create(path + "TintShader"));
    ASSERT_NE(tint, nullptr);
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
    const runtime::Dynamic none[] = {runtime::Dynamic()};
    auto hue = std::dynamic_pointer_cast<HueShader>(registry.create(path + "HueShader", none));
    EXPECT_EQ(hue->getProperty("hue"), 0);
}
