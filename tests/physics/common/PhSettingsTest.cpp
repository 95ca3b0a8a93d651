/*
 * Pins the settings constants, the mixing rules, the assertion helper and the colour channels.
 * Comparisons are exact, so a constant that is off in its last bit or a channel that is rounded
 * instead of cut off fails here. PhColor is driven through its constructor and its setters, which
 * have to treat a channel alike.
 */
#include "physics/common/PhSettings.h"

#include "physics/common/PhColor.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>
#include <limits>

using physics::common::PhColor;
using physics::common::PhSettings;

TEST(PhSettings, ConstantsHaveTheirExactValues) {
    EXPECT_STREQ(PhSettings::VERSION, "2.1alpha");
    EXPECT_EQ(PhSettings::ph_pi, 3.141592653589793);
    EXPECT_EQ(PhSettings::ph_maxManifoldPoints, 2);
    EXPECT_EQ(PhSettings::ph_aabbExtension, 0.1);
    EXPECT_EQ(PhSettings::ph_aabbMultiplier, 2.0);
    EXPECT_EQ(PhSettings::ph_linearSlop, 0.005);
    EXPECT_EQ(PhSettings::ph_polygonRadius, 0.01);
    // This is 2 degrees in radians, 2 * pi / 180; the angular correction limit below is 8 degrees.
    EXPECT_EQ(PhSettings::ph_angularSlop, 0.03490658503988659);
    EXPECT_EQ(PhSettings::ph_toiSlop, 0.04);
    EXPECT_EQ(PhSettings::ph_maxTOIContactsPerIsland, 32);
    EXPECT_EQ(PhSettings::ph_maxTOIJointsPerIsland, 32);
    EXPECT_EQ(PhSettings::ph_velocityThreshold, 1.0);
    EXPECT_EQ(PhSettings::ph_maxLinearCorrection, 0.2);
    EXPECT_EQ(PhSettings::ph_maxAngularCorrection, 0.13962634015954636);
    EXPECT_EQ(PhSettings::ph_maxTranslation, 2.0);
    // The squared limits have to follow the plain ones when those change: 2.0 gives 4.0, and pi /
    // 2 gives about 2.4674.
    EXPECT_EQ(PhSettings::ph_maxTranslationSquared, 4.0);
    EXPECT_EQ(PhSettings::ph_maxRotation, 1.5707963267948966);
    EXPECT_EQ(PhSettings::ph_maxRotationSquared, 2.4674011002723395);
    EXPECT_EQ(PhSettings::ph_contactBaumgarte, 0.2);
    EXPECT_EQ(PhSettings::ph_timeToSleep, 0.5);
    EXPECT_EQ(PhSettings::ph_linearSleepTolerance, 0.01);
    EXPECT_EQ(PhSettings::ph_angularSleepTolerance, 0.03490658503988659);
}

TEST(PhSettings, MixingRules) {
    EXPECT_EQ(PhSettings::phMixFriction(0, 0.9), 0);
    // Friction mixes as sqrt(0.25 * 1) = 0.5, where a plain product would give 0.25. Restitution
    // takes the larger value in either argument order.
    EXPECT_EQ(PhSettings::phMixFriction(0.25, 1), 0.5);
    EXPECT_EQ(PhSettings::phMixRestitution(0.3, 0.7), 0.7);
    EXPECT_EQ(PhSettings::phMixRestitution(0.7, 0.3), 0.7);
}

TEST(PhSettings, AssertThrowsTheTextError) {
    EXPECT_NO_THROW(PhSettings::phAssert(true));
    try {
        PhSettings::phAssert(false);
        FAIL() << "no error";
    } catch (const runtime::TextError& error) {
        EXPECT_EQ(error.text(), "Assertion Failed");
    }
}

TEST(PhColor, ChannelsAreClampedScaledAndTruncated) {
    struct Case {
        double r, g, b;
        int cr, cg, cb, packed;
    };
    // Each channel is clamped to 0..1, multiplied by 255 and truncated: 0.5 gives 127.5 and so
    // 127, not 128, while 1.5 ends at 255 and -0.2 at 0.
    const Case cases[] = {
        {1.5, -0.2, 0.5, 255, 0, 127, 0xFF007F},
        {0.5, 0.8, 0.8, 127, 204, 204, 0x7FCCCC},
        {0, 0, 1, 0, 0, 255, 0x0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        const PhColor colour(c.r, c.g, c.b);
        EXPECT_EQ(colour._r, c.cr);
        EXPECT_EQ(colour._g, c.cg);
        EXPECT_EQ(colour._b, c.cb);
        EXPECT_EQ(colour.get_color(), c.packed);
    }
    PhColor colour(0, 0, 0);
    EXPECT_EQ(colour.set_r(0.999), 254);
    EXPECT_EQ(colour._r, 254);
    colour.set(0.2, 0.4, 0.6);
    EXPECT_EQ(colour.get_color(), (51 << 16) | (102 << 8) | 153);
    // A NaN has to come out as 0, because C++ leaves its conversion to int undefined.
    EXPECT_EQ(colour.set_g(std::numeric_limits<double>::quiet_NaN()), 0);
}
