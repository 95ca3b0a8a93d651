/*
 * Positions a background picture from the camera and from its own drift. Each update works out one
 * offset from parallax and accumulated velocity, and resetPositions wraps that offset and moves
 * image1 to it. When the picture repeats, placeCopies then lays the other eight around image1, so
 * image1 must be placed first.
 */
#include "com/vantrel/models/scene/ScrollingBitmap.h"

#include "com/vantrel/Engine.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "runtime/Numbers.h"

#include <cmath>

namespace com::vantrel::models::scene {

namespace {

// Column and row offsets of image2 to image9 from image1.
constexpr int copyOffsets[8][2] = {{-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}};

} // namespace

ScrollingBitmap::ScrollingBitmap(const std::shared_ptr<platform::display::BitmapData>& image,
                                 double xVelocity, double yVelocity, double parallaxX, double parallaxY,
                                 int backgroundID, bool repeats)
    : parallax(parallaxX != 0 || parallaxY != 0), scrolling(xVelocity != 0 || yVelocity != 0),
      xVelocity(xVelocity), yVelocity(yVelocity), parallaxX(parallaxX), parallaxY(parallaxY),
      backgroundID(backgroundID), repeats(repeats) {
    images[0] = std::make_shared<platform::display::Bitmap>(image);
    addChild(images[0]);
    cacheWidth = images[0]->width();
    cacheHeight = images[0]->height();
    // Without repeating, entries 1 to 8 stay null, so code that walks images has to test them.
    if (repeats) {
        for (std::size_t i = 1; i < images.size(); ++i) {
            images[i] = std::make_shared<platform::display::Bitmap>(image);
        }
        placeCopies();
        for (std::size_t i = 1; i < images.size(); ++i) {
            addChild(images[i]);
        }
    }
}

void ScrollingBitmap::setPicture(const std::shared_ptr<platform::display::BitmapData>& image) {
    for (const auto& each : images) {
        if (each) {
            each->setBitmapData(image);
        }
    }
}

void ScrollingBitmap::update(double x, double y, double /*elapsed*/) {
    if (parallax) {
        // The picture moves against the camera in whole pixels: x 101 with parallaxX 0.5 gives
        // -50.
        xPos = -runtime::Numbers::toInt(x * parallaxX);
        yPos = -runtime::Numbers::toInt(y * parallaxY);
    } else if (running) {
        // The drift is added below as a running total, so the offset must start from zero each
        // time or the total would be added again on every call.
        xPos = 0;
        yPos = 0;
    }
    if (scrolling && running) {
        // A tenth of the velocity is added per call whatever the elapsed time, so the speed on
        // screen follows the call rate.
        xP += Engine::SCALE * xVelocity / 10;
        yP += Engine::SCALE * yVelocity / 10;
        if (repeats) {
            if (xP < -cacheWidth || xP > cacheWidth) {
                xP = 0;
            }
            if (yP < -cacheHeight || yP > cacheHeight) {
                yP = 0;
            }
        }
        xPos += std::floor(xP);
        yPos += std::floor(yP);
        resetPositions();
    } else if (parallax) {
        resetPositions();
    }
}

void ScrollingBitmap::resetPositions() {
    cacheWidth = images[0]->width();
    cacheHeight = images[0]->height();
    if (repeats) {
        // fmod keeps the sign: -700 with a width of 256 becomes -188, and the copy to the right
        // then starts at 68. The width test keeps fmod from dividing by zero.
        if (xPos < -cacheWidth && cacheWidth > 0) {
            xPos = std::fmod(xPos, cacheWidth);
        }
        if (yPos < -cacheHeight && cacheHeight > 0) {
            yPos = std::fmod(yPos, cacheHeight);
        }
    }
    images[0]->setX(xPos);
    images[0]->setY(yPos);
    if (repeats) {
        placeCopies();
    }
}

void ScrollingBitmap::placeCopies() {
    const double x = images[0]->x();
    const double y = images[0]->y();
    const double w = images[0]->width();
    const double h = images[0]->height();
    for (std::size_t i = 1; i < images.size(); ++i) {
        images[i]->setX(x + copyOffsets[i - 1][0] * w);
        images[i]->setY(y + copyOffsets[i - 1][1] * h);
    }
}

} // namespace com::vantrel::models::scene
