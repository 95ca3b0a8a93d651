/*
 * Checks the geometry that vector drawing commands produce, reading vertices and draw items
 * straight from the graphics object without rendering. Commands between a begin and an end of a
 * fill become triangles, and line commands become strokes or hairlines. All items share one vertex
 * array, and each names its part by a first index and a count. Tests measure bounds, filled area,
 * item order, texture coordinates and vertex colours.
 */
#include "platform/display/Graphics.h"

#include "platform/display/BitmapData.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using platform::display::BitmapData;
using platform::display::Graphics;
using platform::geom::Rectangle;

namespace {

// Sum of the triangles' areas: the even-odd filled area when nothing overlaps.
double filledArea(const Graphics& g) {
    double area = 0;
    const auto& v = g.vertices();
    for (const auto& item : g.drawItems()) {
        if (item.kind != Graphics::DrawItem::Kind::triangles) {
            continue;
        }
        // Every three vertices form one triangle. Testing i + 3 against the end of the range keeps
        // the loop from reading past the item's last full triangle.
        for (std::size_t i = item.first; i + 3 <= item.first + item.count; i += 3) {
            // Half the absolute cross product of two edges is the area, so the winding direction
            // of a triangle does not matter.
            area += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                             (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) /
                    2;
        }
    }
    return area;
}

} // namespace

TEST(Graphics, BoundsWithAndWithoutStrokes) {
    Graphics g;
    EXPECT_TRUE(g.isEmpty());
    EXPECT_EQ(g.bounds(true), Rectangle{});
    g.beginFill(0xFF0000);
    g.drawRect(10, 20, 30, 40);
    g.endFill();
    EXPECT_FALSE(g.isEmpty());
    EXPECT_EQ(g.bounds(false), (Rectangle{10, 20, 30, 40}));
    g.lineStyle(4, 0x00FF00);
    g.drawCircle(100, 100, 10);
    // The circle spans 90 to 110 on both axes. Joined with the rectangle, that gives 10 to 110
    // across and 20 to 110 down.
    EXPECT_EQ(g.bounds(false), (Rectangle{10, 20, 100, 90}));
    // Half the line width, 2, is added around the circle only. The rectangle was drawn before any
    // line style, so the left and top edges stay put.
    EXPECT_EQ(g.bounds(true), (Rectangle{10, 20, 102, 92}));
    g.clear();
    EXPECT_TRUE(g.isEmpty());
    // After clear the line style is gone: a path draws nothing.
    g.moveTo(0, 0);
    g.lineTo(5, 5);
    EXPECT_TRUE(g.isEmpty());
}

TEST(Graphics, EvenOddFillAreas) {
    struct Case {
        const char* name;
        void (*draw)(Graphics&);
        double area;
    };
    // The rounded rectangle has corner ellipses of diameter 4, hence radius 2: the corners
    // together lose (4 - pi) * 2 * 2 from 200.
    const Case cases[] = {
        {"rectangle", [](Graphics& g) { g.drawRect(0, 0, 10, 5); }, 50},
        {"negative size", [](Graphics& g) { g.drawRect(10, 5, -10, -5); }, 50},
        {"hole by even-odd",
         [](Graphics& g) {
             // The inner square is covered twice and so counts as outside: 100 - 36 = 64.
             g.drawRect(0, 0, 10, 10);
             g.drawRect(2, 2, 6, 6);
         },
         64},
        {"concave L by lines",
         [](Graphics& g) {
             // The last edge is left out, so the fill must close the path itself. The area is 10 x
             // 4 plus 4 x 6.
             g.moveTo(0, 0);
             g.lineTo(10, 0);
             g.lineTo(10, 4);
             g.lineTo(4, 4);
             g.lineTo(4, 10);
             g.lineTo(0, 10);
         },
         64},
        {"concave arrow",
         [](Graphics& g) {
             // A triangle of 50 loses a notch with base 10 and depth 3, which is 15.
             g.moveTo(0, 0);
             g.lineTo(10, 5);
             g.lineTo(0, 10);
             g.lineTo(3, 5);
         },
         35},
        {"two separate shapes",
         [](Graphics& g) {
             g.drawRect(0, 0, 2, 2);
             g.drawRect(5, 5, 3, 3);
         },
         13},
        {"circle", [](Graphics& g) { g.drawCircle(0, 0, 50); }, std::numbers::pi * 2500},
        {"round rectangle", [](Graphics& g) { g.drawRoundRect(0, 0, 20, 10, 4); },
         200 - (4 - std::numbers::pi) * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graphics g;
        g.beginFill(0x123456, 0.5);
        c.draw(g);
        g.endFill();
        // Curves are made of straight pieces, so their area is slightly off. The limit is half a
        // percent of each expected area.
        EXPECT_NEAR(filledArea(g), c.area, c.area * 0.005);
    }
}

TEST(Graphics, FillsAndStrokesKeepCommandOrder) {
    Graphics g;
    auto image = std::make_shared<BitmapData>(3, 5);
    g.beginBitmapFill(image);
    g.drawRect(0, 0, 6, 10);
    g.endFill();
    g.lineStyle(0, 0xFF0000);
    g.moveTo(0, 0);
    g.lineTo(10, 0);
    // Without arguments this ends the line style; otherwise the next rectangle would add a stroke
    // item and the count would not be 3.
    g.lineStyle();
    g.beginFill(0x0000FF);
    g.drawRect(0, 0, 1, 1);
    g.endFill();
    const auto& items = g.drawItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].bitmap, image);
    EXPECT_TRUE(items[0].repeat);
    EXPECT_EQ(items[1].kind, Graphics::DrawItem::Kind::hairlines);
    EXPECT_EQ(items[2].kind, Graphics::DrawItem::Kind::triangles);
    // Bitmap fill UVs: local (6, 10) is two repeats across and down.
    float maxU = 0;
    float maxV = 0;
    for (std::size_t i = items[0].first; i < items[0].first + items[0].count; ++i) {
        maxU = std::max(maxU, g.vertices()[i].u);
        maxV = std::max(maxV, g.vertices()[i].v);
    }
    EXPECT_FLOAT_EQ(maxU, 2);
    EXPECT_FLOAT_EQ(maxV, 2);
}

TEST(Graphics, VerticalGradientColoursByStop) {
    Graphics g;
    platform::geom::Matrix box;
    // A quarter turn makes the gradient run down the y axis, over the box's height of 100.
    box.createGradientBox(10, 100, std::numbers::pi / 2, 0, 0);
    g.beginGradientFill(platform::display::GradientType::LINEAR, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                        &box);
    g.drawRect(0, 0, 10, 100);
    g.endFill();
    // Vertex colours are premultiplied RGBA bytes (R lowest): red on top, blue at the bottom.
    for (const auto& v : g.vertices()) {
        // Only vertices exactly on the two ends are checked, as those between hold mixed colours.
        if (v.y == 0) {
            EXPECT_EQ(v.color, 0xFF0000FFu);
        } else if (v.y == 100) {
            EXPECT_EQ(v.color, 0xFFFF0000u);
        }
    }
}
