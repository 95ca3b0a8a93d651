/*
 * Drives the started engine by hand and turns what it drew into values a test can compare. A test
 * paints the scene, moves time on with steps, lets its transition draw, then reads either the
 * window's pixels through shown or the triangles of a Graphics through the static helpers. SCALE
 * is a static of the engine, so it has to be set before the transition under test is constructed.
 */
#include "TransitionFixture.h"

#include "com/vantrel/Engine.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <limits>

namespace test {

using com::vantrel::Engine;

void TransitionTest::SetUp() {
    EngineTest::SetUp();
    start();
}

void TransitionTest::paintScene(std::uint32_t argb) {
    platform::display::Graphics& g = engine->colorLayer->graphics();
    g.clear();
    g.beginFill(argb, 1);
    // 400 x 600 reaches past the 320 x 560 window, so no unpainted edge shows.
    g.drawRect(0, 0, 400, 600);
    g.endFill();
}

void TransitionTest::setScale(double scale) {
    Engine::SCALE = scale;
}

void TransitionTest::steps(int count) {
    for (int i = 0; i < count; ++i) {
        engine->update(Engine::STEP_SIZE);
    }
}

std::shared_ptr<platform::display::BitmapData> TransitionTest::shown() {
    platform::display::Stage& stage = *window->stage();
    // The back buffer holds what was last rendered, so the stage is rendered before it is read.
    stage.renderer()->renderStage(stage);
    return stage.renderer()->readBackBuffer();
}

int TransitionTest::layerChildren() const {
    return engine->transitionLayer->numChildren();
}

platform::geom::Rectangle TransitionTest::bounds(const platform::display::Graphics& g, bool bitmapFill) {
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    const auto& vertices = g.vertices();
    for (const auto& item : g.drawItems()) {
        if ((item.bitmap != nullptr) != bitmapFill) {
            continue;
        }
        for (std::size_t i = item.first; i < item.first + item.count; ++i) {
            left = std::min(left, vertices[i].x);
            right = std::max(right, vertices[i].x);
            top = std::min(top, vertices[i].y);
            bottom = std::max(bottom, vertices[i].y);
        }
    }
    // With no matching triangle left is still +infinity and right -infinity, and the subtraction
    // below would give an infinite width.
    if (left > right) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

std::uint32_t TransitionTest::solidColour(const platform::display::Graphics& g) {
    std::uint32_t colour = 0;
    bool first = true;
    const auto& vertices = g.vertices();
    for (const auto& item : g.drawItems()) {
        if (item.bitmap) {
            continue;
        }
        for (std::size_t i = item.first; i < item.first + item.count; ++i) {
            // colour starts at 0, so without first the opening vertex would count as a mismatch.
            if (!first && vertices[i].color != colour) {
                return 0;
            }
            colour = vertices[i].color;
            first = false;
        }
    }
    return colour;
}

int TransitionTest::itemCount(const platform::display::Graphics& g, bool bitmapFill) {
    // The result is dropped; the draw items are read after the vertices, as in bounds and
    // solidColour.
    g.vertices();
    return static_cast<int>(
        std::count_if(g.drawItems().begin(), g.drawItems().end(), [bitmapFill](const auto& item) {
            return (item.bitmap != nullptr) == bitmapFill && item.count > 0;
        }));
}

} // namespace test
