#pragma once

#include "com/vantrel/models/Resource.h"

namespace platform::display {
class Graphics;
}

namespace com::vantrel::models {

// A background painted into a graphics object; the colour and image backgrounds come with the
// resource classes.
class Background : public Resource {
public:
    using Resource::Resource;

    // The rectangle in asset pixels.
    virtual void draw(platform::display::Graphics& graphics, int x, int y, int width, int height) {
        (void)graphics;
        (void)x;
        (void)y;
        (void)width;
        (void)height;
    }
};

} // namespace com::vantrel::models
