// Drawing a busy stage headless: 2,000 bitmaps from 4 textures and 50 tile maps of 64 tiles.
// Each scene reports its GL draw calls, texture uploads and heap allocations per frame, and its frame
// time as a ratio to an empty stage measured in the same run. The fill scenes cover the stage four times
// over with one kind of draw each, and report the time per pixel drawn: what a software driver spends
// on a fragment of that kind.

#include "AllocationCounter.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Tile.h"
#include "platform/display/Tilemap.h"
#include "platform/display/Tileset.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using namespace platform;

enum class Scene {
    empty,
    bitmapsGrouped,
    bitmapsInterleaved,
    tileMaps,
    full,
    // Four stage-sized layers each.
    fillOpaque,      // opaque images: no blending
    fillTranslucent, // half-transparent images: blended, untinted
    fillFaded,       // opaque images at half alpha: blended and tinted
    fillSolid        // half-transparent solid rectangles
};

bool fills(Scene scene) {
    return scene == Scene::fillOpaque || scene == Scene::fillTranslucent || scene == Scene::fillFaded ||
           scene == Scene::fillSolid;
}

// One headless window for the whole run.
struct Headless {
    Headless() {
        application = std::make_unique<app::Application>();
        application->setHeadless(true);
        window = &application->createWindow();
        stage = window->stage();
        if (!stage->renderer()) {
            display::Renderer::attachTo(*stage, window->backBufferFramebuffer());
        }
    }
    std::unique_ptr<app::Application> application;
    app::Window* window = nullptr;
    std::shared_ptr<display::Stage> stage;
};

Headless& headless() {
    static Headless instance;
    return instance;
}

std::shared_ptr<display::BitmapData> solidTexture(std::uint32_t colour) {
    auto bitmap = std::make_shared<display::BitmapData>(24, 24, true, colour);
    bitmap->fillRect({4, 4, 16, 16}, 0x80FFFFFF);
    return bitmap;
}

// Builds the scene's display list under one container; returns the objects to move each frame.
std::shared_ptr<display::Sprite> buildScene(Scene scene) {
    auto root = std::make_shared<display::Sprite>();
    const bool bitmaps =
        scene == Scene::bitmapsGrouped || scene == Scene::bitmapsInterleaved || scene == Scene::full;
    const bool tiles = scene == Scene::tileMaps || scene == Scene::full;
    if (bitmaps) {
        std::shared_ptr<display::BitmapData> textures[4] = {
            solidTexture(0xFFFF0000), solidTexture(0xFF00FF00), solidTexture(0xFF0000FF),
            solidTexture(0xFFFFFF00)};
        for (int i = 0; i < 2000; ++i) {
            // Grouped: 500 of each texture in a row, as layers of one kind of actor are.
            int texture = scene == Scene::bitmapsInterleaved ? i % 4 : i / 500;
            auto bitmap = std::make_shared<display::Bitmap>(textures[texture]);
            bitmap->setX((i * 37) % 300);
            bitmap->setY((i * 53) % 540);
            root->addChild(bitmap);
        }
    }
    if (fills(scene)) {
        const int w = headless().stage->stageWidth();
        const int h = headless().stage->stageHeight();
        for (int layer = 0; layer < 4; ++layer) {
            if (scene == Scene::fillSolid) {
                auto shape = std::make_shared<display::Shape>();
                shape->graphics().beginFill(0x204080 + 0x101010 * std::uint32_t(layer), 0.5);
                shape->graphics().drawRect(0, 0, w, h);
                root->addChild(shape);
                continue;
            }
            const std::uint32_t alpha = scene == Scene::fillTranslucent ? 0x80000000u : 0xFF000000u;
            auto image = std::make_shared<display::BitmapData>(w, h, true, alpha | 0x204080);
            // Texels that differ, so nothing can be sampled once for a whole block.
            for (int y = 0; y < h; y += 3) {
                image->fillRect({double(layer), double(y), double(w - layer), 1}, alpha | 0x806040);
            }
            auto bitmap = std::make_shared<display::Bitmap>(image);
            if (scene == Scene::fillFaded) {
                bitmap->setAlpha(0.5);
            }
            root->addChild(bitmap);
        }
    }
    if (tiles) {
        auto sheet = std::make_shared<display::BitmapData>(64, 64, true, 0xFF808080);
        auto tileset = std::make_shared<display::Tileset>(sheet);
        for (int i = 0; i < 16; ++i) {
            tileset->addRect({double(i % 4 * 16), double(i / 4 * 16), 16, 16});
        }
        for (int m = 0; m < 50; ++m) {
            auto map = std::make_shared<display::Tilemap>(128, 128, tileset, false);
            for (int t = 0; t < 64; ++t) {
                map->addTile(std::make_shared<display::Tile>(t % 16, t % 8 * 16, t / 8 * 16));
            }
            map->setX(m % 5 * 40);
            map->setY(m / 5 * 45);
            root->addChild(map);
        }
    }
    return root;
}

