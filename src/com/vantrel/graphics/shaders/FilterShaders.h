#pragma once

#include "com/vantrel/graphics/shaders/BasicShader.h"

namespace com::vantrel::graphics::shaders {

// A 9-tap blur along (dirx, diry); the radius is in pixels of the picture's width.
class BlurShader : public BasicShader {
public:
    explicit BlurShader(double radius = 2.0, double dirx = 1.0, double diry = 1.0);
    void setRadius(double radius);
    void setDirectionX(double x);
    void setDirectionY(double y);
};

class SharpenShader : public BasicShader {
public:
    explicit SharpenShader(double amount = 2.0);
    void setAmount(double amount);
};

// Adds the square of a neighbourhood sum, by a multiplier chosen by the pixel's red band.
class BloomShader : public BasicShader {
public:
    // Sample counts above this are treated as this: the shading language needs constant loop bounds.
    static constexpr int MAX_SAMPLES = 32;

    explicit BloomShader(double currPixelWeight = 0.25, double neighborPixelWeight = 0.004,
                         double sampleX = 4.0, double sampleY = 3.0, double lowThreshold = 0.4,
                         double mediumThreshold = 0.6, double lowMultiplier = 0.012,
                         double mediumMultiplier = 0.009, double highMultiplier = 0.0075);
};

// Bands `scale` pixels high, black first from the bottom of the screen.
class ScanlineShader : public BasicShader {
public:
    explicit ScanlineShader(double scale = 1.0);
    void setScale(double scale);
};

} // namespace com::vantrel::graphics::shaders
