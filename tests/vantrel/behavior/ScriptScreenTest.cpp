/*
 * Checks the script calls for layers, drawing targets, camera, pointer, keys, screen shake, device
 * features, debug drawing and colour filters. Fades and shakes are driven by calling
 * engine->update(10) directly, so their progress can be counted in steps of 10 ms. Part of the
 * state involved is static, on Engine, Input and System, and is not tied to one fixture object.
 * The filter test at the end needs no engine and compares matrices entry by entry.
 */
#include "../EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/utils/ColorMatrix.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/system/System.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

using namespace com::vantrel;
using behavior::Script;
using Matrix = std::array<double, 20>;

namespace {

class ScriptScreenTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        start();
        // Drops what starting the engine traced, because one test expects no trace lines at all.
        traces->clear();
    }
    // Makes a layer that is not added to the engine's scene; only its opacity varies between
    // tests.
    static std::shared_ptr<models::scene::Layer> actorLayer(double opacity = 1) {
        return std::make_shared<models::scene::Layer>(3, "Menu", 0, 1, 1, opacity, std::nullopt, nullptr);
    }
};

// Copies a filter's matrix into a fixed array for comparison. The size check is an EXPECT because
// ASSERT cannot be used in a function that returns a value; the second loop bound therefore guards
// against a short list, whose missing entries stay 0.
Matrix entriesOf(const Script::FilterPtr& filter) {
    Matrix out{};
    const auto& list = *filter->matrix();
    EXPECT_EQ(list.size(), 20u);
    for (std::size_t i = 0; i < 20 && i < list.size(); ++i) {
        out[i] = list[i];
    }
    return out;
}

// Four rows of five, for red, green, blue and alpha: four factors and then an offset. Row r,
// column c is entry r * 5 + c, so the ones are at 0, 6, 12 and 18.
constexpr Matrix identity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

TEST_F(ScriptScreenTest, LayerOpacityShowHideAndFades) {
    auto layer = actorLayer(0.35);
    // Scripts read opacity in percent while the layer holds 0 to 1, so 0.35 reads as 35, compared
    // with room for rounding.
    EXPECT_DOUBLE_EQ(Script::getTileLayerOpacity(layer), 35);
    Script::showTileLayer(layer);
    EXPECT_EQ(Script::getTileLayerOpacity(layer), 100);
    Script::hideTileLayer(layer);
    EXPECT_EQ(Script::getTileLayerOpacity(layer), 0);

    // A target above 1 ends clamped at 1.
    Script::fadeTileLayerTo(layer, 2, 1);
    engine->update(10);
    EXPECT_GT(layer->alpha(), 0);
    // Shown during the fade: the fade's next tick writes over it.
    Script::showTileLayer(layer);
    EXPECT_EQ(layer->alpha(), 1);
    engine->update(10);
    // The tween goes on from its own progress and does not take over the alpha set in between.
    EXPECT_LT(layer->alpha(), 1);
    // The fade lasts one second, which is 100 steps; 120 more are sure to pass its end.
    for (int i = 0; i < 120; ++i) {
        engine->update(10);
    }
    EXPECT_EQ(layer->alpha(), 1);

    // The second fade reuses the tween, from the present alpha.
    const auto tween = layer->alphaTween;
    Script::fadeTileLayerTo(layer, 0, 0.5);
    EXPECT_EQ(layer->alphaTween, tween);
    // Half a second is 50 steps, again with ten to spare.
    for (int i = 0; i < 60; ++i) {
        engine->update(10);
    }
    EXPECT_EQ(layer->alpha(), 0);

    // No layer reads 0 and changes nothing.
    Script::showTileLayer(nullptr);
    Script::fadeTileLayerTo(nullptr, 1, 1);
    EXPECT_EQ(Script::getTileLayerOpacity(nullptr), 0);
}

