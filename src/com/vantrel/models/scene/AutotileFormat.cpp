/*
 * Reduces the corner sets of 256 flag values to a table of distinct sets plus an index into it for
 * each flag.
 */
#include "com/vantrel/models/scene/AutotileFormat.h"

#include "com/vantrel/models/scene/Corners.h"

#include <unordered_map>

namespace com::vantrel::models::scene {

AutotileFormat::AutotileFormat(std::string name, int id, int tilesAcross, int tilesDown,
                               const std::vector<std::shared_ptr<Corners>>& corners)
    : name(std::move(name)), id(id), tilesAcross(tilesAcross), tilesDown(tilesDown) {
    auto cornersOf = [&](int flag) {
        return flag < static_cast<int>(corners.size()) ? corners[static_cast<std::size_t>(flag)] : nullptr;
    };
    // Corner sets count as one when they are the same object, not when their points are equal.
    std::unordered_map<const Corners*, int> indexOf;
    animIndex.reserve(flagValues);
    for (int flag = 0; flag < flagValues; ++flag) {
        // A new set takes the current length as its index, before the length grows: sets A, A, B,
        // null give 0, 0, 1, 2.
        auto [it, isNew] = indexOf.try_emplace(cornersOf(flag).get(), autotileArrayLength);
        if (isNew)
            ++autotileArrayLength;
        animIndex.push_back(it->second);
    }
    // Flag value 255 has all eight neighbour bits set.
    defaultAnimationIndex = animIndex[flagValues - 1];
    animCorners.resize(static_cast<std::size_t>(autotileArrayLength));
    // Flags that share an index write the same pointer again, which is harmless.
    for (int flag = 0; flag < flagValues; ++flag)
        animCorners[static_cast<std::size_t>(animIndex[static_cast<std::size_t>(flag)])] = cornersOf(flag);
}

} // namespace com::vantrel::models::scene
