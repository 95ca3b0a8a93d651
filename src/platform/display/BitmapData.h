#pragma once

#include "platform/display/BlendMode.h"
#include "platform/display/Future.h"
#include "platform/display/PNGEncoderOptions.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/gl/TextureAtlas.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::bytes {
class ByteArray;
}
namespace platform::filters {
class BitmapFilter;
}
namespace platform::gl {
class Context3D;
class RectangleTexture;
} // namespace platform::gl

namespace platform::display {

class DisplayObject;

// Pixels in CPU memory as straight 0xAARRGGBB, which is the master copy. The GL texture
// (premultiplied RGBA) is uploaded when a draw needs it, and again only after the pixels changed.
class BitmapData {
public:
    static constexpr int maxSide = 8192;
    static constexpr std::int64_t maxPixels = std::int64_t{1} << 26;

    // 0 x 0 is allowed and empty. A negative size, a side over 8192 or more than 2^26 pixels throws
    // runtime::TextError. A bitmap that is not transparent keeps every alpha at 0xFF.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    // --- Loading and saving ---

    // PNG (or any image stb decodes), expanded to 8-bit ARGB. Null on failure, with a log line.
    static std::shared_ptr<BitmapData> fromFile(const std::string& path, bool transparent = true);
    static std::shared_ptr<BitmapData> fromBytes(const std::uint8_t* data, std::size_t size,
                                                 bool transparent = true);
    // Already complete when it returns; holds null when the bytes do not decode.
    static Future<std::shared_ptr<BitmapData>> loadFromBytes(const bytes::ByteArray& bytes);
    // A bitmap that lives on the GPU alone: the texture's size, no pixels, unreadable, drawn from it.
    static std::shared_ptr<BitmapData> fromTexture(std::shared_ptr<gl::RectangleTexture> texture);
    // Rows of premultiplied RGBA bytes as GL reads them back (bottom row first when `bottomUp`).
    static std::shared_ptr<BitmapData> fromPremultipliedRGBA(const std::uint8_t* rgba, int width, int height,
                                                             bool bottomUp);
    // Replaces every pixel with such rows of this bitmap's own size (alpha forced opaque when not
    // transparent). True when premultiplying the result gives the same rows back: no channel above its
    // alpha, and no alpha forced.
    bool setFromPremultipliedRGBA(const std::uint8_t* rgba, bool bottomUp);

    // The rectangle (clipped to the image) as PNG, appended to `byteArray` (a new one when null).
    std::shared_ptr<bytes::ByteArray> encode(const geom::Rectangle& rect, const PNGEncoderOptions& options,
                                             std::shared_ptr<bytes::ByteArray> byteArray = nullptr) const;
    std::vector<std::uint8_t> encodePNG(const geom::Rectangle& rect, bool fastCompression = false) const;
    // Writes the whole image as a PNG file; false (with a log line) when it cannot.
    bool savePNG(const std::string& path) const;

    // --- Properties ---

    int width() const { return m_width; }
    int height() const { return m_height; }
    geom::Rectangle rect() const { return {0, 0, double(m_width), double(m_height)}; }
    bool transparent() const { return m_transparent; }
    // False after dispose or disposeImage.
    bool readable() const { return m_readable; }
    bool disposed() const { return m_disposed; }

    // --- Pixels ---

    // 0xRRGGBB and 0xAARRGGBB; 0 outside the image.
    std::uint32_t getPixel(int x, int y) const;
    std::uint32_t getPixel32(int x, int y) const;
    // Ignored outside the image. setPixel keeps the alpha that is there.
    void setPixel(int x, int y, std::uint32_t rgb);
    void setPixel32(int x, int y, std::uint32_t argb);
    // Replaces pixels (no blending) in the rectangle clipped to the image.
    void fillRect(const geom::Rectangle& rect, std::uint32_t argb);
    // Replaces (or with `mergeAlpha` composites source-over) the source rectangle at destPoint,
    // clipped to both images. `alphaBitmapData` multiplies the source alpha by its own alpha at
    // alphaPoint + (p - destPoint).
    void copyPixels(const std::shared_ptr<BitmapData>& source, const geom::Rectangle& sourceRect,
                    const geom::Point& destPoint,
                    const std::shared_ptr<BitmapData>& alphaBitmapData = nullptr,
                    const geom::Point* alphaPoint = nullptr, bool mergeAlpha = false);
    // Channels as BitmapDataChannel: 1 red, 2 green, 4 blue, 8 alpha.
    void copyChannel(const std::shared_ptr<BitmapData>& source, const geom::Rectangle& sourceRect,
                     const geom::Point& destPoint, int sourceChannel, int destChannel);
    // Where (source pixel & mask) op (threshold & mask), compared unsigned, the pixel becomes `color`;
    // elsewhere it becomes the source pixel when `copySource`. op: "<" "<=" ">" ">=" "==" "!=".
    // Returns how many pixels passed the test.
    int threshold(const std::shared_ptr<BitmapData>& source, const geom::Rectangle& sourceRect,
                  const geom::Point& destPoint, std::string_view operation, std::uint32_t threshold,
                  std::uint32_t color = 0, std::uint32_t mask = 0xFFFFFFFF, bool copySource = false);
    // 4 bytes per pixel, A R G B, rows top to bottom; the rectangle is clipped.
    std::shared_ptr<bytes::ByteArray> getPixels(const geom::Rectangle& rect) const;
    // Reads from bytes.position; with too few bytes, writes the whole pixels available.
    void setPixels(const geom::Rectangle& rect, bytes::ByteArray& bytes);

