/*
 * Follows a body's motion over one step, from placing a point with a transform to advancing a
 * sweep and reading a transform out of it. A sweep holds a start pose c0, a0 at time t0 and an end
 * pose c, a. Advancing moves only the start, and getTransform turns a pose of the centre of mass
 * into one of the body origin.
 */
#include "physics/common/math/PhSweep.h"

#include "physics/common/math/PhTransform.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using physics::common::math::PhMat22;
using physics::common::math::PhSweep;
using physics::common::math::PhTransform;
using physics::common::math::PhVec2;

TEST(PhTransform, MultiplyPlacesAPoint) {
    PhTransform xf;
    xf.setIdentity();
    EXPECT_EQ(xf.multiply({1.5, -2}), PhVec2(1.5, -2));
    xf.position.set(1, 2);
    // A quarter turn takes (1, 0) to (0, 1), and adding (1, 2) gives (1, 3). The cosine of the
    // rounded pi / 2 is not exactly zero, hence the tolerance.
    xf.R.set(std::numbers::pi / 2);
    const PhVec2 p = xf.multiply({1, 0});
    EXPECT_NEAR(p.x, 1, 1e-15);
    EXPECT_NEAR(p.y, 3, 1e-15);
    EXPECT_NEAR(xf.getAngle(), std::numbers::pi / 2, 1e-15);

    const PhTransform copy(xf.position, xf.R);
    EXPECT_EQ(copy, xf);
}

TEST(PhSweep, AdvanceMovesTheStartForward) {
    PhSweep sweep;
    sweep.c.set(4, 0);
    sweep.a = 1;
    // From time 0 the start covers a quarter of the way: 0.75 * 0 + 0.25 * 4 = 1.
    sweep.advance(0.25);
    EXPECT_EQ(sweep.c0, PhVec2(1, 0));
    EXPECT_EQ(sweep.a0, 0.25);
    EXPECT_EQ(sweep.t0, 0.25);
    EXPECT_EQ(sweep.c, PhVec2(4, 0));

    // Advancing to the time already reached must change nothing.
    PhSweep atHalf;
    atHalf.t0 = 0.5;
    atHalf.c.set(4, 0);
    const PhSweep before = atHalf;
    atHalf.advance(0.5);
    EXPECT_EQ(atHalf.c0, before.c0);
    EXPECT_EQ(atHalf.t0, 0.5);

    // At t0 = 1 no interval is left, and a division by 1 - t0 would be one by zero, so even a
    // later time leaves the sweep alone.
    PhSweep atEnd;
    atEnd.t0 = 1;
    atEnd.c.set(4, 0);
    atEnd.advance(2);
    EXPECT_EQ(atEnd.c0, PhVec2(0, 0));
    EXPECT_EQ(atEnd.t0, 1);
}

TEST(PhSweep, GetTransformPutsTheLocalCentreOnTheCentreOfMass) {
    PhSweep sweep;
    sweep.localCenter.set(0.5, 0.25);
    sweep.c0.set(1, 2);
    sweep.c.set(3, -1);
    sweep.a0 = 0.3;
    sweep.a = 1.1;
    for (double alpha : {0.0, 1.0}) {
        SCOPED_TRACE(alpha);
        PhTransform xf;
        sweep.getTransform(xf, alpha);
        const PhVec2 centre = alpha == 0 ? sweep.c0 : sweep.c;
        const double angle = alpha == 0 ? sweep.a0 : sweep.a;
        EXPECT_EQ(xf.R, PhMat22::fromAngle(angle));
        // This holds only if the position is the centre minus the rotated local centre.
        const PhVec2 placed = xf.multiply(sweep.localCenter);
        EXPECT_NEAR(placed.x, centre.x, 1e-15);
        EXPECT_NEAR(placed.y, centre.y, 1e-15);
    }
}
