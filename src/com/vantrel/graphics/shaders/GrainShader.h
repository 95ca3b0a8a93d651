#pragma once

#include "com/vantrel/graphics/shaders/BasicShader.h"

namespace com::vantrel::graphics::shaders {

// Animated film grain, grey or coloured, damped by the picture's luminance.
class GrainShader : public BasicShader {
public:
    explicit GrainShader(double grainAmount = 0.05, bool colored = false, double colorAmount = 0.6,
                         double grainSize = 1.6, double lumAmount = 1.0);
    void enableColor();
    void disableColor();
    void setGrainAmount(double value);
    void setColorAmount(double value);
    void setGrainSize(double value);
    void setLuminance(double value);
};

} // namespace com::vantrel::graphics::shaders
