#pragma once

#include "platform/geom/Rectangle.h"
#include "vantrel/EngineTestSupport.h"

#include <cstdint>
#include <memory>

namespace platform::display {
class BitmapData;
class Graphics;
} // namespace platform::display

namespace test {

// The engine started headless on its 80 x 140 screen, for playing transitions by hand: the steps and
// draws are the engine's own, the scene is one colour painted on the colour layer.
class TransitionTest : public EngineTest {
protected:
    static constexpr std::uint32_t green = 0xFF00FF00;
    static constexpr std::uint32_t red = 0xFFFF0000;
    static constexpr std::uint32_t blue = 0xFF0000FF;

    void SetUp() override;
    // Paints the whole scene one opaque colour.
    void paintScene(std::uint32_t argb);
    // Engine::SCALE for the transitions made from now on; the window stays 320 x 560.
    void setScale(double scale);
    // Fixed steps of 10 ms: the tween pass, then the transition's update among the other phases.
    void steps(int count);
    // Renders the stage and reads the window back.
    std::shared_ptr<platform::display::BitmapData> shown();
    int layerChildren() const;

    // The bounds of the graphics' triangles that have a bitmap fill, or those that have none.
    static platform::geom::Rectangle bounds(const platform::display::Graphics& g, bool bitmapFill);
    // The premultiplied RGBA bytes (red lowest) of every solid vertex, when they all agree; else 0.
    static std::uint32_t solidColour(const platform::display::Graphics& g);
    static int itemCount(const platform::display::Graphics& g, bool bitmapFill);
};

} // namespace test
