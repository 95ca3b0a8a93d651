#pragma once

#include "physics/dynamics/PhDebugGraphics.h"

#include <memory>

namespace platform::display {
class Sprite;
}

namespace com::vantrel::graphics {

// The physics debug drawing's vector calls, drawn into a display sprite's graphics (the debug layer).
class DebugGraphics : public physics::dynamics::PhDebugGraphics {
public:
    explicit DebugGraphics(std::shared_ptr<platform::display::Sprite> target);

    void clear() override;
    void lineStyle(double thickness, int color, double alpha) override;
    void moveTo(double x, double y) override;
    void lineTo(double x, double y) override;
    void beginFill(int color, double alpha) override;
    void endFill() override;
    void drawCircle(double x, double y, double radius) override;

    const std::shared_ptr<platform::display::Sprite>& target() const { return m_target; }

private:
    std::shared_ptr<platform::display::Sprite> m_target;
};

} // namespace com::vantrel::graphics
