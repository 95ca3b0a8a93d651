/*
 * Checks how AutotileFormat reduces a list of corner sets, indexed by flag value, to the distinct
 * ones and maps the 256 flag values to positions among them.
 */
#include "com/vantrel/models/scene/AutotileFormat.h"

#include "com/vantrel/models/scene/Corners.h"

#include <gtest/gtest.h>

using com::vantrel::models::scene::AutotileFormat;
using com::vantrel::models::scene::Corners;

namespace {

// A unit square with its left edge at x. A call makes a new object, which matters because corner
// sets are told apart by identity.
std::shared_ptr<Corners> cornersAt(double x) {
    return std::make_shared<Corners>(platform::geom::Point{x, 0}, platform::geom::Point{x + 1, 0},
                                     platform::geom::Point{x, 1}, platform::geom::Point{x + 1, 1});
}

} // namespace

TEST(AutotileFormat, CornerSetsAreNumberedByFirstAppearance) {
    std::vector<std::shared_ptr<Corners>> sets{cornersAt(0), cornersAt(1), cornersAt(2), cornersAt(3)};

    AutotileFormat single("one", 1, 1, 1, std::vector<std::shared_ptr<Corners>>(256, sets[0]));
    EXPECT_EQ(single.autotileArrayLength, 1);
    EXPECT_EQ(single.animIndex, std::vector<int>(256, 0));
    EXPECT_EQ(single.defaultAnimationIndex, 0);

    // Flags are walked from 0 up: flag 0 brings sets[3] as entry 0, flag 1 brings sets[0] as entry
    // 1, and flag 255 brings sets[2] as entry 2, which is also the default here.
    std::vector<std::shared_ptr<Corners>> byFlag(256, sets[0]);
    byFlag[0] = sets[3];
    byFlag[255] = sets[2];
    AutotileFormat mixed("mixed", 2, 2, 3, byFlag);
    EXPECT_EQ(mixed.animIndex[0], 0);
    EXPECT_EQ(mixed.animIndex[1], 1);
    EXPECT_EQ(mixed.animCorners[0], sets[3]);
    EXPECT_EQ(mixed.animCorners[1], sets[0]);
    EXPECT_EQ(mixed.defaultAnimationIndex, 2);
    EXPECT_EQ(mixed.autotileArrayLength, 3);

    // Equal points in two objects are two corner sets.
    std::vector<std::shared_ptr<Corners>> twins(256, cornersAt(5));
    twins[7] = cornersAt(5);
    AutotileFormat twinFormat("twins", 3, 1, 1, twins);
    EXPECT_EQ(twinFormat.autotileArrayLength, 2);

    // A short list: the flag values past its end share one index without a corner set.
    AutotileFormat shortList("short", 4, 1, 1, {sets[1], sets[2]});
    // The two given sets take entries 0 and 1; flags 2 to 255 share entry 2, which counts in the
    // length although it is null.
    EXPECT_EQ(shortList.autotileArrayLength, 3);
    EXPECT_EQ(shortList.animIndex[200], 2);
    EXPECT_EQ(shortList.animCorners[2], nullptr);
    const platform::geom::Point tl{1, 0}, tr{2, 0}, bl{1, 1}, br{2, 1};
    EXPECT_EQ(sets[1]->toString(), "TL: " + tl.toString() + ", TR: " + tr.toString() +
                                       ", BL: " + bl.toString() + ", BR: " + br.toString());
}
