#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// An RGBA picture, 8 bits per channel, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width × height × 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    // 0xRRGGBBAA
    std::uint32_t at(int x, int y) const;
    void set(int x, int y, std::uint32_t rgba);
    void fillRect(int x, int y, int w, int h, std::uint32_t rgba);
    // Copies the picture with its top-left corner at (x, y).
    void blit(const Image& from, int x, int y);

    // Every pixel repeated factor × factor times.
    Image scaled(int factor) const;
    // Frames side by side, all of the first frame's size.
    static Image across(const std::vector<Image>& frames);
};

// A PNG file read back as RGBA; empty (0 × 0) when it cannot be read.
Image readPng(const std::string& path);

// A PNG with fixed settings and no time chunk: the same picture always gives the same bytes.
std::vector<std::uint8_t> encodePng(const Image& image);

} // namespace content
