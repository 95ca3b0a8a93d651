#include "platform/display/PngCodec.h"

#include <climits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform::display::detail {

namespace {

// The largest image we accept, as BitmapData does: no side over 8192, at most 2^26 pixels.
constexpr int maxSide = 8192;
constexpr long long maxPixels = 1LL << 26;

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::optional<DecodedImage> decodeImage(const std::uint8_t* data, std::size_t size, std::string& error) {
    if (data == nullptr || size == 0) {
        error = "no image data";
        return std::nullopt;
    }
    if (size > std::size_t(INT_MAX)) {
        error = "image data too large";
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, int(size), &width, &height, &channels)) {
        error = stbi_failure_reason();
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide ||
        (long long)width * height > maxPixels) {
        error = "image size " + std::to_string(width) + " x " + std::to_string(height) + " is too large";
        return std::nullopt;
    }
    stbi_uc* rgba = stbi_load_from_memory(data, int(size), &width, &height, &channels, 4);
    if (rgba == nullptr) {
        error = stbi_failure_reason();
        return std::nullopt;
    }
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const stbi_uc* p = rgba + 4 * i;
        image.pixels[i] = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) |
                          (std::uint32_t(p[1]) << 8) | std::uint32_t(p[2]);
    }
    stbi_image_free(rgba);
    return image;
}

std::vector<std::uint8_t> encodePng(const std::uint32_t* argb, int width, int height, int stride, bool fast) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0) {
        return out;
    }
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = argb[std::size_t(y) * std::size_t(stride) + std::size_t(x)];
            std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(c >> 16);
            p[1] = std::uint8_t(c >> 8);
            p[2] = std::uint8_t(c);
            p[3] = std::uint8_t(c >> 24);
        }
    }
    // stb's writer has one global compression level; fast trades size for speed.
    stbi_write_png_compression_level = fast ? 1 : 8;
    if (!stbi_write_png_to_func(appendBytes, &out, width, height, 4, rgba.data(), width * 4)) {
        out.clear();
    }
    return out;
}

} // namespace platform::display::detail
