#pragma once

// Internal to platform: PNG decoding and encoding through stb, kept out of every public header.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::display::detail {

struct DecodedImage {
    int width = 0;
    int height = 0;
    // Straight 0xAARRGGBB, rows from the top.
    std::vector<std::uint32_t> pixels;
};

// A PNG file expanded to 8-bit ARGB; empty with `error` set for any other format, a damaged file or one
// larger than a BitmapData may be.
std::optional<DecodedImage> decodeImage(const std::uint8_t* data, std::size_t size, std::string& error);

// Straight ARGB rows (stride in pixels) as PNG file bytes; empty on failure.
std::vector<std::uint8_t> encodePng(const std::uint32_t* argb, int width, int height, int stride, bool fast);

} // namespace platform::display::detail
