#pragma once

#include <memory>
#include <optional>

namespace platform::app {
class Window;
}
namespace platform::display {
class BitmapData;
class Renderer;
} // namespace platform::display
namespace platform::gl {
class Context3D;
}

namespace com::vantrel::graphics {

// The engine's link to the stage's GL objects: the texture size limit, read once per process, the upload
// of a bitmap's pixels into its texture, and bitmaps that live on the GPU alone.
class GLUtil {
public:
    static constexpr int MAX_TEXTURE_CAP = 4096;

    // Reads the limits from Engine::stage once; later calls do nothing.
    static void initialize();
    // Half the GPU's largest texture side, capped at MAX_TEXTURE_CAP; none before initialize.
    static std::optional<int> textureMaxSize() { return s_textureMaxSize; }
    static platform::gl::Context3D* context3D() { return s_context3D; }
    static platform::display::Renderer* renderer() { return s_renderer; }
    // The GL context every GL call goes through; null before initialize, or without one.
    static void* gl() { return s_gl; }
    // The window whose render context it is.
    static platform::app::Window* context() { return s_context; }

    // Uploads the pixels; with dispose the software copy is dropped and the bitmap only draws.
    static void uploadTexture(platform::display::BitmapData& bitmap, bool dispose = false);
    static void disposeSoftwareBuffer(platform::display::BitmapData& bitmap);
    // A size x size bitmap with no pixels of its own, drawn from a texture whose storage holds no data
    // yet; null without a 3-D context.
    static std::shared_ptr<platform::display::BitmapData> createNewTexture(int size);
    // Gives the texture of such a bitmap fresh storage with no data.
    static void clearTexture(platform::display::BitmapData& bitmap);

    // Tests: forget the initialisation.
    static void resetForTests();

private:
    static bool s_initialized;
    static void* s_gl;
    static platform::app::Window* s_context;
    static platform::gl::Context3D* s_context3D;
    static platform::display::Renderer* s_renderer;
    static std::optional<int> s_textureMaxSize;
};

} // namespace com::vantrel::graphics
