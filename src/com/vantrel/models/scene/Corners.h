#pragma once

#include "platform/geom/Point.h"

#include <string>

namespace com::vantrel::models::scene {

// The source pieces of an autotile's four quarters, each in half-tile units within one frame.
class Corners {
public:
    Corners(platform::geom::Point tl, platform::geom::Point tr, platform::geom::Point bl,
            platform::geom::Point br);

    // "TL: (x=0, y=0), TR: ..., BL: ..., BR: ...".
    std::string toString() const;

    platform::geom::Point tl;
    platform::geom::Point tr;
    platform::geom::Point bl;
    platform::geom::Point br;
};

} // namespace com::vantrel::models::scene