struct FrameFigures {
    double ms = 0;
    int drawCalls = 0;
    std::uint64_t pixels = 0;
    std::uint64_t uploads = 0;
    long long allocations = 0;
};

FrameFigures drawFrame(display::Stage& stage, display::DisplayObjectContainer& root, int frame) {
    display::Renderer& renderer = *stage.renderer();
    renderer.setPixelCounting(true);
    // Content moves but no pixels change.
    root.setX(frame % 2);
    const std::uint64_t uploadsBefore = display::BitmapData::uploadCount();
    const long long allocationsBefore = (long long)bench::allocationCount();
    const auto start = std::chrono::steady_clock::now();
    renderer.renderStage(stage);
    glFinish();
    const auto end = std::chrono::steady_clock::now();
    FrameFigures figures;
    figures.ms = std::chrono::duration<double, std::milli>(end - start).count();
    figures.drawCalls = renderer.drawCallsLastFrame();
    figures.pixels = renderer.pixelsLastFrame();
    figures.uploads = display::BitmapData::uploadCount() - uploadsBefore;
    figures.allocations = (long long)bench::allocationCount() - allocationsBefore;
    return figures;
}

double referenceFrameMs() {
    static double reference = [] {
        Headless& h = headless();
        auto root = buildScene(Scene::empty);
        h.stage->addChild(root);
        double total = 0;
        for (int i = 0; i < 40; ++i) {
            total += drawFrame(*h.stage, *root, i).ms;
        }
        h.stage->removeChild(root);
        return total / 40;
    }();
    return reference;
}

void drawScene(benchmark::State& state, Scene scene) {
    Headless& h = headless();
    const double reference = referenceFrameMs();
    auto root = buildScene(scene);
    h.stage->addChild(root);
    // The first frame uploads the textures and tessellates; it is not measured.
    drawFrame(*h.stage, *root, 0);
    int frame = 1;
    FrameFigures last;
    double totalMs = 0;
    long long allocations = 0;
    std::uint64_t uploads = 0;
    for (auto _ : state) {
        last = drawFrame(*h.stage, *root, frame++);
        state.SetIterationTime(last.ms / 1000);
        totalMs += last.ms;
        allocations += last.allocations;
        uploads += last.uploads;
    }
    const double frames = double(state.iterations());
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["pixels"] = double(last.pixels);
    if (last.pixels > 0) {
        state.counters["ns_per_pixel"] = totalMs / frames * 1e6 / double(last.pixels);
    }
    state.counters["frame_ms"] = totalMs / frames;
    state.counters["x_empty_stage"] = totalMs / frames / reference;
    state.counters["uploads_per_frame"] = double(uploads) / frames;
    state.counters["allocs_per_frame"] = double(allocations) / frames;
    h.stage->removeChild(root);
}

} // namespace

BENCHMARK_CAPTURE(drawScene, EmptyStage, Scene::empty)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawScene, Bitmaps2000Grouped, Scene::bitmapsGrouped)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawScene, Bitmaps2000Interleaved, Scene::bitmapsInterleaved)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawScene, TileMaps50x64, Scene::tileMaps)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawScene, BitmapsAndTileMaps, Scene::full)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(drawScene, FillOpaque, Scene::fillOpaque)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawScene, FillTranslucent, Scene::fillTranslucent)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawScene, FillFaded, Scene::fillFaded)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawScene, FillSolid, Scene::fillSolid)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
