/*
 * Runs the time of impact search on circles and boxes moved along sweeps, and tries the separation
 * function on a hand-filled simplex cache. The result is a fraction of the sweep, and 1 is also
 * the answer where no impact is reported. The input holds pointers to the sweeps, so these must
 * outlive the call. The separation function is used without the search: initialize picks a face
 * from cached vertex indices, then evaluate measures the gap for two transforms.
 */
#include "physics/collision/PhTimeOfImpact.h"

#include "physics/collision/PhSeparationFunction.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/collision/PhTOIInput.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>

using physics::collision::PhSeparationFunction;
using physics::collision::PhSimplexCache;
using physics::collision::PhTimeOfImpact;
using physics::collision::PhTOIInput;
using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhPolygonShape;
using physics::common::math::PhSweep;
using physics::common::math::PhTransform;
using physics::common::math::PhVec2;

namespace {

PhSweep still(double x, double y) {
    PhSweep sweep;
    sweep.c0.set(x, y);
    sweep.c.set(x, y);
    return sweep;
}

PhSweep moving(PhVec2 from, PhVec2 to) {
    PhSweep sweep;
    sweep.c0 = from;
    sweep.c = to;
    return sweep;
}

// Circle A of radius 0.5 stays at the origin; circle B of radius 0.5 moves along the sweep.
double circleImpact(const PhSweep& sweepB) {
    const PhCircleShape circle(0.5);
    const PhSweep sweepA = still(0, 0);
    PhTOIInput input;
    input.proxyA.set(circle);
    input.proxyB.set(circle);
    input.sweepA = &sweepA;
    input.sweepB = &sweepB;
    input.tolerance = 0.005;
    return PhTimeOfImpact::timeOfImpact(input);
}

} // namespace

TEST(PhTimeOfImpact, CirclesMeetingHeadOn) {
    // These counters add up from call to call, so the test compares them with the values read
    // beforehand.
    const int iters = PhTimeOfImpact::ph_toiIters;
    const int rootIters = PhTimeOfImpact::ph_toiRootIters;
    const int calls = PhTimeOfImpact::ph_toiCalls;
    const double alpha = circleImpact(moving({10, 0}, {-10, 0}));
    // Bisection to 0.5 (f = 0), then one secant step from (0, 10) and (0.5, 0) to the target 0.995.
    const double target = 1.0 - 0.005;
    // (0.995 - 10) * 0.5 / -10 = 0.45025, where B's centre is at 10 - 20 * 0.45025 = 0.995: the
    // sum of the radii less the tolerance.
    EXPECT_EQ(alpha, 0 + (target - 10) * (0.5 - 0) / (0 - 10));
    EXPECT_NEAR(alpha, 0.45025, 1e-15);
    EXPECT_EQ(PhTimeOfImpact::ph_toiIters, iters + 1);
    EXPECT_EQ(PhTimeOfImpact::ph_toiRootIters, rootIters + 1);
    EXPECT_EQ(PhTimeOfImpact::ph_toiCalls, calls + 1);
    // The maximum may come from an earlier test, so only a lower bound can be expected.
    EXPECT_GE(PhTimeOfImpact::ph_toiMaxRootIters, 1);
}

