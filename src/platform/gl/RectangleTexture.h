#pragma once

#include <cstdint>

namespace platform::gl {

// An RGBA8 texture of any size (NPOT allowed): CLAMP_TO_EDGE, NEAREST unless smoothing is set, no
// mipmaps. It can carry one framebuffer with itself as the only attachment. GL names are freed with
// the object, and only in the context that made them.
class RectangleTexture {
public:
    // Allocates storage without pixel data. Needs a live Context3D.
    RectangleTexture(int width, int height);
    ~RectangleTexture();
    RectangleTexture(const RectangleTexture&) = delete;
    RectangleTexture& operator=(const RectangleTexture&) = delete;

    unsigned glName() const { return m_texture; }
    unsigned target() const;
    // GL_RGBA: storage and data format both, as ES 2.0 needs them equal.
    int internalFormat() const;
    int width() const { return m_width; }
    int height() const { return m_height; }
    // False once disposed or once the context that made it is gone.
    bool valid() const;
    void dispose();

    // The framebuffer drawing into this texture, made on first use; 0 when disposed.
    unsigned glFramebuffer();

    // Replaces the whole image with premultiplied RGBA rows, row 0 first (bottom in GL terms).
    void uploadPixels(const std::uint8_t* rgba);
    // Replaces a rectangle of the image with tightly packed premultiplied RGBA rows.
    void uploadRegion(int x, int y, int width, int height, const std::uint8_t* rgba);
    // Sets the sampling filter; no GL call when it already holds. Leaves the texture bound.
    void setSmoothing(bool smoothing);
    void bind() const;

private:
    void release();

    unsigned m_texture = 0;
    unsigned m_framebuffer = 0;
    int m_width;
    int m_height;
    int m_smoothing = -1;
    unsigned long long m_generation = 0;
};

} // namespace platform::gl
