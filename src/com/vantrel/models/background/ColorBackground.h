#pragma once

#include "com/vantrel/models/Background.h"

namespace com::vantrel::models::background {

// One solid colour over the screen.
class ColorBackground : public Background {
public:
    static constexpr int WHITE = -1;
    static constexpr int TRANSPARENT = -2;

    explicit ColorBackground(int color);

    // TRANSPARENT leaves what was painted.
    void draw(platform::display::Graphics& graphics, int x, int y, int width, int height) override;

    int bgColor;
};

} // namespace com::vantrel::models::background