TEST(PhTimeOfImpact, OtherCircleCases) {
    struct Case {
        const char* name;
        PhVec2 from, to;
        double expected;
        double tolerance;
    };
    // In the contact case the centres start 0.5 apart and the search aims 0.005 closer, at 0.495,
    // on a path 10.5 long: about 0.000476.
    const Case cases[] = {
        {"moving away", {10, 0}, {20, 0}, 1, 0},
        {"starting in contact", {0.5, 0}, {-10, 0}, (0.5 - 0.495) / 10.5, 1e-5},
        {"at the target already", {0.02, 0}, {-10, 0}, 1, 0},
        {"same centre", {0, 0}, {1, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double alpha = circleImpact(moving(c.from, c.to));
        if (c.tolerance == 0) {
            EXPECT_EQ(alpha, c.expected);
        } else {
            EXPECT_NEAR(alpha, c.expected, c.tolerance);
        }
    }
}

TEST(PhTimeOfImpact, SweepsMustStartTogether) {
    const PhCircleShape circle(0.5);
    PhSweep sweepA = still(0, 0);
    PhSweep sweepB = moving({5, 0}, {-5, 0});
    PhTOIInput input;
    input.proxyA.set(circle);
    input.proxyB.set(circle);
    input.tolerance = 0.005;
    EXPECT_THROW(PhTimeOfImpact::timeOfImpact(input), runtime::TextError);
    input.sweepA = &sweepA;
    input.sweepB = &sweepB;
    // Sweep B is already linked to the input, so this edit reaches it: the start times no longer
    // agree.
    sweepB.t0 = 0.5;
    EXPECT_THROW(PhTimeOfImpact::timeOfImpact(input), runtime::TextError);
    // Equal start times are not enough: at 1 no part of the sweep is left.
    sweepA.t0 = 1;
    sweepB.t0 = 1;
    EXPECT_THROW(PhTimeOfImpact::timeOfImpact(input), runtime::TextError);
}

TEST(PhTimeOfImpact, BoxesFallingOntoEachOther) {
    PhPolygonShape box;
    box.setAsBox(0.5, 0.5);
    const PhSweep sweepA = still(0, 0);
    PhSweep sweepB = moving({0.3, 5}, {0.3, -5});
    sweepB.a0 = 0;
    sweepB.a = 0.2;
    PhTOIInput input;
    input.proxyA.set(box);
    input.proxyB.set(box);
    input.sweepA = &sweepA;
    input.sweepB = &sweepB;
    input.tolerance = 0.005;
    const double alpha = PhTimeOfImpact::timeOfImpact(input);
    // B's centre is at height 5 - 10 * alpha, so 0.4 would mean height 1, where unturned boxes
    // meet. B's turn lowers its left corner, so contact comes earlier.
    EXPECT_GT(alpha, 0.3);
    EXPECT_LT(alpha, 0.4);
    // At the reported moment the cores are about the target apart: near touching, not overlapping.
    PhTransform xfB;
    sweepB.getTransform(xfB, alpha);
    EXPECT_GT(xfB.position.y, 0.95);
    EXPECT_LT(xfB.position.y, 1.3);
}

TEST(PhSeparationFunction, FaceTypesFromTheCache) {
    PhPolygonShape box;
    box.setAsBox(0.5, 0.5);
    PhTOIInput input;
    input.proxyA.set(box);
    input.proxyB.set(box);
    PhTransform xfA;
    xfA.setIdentity();
    PhTransform xfB;
    xfB.setIdentity();
    xfB.position.set(2, 0);

    PhSimplexCache cache;
    cache.count = 2;
    // Vertices 1 and 2 of A are its right side and B repeats vertex 0, so the face comes from A.
    // The third index is beyond count. The gap runs from x = 0.5 to B's left side at 1.5.
    cache.indexA = {1, 2, 0};
    cache.indexB = {0, 0, 0};
    PhSeparationFunction fcn;
    fcn.initialize(cache, input.proxyA, xfA, input.proxyB, xfB);
    EXPECT_EQ(fcn.m_type, PhSeparationFunction::e_faceA);
    EXPECT_EQ(fcn.m_localPoint, PhVec2(0.5, 0));
    EXPECT_EQ(fcn.m_axis, PhVec2(1, 0));
    EXPECT_EQ(fcn.evaluate(xfA, xfB), 1);

    // Both pairs differ on both shapes: the face is taken on B.
    cache.indexA = {1, 2, 0};
    // Vertices 3 and 0 are B's left side, so the axis points towards A along -x; the gap is still
    // 1.
    cache.indexB = {3, 0, 0};
    fcn.initialize(cache, input.proxyA, xfA, input.proxyB, xfB);
    EXPECT_EQ(fcn.m_type, PhSeparationFunction::e_faceB);
    EXPECT_EQ(fcn.m_axis, PhVec2(-1, 0));
    EXPECT_EQ(fcn.evaluate(xfA, xfB), 1);

    cache.count = 3;
    EXPECT_THROW(fcn.initialize(cache, input.proxyA, xfA, input.proxyB, xfB), runtime::TextError);
    fcn.m_type = 0;
    EXPECT_THROW(fcn.evaluate(xfA, xfB), runtime::TextError);
}
