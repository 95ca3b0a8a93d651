#pragma once

#include <optional>

namespace platform::display {
class BitmapData;
class Renderer;
} // namespace platform::display
namespace platform::gl {
class Context3D;
}

namespace com::vantrel::graphics {

// The engine's link to the stage's GL objects: the texture size limit, read once per process, and the
// upload of a bitmap's pixels into its texture.
class GLUtil {
public:
    static constexpr int MAX_TEXTURE_CAP = 4096;

    // Reads the limits from Engine::stage once; later calls do nothing.
    static void initialize();
    // Half the GPU's largest texture side, capped at MAX_TEXTURE_CAP; none before initialize.
    static std::optional<int> textureMaxSize() { return s_textureMaxSize; }
    static platform::gl::Context3D* context3D() { return s_context3D; }
    static platform::display::Renderer* renderer() { return s_renderer; }

    // Uploads the pixels; with dispose the software copy is dropped and the bitmap only draws.
    static void uploadTexture(platform::display::BitmapData& bitmap, bool dispose = false);
    static void disposeSoftwareBuffer(platform::display::BitmapData& bitmap);

    // Tests: forget the initialisation.
    static void resetForTests();

private:
    static bool s_initialized;
    static platform::gl::Context3D* s_context3D;
    static platform::display::Renderer* s_renderer;
    static std::optional<int> s_textureMaxSize;
};

} // namespace com::vantrel::graphics
