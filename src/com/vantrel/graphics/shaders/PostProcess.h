#pragma once

#include "platform/display/DisplayObject.h"

#include <memory>

namespace com::vantrel::graphics::shaders {

class PostProcess;

// A pass's shader: its pass and, in a chain, the shader of the pass before it.
struct BasicShader {
    PostProcess* model = nullptr;
    std::shared_ptr<BasicShader> multipassParent;
};

// One post-processing pass: it draws its texture through its shader into the next target. The shader
// classes give capture and rebuild their GL work.
class PostProcess : public platform::display::DisplayObject {
public:
    PostProcess() : basicShader(std::make_shared<BasicShader>()) { basicShader->model = this; }

    static bool isSupported() { return true; }
    // Makes the pass's texture the target of the frame about to be rendered.
    virtual void capture() {}
    // Recreates the render texture at the current screen size.
    virtual void rebuild() {}

    std::shared_ptr<BasicShader> basicShader;
};

} // namespace com::vantrel::graphics::shaders
