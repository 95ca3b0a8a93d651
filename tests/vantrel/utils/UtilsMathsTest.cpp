/*
 * Checks the numeric helpers of Utils and Mathematics: constants, clamping, colours, angles,
 * distances and the movement of points. Many expectations compare doubles exactly, because the
 * angle constants differ slightly from the usual ones and the difference shows in the last digits.
 * The movement helpers change their first argument in place and are tried on a Point, on a class
 * with accessors and on a dynamic map. Groups of similar inputs are kept in local tables and
 * looped over with a trace that names the failing row.
 */
#include "com/vantrel/utils/Mathematics.h"
#include "com/vantrel/utils/Utils.h"
#include "platform/geom/Point.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using com::vantrel::utils::Mathematics;
using com::vantrel::utils::Utils;
using platform::geom::Point;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// An object with accessors, as actors have.
class Mover {
public:
    double x() const { return m_x; }
    double y() const { return m_y; }
    void setX(double v) { m_x = v; }
    void setY(double v) { m_y = v; }

private:
    double m_x = 0;
    double m_y = 0;
};

} // namespace

TEST(UtilsMaths, AngleConstantsAreTheEnginesOwn) {
    // Exact comparison matters here: 180 / pi is about 57.29577951308232, which differs from this
    // constant from the twelfth decimal on. Replacing it would shift the results expected in the
    // angle and rotation tests.
    EXPECT_EQ(Utils::DEG, 57.29577951308402);
    EXPECT_EQ(Utils::RAD, 0.01745329251994278);
    EXPECT_NE(Utils::DEG, 180 / 3.141592653589793);
    EXPECT_EQ(Utils::INTEGER_MAX, 100000000);
    EXPECT_EQ(Utils::NUMBER_MAX_VALUE, 1.79769313486231e+308);
    // As a signed int this colour is negative, because the alpha byte fills the sign bit, so it is
    // compared as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(Utils::blackColor), 0xff000000u);
}

TEST(UtilsMaths, NumberHelpers) {
    // Neither negative zero nor NaN is below or above zero, so both give 0.
    EXPECT_EQ(Utils::sign(-0.0), 0);
    EXPECT_EQ(Utils::sign(notANumber), 0);
    EXPECT_EQ(Utils::sign(-3), -1);
    EXPECT_EQ(Utils::sign(0.1), 1);
    EXPECT_EQ(Utils::approach(5, 5, 2), 5);
    EXPECT_EQ(Utils::approach(9, 5, 2), 7);
    // A full step of 2 from 4 would reach 6; the result stops at the target instead.
    EXPECT_EQ(Utils::approach(4, 5, 2), 5);
    // With no ratio given, the result is the end value. A ratio of 0.25 gives 2 + 4 * 0.25 = 3.
    EXPECT_EQ(Utils::lerp(2, 6), 6);
    EXPECT_EQ(Utils::lerp(2, 6, 0.25), 3);

    struct Case {
        double value, bound1, bound2, expected;
    };
    // The two bounds may come in either order, so the same three values are tried with 10, 0 and
    // with 0, 10. Equal bounds leave a single possible result.
    const Case clamps[] = {{5, 10, 0, 5},  {-3, 10, 0, 0},  {12, 10, 0, 10}, {5, 0, 10, 5},
                           {-3, 0, 10, 0}, {12, 0, 10, 10}, {7, 3, 3, 3}};
    for (const Case& c : clamps) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.bound1) + ", " +
                     std::to_string(c.bound2));
        EXPECT_EQ(Utils::clamp(c.value, c.bound1, c.bound2), c.expected);
    }
    // 15 lies 1.5 lengths into 0..10, so the result is 100 - 1.5 * 100 = -50. The clamped form
    // stops at 0, the end of a target range that runs downwards.
    EXPECT_EQ(Utils::scale(15, 0, 10, 100, 0), -50);
    EXPECT_EQ(Utils::scaleClamp(15, 0, 10, 100, 0), 0);
    // A source range of no width divides by zero: a nonzero offset gives infinity, and 0 / 0 gives
    // NaN.
    EXPECT_TRUE(std::isinf(Utils::scale(1, 2, 2, 0, 1)));
    EXPECT_TRUE(std::isnan(Utils::scale(2, 2, 2, 0, 1)));
}