    // Composites the source over these pixels in the source's own local space: its own transform,
    // alpha and visibility are ignored, those of its children apply. A display object is rendered
    // with GL; a bitmap source is copied on the CPU through the matrix (bilinear when `smoothing`).
    void draw(const std::shared_ptr<DisplayObject>& source, const geom::Matrix* matrix = nullptr,
              const geom::ColorTransform* colorTransform = nullptr, BlendMode blendMode = BlendMode::NORMAL,
              const geom::Rectangle* clipRect = nullptr, bool smoothing = false);
    void draw(const std::shared_ptr<BitmapData>& source, const geom::Matrix* matrix = nullptr,
              const geom::ColorTransform* colorTransform = nullptr, BlendMode blendMode = BlendMode::NORMAL,
              const geom::Rectangle* clipRect = nullptr, bool smoothing = false);
    // The CPU colour matrix; `source` may be this bitmap.
    void applyFilter(const std::shared_ptr<BitmapData>& source, const geom::Rectangle& sourceRect,
                     const geom::Point& destPoint, const std::shared_ptr<filters::BitmapFilter>& filter);

    std::shared_ptr<BitmapData> clone() const;
    // Frees pixels and texture; every operation is ignored afterwards and nothing draws.
    void dispose();
    // Frees the CPU pixels but keeps the texture (uploading first), so the bitmap still draws.
    void disposeImage();

    // Uploads only batch: pixels are written straight away and uploaded when next drawn.
    void lock() { ++m_lockCount; }
    void unlock();

    // --- For the renderer ---

    // The texture, uploaded now if the pixels changed since the last upload. Null when disposed or
    // empty.
    gl::RectangleTexture* getTexture(gl::Context3D& context);
    // Where a whole-image quad samples this bitmap: a cell of the context's shared atlas when the image
    // is small, else its own texture from getTexture(). A bitmap whose pixels change after it was placed
    // keeps to its own texture from then on. Texture null when nothing can be drawn.
    struct TextureRegion {
        gl::RectangleTexture* texture = nullptr;
        float u0 = 0;
        float v0 = 0;
        float u1 = 1;
        float v1 = 1;
        // Its own texture, not an atlas cell.
        bool own = false;
        // Every texel has alpha 255 (an own texture only; atlas pages mix images).
        bool opaque = false;
    };
    TextureRegion getTextureRegion(gl::Context3D& context);
    // The parts of a large image holding any texel that is not fully transparent, as rectangles in
    // pixels, found when its own texture was last uploaded, each marked when every texel in it is
    // opaque. `trimmed` false: draw it whole.
    struct Coverage {
        struct Span {
            int x0;
            int y0;
            int x1;
            int y1;
            bool opaque;
        };
        bool trimmed = false;
        std::vector<Span> spans;
    };
    const Coverage& coverage() const { return m_coverage; }
    // Uploads the pixels (premultiplied) into another texture of the same size.
    void copyToTexture(gl::RectangleTexture& texture) const;
    // Grows on every pixel change.
    std::uint64_t version() const { return m_version; }
    // Unique to this bitmap within the process, so a cache keyed on it never mistakes a later bitmap at
    // the same address for this one.
    std::uint64_t serial() const { return m_serial; }
    // Straight ARGB, row-major from the top; empty after dispose or disposeImage.
    const std::vector<std::uint32_t>& pixels() const { return m_pixels; }
    std::uint32_t* data() { return m_pixels.data(); }
    // Call after writing through data().
    void markChanged() { ++m_version; }
    // The texture made so far (its own, not an atlas cell); null before the first upload.
    const std::shared_ptr<gl::RectangleTexture>& ownTexture() const { return m_texture; }
    // Whether the driver takes BGRA pixel data, decided by the first texture any bitmap makes; none before.
    static std::optional<bool> supportsBGRA();
    // Tests: undecided again.
    static void resetBGRASupport();
    // How many uploads this process made, over all bitmaps (a frame with unchanged content adds none).
    static std::uint64_t uploadCount();

private:
    bool usable() const { return !m_disposed && m_readable; }
    std::uint32_t fixAlpha(std::uint32_t argb) const { return m_transparent ? argb : argb | 0xFF000000u; }
    // The pixels premultiplied, as RGBA bytes, in a scratch buffer shared by all uploads.
    const std::uint8_t* premultipliedRGBA() const;
    void findCoverage();
    void drawDisplayObject(DisplayObject& source, const geom::Matrix& matrix,
                           const geom::ColorTransform* colorTransform, const geom::Rectangle* clipRect,
                           bool smoothing);

    int m_width;
    int m_height;
    bool m_transparent;
    bool m_readable = true;
    bool m_disposed = false;
    int m_lockCount = 0;
    std::vector<std::uint32_t> m_pixels;
    std::uint64_t m_version = 1;
    std::uint64_t m_serial;
    std::uint64_t m_textureVersion = 0;
    bool m_textureOpaque = false;
    Coverage m_coverage;
    std::shared_ptr<gl::RectangleTexture> m_texture;
    // Larger than GL allows: said once, then drawn as nothing.
    bool m_textureRefused = false;
    std::unique_ptr<gl::TextureAtlas::Slot> m_slot;
    std::uint64_t m_slotVersion = 0;
    // Changed after it was placed, or no cell was free: its own texture only.
    bool m_atlasRefused = false;
};

} // namespace platform::display
