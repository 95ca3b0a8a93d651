#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/PixelSnapping.h"

#include <memory>

namespace platform::display {

class BitmapData;

// A display object that shows one BitmapData; it shares the pixels, never copies them.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr,
                    PixelSnapping pixelSnapping = PixelSnapping::AUTO, bool smoothing = false);
    ~Bitmap() override;

    const std::shared_ptr<BitmapData>& bitmapData() const { return m_bitmapData; }
    void setBitmapData(std::shared_ptr<BitmapData> bitmapData) { m_bitmapData = std::move(bitmapData); }
    PixelSnapping pixelSnapping() const { return m_pixelSnapping; }
    void setPixelSnapping(PixelSnapping value) { m_pixelSnapping = value; }
    // Bilinear sampling instead of nearest.
    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool value) { m_smoothing = value; }

    // (0, 0, width, height) of the bitmap data; none without one.
    std::optional<geom::Rectangle> contentBounds(bool withStrokes) const override;
    void renderContent(Renderer& renderer) override;

private:
    std::shared_ptr<BitmapData> m_bitmapData;
    PixelSnapping m_pixelSnapping;
    bool m_smoothing;
};

} // namespace platform::display
