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

// The arithmetic is one IEEE operation per lane, in the lanes' order; negation flips the sign bit alone.
TEST(PhLanes, ArithmeticIsOneOperationPerLane) {
    const PhLanes a(0.1, 1e308);
    const PhLanes b(0.2, 1e308);
    expectLanes(a + b, 0.1 + 0.2, infinity);
    expectLanes(a - b, 0.1 - 0.2, 0.0);
    expectLanes(a * b, 0.1 * 0.2, infinity);
    expectLanes(-PhLanes(0.0, -quietNaN), -0.0, quietNaN);
    expectLanes(PhLanes::splat(-0.0), -0.0, -0.0);
    expectLanes(PhLanes::zero(), 0.0, 0.0);
    expectLanes(PhLanes::lows(PhLanes(1, 2), PhLanes(3, 4)), 1, 3);
    expectLanes(PhLanes::highs(PhLanes(1, 2), PhLanes(3, 4)), 2, 4);
}

TEST(PhLanes, VectorsAndPairsRoundTrip) {
    const PhVec2 v(1.5, -2.5);
    const PhLanes lanes = PhLanes::load(v);
    expectLanes(lanes, 1.5, -2.5);
    PhVec2 out;
    (lanes * PhLanes::splat(2)).store(out);
    EXPECT_EQ(out, PhVec2(3, -5));
    double lo = 0;
    double hi = 0;
    lanes.store(lo, hi);
    EXPECT_EQ(lo, 1.5);
    EXPECT_EQ(hi, -2.5);
}

// A comparison with a NaN is false, unordered alone true; masks combine and pick lane by lane.
TEST(PhLanes, ComparisonsMasksAndSelects) {
    const PhLanes a(1, quietNaN);
    const PhLanes b(1, 1);
    EXPECT_EQ((a >= b).bits(), 1);
    EXPECT_EQ((a <= b).bits(), 1);
    EXPECT_EQ((a > b).bits(), 0);
    EXPECT_EQ((PhLanes(2, 0) > b).bits(), 1);
    EXPECT_EQ((PhLanes(0, 2) > b).bits(), 2);
    EXPECT_EQ(PhLanes::unordered(a, b).bits(), 2);
    EXPECT_EQ(PhLanes::unordered(b, PhLanes(quietNaN, 0)).bits(), 1);
    const PhLaneMask first = PhLanes(2, 0) > b;
    const PhLaneMask second = PhLanes(0, 2) > b;
    EXPECT_EQ((first | second).bits(), 3);
    EXPECT_TRUE((first | second).all());
    EXPECT_TRUE((first & second).none());
    EXPECT_FALSE(first.all() || first.none());
    EXPECT_EQ(first.loInBoth().bits(), 3);
    EXPECT_EQ(first.hiInBoth().bits(), 0);
    EXPECT_EQ(second.hiInBoth().bits(), 3);
    expectLanes(PhLanes::select(first, PhLanes(7, 8), PhLanes(-0.0, quietNaN)), 7, quietNaN);
    expectLanes(PhLanes::select(second, PhLanes(7, 8), PhLanes(-0.0, quietNaN)), -0.0, 8);
}
