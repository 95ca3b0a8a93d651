// Scrolling a scene of four 50 x 50 tile layers and a parallax scrolling background one pixel a step,
// headless, against the same visible tiles in tile maps filled once and only moved.

#include "AllocationCounter.h"
#include "HeadlessEngine.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/models/scene/Tileset.h"
#include "com/vantrel/models/scene/layers/BackgroundLayer.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/display/Tile.h"
#include "platform/display/Tilemap.h"
#include "platform/display/Tileset.h"
#include "vantrel/io/DataFiles.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>

using namespace com::vantrel;
using models::scene::Layer;
using models::scene::TileLayer;

namespace {

constexpr int layerCount = 4;
constexpr int cells = 50;
constexpr int tileSize = 16;
constexpr int steps = 1000;
// The camera runs down the scene and starts again above the last screen.
constexpr int cameraRange = cells * tileSize - 140;

std::shared_ptr<platform::display::BitmapData> sheet(int width, int height) {
    auto image = std::make_shared<platform::display::BitmapData>(width, height, true, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->setPixel32(x, y,
                              0xff000000u | static_cast<std::uint32_t>(x * 4) << 16 |
                                  static_cast<std::uint32_t>(y * 8));
    return image;
}

// The engine started headless on the stand-in scene, drawing through the GL renderer.
class Headless {
public:
    Headless()
        : m_headless([this](platform::app::Window& window) {
              m_stage = window.stage().get();
              m_renderer = &platform::display::Renderer::attachTo(*m_stage, window.backBufferFramebuffer());
          }) {
        engine = m_headless.engine;
        engine->scene->tileWidth = tileSize;
        engine->scene->tileHeight = tileSize;
        Engine::sceneWidth = cells * tileSize;
        Engine::sceneHeight = cells * tileSize;
        tileset =
            std::make_shared<models::scene::Tileset>(1, -1, "bench", 4, 1, tileSize, tileSize, false,
                                                     std::vector<std::shared_ptr<models::scene::Tile>>{});
        for (int i = 0; i < 4; ++i) {
            tileset->tiles.push_back(std::make_shared<models::scene::Tile>(i, -1, "", i, nullptr, nullptr,
                                                                           nullptr, tileset.get()));
        }
        const int px = static_cast<int>(tileSize * Engine::SCALE);
        tileset->pixels = sheet(px * 4, px);
        tileset->setupFLTileset();
        auto background = std::make_shared<models::scene::layers::BackgroundLayer>(100, "sea", 0, 0, 0, 1,
                                                                                   std::nullopt, -1, false);
        background->loadFromImg(sheet(100, 140), true);
        background->setScrollFactor(0.5, 0.5);
        engine->insertLayer(background, 0);
    }
    ~Headless() { TileLayer::resetStatics(); }

    // One step at the camera's row, the engine's drawing, then the stage's rendering; the allocations of
    // the step and the drawing are counted.
    void frame(int step) {
        Engine::cameraY = (step % cameraRange) * Engine::SCALE;
        const std::size_t before = bench::allocationCount();
        engine->update(Engine::STEP_SIZE);
        for (const auto& layer : engine->interactiveLayers)
            cameraMoves += layer->cameraMoved;
        engine->draw();
        if (afterDraw)
            afterDraw();
        allocations += bench::allocationCount() - before;
        m_renderer->renderStage(*m_stage);
    }

    Engine* engine = nullptr;
    std::shared_ptr<models::scene::Tileset> tileset;
    std::size_t allocations = 0;
    std::size_t cameraMoves = 0;
    std::function<void()> afterDraw;

private:
    platform::display::Stage* m_stage = nullptr;
    platform::display::Renderer* m_renderer = nullptr;
    // Empty data files, there before the engine starts: picture layers look their resource up.
    bench::OneSceneGame m_game;
    bench::HeadlessEngine m_headless;
};

int tileAt(int layer, int row, int col) {
    return (layer + row * 3 + col) % 4;
}

double cpuNs() {
    return static_cast<double>(std::clock()) * 1e9 / CLOCKS_PER_SEC;
}

// Wall and process CPU times of a frame; on a loaded machine the CPU ratio is the steadier.
struct FrameTimes {
    double ns;
    double cpuNs;
};

// Warm frames over the whole camera run, then the timed ones, whose frame time and allocations are
// reported.
FrameTimes timeFrames(benchmark::State& state, Headless& headless) {
    for (int s = 0; s < steps; ++s)
        headless.frame(s);
    headless.allocations = 0;
    headless.cameraMoves = 0;
    const double cpuStart = cpuNs();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int s = 0; s < steps; ++s) {
            headless.frame(s);
        }
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    const double frames = steps * static_cast<double>(state.iterations());
    const FrameTimes times{took.count() / frames, (cpuNs() - cpuStart) / frames};
    state.counters["ns_per_frame"] = times.ns;
    state.counters["allocs_per_step"] = static_cast<double>(headless.allocations) / frames;
    if (headless.allocations != 0) {
        state.SkipWithError("a warm step allocated");
    }
    return times;
}

// The reference's frame times, for the tile layers' ratios.
double g_referenceNs = 0;
double g_referenceCpuNs = 0;

// The reference: each layer's visible tiles, plus the two rows and columns, in one tile map filled once and
// moved with the camera.
void BM_ReferenceTilemaps(benchmark::State& state) {
    Headless headless;
    const double scale = Engine::SCALE;
    std::vector<std::shared_ptr<platform::display::Tilemap>> maps;
    for (int l = 0; l < layerCount; ++l) {
        auto holder =
            std::make_shared<Layer>(l, "ref" + std::to_string(l), 0, 1, 1, 1, std::nullopt, nullptr);
        auto map = std::make_shared<platform::display::Tilemap>(
            static_cast<int>(Engine::sceneWidth * scale), static_cast<int>(Engine::sceneHeight * scale),
            headless.tileset->flTileset, Config::antialias);
        for (int r = 0; r < Engine::screenHeight / tileSize + 2; ++r)
            for (int c = 0; c < Engine::screenWidth / tileSize + 2; ++c)
                map->addTile(std::make_shared<platform::display::Tile>(tileAt(l, r, c), c * tileSize * scale,
                                                                       r * tileSize * scale));
        holder->addChild(map);
        headless.engine->insertLayer(holder, l + 1);
        maps.push_back(map);
    }
    // The maps move on in whole tiles against their layers, so the same cells stay in view.
    const double tilePixels = tileSize * scale;
    headless.afterDraw = [&maps, tilePixels] {
        const double y = Engine::cameraY - std::fmod(Engine::cameraY, tilePixels);
        for (const auto& map : maps)
            map->setY(y);
    };
    const FrameTimes times = timeFrames(state, headless);
    g_referenceNs = times.ns;
    g_referenceCpuNs = times.cpuNs;
}

// Argument 1 snaps to whole pixels, so the tiles redraw only when the camera crosses a tile.
void BM_TileLayers(benchmark::State& state) {
    Headless headless;
    Config::pixelsnap = state.range(0) != 0;
    for (int l = 0; l < layerCount; ++l) {
        auto tiles = std::make_shared<TileLayer>(l, headless.engine->scene.get(), cells, cells);
        for (int r = 0; r < cells; ++r)
            for (int c = 0; c < cells; ++c)
                tiles->setTileAt(r, c, headless.tileset->tiles[static_cast<std::size_t>(tileAt(l, r, c))]);
        auto layer = std::make_shared<Layer>(l, "tiles" + std::to_string(l), 0, 1, 1, 1, std::nullopt, tiles);
        headless.engine->insertLayer(layer, l + 1);
    }
    const auto [ns, cpu] = timeFrames(state, headless);
    state.counters["camera_moves_per_layer_step"] =
        static_cast<double>(headless.cameraMoves) /
        (layerCount * steps * static_cast<double>(state.iterations()));
    if (g_referenceNs > 0) {
        state.counters["frame_to_reference"] = ns / g_referenceNs;
        state.counters["cpu_frame_to_reference"] = cpu / g_referenceCpuNs;
    }
    Config::pixelsnap = false;
}

} // namespace

BENCHMARK(BM_ReferenceTilemaps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TileLayers)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);
