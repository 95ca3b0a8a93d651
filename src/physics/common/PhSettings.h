#pragma once

#include <cmath>

namespace physics::common {

// Tuning constants of the physics engine, the material mixing rules and the invariant check.
// Lengths in metres, angles in radians, times in seconds.
class PhSettings {
public:
    PhSettings() = delete;

    static constexpr const char* VERSION = "2.1alpha";
    static constexpr double ph_pi = 3.141592653589793;
    static constexpr int ph_maxManifoldPoints = 2;
    static constexpr double ph_aabbExtension = 0.1;  // fattening margin of a tree proxy
    static constexpr double ph_aabbMultiplier = 2.0; // displacement multiplier of a proxy move
    static constexpr double ph_linearSlop = 0.005;   // the shapes' skin
    static constexpr double ph_polygonRadius = 0.01;
    static constexpr double ph_angularSlop = 0.011111111111111112 * ph_pi;
    static constexpr double ph_toiSlop = 0.04;
    static constexpr int ph_maxTOIContactsPerIsland = 32;
    static constexpr int ph_maxTOIJointsPerIsland = 32;
    static constexpr double ph_velocityThreshold = 1.0;
    static constexpr double ph_maxLinearCorrection = 0.2;
    static constexpr double ph_maxAngularCorrection = 0.044444444444444446 * ph_pi;
    static constexpr double ph_maxTranslation = 2.0;
    static constexpr double ph_maxTranslationSquared = 4.0;
    static constexpr double ph_maxRotation = 0.5 * ph_pi;
    static constexpr double ph_maxRotationSquared = ph_maxRotation * ph_maxRotation;
    static constexpr double ph_contactBaumgarte = 0.2;

    // The square root of friction1 * friction2.
    static double phMixFriction(double friction1, double friction2) {
        return std::sqrt(friction1 * friction2);
    }
    // The larger of the two.
    static double phMixRestitution(double restitution1, double restitution2) {
        return restitution1 > restitution2 ? restitution1 : restitution2;
    }

    static constexpr double ph_timeToSleep = 0.5;
    static constexpr double ph_linearSleepTolerance = 0.01;
    static constexpr double ph_angularSleepTolerance = ph_angularSlop;

    // Throws the text error "Assertion Failed" when a is false.
    static void phAssert(bool a) {
        if (!a) {
            assertionFailed();
        }
    }

private:
    [[noreturn]] static void assertionFailed();
};

} // namespace physics::common