TEST_F(ScriptScreenTest, DrawingLayerFollowsOnlyActorLayers) {
    auto layer = actorLayer();
    ASSERT_TRUE(layer->overlay);
    Script::setDrawingLayerToSceneLayer();
    // Compares addresses: the target must be this very Graphics object.
    EXPECT_EQ(engine->g->graphics, &engine->transitionLayer->graphics());
    // Neither a picture layer nor null changes the target chosen before.
    Script::setDrawingLayer(std::make_shared<models::scene::layers::RegularLayer>(5, "Picture", 0, 1, 1, 1));
    Script::setDrawingLayer(nullptr);
    EXPECT_EQ(engine->g->graphics, &engine->transitionLayer->graphics());
    Script::setDrawingLayer(layer);
    EXPECT_EQ(engine->g->graphics, &layer->overlay->graphics());
    Script::setDrawingLayerToActorLayer(nullptr);
    // Null leaves the actor layer's overlay in place; it does not fall back to the transition
    // layer.
    EXPECT_EQ(engine->g->graphics, &layer->overlay->graphics());
}

TEST_F(ScriptScreenTest, CameraAndPointerInScenePixels) {
    // With a scale of 4, camera 40 and 8 become 10 and 2, and pointer 20 and 6 become 5 and 1.5,
    // fraction kept. World positions add the two: 5 + 10 = 15 and 1.5 + 2 = 3.5.
    Engine::SCALE = 4;
    Engine::cameraX = 40;
    Engine::cameraY = 8;
    Input::mouseX = 20;
    Input::mouseY = 6;
    EXPECT_EQ(Script::getScreenX(), 10);
    EXPECT_EQ(Script::getScreenY(), 2);
    // Dividing by 2.0 keeps the half pixel of an odd screen width.
    EXPECT_EQ(Script::getScreenXCenter(), 10 + Engine::screenWidth / 2.0);
    EXPECT_EQ(Script::getMouseX(), 5);
    EXPECT_EQ(Script::getMouseY(), 1.5);
    EXPECT_EQ(Script::getMouseWorldX(), 15);
    EXPECT_EQ(Script::getMouseWorldY(), 3.5);
    // These values come back as stored: 7 stays 7 although the scale is 4.
    Script::mpx = 7;
    Script::mry = 9;
    EXPECT_EQ(Script::getMousePressedX(), 7);
    EXPECT_EQ(Script::getMouseReleasedY(), 9);
    EXPECT_EQ(Script::getCamera(), engine->camera);
    // Camera and pointer are static, so without this they would keep their values after the test.
    Engine::cameraX = 0;
    Engine::cameraY = 0;
    Input::mouseX = 0;
    Input::mouseY = 0;
}

TEST_F(ScriptScreenTest, KeysAndCharacterCodes) {
    EXPECT_FALSE(Script::isCtrlDown());
    // A simulated press counts as held at once, without a frame in between, until the simulated
    // release.
    Script::simulateKeyPress(Engine::INTERNAL_COMMAND);
    EXPECT_TRUE(Script::isCtrlDown());
    EXPECT_TRUE(Script::isKeyDown(Engine::INTERNAL_COMMAND));
    EXPECT_FALSE(Script::isShiftDown());
    Script::simulateKeyRelease(Engine::INTERNAL_COMMAND);
    EXPECT_FALSE(Script::isCtrlDown());
    // Asking for an unknown control is not an error; it just reads as not pressed.
    EXPECT_FALSE(Script::isKeyDown("no such control"));
    EXPECT_FALSE(Script::isKeyPressed("no such control"));

    // The rows sit on both sides of each limit: 31 and 32, 126 and 127, 159 and 160. Control codes
    // and negative numbers give an empty string, the rest UTF-8: 160 takes two bytes and 0x20AC
    // three.
    const std::pair<int, std::string> codes[] = {
        {65, "A"}, {10, ""},          {31, ""},
        {32, " "}, {126, "~"},        {127, ""},
        {159, ""}, {160, "\xC2\xA0"}, {0x20AC, "\xE2\x82\xAC"},
        {-1, ""},
    };
    for (const auto& [code, expected] : codes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Script::charFromCharCode(code), expected);
    }
}

