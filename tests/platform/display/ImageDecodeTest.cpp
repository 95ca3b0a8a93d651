#include "platform/display/BitmapData.h"
#include "runtime/Trace.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::display::BitmapData;

namespace {

const std::string images = VANTREL_FIXTURES "/platform/images/";

class ImageDecodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::setTraceSink([this](const std::string& line) { traced += line + "\n"; });
    }
    void TearDown() override { runtime::setTraceSink({}); }
    std::string traced;
};

// Files found by fuzzing: other formats the decoder once read (a 16-bit grey map with no pixels that read
// past its buffer, or returned stray heap bytes) and damaged PNG chunk lengths (one that claims 1.4 GB).
TEST_F(ImageDecodeTest, DamagedOrForeignFilesAreRefusedWithTheReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"pgm16-segv.png", "not a PNG file"},
        {"pgm16-overread.png", "not a PNG file"},
        {"png-2gib-idat-alloc.png",
         "PNG chunk 'IDAT' at byte 70 claims 1414545976 bytes but only 5 are left"},
        {"png-zero-length-idat-ubsan.png", "PNG chunk '?\?\?\?' at byte 45 claims 3494528905 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        traced.clear();
        EXPECT_EQ(BitmapData::fromFile(images + c.file), nullptr);
        EXPECT_NE(traced.find(std::string("cannot decode image: ") + c.reason), std::string::npos) << traced;
    }
}

// The kinds of PNG the fuzzer starts from all decode, an empty first image-data chunk included (stb copies
// zero bytes from a null buffer there, the one sanitizer check left off for the decoder).
TEST_F(ImageDecodeTest, PngFilesDecodeToStraightArgb) {
    struct Case {
        const char* file;
        int width;
        int height;
        std::vector<std::uint32_t> pixels;
    };
    const Case cases[] = {
        {"rgba-1x1.png", 1, 1, {0x80FF0000}},
        {"palette-3x2.png", 3, 2, {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0xFF0000FF, 0x8000FF00, 0x00FF0000}},
        {"rgb-2x2-empty-first-idat.png", 2, 2, {0xFF0A141E, 0xFF28323C, 0xFF46505A, 0xFF646E78}},
        {"grey16-interlaced-3x3.png",
         3,
         3,
         {0xFF000000, 0xFF1B1B1B, 0xFF363636, 0xFF525252, 0xFF6D6D6D, 0xFF888888, 0xFFA4A4A4, 0xFFBFBFBF,
          0xFFDADADA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto bitmap = BitmapData::fromFile(images + c.file);
        ASSERT_NE(bitmap, nullptr) << traced;
        ASSERT_EQ(bitmap->width(), c.width);
        ASSERT_EQ(bitmap->height(), c.height);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                pixels.push_back(bitmap->getPixel32(x, y));
        EXPECT_EQ(pixels, c.pixels);
    }
}

} // namespace
