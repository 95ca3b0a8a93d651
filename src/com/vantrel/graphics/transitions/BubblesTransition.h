#pragma once

#include "com/vantrel/graphics/transitions/Transition.h"
#include "platform/geom/Point.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::display {
class BitmapData;
class Graphics;
class Shape;
} // namespace platform::display
namespace com::vantrel::utils::motion {
class TweenFloat;
}

namespace com::vantrel::graphics::transitions {

// Bubbles on a jittered grid that grow together to a cell's diagonal: going out, solid bubbles of the
// colour cover the live scene; going in, the screen starts as the colour and bubbles filled with the live
// scene open in it. Any other direction draws nothing.
class BubblesTransition : public Transition {
public:
    // The grid for a screen and a wanted count: rows × columns cells of side `cell`, centred on the
    // screen, the first cell's corner at (firstX, firstY). No row leaves everything else at 0.
    struct Layout {
        int rows = 0;
        int columns = 0;
        double cell = 0;
        double firstX = 0;
        double firstY = 0;
        // The cell's diagonal, rounded up.
        int endRadius = 0;
    };
    static Layout layOut(int screenWidth, int screenHeight, int numBubbles);

    // "in" or "out"; seconds; the wanted number of bubbles (the grid holds at most that many); 0xAARRGGBB.
    BubblesTransition(const std::string& direction, double duration, int numBubbles = 50,
                      int color = opaqueBlack);

    void start() override;
    void cleanup() override;
    void draw() override;

    // 0xAARRGGBB; only the colour counts, fills are opaque.
    int color;
    int numBubbles;
    // The common radius of the bubbles.
    std::shared_ptr<utils::motion::TweenFloat> radius;
    double beginRadius = 0;
    double endRadius = 0;
    // On the transition layer from start to cleanup.
    std::shared_ptr<platform::display::Shape> rect;
    // rect's graphics; null before the first start.
    platform::display::Graphics* graphics = nullptr;
    // The live scene, drawn every frame going in.
    std::shared_ptr<platform::display::BitmapData> drawBitmap;
    // The centres, in drawing order: row by row from the top, left to right.
    std::vector<platform::geom::Point> bubblePositions;
    // The screen in layer units, truncated.
    int screenWidth = 0;
    int screenHeight = 0;

private:
    // Each centre is its cell's corner moved right and down by whole units from 0 to the cell's side.
    void placeBubbles(const Layout& layout);
};

} // namespace com::vantrel::graphics::transitions
