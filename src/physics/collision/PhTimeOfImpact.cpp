/*
 * Advances a time fraction from 0 until two swept shapes are a small target distance apart. Each
 * pass poses both shapes at alpha, runs a distance query on their cores, and fixes a separating
 * axis from the features left in the cache. A root search then finds where the separation along
 * that axis falls to the target, and that time starts the next pass, which may pick another axis.
 * The order matters: the distance query must fill the cache before the separation function is
 * initialized from it.
 */
#include "physics/collision/PhTimeOfImpact.h"

#include "physics/collision/PhDistance.h"
#include "physics/collision/PhDistanceInput.h"
#include "physics/collision/PhDistanceOutput.h"
#include "physics/collision/PhSeparationFunction.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/collision/PhTOIInput.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"

#include <algorithm>

namespace physics::collision {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;

namespace {

constexpr int k_maxIterations = 1000;
constexpr int k_maxRootIterations = 50;

} // namespace

double PhTimeOfImpact::timeOfImpact(const PhTOIInput& input) {
    ++ph_toiCalls;
    const PhDistanceProxy& proxyA = input.proxyA;
    const PhDistanceProxy& proxyB = input.proxyB;
    PhSettings::phAssert(input.sweepA != nullptr && input.sweepB != nullptr);
    const common::math::PhSweep& sweepA = *input.sweepA;
    const common::math::PhSweep& sweepB = *input.sweepB;
    // Both sweeps must start at the same time, or one alpha would mean different instants for the
    // two shapes.
    PhSettings::phAssert(sweepA.t0 == sweepB.t0);
    PhSettings::phAssert(1.0 - sweepA.t0 > PhMath::MIN_VALUE);

    const double radius = proxyA.m_radius + proxyB.m_radius;
    const double tolerance = input.tolerance;
    double alpha = 0.0;
    int iter = 0;
    double target = 0.0;

    // The cache carries the simplex from one pass to the next; the distances are those of the cores.
    PhSimplexCache cache;
    cache.useCache = true;
    PhDistanceInput distanceInput;
    distanceInput.proxyA = &proxyA;
    distanceInput.proxyB = &proxyB;
    distanceInput.useRadii = false;
    PhDistanceOutput distanceOutput;
    PhSeparationFunction fcn;
    PhTransform xfA;
    PhTransform xfB;

    for (;;) {
        sweepA.getTransform(xfA, alpha);
        sweepB.getTransform(xfB, alpha);
        distanceInput.transformA = xfA;
        distanceInput.transformB = xfB;
        PhDistance::distance(distanceOutput, cache, distanceInput);
        // This exit comes before initialize, which throws on a three-vertex cache, the case of a
        // simplex enclosing the origin.
        if (distanceOutput.distance <= 0.0) {
            alpha = 1.0;
            break;
        }

        fcn.initialize(cache, proxyA, xfA, proxyB, xfB);
        const double separation = fcn.evaluate(xfA, xfB);
        if (separation <= 0.0) {
            alpha = 1.0;
            break;
        }
        if (iter == 0) {
            // The target is fixed on the first pass and kept. With radius 1 and tolerance 0.1, a
            // start at separation 3 aims for 0.9, and a start at 0.5 aims for 0.4, so shapes
            // already within their radii may still approach a little.
            if (separation > radius) {
                target = PhMath::max(radius - tolerance, 0.75 * radius);
            } else {
                target = PhMath::max(separation - tolerance, 0.02 * radius);
            }
        }
        if (separation - target < 0.5 * tolerance) {
            // A pair already at its target before any advance reports 1, not an impact at 0.
            if (iter == 0) {
                alpha = 1.0;
            }
            break;
        }

        // Root search on [alpha, 1], bisection and secant steps in turn.
        double newAlpha = alpha;
        {
            double x1 = alpha;
            double x2 = 1.0;
            double f1 = separation;
            sweepA.getTransform(xfA, x2);
            sweepB.getTransform(xfB, x2);
            double f2 = fcn.evaluate(xfA, xfB);
            // On this axis the shapes are still at least the target apart at the end of the step,
            // so the outer loop ends with no impact.
            if (f2 >= target) {
                alpha = 1.0;
                break;
            }
            int rootIterCount = 0;
            for (;;) {
                double x;
                // The bracket keeps f1 above the target and f2 below it. Even rounds halve it,
                // which guarantees shrinking; odd rounds interpolate. With x1 = 0.5, f1 = 0.3, x2
                // = 1, f2 = -0.1 and target 0.1, the secant gives x = 0.75.
                if ((rootIterCount & 1) != 0) {
                    x = x1 + (target - f1) * (x2 - x1) / (f2 - f1);
                } else {
                    x = 0.5 * (x1 + x2);
                }
                sweepA.getTransform(xfA, x);
                sweepB.getTransform(xfB, x);
                const double f = fcn.evaluate(xfA, xfB);
                if (PhMath::abs(f - target) < 0.025 * tolerance) {
                    newAlpha = x;
                    break;
                }
                if (f > target) {
                    x1 = x;
                    f1 = f;
                } else {
                    x2 = x;
                    f2 = f;
                }
                ++rootIterCount;
                ++ph_toiRootIters;
                if (rootIterCount == k_maxRootIterations) {
                    break;
                }
            }
            ph_toiMaxRootIters = std::max(ph_toiMaxRootIters, rootIterCount);
        }

        // The advancement never moves backwards.
        if (newAlpha < alpha) {
            break;
        }
        alpha = newAlpha;
        ++iter;
        ++ph_toiIters;
        if (iter == k_maxIterations) {
            break;
        }
    }
    ph_toiMaxIters = std::max(ph_toiMaxIters, iter);
    return alpha;
}

} // namespace physics::collision
