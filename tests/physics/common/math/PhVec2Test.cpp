/*
 * Tests the vector and the static pool of temporaries behind it. The pool hands out slots in
 * order, starts again at slot zero once the last has been used, and zeroes a slot as it is drawn,
 * so a held reference loses its value when its slot comes round. The pool tests call freePool
 * before they rely on slot numbers, because the index survives from one test to the next. The
 * remaining tests cover in-place arithmetic, where an old component has to outlive the write to
 * it.
 */
#include "physics/common/math/PhVec2.h"

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhMath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using physics::common::math::PhMat22;
using physics::common::math::PhMath;
using physics::common::math::PhVec2;

TEST(PhVec2Pool, CyclesThroughItsSlotsAndZeroesThemOnReuse) {
    PhVec2::freePool();
    for (int i = 0; i < PhVec2::poolCapacity; ++i) {
        PhVec2& slot = PhVec2::getFromPool();
        EXPECT_EQ(&slot, &PhVec2::poolSlot(i));
        slot.set(3, 4);
    }
    EXPECT_EQ(PhVec2::poolSize(), 501);
    // The index rests one past the last slot; it goes back to the start only at the next draw,
    // which therefore leaves it at 1.
    EXPECT_EQ(PhVec2::pooli(), 501);

    PhVec2& first = PhVec2::poolSlot(0);
    // The old value is still there, since zeroing happens on the draw and not when the pool runs
    // out.
    EXPECT_EQ(first, PhVec2(3, 4));
    PhVec2& again = PhVec2::getFromPool();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(first, PhVec2(0, 0));
    EXPECT_EQ(PhVec2::pooli(), 1);
    EXPECT_EQ(PhVec2::poolSize(), 501);
}

TEST(PhVec2Pool, FreePoolRestartsAtSlotZeroAndKeepsTheVectors) {
    PhVec2::getFromPool().set(7, 8);
    PhVec2::freePool();
    EXPECT_EQ(PhVec2::pooli(), 0);
    // The size counts the vectors the pool holds, so a reset index must not lower it and a reused
    // slot must not raise it.
    const int size = PhVec2::poolSize();
    PhVec2& slot = PhVec2::getFromPool();
    EXPECT_EQ(&slot, &PhVec2::poolSlot(0));
    EXPECT_EQ(slot, PhVec2(0, 0));
    EXPECT_EQ(PhVec2::poolSize(), size);
}

TEST(PhVec2Pool, PooledOperationsDrawOneSlotEach) {
    PhVec2::freePool();
    const PhVec2 v(1.5, -2);
    PhVec2& negative = v.getNegativePooled();
    EXPECT_EQ(&negative, &PhVec2::poolSlot(0));
    EXPECT_EQ(negative, PhVec2(-1.5, 2));

    // A plain copy draws no slot. With the flag the value is returned and also left in slot 1.
    const PhVec2 copied = v.copy();
    EXPECT_EQ(copied, v);
    EXPECT_EQ(PhVec2::pooli(), 1);
    const PhVec2 pooledCopy = v.copy(true);
    EXPECT_EQ(pooledCopy, v);
    EXPECT_EQ(PhVec2::pooli(), 2);
    EXPECT_EQ(PhVec2::poolSlot(1), v);

    // mulXT ignores its flag and always hands back a temporary.
    const physics::common::math::PhTransform identity = PhMath::phTransform_identity;
    PhVec2& local = PhMath::mulXT(identity, v, false);
    EXPECT_EQ(&local, &PhVec2::poolSlot(2));
    EXPECT_EQ(local, v);
}

TEST(PhVec2Pool, AnArgumentThatIsTheSlotBeingDrawnReadsAsZero) {
    PhVec2::freePool();
    PhVec2& held = PhVec2::getFromPool();
    held.set(5, 6);
    // The loop starts at 1 because held already took slot 0; after it each slot has been drawn
    // once.
    for (int i = 1; i < PhVec2::poolCapacity; ++i) {
        PhVec2::getFromPool();
    }
    // The next draw hands out held's slot again, so held reads (0, 0) by the time it is negated.
    PhVec2& negative = held.getNegativePooled();
    EXPECT_EQ(&negative, &held);
    EXPECT_EQ(negative.x, 0);
    EXPECT_EQ(negative.y, 0);
}

TEST(PhVec2, NormalizeReturnsTheOldLength) {
    struct Case {
        PhVec2 in;
        double length;
        PhVec2 out;
    };
    // The square of 1e-308 underflows to zero, so that vector counts as having no length and is
    // left as it was. The last case multiplies by the reciprocal, as 3 * (1.0 / 5) differs from
    // 3.0 / 5 in its last bit.
    const Case cases[] = {
        {{0, 2}, 2, {0, 1}},
        {{-8, 0}, 8, {-1, 0}},
        {{0, 0}, 0, {0, 0}},
        {{1e-308, 0}, 0, {1e-308, 0}},
        {{3, 4}, 5, {3 * (1.0 / 5), 4 * (1.0 / 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toString());
        PhVec2 v = c.in;
        EXPECT_EQ(v.normalize(), c.length);
        EXPECT_EQ(v, c.out);
    }
}

TEST(PhVec2, InPlaceOperationsUseTheOldValues) {
    PhVec2 v(2, 3);
    // The new y is -2 times the old x, giving -4; with the x just written, 6, it would be -12.
    v.crossVF(2);
    EXPECT_EQ(v, PhVec2(6, -4));
    v.crossFV(0.5);
    EXPECT_EQ(v, PhVec2(2, 3));

    PhMat22 A;
    A.col1.set(1, 2);
    A.col2.set(3, 4);
    // Here y needs the old x too: 2 * 2 + 4 * 3 = 16, against 34 if x were already 11.
    v.mulM(A);
    EXPECT_EQ(v, PhVec2(1 * 2 + 3 * 3, 2 * 2 + 4 * 3));
    v.set(2, 3);
    v.mulTM(A);
    EXPECT_EQ(v, PhVec2(2 * 1 + 3 * 2, 2 * 3 + 3 * 4));

    v.set(-1, 5);
    v.minV({0, 2});
    EXPECT_EQ(v, PhVec2(-1, 2));
    v.maxV({0, 7});
    EXPECT_EQ(v, PhVec2(0, 7));
    v.set(-3, -0.5);
    v.abs();
    EXPECT_EQ(v, PhVec2(3, 0.5));
    // The argument is the vector itself, so each component has to be doubled exactly once.
    v.add(v);
    EXPECT_EQ(v, PhVec2(6, 1));
}

TEST(PhVec2, WindingGivesTheTurn) {
    const PhVec2 o(0, 0);
    // The results agree with the cross product of the two points seen from o: 1 * 1 - 0 * 1 = 1
    // for a turn from x towards y, and zero when they lie on one line.
    EXPECT_EQ(o.winding({1, 0}, {1, 1}), 1);
    EXPECT_EQ(o.winding({1, 1}, {1, 0}), -1);
    EXPECT_EQ(o.winding({1, 1}, {2, 2}), 0);
}

TEST(PhVec2, ValidityAndText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(PhVec2(PhMath::MAX_VALUE, 0).isValid());
    EXPECT_FALSE(PhVec2(nan, 0).isValid());
    EXPECT_FALSE(PhVec2(0, -inf).isValid());
    EXPECT_EQ(PhVec2(1, -2.5).toString(), "(1, -2.5)");
}
