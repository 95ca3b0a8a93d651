/*
 * Tests the post-processing pass from the shader program up to the rendered frame. A Shader
 * compiles and links its stages and traces failures; a PostProcess draws the captured scene
 * through such a program, feeding it the built-in size and time and the uniforms that were set;
 * InlineShader and ExternalShader supply the source from a string or from an asset. Values set on
 * an effect wait in a queue until the next draw, so tests set them first, call through(), and then
 * look at pixels or at the recorded calls.
 */
#include "com/vantrel/graphics/shaders/PostProcess.h"

#include "PassFixture.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/graphics/shaders/BasicShader.h"
#include "com/vantrel/graphics/shaders/Shader.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/gl/RectangleTexture.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <GLES2/gl2.h>

using com::vantrel::Engine;
using com::vantrel::graphics::shaders::BasicShader;
using com::vantrel::graphics::shaders::ExternalShader;
using com::vantrel::graphics::shaders::InlineShader;
using com::vantrel::graphics::shaders::PostProcess;
using com::vantrel::graphics::shaders::Shader;
using com::vantrel::graphics::shaders::ShaderSource;
using platform::display::BitmapData;

namespace {

class PostProcessTest : public test::PassTest {
protected:
    // The size has to be set first, since PassTest::SetUp builds the scene pattern from it.
    void SetUp() override {
        width = 32;
        height = 24;
        PassTest::SetUp();
    }
};

using test::fragment;
using test::identity;
using test::Sent;
using test::Traces;

} // namespace