TEST(UtilsMaths, Frames) {
    // The third argument is the count of numbers skipped between two frames, so 1 means a stride
    // of 2.
    EXPECT_EQ(Utils::frames(1, 5, 1), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Utils::frames(5, 1), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(Utils::frames(3, 3), (std::vector<int>{3}));
    // One more stride from 2147483647 would overflow an int, so the walk has to end without taking
    // it.
    EXPECT_EQ(Utils::frames(2147483645, 2147483647, 1), (std::vector<int>{2147483645, 2147483647}));
    // A skip of -1 makes the stride 0, which would never reach 5.
    EXPECT_THROW(Utils::frames(1, 5, -1), runtime::TextError);
}

TEST(UtilsMaths, ColourChannels) {
    EXPECT_EQ(Utils::getColorRGB(0x12, 0x34, 0x56), 0x123456);
    // Channels are shifted but not masked, so a red of 0x1ff spills above the red byte.
    EXPECT_EQ(Utils::getColorRGB(0x1ff), 0x1ff0000);
    EXPECT_EQ(Utils::getRed(0xff123456), 0x12);
    EXPECT_EQ(Utils::getGreen(0x123456), 0x34);
    EXPECT_EQ(Utils::getBlue(0x123456), 0x56);
    EXPECT_EQ(Utils::convertColor(static_cast<int>(0xff123456u)), 0x123456);
    EXPECT_EQ(Utils::convertColor(0x00abcdef), 0x00abcdef);

    // Lets the cases be written as unsigned ARGB literals, while colorLerp itself works on signed
    // ints.
    const auto lerp = [](std::uint32_t from, std::uint32_t to, double t) {
        return static_cast<std::uint32_t>(Utils::colorLerp(static_cast<int>(from), static_cast<int>(to), t));
    };
    // The change of a channel is cut towards zero before it is added. From 0xff down to 0 at 0.5
    // it is -127.5, cut to -127, which leaves 0x80; upwards it is 127, hence 0x7f two lines below.
    EXPECT_EQ(lerp(0xff000000, 0, 0.5), 0x80000000u);
    EXPECT_EQ(lerp(0xff000000, 0, 0.001), 0xff000000u);
    EXPECT_EQ(lerp(0x00000000, 0xff204060, 0.5), 0x7f102030u);
    EXPECT_EQ(lerp(0x11223344, 0x55667788, 0), 0x11223344u);
    // A ratio above 1 does not run past the end colour.
    EXPECT_EQ(lerp(0x11223344, 0x55667788, 1.5), 0x55667788u);
    EXPECT_EQ(static_cast<std::uint32_t>(Utils::colorLerp(0x11223344, static_cast<int>(0x55667788u))),
              0x55667788u);
}

TEST(UtilsMaths, Angles) {
    EXPECT_EQ(Utils::angle(0, 0, 1, 0), 0);
    // The surplus in the last digits comes from the DEG constant. The fourth case is the negative
    // counterpart plus 360, so it falls just short of 270 by the same amount.
    EXPECT_EQ(Utils::angle(0, 0, 0, 1), 90.00000000000267);
    EXPECT_EQ(Utils::angle(0, 0, -1, 0), 180.00000000000534);
    EXPECT_EQ(Utils::angle(0, 0, 0, -1), 269.9999999999973);
}

TEST(UtilsMaths, Distances) {
    EXPECT_EQ(Utils::distance(0, 0, 3, 4), 5);
    EXPECT_EQ(Utils::distance(3, 4), 5);
    EXPECT_EQ(Utils::distanceSquared(1, 1, 4, 5), 25);

    struct Case {
        std::string name;
        double x1, y1, w1, h1, x2, y2, w2, h2, expected;
    };
    // Each name tells where the second rectangle lies from the first. On one side the result is
    // the gap between facing edges: for "above", 20 - (5 + 4) = 11. At a corner both gaps count: 3
    // and 4 give 5. Overlap and contact give 0.
    const Case rects[] = {
        {"overlap", 0, 0, 10, 10, 5, 5, 10, 10, 0},
        {"shared edge", 0, 0, 10, 10, 10, 0, 10, 10, 0},
        {"below", 0, 0, 10, 10, 2, 15, 4, 4, 5},
        {"above", 0, 20, 10, 10, 2, 5, 4, 4, 11},
        {"right", 0, 0, 10, 10, 13, 2, 4, 4, 3},
        {"left", 20, 0, 10, 10, 2, 2, 4, 4, 14},
        {"corner below right", 0, 0, 10, 10, 13, 14, 4, 4, 5},
        {"corner above left", 20, 20, 10, 10, 0, 0, 17, 16, 5},
        {"corner below left", 20, 0, 10, 10, 0, 14, 17, 4, 5},
        {"corner above right", 0, 20, 10, 10, 13, 0, 4, 16, 5},
        {"touching corners", 0, 0, 10, 10, 10, 10, 5, 5, 0},
    };
    for (const Case& c : rects) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utils::distanceRects(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.expected);
    }

    struct PointCase {
        std::string name;
        double px, py, expected;
    };
    // Rectangle (10, 10, 10, 10).
    const PointCase points[] = {
        {"inside", 15, 15, 0},    {"on the edge", 20, 15, 0}, {"on a corner", 10, 10, 0},
        {"below", 15, 23, 3},     {"above", 15, 4, 6},        {"right", 24, 12, 4},
        {"left", 7, 12, 3},       {"below right", 23, 24, 5}, {"above right", 23, 6, 5},
        {"below left", 7, 24, 5}, {"above left", 7, 6, 5},
    };
    for (const PointCase& c : points) {
        SCOPED_TRACE(c.name);
        // The point comes first and the rectangle after it. For "below right", (23, 24) is 3 and 4
        // beyond the corner (20, 20), hence 5.
        EXPECT_EQ(Utils::distanceRectPoint(c.px, c.py, 10, 10, 10, 10), c.expected);
    }
}

