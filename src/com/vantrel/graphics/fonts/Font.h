#pragma once

#include "com/vantrel/models/Resource.h"

namespace com::vantrel::graphics::fonts {

// A bitmap font; glyphs and drawing come with the font classes.
class Font : public models::Resource {
public:
    using Resource::Resource;

    static void resetStatics() {}

    // The scale of the glyph images.
    double fontScale = 1;
};

} // namespace com::vantrel::graphics::fonts
