#pragma once

#include "com/vantrel/models/Resource.h"

namespace com::vantrel::models {

// A text font resource as the font reader makes it; its glyphs come with the font classes.
class Font : public Resource {
public:
    Font(int ID, int atlasID, std::string name, bool isDefault)
        : Resource(ID, std::move(name), atlasID), isDefault(isDefault) {}

    double fontScale = 1;
    bool isDefault;
    bool graphicsLoaded = false;
};

} // namespace com::vantrel::models