// A prefix of "" accepts any line, which is used for the compiler's or linker's own wording. The
// syntax error case has a third stage that wouldn't compile either; exactly two trace lines show
// that it was never tried. In the varying case both stages compile and the failure comes only at
// linking, so no source is printed.
TEST_F(PostProcessTest, ShaderProgramsTraceWhatFailsAndStopAtTheFirstBadStage) {
    const std::string bad = fragment("gl_FragColor = vec4(1.0) +;");
    struct Case {
        const char* name;
        std::vector<ShaderSource> sources;
        std::vector<std::string> prefixes;
    };
    const Case cases[] = {
        {"a good pair", {{PostProcess::vertexShader}, {identity, true}}, {}},
        {"a syntax error",
         {{PostProcess::vertexShader}, {bad, true}, {"not compiled", true}},
         {"", "From source:\n" + bad}},
        {"an unwritten varying",
         {{PostProcess::vertexShader},
          {fragment("gl_FragColor = vec4(vOther, 0.0, 1.0);", "varying vec2 vOther;\n"), true}},
         {"", "VALIDATE_STATUS: ", "ERROR: "}},
        // Without the flag the record is a vertex stage: a fragment-only name fails there.
        {"no fragment flag", {{fragment("gl_FragColor = vec4(1.0);")}}, {"", "From source:\n"}},
    };
    for (const Case& c : cases) {
        Traces traces;
        Shader shader(c.sources);
        // Has to be an assertion that stops the test, because the loop below indexes the lines by
        // the expected count.
        ASSERT_EQ(traces.lines.size(), c.prefixes.size()) << c.name;
        for (std::size_t i = 0; i < c.prefixes.size(); ++i) {
            EXPECT_EQ(traces.lines[i].rfind(c.prefixes[i], 0), 0u) << c.name << ": " << traces.lines[i];
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
    }
    Shader good({{PostProcess::vertexShader}, {identity, true}});
    // Unknown names give -1, as in OpenGL, where setting a uniform at that location is silently
    // ignored.
    EXPECT_EQ(good.uniform("nothing"), -1);
    EXPECT_EQ(good.attribute("aVertex"), 0);
    EXPECT_EQ(PostProcess::vertexShader.size(), 216u);
}

TEST_F(PostProcessTest, AnIdentityPassLeavesTheSceneAsItWasAndABrokenOneShowsBlack) {
    // The reference frame is taken before the pass is on the stage, so both pictures come from the
    // same scene.
    const auto plain = frame();
    const auto shown = through(std::make_shared<InlineShader>(identity));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(shown->getPixel32(x, y), plain->getPixel32(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Without this the first pass would still be on the stage together with the broken one.
    stage->removeChild(effect->model);

    // The collector comes before the effect because the compile error is traced while the effect
    // is being built.
    Traces traces;
    const auto black = through(std::make_shared<InlineShader>("void main() { gl_FragColor = ; }"));
    EXPECT_FALSE(traces.lines.empty());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    platform::rendertest::expectProbes(*black,
                                       {{0, 0, 0xFF000000}, {31, 23, 0xFF000000}, {10, 10, 0xFF000000}});
}

TEST_F(PostProcessTest, TheBuiltInUniformsGiveTheStageSizeAndTheScaledTime) {
    // Dividing by 255 turns each number into the same byte value, so the pixel can be read as
    // data: 32 is 0x20 in red, 24 is 0x18 in green and the time is in blue. The time has to stay
    // at or below 255 for this to work.
    auto shader = std::make_shared<InlineShader>(
        fragment("gl_FragColor = vec4(uResolution.x / 255.0, uResolution.y / 255.0, uTime / 255.0, 1.0);",
                 "uniform vec2 uResolution;\nuniform float uTime;\n"));
    Engine::elapsedTime = 200;
    EXPECT_EQ(through(shader)->getPixel32(0, 0), 0xFF201800u | 200);
    // The time adds up from frame to frame: 200 from the first, then 15 x 2 more gives 230. With a
    // time scale of 0 the next frame adds nothing and the time stays where it was instead of going
    // back to 0.
    Engine::elapsedTime = 15;
    shader->setTimeScale(2);
    EXPECT_EQ(through(shader)->getPixel32(0, 0), 0xFF201800u | 230);
    shader->setTimeScale(0);
    EXPECT_EQ(through(shader)->getPixel32(5, 5), 0xFF201800u | 230);
}

TEST_F(PostProcessTest, UniformsAreQueuedAndSentAtTheNextDraw) {
    // The shader reads level and two elements of list, because a compiler may remove uniforms that
    // have no effect and their locations would then be -1.
    auto shader = std::make_shared<InlineShader>(
        fragment("gl_FragColor = vec4(level + list[0] + list[2], 0.0, 0.0, 1.0);",
                 "uniform float level;\nuniform float list[3];\n"));
    PostProcess& pass = *shader->model;
    // A name the program doesn't have leaves no entry behind, neither as a value nor as a tween,
    // and reads back as -1.
    shader->setProperty("missing", 1.0);
    EXPECT_EQ(shader->getProperty("missing"), -1);
    EXPECT_TRUE(pass.uniforms.empty());
    shader->tweenProperty("missing", 3);
    EXPECT_TRUE(pass.uniformTweens.empty());

    std::vector<Sent> sent;
    recordUniforms(sent);
    // Each set adds to the queue, but the value is read when drawing. That is why 0.25 never
    // appears in the log and 0.5 appears twice.
    shader->setProperty("level", 0.25);
    shader->setProperty("level", 0.5);
    shader->setProperty("list", std::vector<double>{});
    through(shader);
    const int level = pass.uniforms.at("level")->id;
    const int list = pass.uniforms.at("list")->id;
    std::vector<Sent> own;
    // The pass sends its time through the same recorded call, so that location is filtered out.
    for (const Sent& s : sent) {
        if (s.location != pass.timeUniform) {
            own.push_back(s);
        }
    }
    // The empty list is queued but not sent; the later level twice.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].location, level);
    EXPECT_EQ(own[0].values, std::vector<float>{0.5f});
    EXPECT_EQ(own[1].values, std::vector<float>{0.5f});
    EXPECT_TRUE(pass.changedUniforms.empty());

    sent.clear();
    shader->setProperty("list", std::vector<double>{1, 2, 3});
    // A list doesn't touch the uniform's single value, which is what getProperty reads.
    EXPECT_EQ(shader->getProperty("list"), 0);
    through(shader);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().location, list);
    EXPECT_EQ(sent.back().values, (std::vector<float>{1, 2, 3}));
}

TEST_F(PostProcessTest, TweensRunInMillisecondsAndRestartFromTheCurrentValue) {
    auto shader =
        std::make_shared<InlineShader>(fragment("gl_FragColor = vec4(level);", "uniform float level;\n"));
    // Durations are given in seconds and stored in milliseconds, with one second as the default.
    // After 250 of 1000 ms the value is 0.25. The second tween reuses the same object and starts
    // from that 0.25, so it reaches 0.75 after 500 ms.
    shader->setProperty("level", 0.0);
    shader->tweenProperty("level", 1);
    auto tween = shader->model->uniformTweens.at("level");
    EXPECT_EQ(tween->duration(), 1000);
    com::vantrel::utils::motion::TweenManager::update(250);
    EXPECT_DOUBLE_EQ(shader->getProperty("level"), 0.25);
    shader->tweenProperty("level", 0.75, 0.5);
    EXPECT_EQ(shader->model->uniformTweens.at("level"), tween);
    EXPECT_EQ(tween->duration(), 500);
    EXPECT_DOUBLE_EQ(tween->startValue(), 0.25);
    com::vantrel::utils::motion::TweenManager::update(500);
    EXPECT_DOUBLE_EQ(shader->getProperty("level"), 0.75);
}

TEST_F(PostProcessTest, ShaderFilesAreXmlOnlyWithTheirExtensionAndBadOnesRaiseNamingTheFile) {
    // The file named by the extension alone holds plain shader text, so building the pass from it
    // works only if it isn't parsed as XML.
    assets.write(".glslx", identity);
    assets.write("assets/data/plain.frag", identity);
    assets.write("assets/data/nov.glslx",
                 "<shader><fragment>\n  <![CDATA[" + identity + "]]>\n</fragment></shader>");
    assets.write("assets/data/both.glslx", "<s><vertex><![CDATA[" + PostProcess::vertexShader +
                                               "]]></vertex><fragment><![CDATA[" + identity +
                                               "]]></fragment></s>");
    assets.write("assets/data/broken.glslx", "<shader><fragment>");
    assets.write("assets/data/nofragment.glslx", "<shader><vertex>x</vertex></shader>");
    // The entries start with a comma because they continue the fixture's manifest, and
    // loadAssets() has to follow for the library to see them.
    manifest += ",{\"id\":\".glslx\",\"path\":\".glslx\",\"type\":\"TEXT\",\"size\":0}";
    for (const char* name : {"plain.frag", "nov.glslx", "both.glslx", "broken.glslx", "nofragment.glslx"}) {
        manifest += std::string(",{\"id\":\"assets/data/") + name + "\",\"path\":\"assets/data/" + name +
                    "\",\"type\":\"TEXT\",\"size\":0}";
    }
    loadAssets();
    const auto plain = frame();
    {
        // Six characters alone are no XML name.
        PostProcess pass(nullptr, ".glslx");
        // Finding the image uniform shows that the program was linked.
        EXPECT_NE(pass.imageUniform, -1);
    }
    // A plain file, an XML file with only a fragment, and one with both stages must all compile
    // silently and copy the scene. Without a vertex element the built-in vertex stage is used.
    for (const char* good : {"plain.frag", "nov.glslx", "both.glslx"}) {
        Traces traces;
        auto shader = std::make_shared<ExternalShader>(good);
        EXPECT_TRUE(traces.lines.empty()) << good;
        EXPECT_EQ(through(shader)->getPixel32(3, 4), plain->getPixel32(3, 4)) << good;
        stage->removeChild(shader->model);
    }
    for (const char* bad : {"broken.glslx", "nofragment.glslx", "absent.frag"}) {
        try {
            ExternalShader shader(bad);
            // Reached only when the constructor didn't throw. The three names stand for broken
            // XML, a missing fragment element and an asset that isn't in the manifest.
            ADD_FAILURE() << bad;
        } catch (const runtime::TextError& error) {
            EXPECT_NE(error.text().find(std::string("assets/data/") + bad), std::string::npos)
                << error.text();
        }
    }
}

TEST_F(PostProcessTest, RebuildMakesATextureOfTheWindowsSizeAndReleasesTheOld) {
    auto shader = std::make_shared<InlineShader>(identity);
    // Holding on to the old texture makes it possible to ask, after the rebuild, whether it was
    // released.
    const auto old = shader->model->texture;
    EXPECT_EQ(old->width(), 32);
    ::Universal::windowWidth = 48;
    ::Universal::windowHeight = 40;
    shader->model->rebuild();
    EXPECT_FALSE(old->valid());
    EXPECT_EQ(shader->model->texture->width(), 48);
    EXPECT_EQ(shader->model->texture->height(), 40);
    EXPECT_EQ(PostProcess::get_vertices().size(), 24u);
}
