#pragma once

#include <memory>
#include <string>
#include <vector>

namespace com::vantrel::models::scene {

class Corners;

// An autotile format: which corner set draws each of the 256 neighbour-flag values, reduced to the
// distinct corner sets (by identity), numbered in the order they first appear.
class AutotileFormat {
public:
    // Entry f of `corners` is the corner set of flag value f; missing or null entries share one index.
    AutotileFormat(std::string name, int id, int tilesAcross, int tilesDown,
                   const std::vector<std::shared_ptr<Corners>>& corners);

    static constexpr int flagValues = 256;

    int autotileArrayLength = 0;
    int defaultAnimationIndex = 0;
    std::string name;
    int id;
    int tilesAcross;
    int tilesDown;
    // 256 entries: the animation index of each flag value.
    std::vector<int> animIndex;
    // The corner set of each animation index (null for the index of flag values without one).
    std::vector<std::shared_ptr<Corners>> animCorners;
};

} // namespace com::vantrel::models::scene
