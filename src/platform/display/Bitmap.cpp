/*
 * Holds a shared image with its snapping and smoothing settings, reports the image's rectangle as
 * its bounds, and leaves drawing to the renderer, which receives the whole object to read them
 * from.
 */
#include "platform/display/Bitmap.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"

namespace platform::display {

Bitmap::Bitmap(std::shared_ptr<BitmapData> bitmapData, PixelSnapping pixelSnapping, bool smoothing)
    : m_bitmapData(std::move(bitmapData)), m_pixelSnapping(pixelSnapping), m_smoothing(smoothing) {}

Bitmap::~Bitmap() = default;

std::optional<geom::Rectangle> Bitmap::contentBounds(bool) const {
    if (!m_bitmapData) {
        return std::nullopt;
    }
    return m_bitmapData->rect();
}

void Bitmap::renderContent(Renderer& renderer) {
    renderer.drawBitmap(*this);
}

} // namespace platform::display
