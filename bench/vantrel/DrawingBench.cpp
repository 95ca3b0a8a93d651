/*
 * Times an engine frame of cached texts and stepped animations, either against plain bitmaps laid
 * out alike or against the same frame with a shader pass over it. HudScene owns the window, the
 * engine statics and both sets of display objects; runHud swaps them on the stage, alternates the
 * frames and turns the elapsed times into counters. One engine frame has to run before timing, so
 * that the text images are cached. The run is marked as failed if an animation update allocates or
 * the text cache has changed.
 */
#include "AllocationCounter.h"
#include "HeadlessEngine.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/graphics/shaders/BasicShader.h"
#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/actor/Animation.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/utils/Assets.h"
#include "vantrel/io/DataFiles.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace com::vantrel;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int textCount = 20;
constexpr int actorCount = 200;
constexpr int framesPerAnimation = 4;

// A headless window with a default font in a scratch asset folder, 20 heads-up texts drawn through the
// drawing context and 200 frame animations; and the same picture as plain bitmaps.
class HudScene {
    // First, so that everything drawn on the window goes before it.
    bench::HeadlessWindow m_headless;
    // Members are destroyed in reverse order, so the files go after the drawn objects but before
    // the window.
    datafiles::GameFiles m_files;

public:
    HudScene() {
        platform::app::Window& window = m_headless.window();
        stage = window.stage();
        // Attached only when the stage has no renderer yet; the hook below uses it without a test.
        if (!stage->renderer()) {
            platform::display::Renderer::attachTo(*stage, window.backBufferFramebuffer());
        }
        m_headless.application().setRenderHook(
            [](platform::display::Stage& s) { s.renderer()->renderStage(s); });
        // A plain pointer that owns nothing: the shared pointer in this class keeps the stage
        // alive, and the destructor clears this one first.
        Engine::stage = stage.get();
        Engine::SCALE = 4;
        Engine::screenScaleX = Engine::screenScaleY = 1;
        Engine::elapsedTime = 15;
        Universal::windowWidth = stage->stageWidth();
        Universal::windowHeight = stage->stageHeight();
        // The font has to be on disk before the next statement asks for the game model, which
        // reads it.
        writeFont();
        models::GameModel::get()->atlases[0] =
            std::make_shared<models::Atlas>(0, "all", true, std::vector<int>());
        g = std::make_unique<graphics::G>();

        hud = std::make_shared<platform::display::Sprite>();
        stage->addChild(hud);
        using models::actor::Animation;
        // The sizes describe a strip 32 wide and 8 high: four frames of 8 by 8 across and one
        // down. All 200 animations share this one model.
        auto model = std::make_shared<Animation>(
            0, "bench", nullptr, Animation::SimpleShapes(), Animation::PhysicsShapes(), true, false,
            8 * framesPerAnimation, 8, 0, 0, std::vector<int>(), framesPerAnimation, framesPerAnimation, 1);
        model->frameWidth = model->frameHeight = 8;
        // Emptied so that indices 0 to 3 are exactly the bitmaps added below.
        model->frames.clear();
        for (int f = 0; f < framesPerAnimation; ++f) {
            // Adding f changes only the lowest byte, so the colours run from 0xFF102030 to
            // 0xFF102033: four separate bitmaps that look nearly the same.
            model->frames.push_back(
                std::make_shared<platform::display::BitmapData>(8, 8, true, 0xFF102030u + f));
            model->durations.push_back(30);
        }
        for (int a = 0; a < actorCount; ++a) {
            auto animation = std::make_shared<graphics::BitmapAnimation>(model);
            // Twenty to a row and 16 apart, starting at y = 100: a = 45 is in column 5 of row 2,
            // at x = 80 and y = 132.
            animation->setX(a % 20 * 16);
            animation->setY(a / 20 * 16 + 100);
            animations.push_back(animation);
            stage->addChild(animation);
        }
        // The reference: the texts rendered once into bitmaps, frames swapped by index.
        for (int t = 0; t < textCount; ++t) {
            g->graphics = &hud->graphics();
            // Drawn for its side effect: it puts the text's image into the cache, where the next
            // line looks it up. The bitmap then shows that very image, so no second rendering is
            // needed.
            g->drawString(text(t), 0, 0);
            auto found = graphics::G::drawnStringCache().find(graphics::G::getCacheKey(text(t), *g->font, 1));
            auto bitmap = std::make_shared<platform::display::Bitmap>(found->second.img);
            bitmap->setY(t * 4.0);
            plainTexts.push_back(bitmap);
        }
        for (int a = 0; a < actorCount; ++a) {
            auto bitmap = std::make_shared<platform::display::Bitmap>(model->frames[0]);
            // The same grid as the animations, so both kinds of frame cover the same places.
            bitmap->setX(a % 20 * 16);
            bitmap->setY(a / 20 * 16 + 100);
            plainActors.push_back(bitmap);
        }
        m_model = model;
    }
    ~HudScene() {
        // The caches are static and would otherwise keep their images after the window is gone.
        // This body runs before any member is destroyed, so the window still exists here.
        graphics::G::drawnStringCache().clear();
        graphics::G::drawnStringCacheKeys().clear();
        models::Font::resetStatics();
        models::GameModel::resetStatics();
        platform::utils::Assets::reset();
        Engine::stage = nullptr;
        stage.reset();
    }

