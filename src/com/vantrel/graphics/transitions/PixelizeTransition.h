#pragma once

#include "com/vantrel/graphics/transitions/Transition.h"
#include "platform/geom/Rectangle.h"

#include <memory>

namespace platform::display {
class Bitmap;
class BitmapData;
} // namespace platform::display
namespace com::vantrel::utils::motion {
class TweenFloat;
}

namespace com::vantrel::graphics::transitions {

// The live scene in square blocks whose size runs from one value to another: each frame an image of the
// scene is rebuilt on the CPU with every cell filled by the colour at its centre, and shown over the
// screen. Blocks of 1 show the scene as it is.
class PixelizeTransition : public Transition {
public:
    // Seconds; block sizes in layer units. A size below 1 shows as 1.
    PixelizeTransition(double duration, int beginPixelSize, int endPixelSize);

    void start() override;
    void cleanup() override;
    void draw() override;
    // Rebuilds displayImg from srcImg in blocks of p (1 or more), inside one lock: the per-pixel pass of
    // a frame.
    void pixelate(int p);

    std::shared_ptr<utils::motion::TweenFloat> pixelSizeTween;
    int beginPixelSize;
    int endPixelSize;
    // The scene as the last pixelated frame saw it.
    std::shared_ptr<platform::display::BitmapData> srcImg;
    // What the screen shows.
    std::shared_ptr<platform::display::BitmapData> displayImg;
    // On the transition layer from start to cleanup.
    std::shared_ptr<platform::display::Bitmap> displayBitmap;
    // The cell grid of the last pixelated frame: columns, rows, and how far they reach past the image.
    int c = 0;
    int r = 0;
    int xOverflow = 0;
    int yOverflow = 0;
    // The cell being filled.
    platform::geom::Rectangle pixelRect;
    // Where a cell is sampled, from its corner.
    int halfSize = 0;
};

} // namespace com::vantrel::graphics::transitions
