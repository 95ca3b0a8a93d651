/*
 * Holds an image as straight 0xAARRGGBB words, edits them on the CPU and brings a GPU copy up to
 * date when a texture is asked for. Edits made here stay within the image, write into m_pixels and
 * raise m_version; getTexture and getTextureRegion compare that number with the version they last
 * uploaded to decide whether their copy is stale. Uploads premultiply the colours and reorder the
 * bytes for GL, and setFromPremultipliedRGBA undoes both. After disposeImage only the GPU copy can
 * still serve, and after dispose neither copy does.
 */
#include "platform/display/BitmapData.h"

#include "platform/bytes/ByteArray.h"
#include "platform/display/BitmapDataChannel.h"
#include "platform/display/PngCodec.h"
#include "platform/display/Renderer.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/gl/Context3D.h"
#include "platform/gl/RectangleTexture.h"
#include "runtime/Bytes.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform::display {

namespace {

// Counts the uploads of all bitmaps together, both into their own textures and into atlas slots.
std::uint64_t g_uploadCount = 0;

// Numbers start at 1, which leaves 0 unused, and the atomic counter keeps them distinct even when
// bitmaps are made on several threads.
std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// Scratch for uploads: kept between uploads so a changing bitmap does not allocate each frame.
std::vector<std::uint32_t>& uploadScratch() {
    // One buffer serves all bitmaps, so what it holds lasts only until the next upload is
    // prepared.
    static std::vector<std::uint32_t> scratch;
    return scratch;
}

constexpr std::uint32_t alphaOf(std::uint32_t c) {
    return c >> 24;
}
constexpr std::uint32_t redOf(std::uint32_t c) {
    return (c >> 16) & 0xFF;
}
constexpr std::uint32_t greenOf(std::uint32_t c) {
    return (c >> 8) & 0xFF;
}
constexpr std::uint32_t blueOf(std::uint32_t c) {
    return c & 0xFF;
}
constexpr std::uint32_t argbOf(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// 0xAARRGGBB values to and from words whose bytes lie in memory as R, G, B, A, which GL reads and writes.
// A whole screen goes through this on every read-back, so on little-endian machines four words are
// swapped at a time (red and blue trade places, the same both ways).
#if defined(__GNUC__) || defined(__clang__)
using Words4 = std::uint32_t __attribute__((vector_size(16)));
#endif

// Exchanges the lowest byte with the third and leaves alpha and green alone. For example
// 0x80112233 becomes 0x80332211, which a little-endian machine stores as the bytes 11 22 33 80.
void swapRedBlue(std::uint32_t* words, std::size_t count) {
    std::size_t i = 0;
#if defined(__GNUC__) || defined(__clang__)
    for (; i + 4 <= count; i += 4) {
        Words4 c;
        // memcpy is used because the words are only sure to be aligned for 32-bit access, while
        // the vector type expects 16 bytes.
        std::memcpy(&c, words + i, sizeof c);
        c = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
        std::memcpy(words + i, &c, sizeof c);
    }
#endif
    // Finishes the last one to three words, or does all of them where the vector type does not
    // exist.
    for (; i < count; ++i) {
        const std::uint32_t c = words[i];
        words[i] = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
    }
}

void toRGBAOrder(std::uint32_t* words, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        swapRedBlue(words, count);
    } else {
        // Here alpha is the first byte in memory and has to become the last, which is a rotation
        // by eight bits; fromRGBAOrder rotates the other way.
        for (std::size_t i = 0; i < count; ++i) {
            words[i] = (words[i] << 8) | (words[i] >> 24);
        }
    }
}

void fromRGBAOrder(std::uint32_t* words, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        swapRedBlue(words, count);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            words[i] = (words[i] >> 8) | (words[i] << 24);
        }
    }
}

// The first word in [from, count) whose alpha is not 255, or count: opaque runs are skipped four at a time.
std::size_t nextTranslucent(const std::uint32_t* words, std::size_t from, std::size_t count) {
    constexpr std::uint64_t alphas = 0xFF000000FF000000u;
    std::size_t i = from;
    for (; i + 4 <= count; i += 4) {
        std::uint64_t pairs[2];
        std::memcpy(pairs, words + i, sizeof pairs);
        // ANDing the two pairs keeps an alpha byte at FF only where both have it, so one
        // comparison judges four pixels. A group that fails is not skipped: the loop below walks
        // it to find the exact pixel.
        if ((pairs[0] & pairs[1] & alphas) != alphas) {
            break;
        }
    }
    while (i < count && (words[i] >> 24) == 0xFFu) {
        ++i;
    }
    return i;
}

// Coordinates arrive as doubles; whole numbers pass unchanged, fractions truncate toward zero, and
// NaN or huge values cannot overflow an int.
long long toCoord(double v) {
    // NaN is the only value unequal to itself. It must be caught first, since clamp would let it
    // through and converting it to an integer is undefined.
    if (!(v == v)) {
        return 0;
    }
    v = std::clamp(v, -1e9, 1e9);
    return static_cast<long long>(v);
}

