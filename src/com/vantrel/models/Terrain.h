#pragma once

#include "com/vantrel/models/Actor.h"

namespace com::vantrel::models {

// A static terrain actor; the region model fills it in.
class Terrain : public Actor {
public:
    Terrain() { groupID = 1; }

    double regionWidth = 0;
    double regionHeight = 0;
};

} // namespace com::vantrel::models