TEST_F(ScriptScreenTest, ShakeStartsWithItsDefaultsAndStopsAtTheOrigin) {
    Script::startShakingScreen();
    EXPECT_TRUE(engine->isShaking);
    EXPECT_EQ(engine->shakeTimer, 500);
    EXPECT_EQ(engine->shakeIntensity, 0.05);
    // The second call's values hold from its call on.
    Script::startShakingScreen(0.02, 1);
    // One second is stored as 1000 ms and replaces the 500 of the first call; it is not added to
    // it.
    EXPECT_EQ(engine->shakeTimer, 1000);
    EXPECT_EQ(engine->shakeIntensity, 0.02);
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        engine->update(10);
        // The shift is bounded by intensity times the scaled screen width, here 2 percent of it.
        EXPECT_LE(std::abs(engine->master->x()), 0.02 * Engine::screenWidth * Engine::SCALE);
        // Gathered over all 20 steps, so a single step that lands on the origin does not fail the
        // test.
        moved = moved || engine->master->x() != 0 || engine->master->y() != 0;
    }
    EXPECT_TRUE(moved);
    // Only 200 of the 1000 ms have passed, so it is this call that ends the shake.
    Script::stopShakingScreen();
    EXPECT_FALSE(engine->isShaking);
    EXPECT_EQ(engine->shakeTimer, 0);
    EXPECT_EQ(engine->master->x(), 0);
    EXPECT_EQ(engine->master->y(), 0);
    // A shake of the default half second moves 49 steps and ends in the 50th.
    Script::startShakingScreen();
    // 49 steps use 490 of the 500 ms, which leaves exactly one step.
    for (int i = 0; i < 49; ++i) {
        engine->update(10);
    }
    EXPECT_TRUE(engine->isShaking);
    engine->update(10);
    EXPECT_FALSE(engine->isShaking);
    EXPECT_EQ(engine->master->x(), 0);
}

TEST_F(ScriptScreenTest, LayerOrderDeviceCallsAndAddress) {
    EXPECT_EQ(Script::getTopLayer(), engine->getTopLayer());
    EXPECT_EQ(Script::getMiddleLayer(), engine->getMiddleLayer());
    EXPECT_EQ(Script::getBottomLayer(), engine->getBottomLayer());
    Script::vibrate(1);
    Script::showAlert("title", "message");
    Script::showKeyboard();
    Script::hideKeyboard();
    Script::setKeyboardText("text");
    Script::setIconBadgeNumber(3);
    // Relies on the traces having been cleared in SetUp; the device calls add no line.
    EXPECT_TRUE(traces->lines().empty());
    EXPECT_EQ(Script::gameURL(), "");

    // Quitting ends the process with status 0 (the hook takes it here).
    std::vector<int> codes;
    platform::system::System::setExitHook([&codes](int code) { codes.push_back(code); });
    Script::exitGame();
    // The hook refers to the local codes, so it has to be removed before that vector goes out of
    // scope.
    platform::system::System::setExitHook({});
    EXPECT_EQ(platform::system::System::takePendingExit(), 0);
    // One entry means the hook ran exactly once.
    EXPECT_EQ(codes, std::vector<int>{0});
}

TEST_F(ScriptScreenTest, DebugDrawingOnThenOffLeavesTheLayerEmpty) {
    // A static switch, so its old value is saved here and put back at the end.
    const bool noPhysics = Engine::NO_PHYSICS;
    Engine::NO_PHYSICS = false;
    // Something is drawn before debug drawing starts, so the final check cannot pass merely
    // because the layer was never used.
    engine->debugLayer->graphics().beginFill(0xFF0000);
    engine->debugLayer->graphics().drawRect(0, 0, 4, 4);
    Script::enableDebugDrawing();
    EXPECT_TRUE(Engine::DEBUG_DRAW);
    engine->debugLayer->graphics().drawRect(0, 0, 4, 4);
    Script::disableDebugDrawing();
    EXPECT_FALSE(Engine::DEBUG_DRAW);
    EXPECT_TRUE(engine->debugLayer->graphics().isEmpty());
    Engine::NO_PHYSICS = noPhysics;
}

