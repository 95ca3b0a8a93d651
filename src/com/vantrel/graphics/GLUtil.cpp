#include "com/vantrel/graphics/GLUtil.h"

#include "com/vantrel/Engine.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/gl/Context3D.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace com::vantrel::graphics {

bool GLUtil::s_initialized = false;
platform::gl::Context3D* GLUtil::s_context3D = nullptr;
platform::display::Renderer* GLUtil::s_renderer = nullptr;
std::optional<int> GLUtil::s_textureMaxSize;

void GLUtil::initialize() {
    if (s_initialized) {
        return;
    }
    s_initialized = true;
    platform::display::Stage* stage = Engine::stage;
    s_context3D = stage ? stage->context3D() : nullptr;
    s_renderer = stage ? stage->renderer() : nullptr;
    if (!s_context3D) {
        runtime::trace("GL value of MAX_TEXTURE_SIZE: null");
        s_textureMaxSize = 0;
        return;
    }
    const int limit = s_context3D->maxTextureSize();
    runtime::trace("GL value of MAX_TEXTURE_SIZE: " + std::to_string(limit));
    s_textureMaxSize = std::min(limit / 2, MAX_TEXTURE_CAP);
}

void GLUtil::uploadTexture(platform::display::BitmapData& bitmap, bool dispose) {
    // Small images go into the shared atlas, so an animation's frames batch with their neighbours.
    if (s_context3D) {
        bitmap.getTextureRegion(*s_context3D);
    }
    if (dispose) {
        disposeSoftwareBuffer(bitmap);
    }
}

void GLUtil::disposeSoftwareBuffer(platform::display::BitmapData& bitmap) {
    // The platform keeps the texture and drops the pixels.
    bitmap.disposeImage();
}

void GLUtil::resetForTests() {
    s_initialized = false;
    s_context3D = nullptr;
    s_renderer = nullptr;
    s_textureMaxSize.reset();
}

} // namespace com::vantrel::graphics
