#pragma once

namespace physics::dynamics {

// The vector drawing calls of the debug drawing, in a display sprite's graphics coordinates. The display
// layer's Graphics implements it through an adapter; physics itself draws nothing on screen.
class PhDebugGraphics {
public:
    virtual ~PhDebugGraphics() = default;

    virtual void clear() = 0;
    // Colours are 0xRRGGBB.
    virtual void lineStyle(double thickness, int color, double alpha) = 0;
    virtual void moveTo(double x, double y) = 0;
    virtual void lineTo(double x, double y) = 0;
    virtual void beginFill(int color, double alpha) = 0;
    virtual void endFill() = 0;
    virtual void drawCircle(double x, double y, double radius) = 0;
};

} // namespace physics::dynamics