TEST(ScriptFilterTest, FilterMatrices) {
    const double L1 = utils::ColorMatrix::LUMA_R;
    const double L2 = utils::ColorMatrix::LUMA_G;
    const double L3 = utils::ColorMatrix::LUMA_B;
    struct Row {
        const char* name;
        Script::FilterPtr filter;
        Matrix expected;
    };
    // Brightness 100 adds 255 to each colour channel and leaves alpha alone. The neutral value
    // differs by filter: 0 for brightness, hue and tint amount, but 100 for saturation. A white
    // tint puts the same luma weights in each colour row, which gives grey. For 0xAAFFFFFF only
    // the low 24 bits count, and the omitted amount acts like 1.
    const Row rows[] = {
        {"brightness 100", Script::createBrightnessFilter(100), {1, 0, 0, 0, 255, 0, 1, 0, 0, 255,
                                                                 0, 0, 1, 0, 255, 0, 0, 0, 1, 0}},
        {"brightness -100", Script::createBrightnessFilter(-100), {1, 0, 0, 0, -255, 0, 1, 0, 0, -255,
                                                                   0, 0, 1, 0, -255, 0, 0, 0, 1, 0}},
        {"brightness 0", Script::createBrightnessFilter(0), identity},
        {"saturation 100", Script::createSaturationFilter(100), identity},
        {"hue 0", Script::createHueFilter(0), identity},
        {"tint amount 0", Script::createTintFilter(0x123456, 0), identity},
        {"tint white", Script::createTintFilter(0xFFFFFF, 1), {L1, L2, L3, 0, 0, L1, L2, L3, 0, 0,
                                                               L1, L2, L3, 0, 0, 0,  0,  0,  1, 0}},
        {"tint ignores the high bits",
         Script::createTintFilter(static_cast<int>(0xAAFFFFFFu)),
         {L1, L2, L3, 0, 0, L1, L2, L3, 0, 0, L1, L2, L3, 0, 0, 0, 0, 0, 1, 0}},
        {"grayscale", Script::createGrayscaleFilter(), {0.5, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 0,
                                                        0.5, 0.5, 0.5, 0, 0, 0,   0,   0,   1, 0}},
        {"sepia", Script::createSepiaFilter(), {0.34, 0.33, 0.33, 0, 30, 0.33, 0.34, 0.33, 0, 20,
                                                0.33, 0.33, 0.34, 0, 0,  0,    0,    0,    1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.filter, nullptr);
        const Matrix got = entriesOf(row.filter);
        for (std::size_t i = 0; i < 20; ++i) {
            // The entries are computed in floating point, hence the small tolerance.
            EXPECT_NEAR(got[i], row.expected[i], 1e-12) << "entry " << i;
        }
    }
    // Negative: opaque black becomes opaque white.
    const Matrix negative = entriesOf(Script::createNegativeFilter());
    const double black[4] = {0, 0, 0, 255};
    for (int channel = 0; channel < 4; ++channel) {
        // Applies one matrix row by hand: the offset plus each factor times its input. The colour
        // inputs are 0, so offset and alpha term alone must make 255 in each row, the alpha row
        // included.
        double out = negative[channel * 5 + 4];
        for (int k = 0; k < 4; ++k) {
            out += negative[channel * 5 + k] * black[k];
        }
        EXPECT_EQ(out, 255) << "channel " << channel;
    }
    // Every call makes a filter of its own.
    EXPECT_NE(Script::createBrightnessFilter(10), Script::createBrightnessFilter(10));
}

} // namespace
