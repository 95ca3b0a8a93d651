/*
 * Turns PNG bytes into straight ARGB pixels and back, with stb doing the format work in both
 * directions. Decoding checks in stages, cheapest first: the buffer size, the signature and chunk
 * lengths, the dimensions in the header, and only then the pixel data. A step that fails sets
 * `error` and returns an empty result. Encoding repacks the rows as RGBA and collects the writer's
 * output in a vector.
 */
#include "platform/display/PngCodec.h"

#include <algorithm>
#include <climits>
#include <cstring>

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
// PNG is the one image format the engine ships; every other reader would only be more surface for
// damaged or hostile files.
#define STBI_ONLY_PNG
#define STBI_NO_LINEAR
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
// Equals 8192 x 8192, so an image at the limit on both sides is still accepted.
constexpr long long maxPixels = 1LL << 26;

// Output callback for stb's writer. `context` is the vector encodePng() passes in; appending keeps
// the result right however many pieces the writer sends.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

// Bytes other than ASCII letters become '?', so a damaged name stays printable in the error
// message.
std::string chunkName(const std::uint8_t* p) {
    std::string name;
    for (int i = 0; i < 4; ++i) {
        const char c = char(p[i]);
        name += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? c : '?';
    }
    return name;
}

// stb reserves room for a chunk's claimed length before it finds the bytes missing, so a damaged length
// would have it ask for gigabytes: every chunk up to the end marker must fit in what is left of the file.
bool chunksFit(const std::uint8_t* data, std::size_t size, std::string& error) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < sizeof signature || std::memcmp(data, signature, sizeof signature) != 0) {
        error = "not a PNG file (PNG is the only image format read)";
        return false;
    }
    std::size_t at = sizeof signature;
    // `at` never passes `size`, so the unsigned subtraction cannot wrap. A file that ends without
    // an end marker leaves the loop here and is left for stb to judge.
    while (size - at >= 8) {
        const std::uint32_t length = bigEndian32(data + at);
        const std::size_t left = size - at - 8;
        // Compared with the bytes left rather than by adding to `at`, which could overflow where
        // size_t has 32 bits. A length of 100 with 40 bytes left is refused.
        if (length > left) {
            error = "PNG chunk '" + chunkName(data + at + 4) + "' at byte " + std::to_string(at) +
                    " claims " + std::to_string(length) + " bytes but only " + std::to_string(left) +
                    " are left";
            return false;
        }
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            break;
        at += 8 + std::size_t(length);
        // A checksum cut short by the end of the file moves `at` only as far as `size`.
        at += std::min<std::size_t>(4, size - at); // the checksum
    }
    return true;
}

} // namespace

std::optional<DecodedImage> decodeImage(const std::uint8_t* data, std::size_t size, std::string& error) {
    if (data == nullptr || size == 0) {
        error = "no image data";
        return std::nullopt;
    }
    // stb takes the length as an int, so a larger size would be narrowed in the casts below.
    if (size > std::size_t(INT_MAX)) {
        error = "image data too large";
        return std::nullopt;
    }
    if (!chunksFit(data, size, error)) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads only the header, so the limits below apply before memory for the pixels is allocated.
    if (!stbi_info_from_memory(data, int(size), &width, &height, &channels)) {
        error = stbi_failure_reason();
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide ||
        (long long)width * height > maxPixels) {
        error = "image size " + std::to_string(width) + " x " + std::to_string(height) + " is too large";
        return std::nullopt;
    }
    // Asking for 4 channels makes grey and RGB files arrive as RGBA too; `channels` still reports
    // what the file holds.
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
        // The bytes 11 22 33 80 (hex, in RGBA order) become 0x80112233.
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
    // Packed without gaps: a stride wider than the image matters only when reading `argb`, and the
    // writer gets width * 4 as its row size.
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
    // A failed write may already have appended some bytes; they are dropped so that failure shows
    // as an empty vector.
    if (!stbi_write_png_to_func(appendBytes, &out, width, height, 4, rgba.data(), width * 4)) {
        out.clear();
    }
    return out;
}

} // namespace platform::display::detail