    // Uses only characters the font defines. The count of extra letters runs from 1 to 7 and the
    // closing number keeps the texts distinct: t = 9 gives "AB BA AAA9".
    static std::string text(int t) {
        return "AB BA " + std::string(std::size_t(t % 7 + 1), 'A') + std::to_string(t);
    }

    // The engine's way: the texts through the context into the heads-up graphics, the animations stepped.
    void engineFrame() {
        // Without clearing, each frame's texts would be added to those of the frames before.
        hud->graphics().clear();
        g->graphics = &hud->graphics();
        g->translateToScreen();
        g->resetGraphicsSettings();
        for (int t = 0; t < textCount; ++t) {
            g->drawString(text(t), 0, t);
        }
        graphics::G::visitStringCache();
        // Read here and again right after the loop, so text drawing and rendering don't count
        // towards the updates.
        const std::size_t before = bench::allocationCount();
        for (const auto& animation : animations) {
            animation->update(10);
        }
        updateAllocations += bench::allocationCount() - before;
        render();
    }

    void referenceFrame() {
        ++m_index;
        for (const auto& bitmap : plainActors) {
            // Each frame is held for three counts, the pace of updates of 10 against durations of
            // 30. Counts 3 to 5 give frame 1, and 12 comes back to frame 0, since 12 / 3 % 4 is 0.
            bitmap->setBitmapData(m_model->frames[std::size_t(m_index / 3 % framesPerAnimation)]);
        }
        render();
    }

    void render() {
        if (pass) {
            pass->capture();
        }
        // Runs the render hook set in the constructor, which draws the stage.
        m_headless.application().runFrames(1);
        // Both kinds of frame pay for their whole rasterisation, not only for queueing it.
        glFinish();
    }

    // Also called when the engine's objects are already on the stage, as before the first frame
    // and in each turn with the effect, so it can't assume that the plain bitmaps were showing.
    void showEngine() {
        for (const auto& bitmap : plainTexts) {
            stage->removeChild(bitmap);
        }
        for (const auto& bitmap : plainActors) {
            stage->removeChild(bitmap);
        }
        stage->addChild(hud);
        for (const auto& animation : animations) {
            stage->addChild(animation);
        }
        placePass();
    }

    void showReference() {
        stage->removeChild(hud);
        for (const auto& animation : animations) {
            stage->removeChild(animation);
        }
        for (const auto& bitmap : plainTexts) {
            stage->addChild(bitmap);
        }
        for (const auto& bitmap : plainActors) {
            stage->addChild(bitmap);
        }
        placePass();
    }

    // Called last by both show methods, so the pass lies above everything they have just added.
    // Does nothing when there is no pass.
    void placePass() {
        if (pass) {
            stage->addChild(pass);
        }
    }

    std::shared_ptr<platform::display::Stage> stage;
    std::unique_ptr<graphics::G> g;
    // The drawing context holds a plain pointer to this sprite's graphics, so the sprite has to
    // live as long as texts are drawn.
    std::shared_ptr<platform::display::Sprite> hud;
    std::vector<std::shared_ptr<graphics::BitmapAnimation>> animations;
    std::vector<std::shared_ptr<platform::display::Bitmap>> plainTexts;
    std::vector<std::shared_ptr<platform::display::Bitmap>> plainActors;
    // Set only while a frame is drawn with the effect; empty otherwise, which both render and
    // placePass test for.
    std::shared_ptr<graphics::shaders::PostProcess> pass;
    // Adds up over all engine frames until runHud sets it back to zero.
    std::size_t updateAllocations = 0;

private:
    // A default font beside the game's data files, which the game model reads.
    void writeFont() {
        auto image = std::make_shared<platform::display::BitmapData>(16, 8, true, 0);
        // Three white boxes, 3 wide and 5 high, on a transparent image: one for A, one for B and
        // one shared by the ten digits.
        image->fillRect({0, 0, 3, 5}, 0xFFFFFFFF);
        image->fillRect({4, 0, 3, 5}, 0xFFFFFFFF);
        image->fillRect({8, 0, 3, 5}, 0xFFFFFFFF);
        m_files.writePng("assets/graphics/default-font.png", *image);
        std::string chars;
        // Held as int, so each character is written as its number: A gives id 65 at x = 0, and 7
        // gives id 55 at x = 8.
        for (int code : {'A', 'B', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}) {
            const int x = code == 'A' ? 0 : code == 'B' ? 4 : 8;
            chars += "<char id=\"" + std::to_string(code) + "\" x=\"" + std::to_string(x) +
                     "\" y=\"0\" width=\"3\" height=\"5\" xoffset=\"0\" yoffset=\"1\" xadvance=\"4\"/>";
        }
        // The space has no picture but still moves the pen by 3, where the other characters move
        // it by 4.
        chars += "<char id=\"32\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" xadvance=\"3\"/>";
        m_files.write("assets/graphics/default-font.fnt",
                      "<font><info spacing=\"0,0\"/><common lineHeight=\"7\" base=\"6\"/><chars>" + chars +
                          "</chars></font>");
    }

