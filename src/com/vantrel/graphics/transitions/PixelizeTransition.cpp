#include "com/vantrel/graphics/transitions/PixelizeTransition.h"

#include "com/vantrel/utils/detail/Truncate.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace com::vantrel::graphics::transitions {

using utils::detail::truncToInt;

PixelizeTransition::PixelizeTransition(double duration, int beginPixelSize, int endPixelSize)
    : Transition(duration), beginPixelSize(beginPixelSize), endPixelSize(endPixelSize) {}

void PixelizeTransition::start() {
    active = true;
    srcImg = newScreenBitmap();
    displayImg = newScreenBitmap();
    pixelRect = platform::geom::Rectangle{0, 0, 0, 0};
    displayBitmap = std::make_shared<platform::display::Bitmap>(displayImg);
    addToLayer(displayBitmap);
    pixelSizeTween = std::make_shared<utils::motion::TweenFloat>();
    driveBy(pixelSizeTween);
    pixelSizeTween->tween(beginPixelSize, endPixelSize, utils::motion::Easing::linear, tweenDuration());
}

void PixelizeTransition::draw() {
    if (!displayImg) {
        return;
    }
    // Blocks of 1 show the scene as it is. So does a size below 1, which only a direct construction
    // gives and for which the cells would divide by nothing or run backwards.
    const int p = truncToInt(pixelSizeTween->value());
    if (p <= 1) {
        drawScene(*displayImg);
        return;
    }
    drawScene(*srcImg);
    pixelate(p);
}

void PixelizeTransition::pixelate(int p) {
    // The images come with start.
    if (!srcImg || !displayImg || p < 1) {
        return;
    }
    const double fullWidth = screenWidth();
    const double fullHeight = screenHeight();
    c = truncToInt(std::ceil(fullWidth / p));
    r = truncToInt(std::ceil(fullHeight / p));
    // In floating point: c × p may pass the integers' range for a huge block.
    xOverflow = truncToInt(static_cast<double>(c) * p - fullWidth);
    yOverflow = truncToInt(static_cast<double>(r) * p - fullHeight);
    const double left = -xOverflow * 0.5;
    pixelRect.x = left;
    pixelRect.y = -yOverflow * 0.5;
    pixelRect.width = p;
    pixelRect.height = p;
    halfSize = truncToInt(p * 0.5);

    // The cells are written a row of pixels at a time straight into the image, clipped to it: the same
    // pixels as setPixel32 on every point of every cell, which ignores the points outside.
    const int width = displayImg->width();
    const int height = displayImg->height();
    std::uint32_t* pixels = displayImg->data();
    const bool writable = pixels && !displayImg->pixels().empty();
    displayImg->lock();
    for (int row = 0; row < r; ++row) {
        const int y0 = std::max(truncToInt(pixelRect.y), 0);
        const int y1 = std::min(truncToInt(pixelRect.y + pixelRect.height), height);
        for (int column = 0; column < c; ++column) {
            const std::uint32_t colour =
                srcImg->getPixel32(truncToInt(halfSize + pixelRect.x), truncToInt(halfSize + pixelRect.y));
            const int x0 = std::max(truncToInt(pixelRect.x), 0);
            const int x1 = std::min(truncToInt(pixelRect.x + pixelRect.width), width);
            if (writable && x0 < x1) {
                for (int y = y0; y < y1; ++y) {
                    std::fill(pixels + static_cast<std::ptrdiff_t>(y) * width + x0,
                              pixels + static_cast<std::ptrdiff_t>(y) * width + x1, colour);
                }
            }
            pixelRect.x += p;
        }
        pixelRect.x = left;
        pixelRect.y += p;
    }
    displayImg->markChanged();
    displayImg->unlock();
}

void PixelizeTransition::cleanup() {
    removeFromLayer(displayBitmap);
}

} // namespace com::vantrel::graphics::transitions
