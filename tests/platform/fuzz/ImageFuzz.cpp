// libFuzzer target for image files, through the one path every image asset takes; seeds in
// tests/fixtures/platform/images.
#include "platform/display/BitmapData.h"
#include "runtime/Trace.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using platform::display::BitmapData;

// Refusals are traced; a line per input would drown the fuzzer's own output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    runtime::setTraceEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bitmap = BitmapData::fromBytes(data, size);
    if (!bitmap)
        return 0;
    const int w = bitmap->width();
    const int h = bitmap->height();
    if (w <= 0 || h <= 0 || w > BitmapData::maxSide || h > BitmapData::maxSide ||
        std::int64_t(w) * h > BitmapData::maxPixels) {
        std::fprintf(stderr, "image_fuzz: decoded an image of %d x %d\n", w, h);
        std::abort();
    }
    // Touch the corners so that a short pixel buffer shows.
    volatile std::uint32_t sink = bitmap->getPixel32(0, 0) ^ bitmap->getPixel32(w - 1, h - 1);
    (void)sink;
    return 0;
}
