/*
 * Captures the stage's window, GL context and renderer once and offers texture helpers on top of
 * them. initialize has to run after Engine::stage is set, because its findings, null ones
 * included, are kept and later calls return at once. The other helpers check for a missing context
 * or texture themselves, and the stored pointers own nothing.
 */
#include "com/vantrel/graphics/GLUtil.h"

#include "com/vantrel/Engine.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/gl/Context3D.h"
#include "platform/gl/RectangleTexture.h"
#include "runtime/Trace.h"

#include <GLES2/gl2.h>
#include <algorithm>

namespace com::vantrel::graphics {

bool GLUtil::s_initialized = false;
void* GLUtil::s_gl = nullptr;
platform::app::Window* GLUtil::s_context = nullptr;
platform::gl::Context3D* GLUtil::s_context3D = nullptr;
platform::display::Renderer* GLUtil::s_renderer = nullptr;
std::optional<int> GLUtil::s_textureMaxSize;

void GLUtil::initialize() {
    if (s_initialized) {
        return;
    }
    s_initialized = true;
    platform::display::Stage* stage = Engine::stage;
    s_context = stage ? stage->window() : nullptr;
    s_gl = s_context ? s_context->glContext() : nullptr;
    s_context3D = stage ? stage->context3D() : nullptr;
    s_renderer = stage ? stage->renderer() : nullptr;
    if (!s_context3D) {
        runtime::trace("GL value of MAX_TEXTURE_SIZE: null");
        // Zero records that there is no context, while an empty optional means initialize has not
        // run.
        s_textureMaxSize = 0;
        return;
    }
    const int limit = s_context3D->maxTextureSize();
    runtime::trace("GL value of MAX_TEXTURE_SIZE: " + std::to_string(limit));
    // Half the driver's limit, with MAX_TEXTURE_CAP as the ceiling: a limit of 4096 gives at most
    // 2048.
    s_textureMaxSize = std::min(limit / 2, MAX_TEXTURE_CAP);
    // The platform decides on BGRA data with its first texture; decide now rather than in a frame.
    if (!platform::display::BitmapData::supportsBGRA()) {
        platform::display::BitmapData probe(1, 1, true, 0);
        probe.getTexture(*s_context3D);
    }
}

void GLUtil::uploadTexture(platform::display::BitmapData& bitmap, bool dispose) {
    // Small images go into the shared atlas, so an animation's frames batch with their neighbours.
    if (s_context3D) {
        bitmap.getTextureRegion(*s_context3D);
    }
    // Must follow the upload, which needs the pixels that disposal drops.
    if (dispose) {
        disposeSoftwareBuffer(bitmap);
    }
}

void GLUtil::disposeSoftwareBuffer(platform::display::BitmapData& bitmap) {
    // The platform keeps the texture and drops the pixels.
    bitmap.disposeImage();
}

// Returns null without a context, so callers have to check.
std::shared_ptr<platform::display::BitmapData> GLUtil::createNewTexture(int size) {
    if (!s_context3D) {
        return nullptr;
    }
    auto texture =
        s_context3D->createRectangleTexture(size, size, platform::gl::Context3DTextureFormat::BGRA, false);
    auto bitmap = platform::display::BitmapData::fromTexture(std::move(texture));
    clearTexture(*bitmap);
    return bitmap;
}

void GLUtil::clearTexture(platform::display::BitmapData& bitmap) {
    const auto& texture = bitmap.ownTexture();
    if (!texture || !texture->valid()) {
        return;
    }
    glBindTexture(texture->target(), texture->glName());
    // ES 2 wants the data format equal to the internal one.
    glTexImage2D(texture->target(), 0, texture->internalFormat(), texture->width(), texture->height(), 0,
                 static_cast<GLenum>(texture->internalFormat()), GL_UNSIGNED_BYTE, nullptr);
    // Leaves the target with no texture bound rather than restoring the earlier one; code that
    // relies on a binding must bind again.
    glBindTexture(texture->target(), 0);
}

// Only forgets the captured values, so the next initialize reads the stage anew; textures already
// made are not touched.
void GLUtil::resetForTests() {
    s_initialized = false;
    s_gl = nullptr;
    s_context = nullptr;
    s_context3D = nullptr;
    s_renderer = nullptr;
    s_textureMaxSize.reset();
}

} // namespace com::vantrel::graphics
