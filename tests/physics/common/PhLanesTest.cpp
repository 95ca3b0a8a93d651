#include "physics/common/PhLanes.h"

#include <gtest/gtest.h>
#include <limits>

using physics::common::PhLaneMask;
using physics::common::PhLanes;
using physics::common::math::PhVec2;

namespace {

constexpr double quietNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Each lane as the SSE2 instruction leaves it, read through the comparisons alone: equal to a number
// when neither is greater, a NaN when it is neither above minus infinity nor below infinity.
void expectLane(PhLanes v, int lane, double expected) {
    const int bit = 1 << lane;
    if (expected != expected) {
        EXPECT_EQ((v > PhLanes::splat(-infinity)).bits() & bit, 0) << "lane " << lane;
        EXPECT_EQ((PhLanes::splat(infinity) > v).bits() & bit, 0) << "lane " << lane;
        return;
    }
    EXPECT_EQ((v > PhLanes::splat(expected)).bits() & bit, 0) << "lane " << lane << " above " << expected;
    EXPECT_EQ((PhLanes::splat(expected) > v).bits() & bit, 0) << "lane " << lane << " below " << expected;
}

void expectLanes(PhLanes v, double lo, double hi) {
    expectLane(v, 0, lo);
    expectLane(v, 1, hi);
}

} // namespace

// Subtraction is one IEEE operation per lane, in the lanes' order; a vector loads x first.
TEST(PhLanes, SubtractionAndLoadsArePerLane) {
    expectLanes(PhLanes(0.1, -1e308) - PhLanes(0.2, 1e308), 0.1 - 0.2, -infinity);
    expectLanes(PhLanes(quietNaN, 0.0) - PhLanes(1, 0.0), quietNaN, 0.0);
    expectLanes(PhLanes(0.0, quietNaN) - PhLanes(infinity, 1), -infinity, quietNaN);
    expectLanes(PhLanes::load(PhVec2(1.5, -2.5)) - PhLanes(1, 1), 0.5, -3.5);
    expectLanes(PhLanes::zero(), 0.0, 0.0);
}

// A comparison with a NaN is false; masks combine lane by lane.
TEST(PhLanes, ComparisonsAndMasks) {
    const PhLanes a(1, quietNaN);
    const PhLanes b(1, 1);
    EXPECT_EQ((a > b).bits(), 0);
    EXPECT_EQ((b > a).bits(), 0);
    EXPECT_EQ((PhLanes(2, 0) > b).bits(), 1);
    EXPECT_EQ((PhLanes(0, 2) > b).bits(), 2);
    const PhLaneMask first = PhLanes(2, 0) > b;
    const PhLaneMask second = PhLanes(0, 2) > b;
    EXPECT_EQ((first | second).bits(), 3);
    EXPECT_FALSE(first.none());
    EXPECT_TRUE((PhLanes(0, 0) > b).none());
}
