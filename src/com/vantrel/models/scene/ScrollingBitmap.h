#pragma once

#include "platform/display/Sprite.h"

#include <array>
#include <memory>

namespace platform::display {
class Bitmap;
class BitmapData;
} // namespace platform::display

namespace com::vantrel::models::scene {

// One picture shown once, or as a 3 x 3 block of copies that wraps so that a repeating picture covers
// the screen at any offset; moved by parallax and by its own drift.
class ScrollingBitmap : public platform::display::Sprite {
public:
    ScrollingBitmap(const std::shared_ptr<platform::display::BitmapData>& image, double xVelocity,
                    double yVelocity, double parallaxX = 0, double parallaxY = 0, int backgroundID = 0,
                    bool repeats = true);

    // The camera in screen pixels.
    void update(double x, double y, double elapsed);
    void resetPositions();
    void start() { running = true; }
    void stop() { running = false; }
    // The picture of image1 and, when repeating, of the copies.
    void setPicture(const std::shared_ptr<platform::display::BitmapData>& image);

    // image1 is the picture; image2 to image9 are its copies, null unless repeating.
    std::array<std::shared_ptr<platform::display::Bitmap>, 9> images;
    bool running = true;
    bool parallax;
    bool scrolling;
    double cacheWidth = 0;
    double cacheHeight = 0;
    double xP = 0;
    double yP = 0;
    double xPos = 0;
    double yPos = 0;
    // Scene pixels per 100 ms.
    double xVelocity;
    double yVelocity;
    double parallaxX;
    double parallaxY;
    int backgroundID;
    bool repeats;

private:
    void placeCopies();
};

} // namespace com::vantrel::models::scene
