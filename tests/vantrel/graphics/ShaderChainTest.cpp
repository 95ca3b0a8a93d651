/*
 * Runs shader effects inside a started engine and checks how they are installed, replaced and
 * removed. combine() links effects into a chain, and enable() on the last one puts the passes into
 * the engine's list in drawing order. Tests look at that list, at the trace lines and at one pixel
 * of the rendered screen.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/shaders/ColorShaders.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "vantrel/EngineTestSupport.h"

using namespace com::vantrel::graphics::shaders;

namespace {

const std::string notice = "Enabling a shader over an existing shader. Clearing existing shader first.";

class ShaderChainTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        start();
    }
    // A frame has to run first, so that the pixel shows the effects as they are now.
    std::uint32_t centre() {
        application->runFrames(1);
        return window->stage()->renderer()->readBackBuffer()->getPixel32(160, 280);
    }
};

} // namespace

TEST_F(ShaderChainTest, EnablingInstallsTheEffectAndTheOnesBeforeIt) {
    const std::uint32_t plain = centre();
    auto invert = std::make_shared<InvertShader>();
    auto darken = std::make_shared<CSBShader>(1.0, 0.5, 1.0);
    invert->combine(darken);
    traces->clear();
    darken->enable();
    EXPECT_TRUE(traces->lines().empty());
    ASSERT_EQ(engine->shaders->size(), 2u);
    EXPECT_EQ((*engine->shaders)[0], invert->model);
    EXPECT_EQ((*engine->shaders)[1], darken->model);
    // Inverted, then halved.
    const int red = int((plain >> 16) & 0xFF);
    const int shown = int((centre() >> 16) & 0xFF);
    // A red of 100 becomes 155 when inverted and 77.5 when halved; the tolerance covers the
    // rounding of two passes.
    EXPECT_NEAR(shown, (255 - red) * 0.5, 1.5);

    // Enabling the first effect of the chain installs it alone, since it has none before it.
    invert->enable();
    EXPECT_TRUE(traces->contains(notice));
    ASSERT_EQ(engine->shaders->size(), 1u);
    EXPECT_EQ((*engine->shaders)[0], invert->model);

    traces->clear();
    invert->disable();
    EXPECT_TRUE(engine->shaders->empty());
    EXPECT_EQ(engine->shaderLayer->numChildren(), 0);
    // The list is empty after disable(), yet the notice still appears on the next enable().
    darken->enable();
    EXPECT_TRUE(traces->contains(notice));
    // The two effects refer to each other, and cutting both links separates them.
    invert->multipassTarget.reset();
    darken->multipassParent.reset();
}

TEST_F(ShaderChainTest, ALoopingChainIsRefused) {
    auto one = std::make_shared<InvertShader>();
    auto two = std::make_shared<InvertShader>();
    // The chain leads from one to two and back to one, so following it would never end. enable()
    // gives up with a single trace line and creates no list.
    one->combine(two)->combine(one);
    traces->clear();
    one->enable();
    EXPECT_EQ(traces->lines().size(), 1u);
    EXPECT_EQ(engine->shaders, nullptr);
    one->multipassParent.reset();
    two->multipassParent.reset();
}

TEST_F(ShaderChainTest, TheTimeScaleSetsHowFastTheTimeRuns) {
    auto tint = std::make_shared<TintShader>(0xFF0000, 0.5);
    tint->enable();
    application->runFrames(3);
    EXPECT_GT(tint->model->time, 0);
    const double before = tint->model->time;
    // With a scale of 0 the frames go on but the effect's time stands still, so exact equality can
    // be checked.
    tint->setTimeScale(0);
    application->runFrames(3);
    EXPECT_EQ(tint->model->time, before);
}
