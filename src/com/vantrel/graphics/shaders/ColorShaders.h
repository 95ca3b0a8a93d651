#pragma once

#include "com/vantrel/graphics/shaders/BasicShader.h"

#include <memory>
#include <optional>
#include <string>

namespace com::vantrel::graphics::shaders {

// Colour effects: each output pixel from the one texel at its place.
class SepiaShader : public BasicShader {
public:
    SepiaShader();
};

class GrayscaleShader : public BasicShader {
public:
    GrayscaleShader();
};

class InvertShader : public BasicShader {
public:
    InvertShader();
};

// Mixes the picture towards a flat colour by `amount`.
class TintShader : public BasicShader {
public:
    explicit TintShader(int color, double amount = 1.0);
    void setColor(int color);
    void setAmount(double amount);
};

// Contrast, saturation and brightness; 1 leaves the picture as it is.
class CSBShader : public BasicShader {
public:
    explicit CSBShader(double contrast = 1.0, double brightness = 1.0, double saturation = 1.0);
    void setContrast(double value);
    void setBrightness(double value);
    void setSaturation(double value);
    // "contrast" and "saturation" set that factor; any other name sets the brightness.
    static std::shared_ptr<CSBShader> create(const std::optional<std::string>& property = std::nullopt,
                                             double value = 1.0);
};

// Turns the (I, Q) chroma of the YIQ model; the luma stays.
class HueShader : public BasicShader {
public:
    explicit HueShader(double hue = 0.0, bool degrees = true);
    void setHue(double hue, bool degrees = true);
};

} // namespace com::vantrel::graphics::shaders
