#pragma once

#include "com/vantrel/models/Background.h"

namespace com::vantrel::models::background {

// A vertical gradient from the top colour to the bottom colour.
class GradientBackground : public Background {
public:
    GradientBackground(int topColor, int bottomColor);

    void draw(platform::display::Graphics& graphics, int x, int y, int width, int height) override;

    int topColor;
    int bottomColor;
};

} // namespace com::vantrel::models::background
