/*
 * Measures what drawing one frame of a screen transition costs in time and allocations. Both
 * benchmarks build a TransitionScene, which gives them a headless engine with a renderer and a
 * painted colour layer, then start a transition and draw it once before the measured loop. One
 * benchmark splits the pixelize effect into its parts and compares it with a plain bitmap copy;
 * the other picks its transition by index from a table of factories. The scene has to outlive the
 * transition, which is cleaned up by hand at the end of a run.
 */
#include "AllocationCounter.h"
#include "HeadlessEngine.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/transitions/BlindsTransition.h"
#include "com/vantrel/graphics/transitions/BubblesTransition.h"
#include "com/vantrel/graphics/transitions/CircleTransition.h"
#include "com/vantrel/graphics/transitions/CrossfadeTransition.h"
#include "com/vantrel/graphics/transitions/FadeInTransition.h"
#include "com/vantrel/graphics/transitions/PixelizeTransition.h"
#include "com/vantrel/graphics/transitions/RectangleTransition.h"
#include "com/vantrel/graphics/transitions/SlideTransition.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/geom/Point.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace com::vantrel;
using namespace com::vantrel::graphics::transitions;
using Clock = std::chrono::steady_clock;

namespace {

// The engine on its 80 x 140 screen at scale 4, with a renderer for the images of the scene, and a
// scene of stripes on its colour layer.
class TransitionScene {
public:
    bench::OneSceneGame files;
    // Declared after the game files, so it is built after them and destroyed before them.
    bench::HeadlessEngine headless{[](platform::app::Window& window) {
        platform::display::Renderer::attachTo(*window.stage(), window.backBufferFramebuffer());
    }};

    TransitionScene() {
        platform::display::Graphics& g = headless.engine->colorLayer->graphics();
        // Eight stripes of 40 cover the width of 320 (80 x 4), and 560 is the full height (140 x
        // 4). The last colour is 0x102030 * 8 = 0x810180, so the multiples stay within 24 bits and
        // differ from stripe to stripe.
        for (int i = 0; i < 8; ++i) {
            g.beginFill(0x102030u * static_cast<std::uint32_t>(i + 1), 1);
            g.drawRect(i * 40, 0, 40, 560);
            g.endFill();
        }
    }
    // The body runs before the members are destroyed, so the tween statics are reset while the
    // engine still exists.
    ~TransitionScene() { utils::motion::TweenManager::resetStatics(); }
};

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// The pixelize frame (two images of the scene, then the CPU pass of 179,200 writes inside one lock),
// the pass alone, and a plain copyPixels of the same size, timed side by side.
void BM_PixelizeFrame(benchmark::State& state) {
    TransitionScene scene;
    auto pixelize = std::make_shared<PixelizeTransition>(1000, 15, 15);
    pixelize->start();
    // Drawn once outside the loop, so that the work of a first frame is not timed.
    pixelize->draw();
    const auto source = std::make_shared<platform::display::BitmapData>(320, 560);
    platform::display::BitmapData target(320, 560);
    const platform::geom::Point origin;
    double frameNs = 0;
    double passNs = 0;
    double copyNs = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        // The count spans the frame and the separate pass and is closed before the copy, so
        // allocs_per_frame covers both calls on the effect and nothing from copyPixels.
        const std::size_t before = bench::allocationCount();
        auto start = Clock::now();
        pixelize->draw();
        frameNs += since(start);
        start = Clock::now();
        pixelize->pixelate(15);
        passNs += since(start);
        allocations += bench::allocationCount() - before;
        start = Clock::now();
        target.copyPixels(source, source->rect(), origin);
        copyNs += since(start);
        benchmark::DoNotOptimize(pixelize->displayImg->data());
        benchmark::DoNotOptimize(target.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ns_frame"] = frameNs / n;
    state.counters["ns_pixel_pass"] = passNs / n;
    state.counters["ns_copyPixels"] = copyNs / n;
    // The totals can be divided directly because the iteration count cancels out: 800 ns of passes
    // against 200 ns of copies gives 4.
    state.counters["pass_to_copy"] = passNs / copyNs;
    state.counters["frame_to_copy"] = frameNs / copyNs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    pixelize->cleanup();
}

// One frame's draw of each kind after its start, with its allocations.
struct Kind {
    const char* name;
    // Takes the engine because the slide and crossfade need its layers; the other kinds ignore it.
    std::function<std::shared_ptr<Transition>(Engine&)> make;
};

const std::vector<Kind>& kinds() {
    // Built on the first call and kept. The position in the list is the benchmark's argument, so a
    // tenth kind would also need a wider DenseRange at the bottom.
    static const std::vector<Kind> list = {
        {"fade", [](Engine&) { return std::make_shared<FadeInTransition>(1000); }},
        {"rectangle", [](Engine&) { return std::make_shared<RectangleTransition>("in", 1000, 0); }},
        {"pixelize", [](Engine&) { return std::make_shared<PixelizeTransition>(1000, 15, 15); }},
        {"blinds", [](Engine&) { return std::make_shared<BlindsTransition>("out", 1000, 10, 0); }},
        {"slide",
         [](Engine& e) { return std::make_shared<SlideTransition>(e.master, e.colorLayer, 1000, "left"); }},
        {"circle", [](Engine&) { return std::make_shared<CircleTransition>("in", 1000); }},
        {"crossfade",
         [](Engine& e) {
             return std::make_shared<CrossfadeTransition>(e.transitionLayer->parent()->shared_from_this(),
                                                          1000);
         }},
        {"bubbles in", [](Engine&) { return std::make_shared<BubblesTransition>("in", 1000); }},
        {"bubbles out", [](Engine&) { return std::make_shared<BubblesTransition>("out", 1000); }},
    };
    return list;
}

void BM_TransitionFrame(benchmark::State& state) {
    TransitionScene scene;
    const Kind& kind = kinds()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(kind.name);
    std::shared_ptr<Transition> transition = kind.make(*scene.headless.engine);
    transition->start();
    // A first frame sizes the working buffers (graphics, scratch texture and read-back).
    transition->update(10);
    transition->draw();
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount();
        transition->update(10);
        transition->draw();
        allocations += bench::allocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // Runs while the scene is still alive; the transition itself is also released before the
    // scene, being declared after it.
    transition->cleanup();
}

} // namespace

BENCHMARK(BM_PixelizeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransitionFrame)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);
