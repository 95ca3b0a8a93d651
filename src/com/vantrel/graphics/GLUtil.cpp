#include "com/vantrel/graphics/GLUtil.h"

#include "platform/display/BitmapData.h"
#include "platform/gl/Context3D.h"

namespace com::vantrel::graphics {

void GLUtil::uploadTexture(const std::shared_ptr<platform::display::BitmapData>& image, bool dispose) {
    if (!image)
        return;
    if (dispose) {
        image->disposeImage();
    } else if (platform::gl::Context3D* context = platform::gl::Context3D::current()) {
        image->getTexture(*context);
    }
}

} // namespace com::vantrel::graphics