// A rectangle in whole pixels. The fields are signed and wide, so clipping may push a size to zero
// or below without wrapping; empty() then tells the caller to stop before any pixel is indexed.
struct Span {
    long long x = 0;
    long long y = 0;
    long long width = 0;
    long long height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

Span toSpan(const geom::Rectangle& r) {
    return {toCoord(r.x), toCoord(r.y), toCoord(r.width), toCoord(r.height)};
}

// In a 10 x 10 image the rectangle (-2, -2, 5, 5) becomes (0, 0, 3, 3). One that lies wholly
// outside comes back with a size of zero or less, so callers must test empty().
Span clipToImage(Span s, int width, int height) {
    long long x0 = std::max<long long>(s.x, 0);
    long long y0 = std::max<long long>(s.y, 0);
    long long x1 = std::min<long long>(s.x + s.width, width);
    long long y1 = std::min<long long>(s.y + s.height, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Clips a copy of `source` (in an image sw x sh) to (dx, dy) in an image dw x dh; false when nothing
// is left.
bool clipCopy(Span& source, long long& dx, long long& dy, int sw, int sh, int dw, int dh) {
    // Cutting off the part left of the source moves the destination by the same amount, so the
    // remaining pixels land where they would have anyway. With source.x = -3, width 10 and dx = 5,
    // the copy becomes source.x = 0, width 7 and dx = 8.
    if (source.x < 0) {
        dx -= source.x;
        source.width += source.x;
        source.x = 0;
    }
    if (source.y < 0) {
        dy -= source.y;
        source.height += source.y;
        source.y = 0;
    }
    source.width = std::min<long long>(source.width, sw - source.x);
    source.height = std::min<long long>(source.height, sh - source.y);
    // The reverse case: what would fall left of the destination is skipped in the source too. This
    // follows the source cuts because they may have raised dx. The start grows by what the width
    // loses, so the right edge stays inside the source.
    if (dx < 0) {
        source.x -= dx;
        source.width += dx;
        dx = 0;
    }
    if (dy < 0) {
        source.y -= dy;
        source.height += dy;
        dy = 0;
    }
    source.width = std::min<long long>(source.width, dw - dx);
    source.height = std::min<long long>(source.height, dh - dy);
    return !source.empty();
}

// round(num / den) with halves going up, for non-negative integers.
constexpr std::uint32_t roundedQuotient(std::uint64_t num, std::uint64_t den) {
    // Doubling both terms adds the half without leaving integers: 5 / 2 gives (10 + 2) / 4 = 3.
    // The divisor must not be 0.
    return std::uint32_t((2 * num + den) / (2 * den));
}

// Source-over in straight alpha: oa = sa + da·(255−sa)/255, oc = (sc·sa + dc·da·(255−sa)/255)/oa.
// Computed in integers, exactly: with D = da·(255−sa), oc = (255·sc·sa + dc·D) / (255·sa + D).
std::uint32_t mergeOver(std::uint32_t src, std::uint32_t dst) {
    std::uint64_t sa = alphaOf(src);
    if (sa == 255) {
        return src;
    }
    // Half-transparent red 0x80FF0000 over opaque blue 0xFF0000FF: sa = 128, d = 255 * 127 = 32385
    // and den = 32640 + 32385 = 65025. Alpha is 65025 / 255 = 255, red 128 and blue 127, so the
    // result is 0xFF80007F.
    std::uint64_t d = std::uint64_t(alphaOf(dst)) * (255 - sa);
    std::uint64_t den = 255 * sa + d;
    // Reached only when both pixels are fully transparent; there is no colour to weigh, and den
    // could not be divided by.
    if (den == 0) {
        return 0;
    }
    auto channel = [&](std::uint64_t sc, std::uint64_t dc) {
        return roundedQuotient(255 * sc * sa + dc * d, den);
    };
    std::uint32_t oa = roundedQuotient(den, 255);
    return argbOf(oa, channel(redOf(src), redOf(dst)), channel(greenOf(src), greenOf(dst)),
                  channel(blueOf(src), blueOf(dst)));
}

// Gives the bit position of a channel within 0xAARRGGBB. A value that is not exactly one of the
// four channels gives -1, which makes copyChannel do nothing.
int channelShift(int channel) {
    switch (channel) {
    case BitmapDataChannel::RED:
        return 16;
    case BitmapDataChannel::GREEN:
        return 8;
    case BitmapDataChannel::BLUE:
        return 0;
    case BitmapDataChannel::ALPHA:
        return 24;
    default:
        return -1;
    }
}

using Comparison = bool (*)(std::uint32_t, std::uint32_t);

// The comparisons are unsigned on purpose: an alpha of 128 or more sets the top bit, which a
// signed comparison would take for a negative number. An unknown operator gives null, and
// threshold reports it.
Comparison comparisonFor(std::string_view op) {
    if (op == "<") {
        return [](std::uint32_t a, std::uint32_t b) { return a < b; };
    }
    if (op == "<=") {
        return [](std::uint32_t a, std::uint32_t b) { return a <= b; };
    }
    if (op == ">") {
        return [](std::uint32_t a, std::uint32_t b) { return a > b; };
    }
    if (op == ">=") {
        return [](std::uint32_t a, std::uint32_t b) { return a >= b; };
    }
    if (op == "==") {
        return [](std::uint32_t a, std::uint32_t b) { return a == b; };
    }
    if (op == "!=") {
        return [](std::uint32_t a, std::uint32_t b) { return a != b; };
    }
    return nullptr;
}

// A premultiplied channel, rounded.
constexpr std::uint8_t premultiply(std::uint32_t c, std::uint32_t a) {
    // Adding 127 before the division rounds to the nearest value: 200 at alpha 128 gives (25600 +
    // 127) / 255 = 100.
    return std::uint8_t((c * a + 127) / 255);
}

constexpr std::uint32_t unpremultiply(std::uint32_t p, std::uint32_t a) {
    // Alpha 0 has no colour to recover and would divide by zero. A channel above its alpha is not
    // valid premultiplied data and is held at 255: 200 at alpha 128 would otherwise give 398.
    return a == 0 ? 0 : std::min<std::uint32_t>(255, (p * 255 + a / 2) / a);
}

// A copy of the straight pixels of `span` in `image`, so reads and writes within one image can overlap.
std::vector<std::uint32_t> copyRegion(const std::vector<std::uint32_t>& pixels, int stride,
                                      const Span& span) {
    // The copy is packed, so its rows lie span.width apart and not stride apart. The span must
    // already be clipped and not empty, as its corner is indexed without a check.
    std::vector<std::uint32_t> out(std::size_t(span.width * span.height));
    for (long long y = 0; y < span.height; ++y) {
        const std::uint32_t* row = &pixels[std::size_t((span.y + y) * stride + span.x)];
        std::copy(row, row + span.width, &out[std::size_t(y * span.width)]);
    }
    return out;
}

// Bilinear sample at (sx, sy) in pixel units, interpolating premultiplied colour; edges clamp.
std::uint32_t sampleBilinear(const BitmapData& image, double sx, double sy) {
    // Pixel centres lie at half units, so the shift turns a position into an index plus a
    // fraction. At sx = 1.0, fx is 0.5 and pixels 0 and 1 count half each; at sx = 1.5, pixel 1
    // counts alone.
    double fx = sx - 0.5;
    double fy = sy - 0.5;
    double x0f = std::floor(fx);
    double y0f = std::floor(fy);
    double tx = fx - x0f;
    double ty = fy - y0f;
    int w = image.width();
    int h = image.height();
    // Beyond an edge both neighbours become the same border pixel. The image needs at least one
    // pixel each way, or the clamp range would be reversed.
    int x0 = std::clamp(int(x0f), 0, w - 1);
    int x1 = std::clamp(int(x0f) + 1, 0, w - 1);
    int y0 = std::clamp(int(y0f), 0, h - 1);
    int y1 = std::clamp(int(y0f) + 1, 0, h - 1);
    const auto& px = image.pixels();
    std::uint32_t c[4] = {px[std::size_t(y0) * w + x0], px[std::size_t(y0) * w + x1],
                          px[std::size_t(y1) * w + x0], px[std::size_t(y1) * w + x1]};
    double weight[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    double a = 0;
    double r = 0;
    double g = 0;
    double b = 0;
    for (int i = 0; i < 4; ++i) {
        // Each colour is weighted by its alpha as well, so the colour stored in a transparent
        // neighbour does not bleed into the edge. Dividing by the summed alpha at the end gives
        // straight colour again.
        double ca = alphaOf(c[i]);
        a += weight[i] * ca;
        r += weight[i] * redOf(c[i]) * ca;
        g += weight[i] * greenOf(c[i]) * ca;
        b += weight[i] * blueOf(c[i]) * ca;
    }
    if (a <= 0) {
        return 0;
    }
    auto channel = [](double v) { return std::uint32_t(std::clamp(std::floor(v + 0.5), 0.0, 255.0)); };
    return argbOf(channel(a), channel(r / a), channel(g / a), channel(b / a));
}

void warnUnlessNormal(BlendMode mode) {
    // The flag is shared by all bitmaps, so a draw repeated every frame does not flood the trace.
    static bool warned = false;
    if (mode != BlendMode::NORMAL && !warned) {
        warned = true;
        runtime::trace("BitmapData.draw: only NORMAL blending is drawn; other modes draw as NORMAL");
    }
}

} // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : m_width(width), m_height(height), m_transparent(transparent), m_serial(nextSerial()) {
    // The product is taken in 64 bits, since two permitted sides could overflow an int. The sides
    // are tested before any pixel memory is requested.
    if (width < 0 || height < 0 || width > maxSide || height > maxSide ||
        std::int64_t(width) * std::int64_t(height) > maxPixels) {
        throw runtime::TextError("Invalid BitmapData size " + std::to_string(width) + " x " +
                                 std::to_string(height) + ": sides must be 0.." + std::to_string(maxSide) +
                                 " with at most " + std::to_string(maxPixels) + " pixels");
    }
    m_pixels.assign(std::size_t(width) * std::size_t(height), fixAlpha(fillColor));
}

BitmapData::~BitmapData() = default;

std::shared_ptr<BitmapData> BitmapData::fromTexture(std::shared_ptr<gl::RectangleTexture> texture) {
    auto bitmap = std::make_shared<BitmapData>(0, 0);
    if (texture) {
        // The size is set directly because there are no CPU pixels to go with it, and so the
        // constructor's size limits are not applied. A null texture leaves the bitmap 0 x 0, for
        // which getTexture returns null.
        bitmap->m_width = texture->width();
        bitmap->m_height = texture->height();
    }
    // Tells getTexture to hand out the texture as it is and not to upload from the empty pixel
    // vector.
    bitmap->m_readable = false;
    bitmap->m_atlasRefused = true;
    bitmap->m_texture = std::move(texture);
    return bitmap;
}

// --- Loading and saving ---

std::shared_ptr<BitmapData> BitmapData::fromBytes(const std::uint8_t* data, std::size_t size,
                                                  bool transparent) {
    std::string error;
    auto image = detail::decodeImage(data, size, error);
    // Data that does not decode gives null and a trace, but an image beyond the constructor's size
    // limits makes it throw runtime::TextError instead.
    if (!image) {
        runtime::trace("BitmapData: cannot decode image: " + error);
        return nullptr;
    }
    auto bitmap = std::make_shared<BitmapData>(image->width, image->height, transparent, 0);
    if (transparent) {
        bitmap->m_pixels = std::move(image->pixels);
    } else {
        // An opaque bitmap keeps the decoded colours and only has its alpha forced to 255; nothing
        // is blended against a background.
        for (std::size_t i = 0; i < bitmap->m_pixels.size(); ++i) {
            bitmap->m_pixels[i] = image->pixels[i] | 0xFF000000u;
        }
    }
    return bitmap;
}

std::shared_ptr<BitmapData> BitmapData::fromFile(const std::string& path, bool transparent) {
    const runtime::Bytes::WholeFile read = runtime::Bytes::readWhole(path);
    const std::shared_ptr<runtime::Bytes>& bytes = read.bytes;
    if (!bytes) {
        runtime::trace(read.refused.empty() ? "BitmapData: cannot open image file '" + path + "'"
                                            : "BitmapData: image file " + read.refused);
        return nullptr;
    }
    auto bitmap = fromBytes(bytes->data(), static_cast<std::size_t>(bytes->length()), transparent);
    if (!bitmap) {
        // fromBytes has already traced the reason but does not know the path, so the path is added
        // here.
        runtime::trace("BitmapData: image file '" + path + "' does not decode");
    }
    return bitmap;
}

Future<std::shared_ptr<BitmapData>> BitmapData::loadFromBytes(const bytes::ByteArray& bytes) {
    // Decoding is finished before the future is returned. It takes the whole array whatever its
    // cursor position, and a failed decode arrives as a null bitmap inside the future.
    return Future<std::shared_ptr<BitmapData>>::withValue(
        fromBytes(bytes.data(), std::size_t(bytes.length()), true));
}

std::shared_ptr<BitmapData> BitmapData::fromPremultipliedRGBA(const std::uint8_t* rgba, int width, int height,
                                                              bool bottomUp) {
    // The caller must supply width * height * 4 bytes with no padding between rows. Whether the
    // conversion was exact is not passed on.
    auto bitmap = std::make_shared<BitmapData>(width, height, true, 0);
    bitmap->setFromPremultipliedRGBA(rgba, bottomUp);
    return bitmap;
}

// Overwrites the whole image at its present size and returns whether premultiplying the result
// again would give back the same bytes. That fails when a channel exceeds its alpha, or when an
// opaque bitmap receives a translucent pixel and so loses the alpha.
bool BitmapData::setFromPremultipliedRGBA(const std::uint8_t* rgba, bool bottomUp) {
    const std::uint32_t opaque = m_transparent ? 0 : 0xFF000000u;
    bool exact = true;
    const std::size_t width = std::size_t(m_width);
    for (int y = 0; y < m_height; ++y) {
        // GL counts rows from the bottom, so bottomUp takes the input rows in reverse: with a
        // height of 4, output row 0 comes from input row 3.
        const std::uint8_t* row = rgba + std::size_t(bottomUp ? m_height - 1 - y : y) * width * 4;
        std::uint32_t* out = &m_pixels[std::size_t(y) * width];
        std::memcpy(out, row, width * 4);
        fromRGBAOrder(out, width);
        // Opaque pixels, nearly all of a scene, are done; the rest are divided back to straight colour.
        for (std::size_t x = nextTranslucent(out, 0, width); x < width;
             x = nextTranslucent(out, x + 1, width)) {
            // For alpha 128 and a channel of 64 the straight value is (16320 + 64) / 128 = 128,
            // and premultiplying that gives 64 again.
            const std::uint32_t p = out[x];
            const std::uint32_t a = alphaOf(p);
            exact = exact && opaque == 0 && std::max({redOf(p), greenOf(p), blueOf(p)}) <= a;
            out[x] = argbOf(a, unpremultiply(redOf(p), a), unpremultiply(greenOf(p), a),
                            unpremultiply(blueOf(p), a)) |
                     opaque;
        }
    }
    markChanged();
    return exact;
}

std::vector<std::uint8_t> BitmapData::encodePNG(const geom::Rectangle& rect, bool fastCompression) const {
    if (!usable()) {
        return {};
    }
    Span s = clipToImage(toSpan(rect), m_width, m_height);
    if (s.empty()) {
        return {};
    }
    // The encoder gets the first pixel of the rectangle together with the full image width, so it
    // can step over the rest of each row and no copy is needed.
    return detail::encodePng(&m_pixels[std::size_t(s.y * m_width + s.x)], int(s.width), int(s.height),
                             m_width, fastCompression);
}

std::shared_ptr<bytes::ByteArray> BitmapData::encode(const geom::Rectangle& rect,
                                                     const PNGEncoderOptions& options,
                                                     std::shared_ptr<bytes::ByteArray> byteArray) const {
    if (!byteArray) {
        byteArray = std::make_shared<bytes::ByteArray>();
    }
    std::vector<std::uint8_t> png = encodePNG(rect, options.fastCompression);
    bytes::ByteArray encoded(std::move(png));
    // Writes at the array's cursor and leaves the cursor behind the PNG, so several images can
    // follow each other in one array. An empty result adds nothing.
    byteArray->writeBytes(encoded);
    return byteArray;
}

bool BitmapData::savePNG(const std::string& path) const {
    // Encoding comes before the file is opened, so a bitmap with nothing to write does not
    // truncate an existing file.
    std::vector<std::uint8_t> png = encodePNG(rect());
    if (png.empty()) {
        runtime::trace("BitmapData: nothing to write to '" + path + "'");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        runtime::trace("BitmapData: cannot write '" + path + "'");
        return false;
    }
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Buffered bytes may only reach the disk on closing, so the result of fclose counts too. It
    // stands first in the condition so that the file is closed even after a short write.
    written = std::fclose(file) == 0 && written;
    if (!written) {
        runtime::trace("BitmapData: writing '" + path + "' failed");
    }
    return written;
}

// --- Pixels ---

std::uint32_t BitmapData::getPixel(int x, int y) const {
    return getPixel32(x, y) & 0xFFFFFF;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    // Outside the image the answer is 0, the same as for a fully transparent black pixel, so
    // callers cannot tell the two apart.
    if (!usable() || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return 0;
    }
    return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
    if (!usable() || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    std::uint32_t& p = m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
    // Keeps the old alpha and ignores the top byte of the argument: 0x80112233 set to 0xFF445566
    // becomes 0x80445566. A fully transparent pixel therefore stays invisible.
    p = (p & 0xFF000000u) | (rgb & 0xFFFFFF);
    ++m_version;
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (!usable() || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = fixAlpha(argb);
    ++m_version;
}

void BitmapData::fillRect(const geom::Rectangle& rect, std::uint32_t argb) {
    if (!usable()) {
        return;
    }
    Span s = clipToImage(toSpan(rect), m_width, m_height);
    // Returning before the version is raised spares an upload when nothing was touched.
    if (s.empty()) {
        return;
    }
    std::uint32_t value = fixAlpha(argb);
    for (long long y = s.y; y < s.y + s.height; ++y) {
        std::uint32_t* row = &m_pixels[std::size_t(y * m_width)];
        // The fill replaces what was there; a translucent colour is stored as such and not
        // blended.
        std::fill(row + s.x, row + s.x + s.width, value);
    }
    ++m_version;
}

void BitmapData::copyPixels(const std::shared_ptr<BitmapData>& source, const geom::Rectangle& sourceRect,
                            const geom::Point& destPoint, const std::shared_ptr<BitmapData>& alphaBitmapData,
                            const geom::Point* alphaPoint, bool mergeAlpha) {
    if (!usable() || !source || !source->usable()) {
        return;
    }
    Span s = toSpan(sourceRect);
    const long long destX = toCoord(destPoint.x);
    const long long destY = toCoord(destPoint.y);
    long long dx = destX;
    long long dy = destY;
    if (!clipCopy(s, dx, dy, source->m_width, source->m_height, m_width, m_height)) {
        return;
    }
    std::vector<std::uint32_t> from = copyRegion(source->m_pixels, source->m_width, s);
    // A mask that was given but has no readable pixels becomes null here, while the loop still
    // tests alphaBitmapData. All copied pixels then get alpha 0, which is not the same as copying
    // without a mask.
    const BitmapData* mask = alphaBitmapData && alphaBitmapData->usable() ? alphaBitmapData.get() : nullptr;
    // The mask is read at alphaPoint + (p - destPoint), so it moves with the clip.
    long long maskX = (alphaPoint ? toCoord(alphaPoint->x) : 0) + (dx - destX);
    // With destPoint.y = -4 and alphaPoint.y = 10, clipping moves dy to 0 and the mask is read
    // from row 14.
    long long maskY = (alphaPoint ? toCoord(alphaPoint->y) : 0) + (dy - destY);
    for (long long y = 0; y < s.height; ++y) {
        std::uint32_t* row = &m_pixels[std::size_t((dy + y) * m_width + dx)];
        for (long long x = 0; x < s.width; ++x) {
            std::uint32_t c = from[std::size_t(y * s.width + x)];
            if (alphaBitmapData) {
                // A mask pixel outside the mask image counts as transparent.
                long long mx = maskX + x;
                long long my = maskY + y;
                std::uint32_t ma = 0;
                if (mask && mx >= 0 && my >= 0 && mx < mask->m_width && my < mask->m_height) {
                    ma = alphaOf(mask->m_pixels[std::size_t(my * mask->m_width + mx)]);
                }
                // The two alphas multiply and the colour stays, as it is straight: 128 under a
                // mask of 128 gives (16384 + 127) / 255 = 64.
                c = (c & 0xFFFFFF) | (((alphaOf(c) * ma + 127) / 255) << 24);
            }
            // Without mergeAlpha the pixel replaces the old one, alpha included, so transparent
            // source pixels erase what was there.
            row[x] = fixAlpha(mergeAlpha ? mergeOver(c, row[x]) : c);
        }
    }
    ++m_version;
}

void BitmapData::copyChannel(const std::shared_ptr<BitmapData>& source, const geom::Rectangle& sourceRect,
                             const geom::Point& destPoint, int sourceChannel, int destChannel) {
    int from = channelShift(sourceChannel);
    int to = channelShift(destChannel);
    if (!usable() || !source || !source->usable() || from < 0 || to < 0) {
        return;
    }
    // An opaque bitmap has to keep its alpha at 255, so copying into that channel is refused as a
    // whole.
    if (to == 24 && !m_transparent) {
        return;
    }
    Span s = toSpan(sourceRect);
    long long dx = toCoord(destPoint.x);
    long long dy = toCoord(destPoint.y);
    if (!clipCopy(s, dx, dy, source->m_width, source->m_height, m_width, m_height)) {
        return;
    }
    std::vector<std::uint32_t> region = copyRegion(source->m_pixels, source->m_width, s);
    // Clears just the target byte: for green, to = 8 and keep is 0xFFFF00FF.
    std::uint32_t keep = ~(0xFFu << to);
    for (long long y = 0; y < s.height; ++y) {
        std::uint32_t* row = &m_pixels[std::size_t((dy + y) * m_width + dx)];
        for (long long x = 0; x < s.width; ++x) {
            std::uint32_t value = (region[std::size_t(y * s.width + x)] >> from) & 0xFF;
            row[x] = (row[x] & keep) | (value << to);
        }
    }
    ++m_version;
}

int BitmapData::threshold(const std::shared_ptr<BitmapData>& source, const geom::Rectangle& sourceRect,
                          const geom::Point& destPoint, std::string_view operation,
                          std::uint32_t thresholdValue, std::uint32_t color, std::uint32_t mask,
                          bool copySource) {
    Comparison compare = comparisonFor(operation);
    if (!compare) {
        runtime::trace("BitmapData.threshold: unknown operation '" + std::string(operation) + "'");
        return 0;
    }
    if (!usable() || !source || !source->usable()) {
        return 0;
    }
    Span s = toSpan(sourceRect);
    long long dx = toCoord(destPoint.x);
    long long dy = toCoord(destPoint.y);
    if (!clipCopy(s, dx, dy, source->m_width, source->m_height, m_width, m_height)) {
        return 0;
    }
    std::vector<std::uint32_t> region = copyRegion(source->m_pixels, source->m_width, s);
    // Both sides are masked, so only the chosen bits are compared. With mask 0xFF000000, threshold
    // 0x80000000 and "<", the pixels whose alpha is below 128 match, whatever their colour.
    std::uint32_t limit = thresholdValue & mask;
    int changed = 0;
    for (long long y = 0; y < s.height; ++y) {
        std::uint32_t* row = &m_pixels[std::size_t((dy + y) * m_width + dx)];
        for (long long x = 0; x < s.width; ++x) {
            std::uint32_t pixel = region[std::size_t(y * s.width + x)];
            if (compare(pixel & mask, limit)) {
                row[x] = fixAlpha(color);
                // Counts matching pixels, including those that already had this colour; pixels
                // taken over through copySource do not count.
                ++changed;
            } else if (copySource) {
                row[x] = fixAlpha(pixel);
            }
        }
    }
    ++m_version;
    return changed;
}

std::shared_ptr<bytes::ByteArray> BitmapData::getPixels(const geom::Rectangle& rect) const {
    std::vector<std::uint8_t> bytes;
    Span s = clipToImage(toSpan(rect), m_width, m_height);
    if (usable() && !s.empty()) {
        bytes.reserve(std::size_t(s.width * s.height * 4));
        for (long long y = s.y; y < s.y + s.height; ++y) {
            for (long long x = s.x; x < s.x + s.width; ++x) {
                std::uint32_t c = m_pixels[std::size_t(y * m_width + x)];
                // The order is A, R, G, B row by row, so the array's default big-endian
                // readUnsignedInt gives back the 0xAARRGGBB value. A rectangle outside the image
                // gives an empty array, not null.
                bytes.push_back(std::uint8_t(c >> 24));
                bytes.push_back(std::uint8_t(c >> 16));
                bytes.push_back(std::uint8_t(c >> 8));
                bytes.push_back(std::uint8_t(c));
            }
        }
    }
    return std::make_shared<bytes::ByteArray>(std::move(bytes));
}

void BitmapData::setPixels(const geom::Rectangle& rect, bytes::ByteArray& bytes) {
    Span s = clipToImage(toSpan(rect), m_width, m_height);
    if (!usable() || s.empty()) {
        return;
    }
    long long available = bytes.bytesAvailable() / 4;
    const std::uint8_t* p = bytes.data() + bytes.position();
    // Short data fills the leading pixels and leaves the rest as they were. One to three bytes
    // left over at the end are not consumed.
    long long count = std::min(available, s.width * s.height);
    for (long long i = 0; i < count; ++i, p += 4) {
        // The bytes are laid out over the clipped rectangle, as getPixels writes them. With a
        // width of 3, pixel 7 goes to column 1 of row 2.
        long long x = s.x + i % s.width;
        long long y = s.y + i / s.width;
        m_pixels[std::size_t(y * m_width + x)] = fixAlpha(argbOf(p[0], p[1], p[2], p[3]));
    }
    // The cursor moves past what was used, so the next call carries on from there.
    bytes.setPosition(int(bytes.position() + count * 4));
    if (count > 0) {
        ++m_version;
    }
}

void BitmapData::draw(const std::shared_ptr<DisplayObject>& source, const geom::Matrix* matrix,
                      const geom::ColorTransform* colorTransform, BlendMode blendMode,
                      const geom::Rectangle* clipRect, bool smoothing) {
    if (!source || !usable() || m_width == 0 || m_height == 0) {
        return;
    }
    warnUnlessNormal(blendMode);
    drawDisplayObject(*source, matrix ? *matrix : geom::Matrix{}, colorTransform, clipRect, smoothing);
}

void BitmapData::drawDisplayObject(DisplayObject& source, const geom::Matrix& matrix,
                                   const geom::ColorTransform* colorTransform,
                                   const geom::Rectangle* clipRect, bool smoothing) {
    // A display object needs the renderer to draw it, unlike the bitmap overload below, which
    // works on the CPU alone.
    Renderer* renderer = Renderer::current();
    if (!renderer) {
        runtime::trace("BitmapData.draw: no renderer, so a display object cannot be drawn");
        return;
    }
    renderer->drawToBitmap(source, *this, matrix, colorTransform, clipRect, smoothing);
}

void BitmapData::draw(const std::shared_ptr<BitmapData>& source, const geom::Matrix* matrix,
                      const geom::ColorTransform* colorTransform, BlendMode blendMode,
                      const geom::Rectangle* clipRect, bool smoothing) {
    if (!source || !source->usable() || !usable() || source->m_width == 0 || source->m_height == 0) {
        return;
    }
    warnUnlessNormal(blendMode);
    geom::Matrix m = matrix ? *matrix : geom::Matrix{};
    geom::Matrix inverse = m;
    inverse.invert();
    // The pixels the source can reach, clipped to this image and the clip rectangle.
    geom::Rectangle reach = m.transformRect(source->rect());
    if (clipRect) {
        reach = reach.intersection(*clipRect);
    }
    long long x0 = std::max<long long>(0, toCoord(std::floor(reach.x)));
    long long y0 = std::max<long long>(0, toCoord(std::floor(reach.y)));
    long long x1 = std::min<long long>(m_width, toCoord(std::ceil(reach.x + reach.width)));
    long long y1 = std::min<long long>(m_height, toCoord(std::ceil(reach.y + reach.height)));
    std::vector<std::uint32_t> snapshot;
    const BitmapData* from = source.get();
    if (from == this) {
        snapshot = m_pixels;
    }
    const std::vector<std::uint32_t>& src = from == this ? snapshot : source->m_pixels;
    int sw = source->m_width;
    int sh = source->m_height;
    bool changed = false;
    for (long long y = y0; y < y1; ++y) {
        for (long long x = x0; x < x1; ++x) {
            double cx = double(x) + 0.5;
            double cy = double(y) + 0.5;
            // The left and top edges belong to the clip rectangle and the right and bottom ones do
            // not, so two rectangles that share an edge never both draw the same pixel.
            if (clipRect && !(cx >= clipRect->x && cx < clipRect->right() && cy >= clipRect->y &&
                              cy < clipRect->bottom())) {
                continue;
            }
            // Going backwards from each destination centre leaves no holes when the source is
            // enlarged. At a scale of 2, destination pixel 3 has its centre at 3.5, which maps to
            // 1.75 and so to source pixel 1.
            geom::Point p = inverse.transformPoint({cx, cy});
            // Written as a negated condition so that a NaN position is skipped too and is not
            // turned into an index. A pixel is either drawn or not by its centre, so rotated edges
            // get no partial coverage.
            if (!(p.x >= 0 && p.x < sw && p.y >= 0 && p.y < sh)) {
                continue;
            }
            std::uint32_t c = smoothing
                                  ? sampleBilinear(*source, p.x, p.y)
                                  : src[std::size_t(int(p.y)) * std::size_t(sw) + std::size_t(int(p.x))];
            // Runs before blending, so an alpha changed by the transform decides how much of the
            // old pixel shows through.
            if (colorTransform) {
                c = colorTransform->transformPixel(c);
            }
            std::uint32_t& d = m_pixels[std::size_t(y * m_width + x)];
            d = fixAlpha(mergeOver(c, d));
            changed = true;
        }
    }
    if (changed) {
        ++m_version;
    }
}

void BitmapData::applyFilter(const std::shared_ptr<BitmapData>& source, const geom::Rectangle& sourceRect,
                             const geom::Point& destPoint,
                             const std::shared_ptr<filters::BitmapFilter>& filter) {
    if (!usable() || !source || !source->usable() || !filter) {
        return;
    }
    auto* colorMatrix = dynamic_cast<const filters::ColorMatrixFilter*>(filter.get());
    if (!colorMatrix) {
        runtime::trace("BitmapData.applyFilter: only colour-matrix filters are applied");
        return;
    }
    Span s = toSpan(sourceRect);
    long long dx = toCoord(destPoint.x);
    long long dy = toCoord(destPoint.y);
    if (!clipCopy(s, dx, dy, source->m_width, source->m_height, m_width, m_height)) {
        return;
    }
    std::array<double, 20> m = colorMatrix->values();
    // Only a filter of an image into itself needs the copy, as its reads and writes may overlap.
    std::vector<std::uint32_t> region;
    const std::uint32_t* from = nullptr;
    // Rows lie s.width apart in the packed copy but a whole source width apart when read in place;
    // from and stride must therefore be set together.
    long long stride = s.width;
    if (source.get() == this) {
        region = copyRegion(source->m_pixels, source->m_width, s);
        from = region.data();
    } else {
        from = &source->m_pixels[std::size_t(s.y * source->m_width + s.x)];
        stride = source->m_width;
    }
    // Pictures repeat their colours pixel after pixel (a clear background, flat fills): a pixel like the one
    // before it takes the result already worked out.
    std::uint32_t lastIn = 0;
    // Worked out in advance so that the remembered pair is valid from the start; otherwise a first
    // pixel of 0 would match lastIn and take a result that was never computed.
    std::uint32_t lastOut = fixAlpha(filters::ColorMatrixFilter::applyToPixel(m, lastIn));
    for (long long y = 0; y < s.height; ++y) {
        std::uint32_t* row = &m_pixels[std::size_t((dy + y) * m_width + dx)];
        const std::uint32_t* in = from + y * stride;
        for (long long x = 0; x < s.width; ++x) {
            if (in[x] != lastIn) {
                lastIn = in[x];
                lastOut = fixAlpha(filters::ColorMatrixFilter::applyToPixel(m, lastIn));
            }
            row[x] = lastOut;
        }
    }
    ++m_version;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    // The clone has its own pixels and shares neither texture nor atlas slot. If this bitmap's
    // pixels are gone, the result is a blank image of the same size.
    auto copy = std::make_shared<BitmapData>(m_width, m_height, m_transparent, 0);
    if (usable()) {
        copy->m_pixels = m_pixels;
    }
    return copy;
}

void BitmapData::dispose() {
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_texture.reset();
    m_slot.reset();
    m_readable = false;
    // The width and height stay as they were, so this flag is what makes getTexture and
    // getTextureRegion return nothing.
    m_disposed = true;
    ++m_version;
}

void BitmapData::disposeImage() {
    if (!usable()) {
        return;
    }
    // Both places, so that a fill or a tile map (own texture) and a plain bitmap (atlas) still draw it.
    if (gl::Context3D* context = gl::Context3D::current()) {
        // Both calls read m_pixels when they have to upload, so they must come before the pixels
        // are cleared.
        getTexture(*context);
        getTextureRegion(*context);
    }
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    // m_version is left alone on purpose: raising it would make getTextureRegion drop the atlas
    // slot as outdated, with no pixels left to fill another.
    m_readable = false;
}

void BitmapData::unlock() {
    // A surplus unlock is ignored, so the count cannot go below zero and upset a later pair.
    if (m_lockCount > 0) {
        --m_lockCount;
    }
}

// --- Texture ---

std::uint64_t BitmapData::uploadCount() {
    return g_uploadCount;
}

namespace {
// Empty until getTexture first runs with a current context, since GL cannot be asked about
// extensions without one. After a reset the next such call asks again.
std::optional<bool> g_supportsBGRA;

} // namespace

std::optional<bool> BitmapData::supportsBGRA() {
    return g_supportsBGRA;
}

void BitmapData::resetBGRASupport() {
    g_supportsBGRA.reset();
}

gl::RectangleTexture* BitmapData::getTexture(gl::Context3D& context) {
    if (!g_supportsBGRA && gl::Context3D::current()) {
        g_supportsBGRA = gl::Context3D::hasExtension("GL_EXT_texture_format_BGRA8888");
    }
    if (m_disposed || m_width == 0 || m_height == 0) {
        return nullptr;
    }
    if (!m_readable) {
        // Only the texture is left; it cannot come back once its context is gone.
        return m_texture && m_texture->valid() ? m_texture.get() : nullptr;
    }
    if (!m_texture || !m_texture->valid()) {
        if (m_width > context.maxTextureSize() || m_height > context.maxTextureSize()) {
            // The size is compared again on each call, so a context with a higher limit can still
            // succeed; the flag only keeps the message to one per bitmap.
            if (m_textureRefused) {
                return nullptr;
            }
            m_textureRefused = true;
            runtime::trace("BitmapData: " + std::to_string(m_width) + " x " + std::to_string(m_height) +
                           " is larger than the GL texture limit " +
                           std::to_string(context.maxTextureSize()));
            return nullptr;
        }
        m_texture = context.createRectangleTexture(m_width, m_height);
        // The version noted for an earlier texture says nothing about the new one, which has no
        // pixels yet.
        m_textureVersion = 0;
    }
    if (m_textureVersion != m_version) {
        copyToTexture(*m_texture);
        m_textureVersion = m_version;
        // An opaque bitmap needs no scan. This has to be set before findCoverage, which reads it.
        m_textureOpaque =
            !m_transparent || nextTranslucent(m_pixels.data(), 0, m_pixels.size()) == m_pixels.size();
        findCoverage();
    }
    return m_texture.get();
}

BitmapData::TextureRegion BitmapData::getTextureRegion(gl::Context3D& context) {
    if (m_disposed || m_width == 0 || m_height == 0) {
        return {};
    }
    // The slot's page is gone. Only the slot is dropped and the atlas is not ruled out, so an
    // unchanged bitmap may be given a new place below.
    if (m_slot && !m_slot->texture()) {
        m_slot.reset();
    }
    if (m_slot && m_slotVersion != m_version) {
        // Writing into a shared page that this frame already draws from would make the driver finish
        // the frame so far first; a bitmap that changes draws from its own texture instead.
        m_slot.reset();
        m_atlasRefused = true;
    }
    // A bitmap enters the atlas only while its pixels are readable, as the slot has to be filled
    // at once.
    if (!m_slot && !m_atlasRefused && m_readable && gl::TextureAtlas::fits(m_width, m_height)) {
        m_slot = context.atlas().allocate(m_width, m_height);
        if (m_slot) {
            m_slot->upload(premultipliedRGBA());
            m_slotVersion = m_version;
            ++g_uploadCount;
        } else {
            // A failed allocation is not tried again on later frames; the bitmap uses its own
            // texture from now on.
            m_atlasRefused = true;
        }
    }
    if (m_slot) {
        return {m_slot->texture(), m_slot->u0(), m_slot->v0(), m_slot->u1(), m_slot->v1()};
    }
    TextureRegion whole;
    whole.texture = getTexture(context);
    whole.own = true;
    // Read after getTexture, which may have just uploaded new pixels and updated this flag.
    whole.opaque = m_textureOpaque;
    return whole;
}

// Splits the image into cells and joins them into rectangles that are either fully opaque or
// mixed, leaving out the empty parts. While trimmed is false the spans do not describe the image;
// when it is true with no spans, the whole image is transparent.
void BitmapData::findCoverage() {
    // Cells of this side; an image under four cells is drawn whole.
    constexpr int cell = 8;
    m_coverage.trimmed = false;
    m_coverage.spans.clear();
    if (m_textureOpaque || m_width < 2 * cell || m_height < 2 * cell) {
        return;
    }
    // Rounds up so that a partial cell at the edge counts: a width of 20 gives 3 columns, the last
    // 4 pixels wide.
    const int columns = (m_width + cell - 1) / cell;
    const int rows = (m_height + cell - 1) / cell;
    enum : std::uint8_t { empty = 0, opaque = 1, mixed = 2 };
    // Kept between uploads, so an image changing every frame does not allocate for this.
    static std::vector<std::uint8_t> kinds;
    kinds.assign(std::size_t(columns) * std::size_t(rows), empty);
    // Per cell: any texel not fully transparent, and any not fully opaque.
    static std::vector<std::uint8_t> seen;
    static std::vector<std::uint8_t> clear;
    seen.assign(kinds.size(), 0);
    clear.assign(kinds.size(), 0);
    for (int y = 0; y < m_height; ++y) {
        const std::uint32_t* row = &m_pixels[std::size_t(y) * std::size_t(m_width)];
        const std::size_t base = std::size_t(y / cell) * std::size_t(columns);
        for (int x = 0; x < m_width; ++x) {
            const std::uint32_t a = row[x] >> 24;
            seen[base + std::size_t(x / cell)] |= a != 0;
            clear[base + std::size_t(x / cell)] |= a != 0xFF;
        }
    }
    int emptyCells = 0;
    int opaqueCells = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // A cell of even half transparency sets both marks and so is mixed; opaque requires alpha
        // 255 in all its texels.
        kinds[i] = !seen[i] ? empty : (clear[i] ? mixed : opaque);
        emptyCells += kinds[i] == empty;
        opaqueCells += kinds[i] == opaque;
    }
    // Worth the extra quads only when a good part is empty or opaque.
    if ((emptyCells + opaqueCells) * 8 < columns * rows) {
        return;
    }
    for (int r = 0; r < rows; ++r) {
        const std::size_t firstOfRow = m_coverage.spans.size();
        for (int c = 0; c < columns;) {
            const std::uint8_t kind = kinds[std::size_t(r) * std::size_t(columns) + std::size_t(c)];
            if (kind == empty) {
                ++c;
                continue;
            }
            int end = c;
            // Joins neighbouring cells of one kind, so each row gives a few wide runs in place of
            // many squares.
            while (end < columns && kinds[std::size_t(r) * std::size_t(columns) + std::size_t(end)] == kind) {
                ++end;
            }
            const Coverage::Span span{c * cell, r * cell, std::min(end * cell, m_width),
                                      std::min((r + 1) * cell, m_height), kind == opaque};
            // A run right under one of the same columns and kind extends it.
            auto above = std::find_if(
                m_coverage.spans.begin(), m_coverage.spans.begin() + std::ptrdiff_t(firstOfRow),
                [&](const Coverage::Span& s) {
                    return s.x0 == span.x0 && s.x1 == span.x1 && s.y1 == span.y0 && s.opaque == span.opaque;
                });
            if (above != m_coverage.spans.begin() + std::ptrdiff_t(firstOfRow)) {
                above->y1 = span.y1;
            } else {
                m_coverage.spans.push_back(span);
            }
            c = end;
        }
    }
    m_coverage.trimmed = true;
}

// The returned pointer leads into the shared scratch buffer, so it has to be used up before any
// bitmap prepares another upload. m_pixels itself stays straight.
const std::uint8_t* BitmapData::premultipliedRGBA() const {
    std::vector<std::uint32_t>& rgba = uploadScratch();
    rgba = m_pixels;
    // As in the read-back: only what is not opaque needs the division.
    std::uint32_t* words = rgba.data();
    const std::size_t count = rgba.size();
    for (std::size_t i = nextTranslucent(words, 0, count); i < count;
         i = nextTranslucent(words, i + 1, count)) {
        const std::uint32_t p = words[i];
        const std::uint32_t a = alphaOf(p);
        words[i] = argbOf(a, premultiply(redOf(p), a), premultiply(greenOf(p), a), premultiply(blueOf(p), a));
    }
    // Comes last because the helpers above expect 0xAARRGGBB words.
    toRGBAOrder(rgba.data(), rgba.size());
    return reinterpret_cast<const std::uint8_t*>(rgba.data());
}

void BitmapData::copyToTexture(gl::RectangleTexture& texture) const {
    // The upload takes its size from the texture, so a mismatch could read past the end of the
    // prepared pixels.
    if (texture.width() != m_width || texture.height() != m_height || m_pixels.empty()) {
        return;
    }
    texture.uploadPixels(premultipliedRGBA());
    ++g_uploadCount;
}

} // namespace platform::display
