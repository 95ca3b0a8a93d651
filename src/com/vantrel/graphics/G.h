#pragma once

#include "runtime/Object.h"

#include <memory>

namespace platform::display {
class Graphics;
}

namespace com::vantrel::models {
class Actor;
}

namespace com::vantrel::graphics {

namespace fonts {
class Font;
}

// The drawing context handed to drawing listeners; the drawing operations come with the drawing classes.
class G : public runtime::Object {
public:
    static void resetStatics() {}
    // Ages the cache of drawn texts by one frame.
    static void visitStringCache() {}

    platform::display::Graphics* graphics = nullptr;
    // Asset pixels: the origin of the drawing.
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double alpha = 1;
    int strokeSize = 0;
    int fillColor = 0;
    int strokeColor = 0;
    std::shared_ptr<fonts::Font> font;
    std::shared_ptr<fonts::Font> defaultFont;
    bool drawActor = false;
    models::Actor* actor = nullptr;
};

} // namespace com::vantrel::graphics