    std::shared_ptr<models::actor::Animation> m_model;
    int m_index = 0;
};

// Returns nanoseconds as a double; the steady clock doesn't go back, so the result can't be
// negative.
double since(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Alternating frames of both kinds; the counters give the engine's frame against the plain one.
void runHud(benchmark::State& state, bool withEffect) {
    // Declared before the effect, so the window exists when the shader is made and is still there
    // when it is destroyed.
    HudScene scene;
    std::shared_ptr<graphics::shaders::InlineShader> effect;
    if (withEffect) {
        // The shader copies each pixel unchanged, so the difference in time is the cost of the
        // pass itself.
        effect = std::make_shared<graphics::shaders::InlineShader>(
            "#ifdef GL_ES\nprecision mediump float;\n#endif\nvarying vec2 vTexCoord;\nuniform sampler2D "
            "uImage0;\n"
            "void main() { gl_FragColor = texture2D(uImage0, vTexCoord); }\n");
    }
    // A first frame renders the texts; after it only blits remain.
    scene.showEngine();
    scene.engineFrame();
    // The cache's size and first image are noted here and compared after the loop, to tell whether
    // the texts were still served from it.
    const std::size_t cached = graphics::G::drawnStringCache().size();
    const auto firstImage = graphics::G::drawnStringCache().begin()->second.img;
    // The warm-up frame may allocate, so its count is dropped.
    scene.updateAllocations = 0;
    double engineNs = 0;
    double referenceNs = 0;
    double effectNs = 0;
    double plainNs = 0;
    // The library's own time covers both kinds of frame and the swaps between them, so each frame
    // is also timed by hand.
    for (auto _ : state) {
        if (withEffect) {
            // The engine's frame with and without the pass.
            scene.pass = effect->model;
            scene.showEngine();
            auto start = Clock::now();
            scene.engineFrame();
            effectNs += since(start);
            // Taken off the stage while the pointer is still set, then emptied so that the next
            // frame neither shows nor captures it.
            scene.stage->removeChild(scene.pass);
            scene.pass.reset();
            start = Clock::now();
            scene.engineFrame();
            plainNs += since(start);
        } else {
            scene.showEngine();
            auto start = Clock::now();
            scene.engineFrame();
            engineNs += since(start);
            // Swapping the display objects falls between the two measured stretches, so neither
            // frame pays for it.
            scene.showReference();
            start = Clock::now();
            scene.referenceFrame();
            referenceNs += since(start);
        }
    }
    const double n = static_cast<double>(state.iterations());
    if (withEffect) {
        state.counters["ns_with_effect"] = effectNs / n;
        state.counters["ns_without"] = plainNs / n;
        state.counters["effect_to_plain"] = effectNs / plainNs;
    } else {
        state.counters["ns_engine_frame"] = engineNs / n;
        state.counters["ns_plain_frame"] = referenceNs / n;
        // A ratio above 1 means the engine's frame is slower: 3000 against 2000 nanoseconds gives
        // 1.5.
        state.counters["engine_to_plain"] = engineNs / referenceNs;
    }
    state.counters["update_allocs_per_frame"] = static_cast<double>(scene.updateAllocations) / n;
    const bool rerendered = graphics::G::drawnStringCache().size() != cached ||
                            graphics::G::drawnStringCache().begin()->second.img != firstImage;
    // These checks turn the run into an error, since the times are meant for updates without
    // allocation and texts that are only copied.
    if (scene.updateAllocations != 0) {
        state.SkipWithError("an animation update allocated");
    } else if (rerendered) {
        state.SkipWithError("a text was rendered again");
    }
}

void BM_HudFrame(benchmark::State& state) {
    runHud(state, false);
}

void BM_HudFrameWithIdentityEffect(benchmark::State& state) {
    runHud(state, true);
}

} // namespace

// The main time is for a whole iteration of two frames; the separate figures are in the counters.
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudFrameWithIdentityEffect)->Unit(benchmark::kMicrosecond);
