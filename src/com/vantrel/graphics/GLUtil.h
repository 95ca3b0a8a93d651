#pragma once

#include <memory>

namespace platform::display {
class BitmapData;
}

namespace com::vantrel::graphics {

// Stand-in: only the texture upload that the animations call.
class GLUtil {
public:
    // Makes the image's texture; with `dispose` its pixel copy is dropped and it is no longer readable.
    static void uploadTexture(const std::shared_ptr<platform::display::BitmapData>& image, bool dispose);
};

} // namespace com::vantrel::graphics
