#include "com/vantrel/graphics/transitions/BubblesTransition.h"

#include "com/vantrel/utils/detail/Truncate.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/system/System.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace com::vantrel::graphics::transitions {

using utils::detail::truncToInt;

BubblesTransition::BubblesTransition(const std::string& direction, double duration, int numBubbles, int color)
    : Transition(duration), color(color), numBubbles(numBubbles) {
    this->direction = direction;
}

BubblesTransition::Layout BubblesTransition::layOut(int screenWidth, int screenHeight, int numBubbles) {
    Layout layout;
    const double aspect = static_cast<double>(screenWidth) / screenHeight;
    const double squared = numBubbles / aspect;
    // Fewer than one row (a count below the aspect, or no screen) has no cell size: it would be infinite,
    // and nothing here is made from it.
    if (!(squared >= 1) || !std::isfinite(squared)) {
        return layout;
    }
    // Cells under one unit cannot show as bubbles; the cap keeps a huge count from exhausting memory.
    layout.rows = std::min(truncToInt(std::sqrt(squared)), screenHeight);
    layout.columns = truncToInt(aspect * layout.rows);
    layout.cell = static_cast<double>(screenHeight) / layout.rows;
    // Both are 0 or negative: the grid is centred with half the leftover on each side.
    const int overflowX = truncToInt(layout.columns * layout.cell - screenWidth);
    const int overflowY = truncToInt(layout.rows * layout.cell - screenHeight);
    layout.firstX = -overflowX * 0.5;
    layout.firstY = -overflowY * 0.5;
    layout.endRadius =
        truncToInt(std::ceil(platform::geom::Point::distance({0, 0}, {layout.cell, layout.cell})));
    return layout;
}

void BubblesTransition::placeBubbles(const Layout& layout) {
    // Seeded from the platform, so a fixed seed makes the jitter repeatable in tests.
    std::mt19937 random(platform::system::System::entropySeed());
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    bubblePositions.clear();
    bubblePositions.reserve(static_cast<std::size_t>(layout.rows) * static_cast<std::size_t>(layout.columns));
    double y = layout.firstY;
    for (int row = 0; row < layout.rows; ++row) {
        double x = layout.firstX;
        for (int column = 0; column < layout.columns; ++column) {
            const double jx = std::floor(unit(random) * (1 + layout.cell));
            const double jy = std::floor(unit(random) * (1 + layout.cell));
            bubblePositions.push_back({x + jx, y + jy});
            x += layout.cell;
        }
        y += layout.cell;
    }
}

void BubblesTransition::start() {
    active = true;
    rect = std::make_shared<platform::display::Shape>();
    graphics = &rect->graphics();
    screenWidth = truncToInt(Transition::screenWidth());
    screenHeight = truncToInt(Transition::screenHeight());
    // The colour shows from the start until the first draw.
    if (direction == IN) {
        fillRect(*graphics, color, screenWidth, screenHeight);
    }
    drawBitmap = newScreenBitmap();
    const Layout layout = layOut(screenWidth, screenHeight, numBubbles);
    placeBubbles(layout);
    beginRadius = 0;
    endRadius = layout.endRadius;
    radius = std::make_shared<utils::motion::TweenFloat>();
    addToLayer(rect);
    driveBy(radius);
    radius->tween(beginRadius, endRadius, utils::motion::Easing::linear, tweenDuration());
}

void BubblesTransition::draw() {
    if (!rect) {
        return;
    }
    graphics->clear();
    const double r = radius->value();
    if (direction == IN) {
        drawScene(*drawBitmap);
        fillRect(*graphics, color, screenWidth, screenHeight);
        // Without a matrix the image lies where the scene lies: each bubble looks onto the live scene.
        for (const platform::geom::Point& p : bubblePositions) {
            graphics->beginBitmapFill(drawBitmap, nullptr, true, false);
            graphics->drawCircle(p.x, p.y, r);
            graphics->endFill();
        }
    } else if (direction == OUT) {
        for (const platform::geom::Point& p : bubblePositions) {
            graphics->beginFill(static_cast<std::uint32_t>(color), 1);
            graphics->drawCircle(p.x, p.y, r);
            graphics->endFill();
        }
    }
}

void BubblesTransition::cleanup() {
    removeFromLayer(rect);
}

} // namespace com::vantrel::graphics::transitions
