/*
 * Tracks the current GL context and directs drawing to either the back buffer or a texture.
 * Choosing a target only stores it; the GL framebuffer and viewport change when bindTarget runs,
 * which clear does first. A process-wide generation number moves on with each context made or
 * destroyed, and GL objects compare it with the one they were made under before freeing their
 * names. The GL context must already be current when a Context3D is constructed, as the
 * constructor queries it.
 */
#include "platform/gl/Context3D.h"

#include "platform/gl/RectangleTexture.h"
#include "platform/gl/TextureAtlas.h"
#include "runtime/Error.h"

#include <GLES2/gl2.h>
#include <cstring>
#include <string>

namespace platform::gl {

namespace {

Context3D* g_current = nullptr;
// Starts at 1, so an object whose stored generation is still 0 does not match.
unsigned long long g_generation = 1;

} // namespace

Context3D::Context3D(unsigned backBuffer, int width, int height)
    : m_backBuffer(backBuffer), m_backBufferWidth(width), m_backBufferHeight(height) {
    ++g_generation;
    g_current = this;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    m_maxTextureSize = size;
}

Context3D::~Context3D() {
    // Before the generation moves on, so the pages' GL names are still this context's to free.
    m_atlas.reset();
    // A newer context may have taken over as current; it must not be cleared by the older one's
    // end.
    if (g_current == this) {
        g_current = nullptr;
    }
    ++g_generation;
}

TextureAtlas& Context3D::atlas() {
    if (!m_atlas) {
        m_atlas = std::make_unique<TextureAtlas>();
    }
    return *m_atlas;
}

bool Context3D::hasExtension(const char* name) {
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    // A name can also occur inside a longer one, so the search goes on after a partial hit:
    // looking for GL_OES_depth, the hit in GL_OES_depth24 is refused because a 2 follows it. p[-1]
    // is read only when p is past the start of the list.
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

Context3D* Context3D::current() {
    return g_current;
}

unsigned long long Context3D::generation() {
    return g_generation;
}

void Context3D::setBackBuffer(unsigned backBuffer, int width, int height) {
    m_backBuffer = backBuffer;
    m_backBufferWidth = width;
    m_backBufferHeight = height;
}

std::shared_ptr<RectangleTexture> Context3D::createRectangleTexture(int width, int height,
                                                                    Context3DTextureFormat, bool) {
    // Checked here because glTexImage2D would only record a GL error and leave the texture without
    // storage.
    if (width <= 0 || height <= 0 || width > m_maxTextureSize || height > m_maxTextureSize) {
        throw runtime::TextError("createRectangleTexture: size " + std::to_string(width) + " x " +
                                 std::to_string(height) + " is outside 1.." +
                                 std::to_string(m_maxTextureSize));
    }
    return std::make_shared<RectangleTexture>(width, height);
}

// Shares ownership, so the texture outlives the caller's pointer while it is the target. The
// remaining arguments have no effect.
void Context3D::setRenderToTexture(std::shared_ptr<RectangleTexture> texture, bool, int, int) {
    m_target = std::move(texture);
}

void Context3D::setRenderToBackBuffer() {
    m_target.reset();
}

void Context3D::clear(double red, double green, double blue, double alpha, double depth, unsigned stencil,
                      unsigned mask) {
    bindTarget();
    GLbitfield bits = 0;
    if (mask & clearColor) {
        glClearColor(GLfloat(red), GLfloat(green), GLfloat(blue), GLfloat(alpha));
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (mask & clearDepth) {
        glClearDepthf(GLfloat(depth));
        // glClear obeys the write masks, so a mask left off by earlier drawing would leave the
        // buffer uncleared. The stencil and colour masks are opened for the same reason, and all
        // of them stay open afterwards.
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask & clearStencil) {
        glClearStencil(GLint(stencil));
        glStencilMask(0xFFFFFFFFu);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    // A scissor left on by the renderer would clip the clear.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(bits);
}

unsigned Context3D::targetFramebuffer() {
    // A disposed target, or one from a context that is gone, falls back to the back buffer. The
    // width and height getters make the same test, so framebuffer and viewport agree.
    if (m_target && m_target->valid()) {
        return m_target->glFramebuffer();
    }
    return m_backBuffer;
}

int Context3D::targetWidth() const {
    return m_target && m_target->valid() ? m_target->width() : m_backBufferWidth;
}

int Context3D::targetHeight() const {
    return m_target && m_target->valid() ? m_target->height() : m_backBufferHeight;
}

void Context3D::bindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
    glViewport(0, 0, targetWidth(), targetHeight());
}

} // namespace platform::gl
