#include "physics/common/PhLanes.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using physics::common::PhLaneMask;
using physics::common::PhLanes;
using physics::common::math::PhVec2;

namespace {

constexpr double quietNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

std::uint64_t bitsOf(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Each lane as the SSE2 instruction leaves it; the scalar build runs these tests too and must match.
void expectLanes(PhLanes v, double lo, double hi) {
    EXPECT_EQ(bitsOf(v.lo()), bitsOf(lo));
    EXPECT_EQ(bitsOf(v.hi()), bitsOf(hi));
}

} // namespace

// min and max give the second operand when either is a NaN or both are zeros; each lane on its own.
TEST(PhLanes, MinAndMaxPickAsTheInstructionsDo) {
    const struct {
        double a, b, min, max;
    } cases[] = {
        {1, 2, 1, 2},
        {2, 1, 1, 2},
        {quietNaN, 1, 1, 1},
        {1, quietNaN, quietNaN, quietNaN},
        {-0.0, 0.0, 0.0, 0.0},
        {0.0, -0.0, -0.0, -0.0},
        {-infinity, infinity, -infinity, infinity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        const PhLanes a(c.a, 5);
        const PhLanes b(c.b, 3);
        expectLanes(PhLanes::min(a, b), c.min, 3);
        expectLanes(PhLanes::max(a, b), c.max, 5);
        expectLanes(PhLanes::min(b, a), c.b < c.a ? c.b : c.a, 3);
    }
}

// Subtraction is one IEEE operation per lane, in the lanes' order.
TEST(PhLanes, SubtractionIsOneOperationPerLane) {
    const PhLanes a(0.1, -1e308);
    const PhLanes b(0.2, 1e308);
    expectLanes(a - b, 0.1 - 0.2, -infinity);
    expectLanes(PhLanes(quietNaN, 0.0) - PhLanes(1, 0.0), quietNaN, 0.0);
    expectLanes(PhLanes::splat(-0.0), -0.0, -0.0);
    expectLanes(PhLanes::zero(), 0.0, 0.0);
}

TEST(PhLanes, VectorsRoundTrip) {
    const PhVec2 v(1.5, -2.5);
    const PhLanes lanes = PhLanes::load(v);
    expectLanes(lanes, 1.5, -2.5);
    PhVec2 out;
    (lanes - PhLanes(1, 1)).store(out);
    EXPECT_EQ(out, PhVec2(0.5, -3.5));
}

// A comparison with a NaN is false, unordered alone true; masks combine lane by lane.
TEST(PhLanes, ComparisonsAndMasks) {
    const PhLanes a(1, quietNaN);
    const PhLanes b(1, 1);
    EXPECT_EQ((a > b).bits(), 0);
    EXPECT_EQ((b > a).bits(), 0);
    EXPECT_EQ((PhLanes(2, 0) > b).bits(), 1);
    EXPECT_EQ((PhLanes(0, 2) > b).bits(), 2);
    EXPECT_EQ(PhLanes::unordered(a, b).bits(), 2);
    EXPECT_EQ(PhLanes::unordered(b, PhLanes(quietNaN, 0)).bits(), 1);
    const PhLaneMask first = PhLanes(2, 0) > b;
    const PhLaneMask second = PhLanes(0, 2) > b;
    EXPECT_EQ((first | second).bits(), 3);
    EXPECT_FALSE(first.none());
    EXPECT_TRUE((PhLanes(0, 0) > b).none());
}
