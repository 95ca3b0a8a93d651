#pragma once

#include "com/vantrel/models/Resource.h"

namespace platform::display {
class Graphics;
}

namespace com::vantrel::models {

// What the engine paints its colour layer with: a colour, a gradient, or (doing nothing) a picture.
class Background : public Resource {
public:
    using Resource::Resource;

    virtual void update() {}
    // The rectangle in asset pixels; x and y are not used.
    virtual void draw(platform::display::Graphics& graphics, int x, int y, int width, int height) {
        (void)graphics;
        (void)x;
        (void)y;
        (void)width;
        (void)height;
    }
};

} // namespace com::vantrel::models
