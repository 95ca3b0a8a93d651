/*
 * Checks the static state that Utils keeps for the whole program: volume and pan, the time mark,
 * the camera and the scratch objects. As this state outlives a test, the fixture resets it before
 * and after each one. Time is driven by a virtual clock, so intervals are exact.
 */
#include "com/vantrel/utils/Utils.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/SoundTransform.h"
#include "platform/system/System.h"

#include <cmath>
#include <gtest/gtest.h>

using com::vantrel::utils::Utils;
using platform::system::System;

namespace {

class UtilsState : public ::testing::Test {
protected:
    // Tests elsewhere in the same program may have changed the statics, so a reset afterwards
    // alone would not be enough.
    void SetUp() override { Utils::resetStatics(); }
    void TearDown() override {
        // Runs even when a test fails, so later tests do not inherit the virtual clock.
        System::useRealClock();
        Utils::resetStatics();
    }
};

} // namespace

TEST_F(UtilsState, VolumeAndPanAreLimitedAndMirrored) {
    EXPECT_EQ(Utils::volume(), 1);
    EXPECT_EQ(Utils::setVolume(-0.5), 0);
    EXPECT_EQ(Utils::volume(), 0);
    EXPECT_EQ(Utils::soundTransform()->volume, 0);
    // Volume has a lower limit of 0 but is not cut at 1, whereas pan is kept within -1..1.
    EXPECT_EQ(Utils::setVolume(3), 3);
    EXPECT_EQ(Utils::setPan(2), 1);
    EXPECT_EQ(Utils::setPan(-3), -1);
    EXPECT_EQ(Utils::soundTransform()->pan, -1);
    EXPECT_EQ(Utils::setPan(-1), -1);
    EXPECT_EQ(Utils::soundTransform()->leftToLeft, 0);
    EXPECT_EQ(Utils::soundTransform()->rightToRight, 0);
}

TEST_F(UtilsState, TimeFlagMeasuresIntervals) {
    System::useVirtualClock();
    System::advanceVirtualClock(2500);
    // Sets the mark; the next call returns 0 because the virtual clock stands still in between.
    Utils::timeFlag();
    EXPECT_EQ(Utils::timeFlag(), 0);
    System::advanceVirtualClock(1000);
    EXPECT_EQ(Utils::timeFlag(), 1);
    Utils::setTime(5);
    System::advanceVirtualClock(500);
    // The clock is at 2500 + 1000 + 500 ms, which is 4 seconds, and the mark was set to 5, so the
    // interval is negative.
    EXPECT_EQ(Utils::timeFlag(), 4 - 5);
}

TEST_F(UtilsState, CameraAndScratchObjects) {
    Utils::setCamera(3, 4);
    EXPECT_EQ(Utils::camera()->x, 3);
    Utils::setCamera();
    EXPECT_EQ(*Utils::camera(), (platform::geom::Point{0, 0}));
    Utils::setCamera(1, 1);
    Utils::resetCamera();
    EXPECT_EQ(*Utils::camera(), (platform::geom::Point{0, 0}));
    EXPECT_EQ(*Utils::rect(), (platform::geom::Rectangle{0, 0, 0, 0}));
    EXPECT_EQ(*Utils::matrix(), platform::geom::Matrix());
    // Two separate objects, so code can use both scratch points at once.
    EXPECT_NE(Utils::point(), Utils::point2());
    EXPECT_EQ(Utils::rate(), 1);
    EXPECT_EQ(Utils::bounds(), nullptr);
    EXPECT_TRUE(Utils::bitmap()->empty());
}

TEST_F(UtilsState, ResetGivesFreshObjectsAndHoldersKeepTheOldOnes) {
    // Holding the old objects also keeps their addresses in use, which makes the later pointer
    // comparisons reliable.
    const auto heldZero = Utils::zero();
    const auto heldPoint = Utils::point();
    Utils::point()->x = 7;
    Utils::setVolume(0.25);
    // width() returns a reference, so callers assign to the static directly.
    Utils::width() = 5;
    Utils::bitmap()->set("a", 1);
    Utils::resetStatics();
    EXPECT_NE(Utils::zero(), heldZero);
    EXPECT_EQ(*heldZero, (platform::geom::Point{0, 0}));
    EXPECT_NE(Utils::point(), heldPoint);
    // A reset replaces the object instead of clearing it, so a holder keeps the old value.
    EXPECT_EQ(heldPoint->x, 7);
    EXPECT_EQ(Utils::point()->x, 0);
    EXPECT_EQ(Utils::volume(), 1);
    EXPECT_EQ(Utils::width(), 0);
    EXPECT_TRUE(Utils::bitmap()->empty());
}
