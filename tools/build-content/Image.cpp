/*
 * Stores RGBA pictures in memory, edits them pixel by pixel, and reads and writes them as PNG
 * through the stb libraries, whose code is compiled into this file. Painting, copying and scaling
 * go through set, which drops pixels outside the picture, so only reads need care with their
 * coordinates.
 */
#include "build-content/Image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace content {

// Unlike set, this does not check its coordinates, so the caller must keep them inside. In a
// picture 128 wide, (2, 1) starts at byte (128 + 2) * 4 = 520.
std::uint32_t Image::at(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Replaces all four channels, alpha included; nothing is blended.
void Image::set(int x, int y, std::uint32_t rgba) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = static_cast<std::uint8_t>(rgba >> 24);
    p[1] = static_cast<std::uint8_t>(rgba >> 16);
    p[2] = static_cast<std::uint8_t>(rgba >> 8);
    p[3] = static_cast<std::uint8_t>(rgba);
}

// A width or height of 0 or less paints nothing.
void Image::fillRect(int x, int y, int w, int h, std::uint32_t rgba) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            set(i, j, rgba);
}

void Image::blit(const Image& from, int x, int y) {
    for (int j = 0; j < from.height; ++j)
        for (int i = 0; i < from.width; ++i)
            set(x + i, y + j, from.at(i, j));
}

// Integer division maps each block back to its pixel: at factor 4, columns 0 to 3 read column 0
// and 4 to 7 read column 1.
Image Image::scaled(int factor) const {
    Image out(width * factor, height * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.set(x, y, at(x / factor, y / factor));
    return out;
}

Image Image::across(const std::vector<Image>& frames) {
    // The first frame sets the size of the strip, so there has to be one.
    if (frames.empty())
        return {};
    Image out(frames[0].width * static_cast<int>(frames.size()), frames[0].height);
    for (std::size_t i = 0; i < frames.size(); ++i)
        out.blit(frames[i], static_cast<int>(i) * frames[0].width, 0);
    return out;
}

Image readPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; channels only receives the
    // file's own count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    Image image;
    if (!data)
        return image;
    image = Image(w, h);
    std::copy(data, data + static_cast<std::size_t>(w) * h * 4, image.pixels.begin());
    // The buffer belongs to stb and is released once its bytes are copied.
    stbi_image_free(data);
    return image;
}

std::vector<std::uint8_t> encodePng(const Image& image) {
    // stb keeps these in globals; every writer in this tool sets the same values.
    stbi_write_png_compression_level = 9;
    // A negative value lets stb choose the filter for each row.
    stbi_write_force_png_filter = -1;
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // stb takes a plain function pointer, so the lambda captures nothing and reaches the
            // vector through context.
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            auto* begin = static_cast<std::uint8_t*>(data);
            bytes->insert(bytes->end(), begin, begin + size);
        },
        &out, image.width, image.height, 4, image.pixels.data(), image.width * 4);
    return out;
}

} // namespace content
