/*
 * Pins down the axis-aligned box and the ray cast input record. Most tests build boxes from four
 * numbers and compare the answer with a value worked out by hand. One sweep instead puts zeros of
 * both signs, infinities and NaN into each coordinate in turn and compares union, containment and
 * overlap with definitions written out in the test, so a rewritten PhAABB operation must keep the
 * sign of a zero and its answers for NaN.
 */
#include "physics/collision/PhAABB.h"

#include "physics/collision/PhCollision.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/common/math/PhMath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

using physics::collision::PhAABB;
using physics::collision::PhCollision;
using physics::collision::PhRayCastInput;
using physics::collision::PhRayCastOutput;
using physics::common::math::PhMath;
using physics::common::math::PhVec2;

namespace {

PhAABB box(double x0, double y0, double x1, double y1) {
    return PhAABB({x0, y0}, {x1, y1});
}

} // namespace

TEST(PhAABB, OverlapCountsTouching) {
    EXPECT_TRUE(box(0, 0, 1, 1).testOverlap(box(1, 0, 2, 1)));
    EXPECT_TRUE(box(0, 0, 1, 1).testOverlap(box(1, 1, 2, 2)));
    EXPECT_FALSE(box(0, 0, 1, 1).testOverlap(box(1.000001, 0, 2, 1)));
    EXPECT_FALSE(box(0, 0, 1, 1).testOverlap(box(0, -2, 1, -0.5)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Boxes are apart only when some gap is greater than 0, and a comparison with NaN is false.
    // The NaN edge separates nothing here, but in y the gap is 5 - 1 = 4. On the next line y is in
    // contact too, so the boxes count as overlapping.
    EXPECT_TRUE(box(0, 0, 1, 1).testOverlap(box(nan, 5, 2, 6)) == false);
    EXPECT_TRUE(box(0, 0, 1, 1).testOverlap(box(nan, 0, nan, 1)));
}

TEST(PhAABB, ContainsIncludesTheBoundary) {
    const PhAABB a = box(0, 0, 2, 2);
    EXPECT_TRUE(a.contains(a));
    EXPECT_TRUE(a.contains(box(0.5, 0, 2, 1)));
    for (const PhAABB& b :
         {box(-1e-9, 0, 1, 1), box(0, -1e-9, 1, 1), box(0, 0, 2.000001, 1), box(0, 0, 1, 2.1)}) {
        EXPECT_FALSE(a.contains(b));
    }
    EXPECT_FALSE(a.contains(box(std::numeric_limits<double>::quiet_NaN(), 0, 1, 1)));
}

TEST(PhAABB, CombineMayUseItselfAsAnArgument) {
    const PhAABB other = box(-1, 0.5, 0.5, 3);
    PhAABB fresh;
    fresh.combine(box(0, 0, 1, 1), other);
    PhAABB self = box(0, 0, 1, 1);
    // The target is also an input. The result must still match the fresh box: lower corner min(0,
    // -1), min(0, 0.5) = (-1, 0), upper corner max(1, 0.5), max(1, 3) = (1, 3).
    self.combine(self, other);
    EXPECT_EQ(self, fresh);
    self = box(0, 0, 1, 1);
    self.combine(other, self);
    EXPECT_EQ(self, fresh);
    EXPECT_EQ(fresh, box(-1, 0, 1, 3));

    PhAABB withNaN;
    withNaN.combine(box(std::numeric_limits<double>::quiet_NaN(), 0, 1, 1), other);
    EXPECT_TRUE(std::isnan(withNaN.lowerBound.x));
}

// Union, containment and overlap give the bits of their one-coordinate-at-a-time definitions for zeros
// of both signs, infinities and NaNs in any of the eight coordinates.
TEST(PhAABB, BoxOperationsKeepTheirScalarResultsForEveryCoordinate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Doubles are compared by their bits because == calls 0.0 and -0.0 equal and NaN unequal to
    // itself.
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    // A NaN on either side comes out as the one quiet NaN. On a tie the second argument is
    // returned, so lesser(-0.0, 0.0) is 0.0 and lesser(0.0, -0.0) is -0.0.
    const auto lesser = [nan](double a, double b) {
        return std::isnan(a) || std::isnan(b) ? nan : a < b ? a : b;
    };
    const auto greater = [nan](double a, double b) {
        return std::isnan(a) || std::isnan(b) ? nan : a > b ? a : b;
    };
    const auto slot = [](PhAABB& b, int i) -> double& {
        PhVec2& corner = i < 2 ? b.lowerBound : b.upperBound;
        return i % 2 == 0 ? corner.x : corner.y;
    };
    for (const double value : {0.0, -0.0, 1.0, -1.0, 0.5, nan, inf, -inf}) {
        for (int i = 0; i < 8; ++i) {
            PhAABB boxes[2] = {box(-0.0, 0, 1, 1), box(0, -0.0, 0.5, 2)};
            // Values of i from 0 to 3 change the first box, 4 to 7 the second: 6 gives box 1, slot
            // 2, its upper x. Both boxes are rebuilt on each pass, so one coordinate at a time is
            // replaced.
            slot(boxes[i / 4], i % 4) = value;
            const PhAABB& a = boxes[0];
            const PhAABB& b = boxes[1];
            SCOPED_TRACE(testing::Message() << "coordinate " << i << " = " << value);
            PhAABB both;
            both.combine(a, b);
            for (int k = 0; k < 4; ++k) {
                const double expected = k < 2 ? lesser(slot(boxes[0], k), slot(boxes[1], k))
                                              : greater(slot(boxes[0], k), slot(boxes[1], k));
                EXPECT_EQ(bits(slot(both, k)), bits(expected)) << "corner value " << k;
            }
            for (const auto& [outer, inner] : {std::pair{a, b}, std::pair{b, a}, std::pair{a, a}}) {
                EXPECT_EQ(outer.contains(inner), inner.lowerBound.x >= outer.lowerBound.x &&
                                                     inner.lowerBound.y >= outer.lowerBound.y &&
                                                     outer.upperBound.x >= inner.upperBound.x &&
                                                     outer.upperBound.y >= inner.upperBound.y);
                // Written as the negation of four gap tests, so a NaN difference leaves the boxes
                // overlapping; turning it into <= comparisons would flip those answers.
                const bool overlap = !(inner.lowerBound.x - outer.upperBound.x > 0 ||
                                       inner.lowerBound.y - outer.upperBound.y > 0 ||
                                       outer.lowerBound.x - inner.upperBound.x > 0 ||
                                       outer.lowerBound.y - inner.upperBound.y > 0);
                EXPECT_EQ(outer.testOverlap(inner), overlap);
                // The collision's own overlap test answers as the box's.
                EXPECT_EQ(PhCollision::testOverlap(outer, inner), overlap);
            }
        }
    }
}

TEST(PhAABB, CentreExtentsAndValidity) {
    const PhAABB a = box(1, 2, 5, 3);
    EXPECT_EQ(a.getCenter(), PhVec2(3, 2.5));
    EXPECT_EQ(a.getExtents(), PhVec2(2, 0.5));
    EXPECT_EQ(PhAABB().getCenter(), PhVec2(0, 0));
    EXPECT_TRUE(a.isValid());
    EXPECT_TRUE(box(1, 1, 1, 1).isValid());
    EXPECT_FALSE(box(2, 0, 1, 1).isValid());
    EXPECT_FALSE(box(0, 0, std::numeric_limits<double>::infinity(), 1).isValid());

    PhAABB b = a;
    b.reset();
    EXPECT_EQ(b, PhAABB());
    b.setTo(a);
    EXPECT_EQ(b, a);
}

TEST(PhAABB, RayCastSlabTest) {
    struct Case {
        const char* name;
        PhVec2 p1, p2;
        bool hit;
        double fraction;
        PhVec2 normal;
    };
    // The fraction is the distance to the entered face over the ray's length: from x = -1 to 2 the
    // ray is 3 long and meets x = 0 after 1, so 1/3. The normal points back against the ray.
    const Case cases[] = {
        {"from the left", {-1, 0.5}, {2, 0.5}, true, 1.0 / 3, {-1, 0}},
        {"from the right", {2, 0.5}, {-1, 0.5}, true, 1.0 / 3, {1, 0}},
        {"from below", {0.5, -1}, {0.5, 3}, true, 0.25, {0, -1}},
        {"above the box", {-1, 2}, {2, 2}, false, 0, {}},
    };
    const PhAABB unit = box(0, 0, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhRayCastOutput output;
        EXPECT_EQ(unit.rayCast(output, PhRayCastInput(c.p1, c.p2)), c.hit);
        if (c.hit) {
            EXPECT_EQ(output.fraction, c.fraction);
            EXPECT_EQ(output.normal, c.normal);
        }
    }
    PhRayCastOutput inside;
    ASSERT_TRUE(unit.rayCast(inside, PhRayCastInput({0.5, 0.5}, {2, 0.5})));
    // Starting inside still counts as a hit, with the entry behind the start: (0 - 0.5) / 1.5 =
    // -1/3. A caller that wants only hits ahead must check the sign.
    EXPECT_LT(inside.fraction, 0);

    // Parallel to both axes and inside: the normal stays untouched.
    PhRayCastOutput still;
    // (7, 7) marks the normal so that a write to it would show. A ray of no length enters through
    // no face, so the fraction stays at -MAX_VALUE.
    still.normal.set(7, 7);
    ASSERT_TRUE(unit.rayCast(still, PhRayCastInput({0.5, 0.5}, {0.5, 0.5})));
    EXPECT_EQ(still.fraction, -PhMath::MAX_VALUE);
    EXPECT_EQ(still.normal, PhVec2(7, 7));
}

TEST(PhRayCastInput, CopiesItsPoints) {
    const PhRayCastInput empty;
    EXPECT_EQ(empty.p1, PhVec2(0, 0));
    EXPECT_EQ(empty.p2, PhVec2(0, 0));
    EXPECT_EQ(empty.maxFraction, 1);
    PhVec2 start(1, 2);
    const PhRayCastInput input(start, {3, 4}, 0.5);
    start.set(9, 9);
    EXPECT_EQ(input.p1, PhVec2(1, 2));
    EXPECT_EQ(input.maxFraction, 0.5);
}
