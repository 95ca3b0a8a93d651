#pragma once

#include "platform/gl/Context3DTextureFormat.h"

#include <memory>

namespace platform::gl {

class RectangleTexture;
class TextureAtlas;

// The stage's render context: the render target (back buffer or a texture's framebuffer), clearing,
// and rectangle textures. One per GL context; GL objects remember which context made them.
class Context3D {
public:
    static constexpr unsigned clearColor = 1;
    static constexpr unsigned clearDepth = 2;
    static constexpr unsigned clearStencil = 4;
    static constexpr unsigned clearAll = 7;

    // `backBuffer` is the framebuffer that stands for the window (0, or the headless FBO).
    Context3D(unsigned backBuffer, int width, int height);
    ~Context3D();
    Context3D(const Context3D&) = delete;
    Context3D& operator=(const Context3D&) = delete;

    // The live context, or null when there is no GL context.
    static Context3D* current();
    // Changes whenever a context is made or destroyed, so stale GL names are never freed.
    static unsigned long long generation();

    // Whether the current GL context lists the extension (a whole word of GL_EXTENSIONS).
    static bool hasExtension(const char* name);

    // The back buffer was recreated or resized.
    void setBackBuffer(unsigned backBuffer, int width, int height);
    unsigned backBuffer() const { return m_backBuffer; }
    int backBufferWidth() const { return m_backBufferWidth; }
    int backBufferHeight() const { return m_backBufferHeight; }

    std::shared_ptr<RectangleTexture>
    createRectangleTexture(int width, int height,
                           Context3DTextureFormat format = Context3DTextureFormat::BGRA,
                           bool optimizeForRenderToTexture = false);

    // Everything drawn next goes into `texture` (its framebuffer) until changed; it holds across frames.
    void setRenderToTexture(std::shared_ptr<RectangleTexture> texture, bool enableDepthAndStencil = false,
                            int antiAlias = 0, int surfaceSelector = 0);
    void setRenderToBackBuffer();
    const std::shared_ptr<RectangleTexture>& renderTarget() const { return m_target; }

    // Binds the target, sets the viewport to its size and clears.
    void clear(double red = 0, double green = 0, double blue = 0, double alpha = 1, double depth = 1,
               unsigned stencil = 0, unsigned mask = clearAll);

    // Binds the current target's framebuffer and sets the viewport to its size.
    void bindTarget();
    unsigned targetFramebuffer();
    int targetWidth() const;
    int targetHeight() const;

    // GL_MAX_TEXTURE_SIZE.
    int maxTextureSize() const { return m_maxTextureSize; }
    // The shared pages small images are drawn from, made on first use.
    TextureAtlas& atlas();

private:
    unsigned m_backBuffer;
    int m_backBufferWidth;
    int m_backBufferHeight;
    int m_maxTextureSize = 0;
    std::shared_ptr<RectangleTexture> m_target;
    std::unique_ptr<TextureAtlas> m_atlas;
};

} // namespace platform::gl
