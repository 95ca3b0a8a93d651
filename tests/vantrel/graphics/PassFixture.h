/*
 * Gives shader tests a window with a known pattern, a collector for trace lines and a log of the
 * uniform values a pass sends. A derived test sets width and height before SetUp, because the
 * pattern and the window statics are made from them. through() then puts an effect's pass over the
 * pattern and returns the rendered frame. The engine, uniform and tween state is static and shared
 * by all tests, so TearDown puts it back.
 */
#pragma once

#include "GraphicsFixture.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/graphics/shaders/BasicShader.h"
#include "com/vantrel/graphics/shaders/PostProcess.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "runtime/Trace.h"

#include <string>
#include <vector>

namespace test {

// Copies the captured image unchanged, so any difference in the frame comes from the pass itself.
// The precision line is needed on OpenGL ES, where fragment shaders have no default float
// precision.
inline const std::string identity =
    "#ifdef GL_ES\nprecision mediump float;\n#endif\nvarying vec2 vTexCoord;\nuniform sampler2D uImage0;\n"
    "void main() { gl_FragColor = texture2D(uImage0, vTexCoord); }\n";

// Collects the trace lines without their source positions.
struct Traces {
    // The sink keeps a pointer to this object, so the object must stay where it is until its
    // destructor clears the sink. Only the text up to the first ": " is cut, so a message with a
    // colon of its own, such as "VALIDATE_STATUS: ", stays whole.
    Traces() {
        runtime::setTraceEnabled(true);
        runtime::setTraceSink([this](const std::string& line) {
            const std::size_t colon = line.find(": ");
            lines.push_back(colon == std::string::npos ? line : line.substr(colon + 2));
        });
    }
    ~Traces() { runtime::setTraceSink({}); }
    std::vector<std::string> lines;
};

// What the pass sends of the effect's own uniforms.
struct Sent {
    int location;
    std::vector<float> values;
};
// The recording lambdas capture nothing and find the current log through this pointer.
inline std::vector<Sent>* sentLog = nullptr;

// A small window showing a pattern, with the engine statics a pass reads; `through` shows one effect
// over it for a frame.
class PassTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        com::vantrel::Engine::stage = stage.get();
        com::vantrel::Engine::screenScaleX = 1;
        com::vantrel::Engine::screenScaleY = 1;
        com::vantrel::Engine::elapsedTime = 0;
        ::Universal::windowWidth = width;
        ::Universal::windowHeight = height;
        // Each pixel's colour tells its place: x times 8 in red, y times 10 in green. The numbers
        // stay within a byte up to a width of 32 and a height of 26.
        scene = std::make_shared<platform::display::BitmapData>(width, height, true, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                scene->setPixel32(
                    x, y, 0xFF000000u | std::uint32_t(x * 8) << 16 | std::uint32_t(y * 10) << 8 | 0x40);
            }
        }
        stage->addChild(std::make_shared<platform::display::Bitmap>(scene));
    }
    void TearDown() override {
        // The real calls come back before the log pointer is cleared, so no recording lambda can
        // run with a null log.
        com::vantrel::graphics::shaders::PostProcess::uniformCalls = saved;
        sentLog = nullptr;
        com::vantrel::utils::motion::TweenManager::resetStatics();
        if (effect && effect->model) {
            stage->removeChild(effect->model);
        }
        effect.reset();
        com::vantrel::Engine::stage = nullptr;
        com::vantrel::Engine::elapsedTime = 0;
        ::Universal::windowWidth = 0;
        ::Universal::windowHeight = 0;
        GraphicsTest::TearDown();
    }
    // Shows the effect's pass over the scene for one frame.
    std::shared_ptr<platform::display::BitmapData>
    through(const std::shared_ptr<com::vantrel::graphics::shaders::BasicShader>& shader) {
        // Showing the same effect again doesn't add it twice. A different effect shown earlier
        // stays on the stage, so a test takes it off first.
        effect = shader;
        if (!effect->model->stage()) {
            stage->addChild(effect->model);
        }
        effect->model->capture();
        return frame();
    }
    // The log must outlive the drawing that follows. The two replaced calls only record, so their
    // values never reach the program and the picture doesn't show them.
    void recordUniforms(std::vector<Sent>& log) {
        sentLog = &log;
        com::vantrel::graphics::shaders::PostProcess::uniformCalls.uniform1f = [](int location, float value) {
            sentLog->push_back({location, {value}});
        };
        com::vantrel::graphics::shaders::PostProcess::uniformCalls.uniform1fv = [](int location, int count,
                                                                                   const float* values) {
            sentLog->push_back({location, std::vector<float>(values, values + count)});
        };
    }

    std::shared_ptr<platform::display::BitmapData> scene;
    std::shared_ptr<com::vantrel::graphics::shaders::BasicShader> effect;
    com::vantrel::graphics::shaders::UniformCalls saved =
        com::vantrel::graphics::shaders::PostProcess::uniformCalls;
};

inline std::string fragment(const std::string& body, const std::string& declarations = "") {
    return "#ifdef GL_ES\nprecision mediump float;\n#endif\nvarying vec2 vTexCoord;\nuniform sampler2D "
           "uImage0;\n" +
           declarations + "void main() {\n" + body + "\n}\n";
}

} // namespace test
