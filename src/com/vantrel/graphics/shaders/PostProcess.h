#pragma once

#include "platform/display/DisplayObject.h"

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform::gl {
class Context3D;
class RectangleTexture;
} // namespace platform::gl
namespace platform::events {
class Event;
}
namespace com::vantrel::utils::motion {
class EasingFunction;
class TweenFloat;
} // namespace com::vantrel::utils::motion

namespace com::vantrel::graphics::shaders {

class BasicShader;
class Shader;

// The uniform calls of a pass, replaceable so that a test can record what reaches GL.
struct UniformCalls {
    void (*uniform1f)(int location, float value);
    void (*uniform1fv)(int location, int count, const float* values);
};

// One full-screen post-processing pass: a render texture the size of the window, a program of the
// built-in vertex stage and the effect's fragment stage, and a quad over the viewport. The first pass
// of a chain captures the frame; each pass draws its texture through its program into the next pass's
// texture, the last one into the window.
class PostProcess : public platform::display::DisplayObject {
public:
    using Value = std::variant<double, std::vector<double>>;
    struct Uniform {
        int id;
        Value value;
    };

    static constexpr int UNIFORM_NOT_FOUND = -1;
    static const std::string vertexShader;
    static std::vector<double> get_vertices();
    // A shader file's two stages: a ".glslx" file is XML with a <fragment> and an optional <vertex>
    // element, any other file the fragment stage's source. A missing or malformed file throws a TextError.
    struct Stages {
        std::string vertex;
        std::string fragment;
    };
    static Stages readShaderFile(const std::string& name);
    static bool get_isSupported() { return true; }
    static bool isSupported() { return true; }
    static UniformCalls uniformCalls;

    // With literalText the shader is the fragment source itself; otherwise it names an asset: a
    // ".glslx" XML file of a vertex and a fragment stage, or a text of the fragment stage alone.
    // A missing or malformed file raises a text error naming it.
    PostProcess(BasicShader* owner, const std::string& shader, bool literalText = false);
    ~PostProcess() override;

    // Recreates the texture at the window's size, releasing the old one.
    virtual void rebuild();
    void createTexture(int width, int height);
    // Makes this pass's texture the target of the frame about to be rendered.
    virtual void capture();
    void renderGL(platform::events::Event& event);
    void setUniform(const std::string& name, Value value);
    // -1 when no entry is held for the name; 0 for a list.
    double getUniform(const std::string& name) const;
    // Duration in seconds; a uniform must have been set once.
    void tweenUniform(const std::string& name, double targetValue, double duration = 1,
                      const utils::motion::EasingFunction* easing = nullptr);
    // `gl` while the context the pass was made in lives, else null.
    platform::gl::Context3D* liveContext() const;

    // The stage's render context, taken at construction; it may go before the pass does (liveContext).
    platform::gl::Context3D* gl;
    std::shared_ptr<platform::gl::RectangleTexture> texture;
    std::unique_ptr<Shader> fullScreenShader;
    unsigned buffer = 0;
    // The owning effect; cleared when the effect goes.
    BasicShader* basicShader;
    double time = 0;
    double timeScale = 1;
    int vertexSlot = -1;
    int texCoordSlot = -1;
    int imageUniform = -1;
    int resolutionUniform = -1;
    int resolutionUsUniform = -1;
    int timeUniform = -1;
    std::map<std::string, std::shared_ptr<Uniform>> uniforms;
    std::vector<std::shared_ptr<Uniform>> changedUniforms;
    std::map<std::string, std::shared_ptr<utils::motion::TweenFloat>> uniformTweens;

private:
    void checkFramebuffer();
    unsigned long long m_generation;
};

} // namespace com::vantrel::graphics::shaders
