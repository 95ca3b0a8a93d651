/*
 * Covers the free functions on numbers, vectors, matrices and transforms. Several of them take a
 * flag that makes them also draw a slot from the vector pool; the flag must change the pool index
 * but not the value returned. Because the pool is static and shared with other tests, the pool
 * test resets it before it counts slots. Exact comparisons repeat the order of the floating-point
 * operations, and only round trips get a tolerance.
 */
#include "physics/common/math/PhMath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using physics::common::math::PhMat22;
using physics::common::math::PhMath;
using physics::common::math::PhTransform;
using physics::common::math::PhVec2;

TEST(PhMath, IsValidRejectsNaNAndInfinities) {
    EXPECT_FALSE(PhMath::isValid(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(PhMath::isValid(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(PhMath::isValid(-std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(PhMath::isValid(PhMath::MAX_VALUE));
    // MIN_VALUE is the smallest positive normal double, not the most negative one.
    EXPECT_EQ(PhMath::MIN_VALUE, std::numeric_limits<double>::min());
    EXPECT_EQ(PhMath::MAX_VALUE, std::numeric_limits<double>::max());
}

TEST(PhMath, Clamp) {
    struct Case {
        double a, low, high, expected;
    };
    // The last two cases have their bounds reversed and pin the order of the tests: low is checked
    // first, so 5 below 10 gives 10, and 20 passes that check but is above 0, giving 0.
    const Case cases[] = {
        {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {5, 10, 0, 10}, {20, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(PhMath::clamp(c.a, c.low, c.high), c.expected);
    }
    EXPECT_EQ(PhMath::clampV({5, -5}, {0, 0}, {1, 1}), PhVec2(1, 0));
}

TEST(PhMath, PowersOfTwo) {
    struct Case {
        int x, next;
    };
    // The result is strictly greater than a positive input, so 4 gives 8. The values fit filling
    // all bits below the highest set one and adding 1: from 2^30 that wraps to the lowest int, and
    // from -5 all bits are set and the sum is 0.
    const Case cases[] = {{0, 1}, {1, 2}, {4, 8}, {5, 8}, {1000, 1024}, {1073741824, -2147483647 - 1},
                          {-5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(PhMath::nextPowerOfTwo(c.x), c.next);
    }
    // Zero passes the bare test x & (x - 1) == 0, so it needs a check of its own.
    EXPECT_FALSE(PhMath::isPowerOfTwo(0));
    EXPECT_FALSE(PhMath::isPowerOfTwo(-4));
    EXPECT_TRUE(PhMath::isPowerOfTwo(1));
    EXPECT_TRUE(PhMath::isPowerOfTwo(64));
    EXPECT_FALSE(PhMath::isPowerOfTwo(6));
}

TEST(PhMath, TransformsAndTheirInverse) {
    PhTransform xf;
    xf.position.set(0.3, -1.7);
    xf.R.set(0.4);
    const PhVec2 v(2.5, 0.7);
    const PhVec2 world = PhMath::mulX(xf, v);
    const double c = std::cos(0.4);
    const double s = std::sin(0.4);
    // Rotation comes before translation, and the brackets keep the order of the additions so that
    // the exact comparison holds.
    EXPECT_EQ(world, PhVec2((c * v.x + -s * v.y) + 0.3, (s * v.x + c * v.y) + -1.7));
    // The inverse has to undo the translation first and then rotate back.
    const PhVec2 back = PhMath::mulXTValue(xf, world);
    EXPECT_NEAR(back.x, v.x, 1e-15);
    EXPECT_NEAR(back.y, v.y, 1e-15);
    EXPECT_EQ(PhMath::mulXT(xf, world), back);
    EXPECT_EQ(PhMath::mulTMV(xf.R, PhMath::mulMV(xf.R, v)),
              PhMath::mulTMV(xf.R, PhMath::mulMV(xf.R, v, true)));
}

TEST(PhMath, PooledFlagDrawsASlotAndReturnsTheSameValue) {
    PhVec2::freePool();
    const PhVec2 a(1, 2);
    // A vector crossed with a number s is (s * y, -s * x), here (2 * 2, -2 * 1). Without the flag
    // the pool index stays at 0.
    EXPECT_EQ(PhMath::crossVF(a, 2), PhVec2(4, -2));
    EXPECT_EQ(PhVec2::pooli(), 0);
    EXPECT_EQ(PhMath::crossVF(a, 2, true), PhVec2(4, -2));
    EXPECT_EQ(PhMath::crossFV(2, a, true), PhVec2(-4, 2));
    EXPECT_EQ(PhVec2::pooli(), 2);
    EXPECT_EQ(PhVec2::poolSlot(0), PhVec2(4, -2));
    EXPECT_EQ(PhVec2::poolSlot(1), PhVec2(-4, 2));
    // The result is a reference into the pool, so it holds only until slot 2 is drawn again.
    PhVec2& diff = PhMath::subtractVVPooled(a, {3, 3});
    EXPECT_EQ(&diff, &PhVec2::poolSlot(2));
    EXPECT_EQ(diff, PhVec2(-2, -1));
}

TEST(PhMath, MatrixProducts) {
    const PhMat22 A({1, 2}, {3, 4});
    const PhMat22 B({-1, 0.5}, {2, -3});
    EXPECT_EQ(PhMath::mulMM(A, B), PhMat22(PhMath::mulMV(A, B.col1), PhMath::mulMV(A, B.col2)));
    // Each element is the dot product of a column of A with a column of B, which is the transposed
    // A times B without building the transpose.
    EXPECT_EQ(PhMath::mulTMM(A, B),
              PhMat22({1 * -1 + 2 * 0.5, 3 * -1 + 4 * 0.5}, {1 * 2 + 2 * -3, 3 * 2 + 4 * -3}));
    EXPECT_EQ(PhMath::addMM(A, B), PhMat22({0, 2.5}, {5, 1}));
    EXPECT_EQ(PhMath::absM(B), PhMat22({1, 0.5}, {2, 3}));
    EXPECT_EQ(PhMath::distance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(PhMath::distanceSquared({1, 1}, {3, 4}), 13);
}

TEST(PhMath, RandomStaysInItsRange) {
    // The ranges are half open: the lower bound may occur, the upper one may not.
    for (int i = 0; i < 200; ++i) {
        const double r = PhMath::random();
        EXPECT_GE(r, -1);
        EXPECT_LT(r, 1);
        const double q = PhMath::randomRange(2, 3);
        EXPECT_GE(q, 2);
        EXPECT_LT(q, 3);
    }
}

TEST(PhMath, SwapExchangesTheFirstEntries) {
    int a[] = {1, 9};
    int b[] = {2, 8};
    PhMath::swap(a, b);
    EXPECT_EQ(a[0], 2);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(a[1], 9);
}
