/*
 * Checks the small geometry value types and the per-channel colour transform with hand-computed
 * results. The inputs are chosen so that nearly all results are exact in floating point and can be
 * compared with ==.
 */
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <gtest/gtest.h>

using namespace platform::geom;

TEST(Point, LengthNormalizeDistance) {
    Point p{3, 4};
    EXPECT_EQ(p.length(), 5);
    // Normalizing rescales to the given length: 3-4-5 becomes 6-8-10. The zero point below has no
    // direction and must stay zero instead of dividing by its length.
    p.normalize(10);
    EXPECT_EQ(p, (Point{6, 8}));
    Point zero;
    zero.normalize(5);
    EXPECT_EQ(zero, (Point{0, 0}));
    EXPECT_EQ(Point::distance({1, 1}, {4, 5}), 5);
}

TEST(Point, TextForm) {
    EXPECT_EQ((Point{1, 2.5}).toString(), "(x=1, y=2.5)");
    EXPECT_EQ((Point{-4.0, 0}).toString(), "(x=-4, y=0)");
}

TEST(Rectangle, EdgesAndEmptiness) {
    Rectangle r{2, 3, 10, 20};
    EXPECT_EQ(r.right(), 12);
    EXPECT_EQ(r.bottom(), 23);
    // Moving the left edge keeps the right edge at 12, so the width shrinks from 10 to 8.
    r.setLeft(4);
    EXPECT_EQ(r, (Rectangle{4, 3, 8, 20}));
    EXPECT_FALSE(r.isEmpty());
    EXPECT_TRUE((Rectangle{0, 0, 0, 5}).isEmpty());
    EXPECT_TRUE((Rectangle{0, 0, 5, -1}).isEmpty());
    EXPECT_EQ((Rectangle{0, 0, 10, 10}).toString(), "(x=0, y=0, w=10, h=10)");
}

TEST(Rectangle, Intersection) {
    struct Case {
        Rectangle a, b, expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}}, {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 0, 0}}, // touching edges do not overlap
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}}, {{0, 0, 10, 10}, {-5, 2, 7.5, 100}, {0, 2, 2.5, 8}},
    };
    // Each pair runs in both orders, since the result may not depend on which rectangle is asked.
    // In the last case x ends at -5 + 7.5 = 2.5 and y runs from 2 to 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toString() + " & " + c.b.toString());
        EXPECT_EQ(c.a.intersection(c.b), c.expected);
        EXPECT_EQ(c.b.intersection(c.a), c.expected);
    }
}

TEST(ColorTransform, RoundsAndClampsPerChannel) {
    ColorTransform t;
    EXPECT_EQ(t.transformPixel(0x80FF4020), 0x80FF4020u);
    t.redMultiplier = 0.5; // 0xFF * 0.5 = 127.5 -> 128
    t.greenOffset = 300;   // clamps to 255
    t.blueMultiplier = 0;  // 0
    t.alphaOffset = -200;  // 0x80 - 200 clamps to 0
    EXPECT_EQ(t.transformPixel(0x80FF4020), 0x0080FF00u);
}
