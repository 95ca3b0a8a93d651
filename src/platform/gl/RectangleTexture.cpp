/*
 * Owns one GL texture and, on demand, a framebuffer that draws into it. The constructor records
 * the context generation, and valid checks it before uploads, filter changes and deletion, so
 * these do nothing once that context is gone. Uploads and filter changes leave the texture bound
 * to the active texture unit, which callers that track bindings must allow for.
 */
#include "platform/gl/RectangleTexture.h"

#include "platform/gl/Context3D.h"
#include "runtime/Error.h"

#include <GLES2/gl2.h>

namespace platform::gl {

RectangleTexture::RectangleTexture(int width, int height) : m_width(width), m_height(height) {
    if (!Context3D::current()) {
        throw runtime::TextError("RectangleTexture: no GL context");
    }
    // Must be set before setSmoothing below, which does nothing on a texture that is not valid.
    m_generation = Context3D::generation();
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // ES 2.0 samples a texture whose sides are not powers of two only with clamped edges and a
    // filter without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // m_smoothing starts at -1, so this first call does set the filter. GL's default minification
    // filter needs mipmaps, which are not made here.
    setSmoothing(false);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

RectangleTexture::~RectangleTexture() {
    release();
}

unsigned RectangleTexture::target() const {
    return GL_TEXTURE_2D;
}

int RectangleTexture::internalFormat() const {
    return GL_RGBA;
}

bool RectangleTexture::valid() const {
    return m_texture != 0 && m_generation == Context3D::generation();
}

void RectangleTexture::dispose() {
    release();
}

void RectangleTexture::release() {
    // Zeroing the names below lets dispose and the destructor both run without a second delete.
    if (valid()) {
        if (m_framebuffer != 0) {
            glDeleteFramebuffers(1, &m_framebuffer);
        }
        glDeleteTextures(1, &m_texture);
    }
    m_texture = 0;
    m_framebuffer = 0;
}

unsigned RectangleTexture::glFramebuffer() {
    if (!valid()) {
        return 0;
    }
    if (m_framebuffer == 0) {
        GLint previous = 0;
        // Creating the framebuffer needs it bound, so the caller's binding is saved and put back.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    }
    return m_framebuffer;
}

void RectangleTexture::uploadPixels(const std::uint8_t* rgba) {
    if (!valid()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // RGBA rows are multiples of 4 bytes, so this alignment adds no padding between them. It is
    // set on each upload because other code may have changed it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void RectangleTexture::uploadRegion(int x, int y, int width, int height, const std::uint8_t* rgba) {
    if (!valid()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void RectangleTexture::setSmoothing(bool smoothing) {
    if (!valid()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Tested after the bind, so the texture ends up bound even when the filter already holds.
    if (m_smoothing == int(smoothing)) {
        return;
    }
    m_smoothing = int(smoothing);
    GLint filter = smoothing ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void RectangleTexture::bind() const {
    // Name 0 unbinds, so a stale name is not handed to the new context.
    glBindTexture(GL_TEXTURE_2D, valid() ? m_texture : 0);
}

} // namespace platform::gl