TEST(UtilsMaths, StepTowardsAndAnchor) {
    Point p;
    // The default speed is 1 and the distance is 5, so a fifth of the offset (3, 4) is covered.
    Utils::stepTowards(p, 3, 4);
    EXPECT_DOUBLE_EQ(p.x, 0.6);
    EXPECT_DOUBLE_EQ(p.y, 0.8);
    // The scratch point holds the offset scaled to the speed.
    EXPECT_DOUBLE_EQ(Utils::point()->x, 0.6);
    EXPECT_DOUBLE_EQ(Utils::point()->y, 0.8);

    Point q;
    // The target is nearer than one step, so the point lands on it exactly instead of passing it.
    Utils::stepTowards(q, 0, 0.5);
    EXPECT_EQ(q, (Point{0, 0.5}));

    Mover m;
    // Mover offers x and y only through methods, so this call has to read and write by the
    // accessors, unlike the calls on Point.
    Utils::stepTowards(m, 10, 0, 4);
    EXPECT_EQ(m.x(), 4);

    Point leash{10, 0};
    // The point is 10 away and is pulled in to a distance of 3. With no distance given it lands on
    // the anchor, and a point already within reach, as in the last case, is not moved.
    Utils::anchorTo(leash, Point{0, 0}, 3);
    EXPECT_EQ(leash, (Point{3, 0}));
    Utils::anchorTo(leash, Point{1, 1});
    EXPECT_EQ(leash, (Point{1, 1}));
    Point near{1, 0};
    Utils::anchorTo(near, Point{0, 0}, 5);
    EXPECT_EQ(near, (Point{1, 0}));
}

TEST(UtilsMaths, PlacingAndRotating) {
    Point p;
    // Angle 0 and length 2 from the origin (1, 1) give (1 + 2, 1).
    Utils::angleXY(p, 0, 2, 1, 1);
    EXPECT_EQ(p, (Point{3, 1}));

    Point r{10, 0};
    Utils::rotateAround(r, Point{0, 0}, 90);
    // Not quite 0, because the RAD constant is slightly below pi / 180 and the turn falls just
    // short of 90 degrees.
    EXPECT_EQ(r.x, 4.646855476928891e-13);
    EXPECT_EQ(r.y, 10);
    Point s{10, 0};
    Utils::rotateAround(s, Point{0, 0}, 0, false);
    EXPECT_EQ(s, (Point{10, 0}));

    // A dynamic map works too; a field without a number reads as 0.
    runtime::Dynamic map = runtime::Dynamic::newMap();
    // The text counts as 0, so the step is the same as from the origin and the entry is
    // overwritten with a number.
    map.set("x", "not a number");
    map.set("y", 0);
    Utils::stepTowards(map, 3, 4);
    EXPECT_DOUBLE_EQ(map.get("x").asFloat(), 0.6);
    EXPECT_DOUBLE_EQ(map.get("y").asFloat(), 0.8);
}

TEST(UtilsMaths, ClampInRect) {
    Point p{-5, 50};
    // A margin of 2 leaves 2..18 for x and 2..28 for y.
    Utils::clampInRect(p, 0, 0, 20, 30, 2);
    EXPECT_EQ(p, (Point{2, 28}));
    Point q{0, 0};
    Utils::clampInRect(q, 0, 0, 10, 10, 8); // reversed bounds 8 and 2
    // Since clamping takes its bounds in either order, 8 and 2 act as 2..8 and 0 moves up to 2.
    EXPECT_EQ(q, (Point{2, 2}));
}

TEST(Mathematics, RoundsHalvesAwayFromZeroAndClamps) {
    struct Case {
        double x;
        int expected;
    };
    // Adding 0.5 and rounding down would turn -2.5 into -2, so the negative halves are listed
    // separately. NaN becomes 0, and a value too large for an int stops at the largest int.
    const Case cases[] = {{2.5, 3}, {-2.5, -3},      {0.49, 0},          {-0.49, 0},
                          {0, 0},   {notANumber, 0}, {1e300, 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Mathematics::round(c.x), c.expected);
    }
    // Here the order of the bounds matters, unlike in Utils::clamp: 5 is below the first bound 10,
    // so 10 is returned although the second bound is 0.
    EXPECT_EQ(Mathematics::clamp(5, 10, 0), 10);
    EXPECT_EQ(Mathematics::clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathematics::fclamp(-1.5, -1, 1), -1);
    EXPECT_EQ(Mathematics::fclamp(0.5, -1, 1), 0.5);
}
