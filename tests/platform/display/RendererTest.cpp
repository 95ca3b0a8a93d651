/*
 * Draws small scenes through the whole display pipeline and checks the pixels that come back, the
 * number of draw calls and the number of texture uploads. Most tests fill the stage, run one frame
 * and probe chosen pixels just inside and just outside each shape, so an error of one pixel shows.
 * Others draw the same scene along two paths, such as atlas cell and own texture or GPU and CPU,
 * and count differing pixels. Drawing into bitmaps and render hooks are covered as well, including
 * how they behave during a frame that is not drawn or that fails.
 */
#include "platform/display/Bitmap.h"
#include "platform/display/Graphics.h"
#include "platform/display/RenderFixture.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stats.h"
#include "platform/display/Tile.h"
#include "platform/display/Tilemap.h"
#include "platform/display/Tileset.h"
#include "platform/events/RenderEvent.h"
#include "platform/filters/ColorMatrixFilter.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace platform;
using display::Bitmap;
using display::BitmapData;
using display::Shape;
using display::Sprite;
using platform::rendertest::expectProbes;
using platform::rendertest::Probe;

namespace {

// Opaque colours in ARGB order. Black is also what an untouched stage pixel reads in these tests,
// so it serves as the expected value just outside a shape.
constexpr std::uint32_t R = 0xFFFF0000;
constexpr std::uint32_t G = 0xFF00FF00;
constexpr std::uint32_t B = 0xFF0000FF;
constexpr std::uint32_t W = 0xFFFFFFFF;
constexpr std::uint32_t K = 0xFF000000;
constexpr std::uint32_t M = 0xFFFF00FF;

class RendererTest : public platform::rendertest::RenderFixture {
protected:
    // Several bitmaps may share the same data. Each new one goes on top of those already on the
    // stage, so the order of calls is the drawing order.
    std::shared_ptr<Bitmap> addBitmap(std::shared_ptr<BitmapData> data, double x, double y) {
        auto bitmap = std::make_shared<Bitmap>(std::move(data));
        bitmap->setX(x);
        bitmap->setY(y);
        stage->addChild(bitmap);
        return bitmap;
    }
    std::shared_ptr<Shape> addShape() {
        auto shape = std::make_shared<Shape>();
        stage->addChild(shape);
        return shape;
    }
};

} // namespace

TEST_F(RendererTest, ClearsToTheStageColour) {
    stage->setColor(0x336699);
    auto f = frame();
    // The two probes are opposite corners of the 320 x 560 window, so a clear that misses part of
    // it is noticed.
    expectProbes(*f, {{0, 0, 0xFF336699}, {319, 559, 0xFF336699}});
}

TEST_F(RendererTest, BitmapsLandOnExactPixels) {
    auto quad = bitmapOf(2, 2, {R, G, B, W});
    addBitmap(quad, 10, 20);
    addBitmap(quad, 30.4, 40.6); // AUTO snapping rounds the translation
    // Each texel becomes a 3 x 3 block, so the image covers 60 to 65 on both axes: red up to 62,
    // green from x = 63, and nothing at 66.
    auto big = addBitmap(quad, 60, 60);
    big->setScaleX(3);
    big->setScaleY(3);
    auto flipped = addBitmap(quad, 100, 20);
    // A negative scale mirrors the image about its own x position. The first column therefore
    // lands on pixel 99 and the second on 98, while pixel 100 stays empty.
    flipped->setScaleX(-1);
    auto turned = addBitmap(quad, 150, 20);
    // The turn is clockwise about the top left corner: the image's x axis points down and its y
    // axis points left. Red lands at (149, 20), green below it and blue to its left.
    turned->setRotation(90);
    auto faint = addBitmap(quad, 200, 20);
    // Half of 255 is 127.5, which is stored as 0x80 over black.
    faint->setAlpha(0.5);
    auto hidden = addBitmap(quad, 220, 20);
    hidden->setVisible(false);
    auto f = frame();
    expectProbes(*f,
                 {
                     {10, 20, R},  {11, 20, G},           {10, 21, B},           {11, 21, W},  {9, 20, K},
                     {12, 20, K},  {10, 22, K},           {30, 41, R},           {31, 42, W},  {60, 60, R},
                     {62, 62, R},  {63, 60, G},           {65, 65, W},           {66, 66, K},  {99, 20, R},
                     {98, 20, G},  {100, 20, K},          {149, 20, R},          {149, 21, G}, {148, 20, B},
                     {150, 20, K}, {200, 20, 0xFF800000}, {201, 21, 0xFF808080}, {220, 20, K},
                 });
}

TEST_F(RendererTest, NestedTransformsAlphaAndScrollRect) {
    auto white = std::make_shared<BitmapData>(2, 2, true, W);
    auto parent = std::make_shared<Sprite>();
    parent->setX(100);
    parent->setY(100);
    // Position and size both scale with the parent: the child starts at 100 + 2 * 5 = 110 and its
    // 2 pixels become 4, so it covers 110 to 113. The alphas multiply to 0.25, and 0.25 * 255
    // rounds to 0x40.
    parent->setScaleX(2);
    parent->setScaleY(2);
    parent->setAlpha(0.5);
    auto child = std::make_shared<Bitmap>(white);
    child->setX(5);
    child->setY(5);
    child->setAlpha(0.5);
    parent->addChild(child);
    stage->addChild(parent);

    auto window = std::make_shared<Sprite>();
    window->setX(200);
    window->setY(300);
    window->setScrollRect(geom::Rectangle{10, 10, 20, 20});
    auto strip = bitmapOf(40, 1, std::vector<std::uint32_t>(40, R));
    for (int x = 0; x < 40; ++x) {
        // The colour change at 10 and at 30 matches the edges of the scroll rectangle. Window
        // pixel 200 shows column 10 and pixel 219 shows column 29, so a shift of one pixel would
        // bring in green or blue.
        strip->setPixel32(x, 0, x < 10 ? G : (x < 30 ? R : B));
    }
    auto stripBitmap = std::make_shared<Bitmap>(strip);
    // One row is stretched to 40 so that the strip still covers the scroll rectangle's rows 10 to
    // 29.
    stripBitmap->setScaleY(40);
    window->addChild(stripBitmap);
    stage->addChild(window);

    auto f = frame();
    expectProbes(*f, {
                         // 0.5 x 0.5 of white over black.
                         {110, 110, 0xFF404040},
                         {113, 113, 0xFF404040},
                         {109, 110, K},
                         {114, 113, K},
                         // Content shifted by (-10, -10) and clipped to 20 x 20.
                         {200, 300, R},
                         {219, 319, R},
                         {199, 300, K},
                         {220, 300, K},
                         {200, 320, K},
                         {200, 299, K},
                     });
}

TEST_F(RendererTest, VectorFillsFollowThePixelCentreRule) {
    auto shape = addShape();
    auto& g = shape->graphics();
    g.beginFill(0xFF0000);
    g.drawRect(10, 10, 5, 5);
    // A pixel is filled when its centre is inside. The left edge at 20.5 passes through the centre
    // of pixel 20 and includes it; the right edge at 23.5 passes through that of pixel 23 and
    // leaves it out.
    g.drawRect(20.5, 10, 3, 1);
    g.endFill();
    g.beginFill(0x00FF00);
    g.drawRect(40, 10, 20, 20);
    // The second rectangle lies within the same fill, so it cuts a hole from 45 to 54 on x and 15
    // to 24 on y.
    g.drawRect(45, 15, 10, 10);
    g.endFill();
    g.beginFill(0x0000FF);
    // The outline is concave and left open. The probe at (80, 20) lies in the notch and would turn
    // blue if the shape were filled as its convex hull.
    g.moveTo(70, 10);
    g.lineTo(90, 10);
    g.lineTo(90, 14);
    g.lineTo(74, 14);
    g.lineTo(74, 30);
    g.lineTo(70, 30);
    g.endFill();
    // Half alpha reveals any overlap between the triangles of the circle: a pixel covered twice
    // would come out brighter than 0x80.
    g.beginFill(0xFFFFFF, 0.5);
    g.drawCircle(110, 30, 10);
    g.endFill();
    g.lineStyle(0, 0xFFFF00);
    // The hairline runs through the centres of row 200, so just that row is lit and rows 199 and
    // 201 stay black.
    g.moveTo(10, 200.5);
    g.lineTo(30, 200.5);
    // A line of width 4 reaches 2 to each side of y = 220, which covers rows 218 to 221.
    g.lineStyle(4, 0x00FFFF);
    g.moveTo(10, 220);
    g.lineTo(50, 220);
    auto f = frame();
    expectProbes(*f, {
                         {10, 10, R},  {14, 14, R},           {15, 15, K},           {9, 10, K},
                         {15, 10, K},  {20, 10, R},           {22, 10, R},           {23, 10, K},
                         {19, 10, K},  {21, 11, K},           {40, 10, G},           {59, 29, G},
                         {44, 20, G},  {45, 15, K},           {54, 24, K},           {55, 25, G},
                         {70, 10, B},  {89, 13, B},           {73, 29, B},           {80, 20, K},
                         {74, 14, K},  {110, 30, 0xFF808080}, {101, 30, 0xFF808080}, {110, 20, 0xFF808080},
                         {121, 30, K}, {119, 39, K},          {10, 200, 0xFFFFFF00}, {29, 200, 0xFFFFFF00},
                         {20, 199, K}, {20, 201, K},          {30, 218, 0xFF00FFFF}, {30, 221, 0xFF00FFFF},
                         {30, 217, K}, {30, 222, K},
                     });
}

TEST_F(RendererTest, VerticalGradientRunsFromTheFirstColourOnTop) {
    auto shape = addShape();
    geom::Matrix box;
    // The quarter turn makes the gradient run along y, from 0 to 100.
    box.createGradientBox(10, 100, std::numbers::pi / 2, 0, 0);
    auto& g = shape->graphics();
    g.beginGradientFill(display::GradientType::LINEAR, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, &box);
    g.drawRect(0, 0, 10, 100);
    g.endFill();
    auto f = frame();
    // Red and blue may be off by 3 levels, as interpolation rounds differently. Green must be
    // exactly 0, because neither end colour contains any.
    auto near = [&](int x, int y, int r, int b) {
        std::uint32_t c = f->getPixel32(x, y);
        EXPECT_NEAR(int((c >> 16) & 0xFF), r, 3) << "at " << y;
        EXPECT_EQ((c >> 8) & 0xFF, 0u);
        EXPECT_NEAR(int(c & 0xFF), b, 3) << "at " << y;
    };
    near(5, 0, 254, 1);
    // Colour is taken at the pixel centre: row 50 is sampled at 50.5 of 100, so red and blue both
    // lie close to half. Rows 0 and 99 therefore also miss the pure end colours slightly.
    near(5, 50, 127, 128);
    near(5, 99, 1, 254);
    EXPECT_EQ(f->getPixel32(5, 100), K);
}

TEST_F(RendererTest, BitmapFillsRepeatOnTexturesWithoutPowerOfTwoSides) {
    // 3 x 5 texels, each a different colour.
    std::vector<std::uint32_t> texels;
    // Red alone grows by 17 for each texel, from 0 to 238, so no two texels are equal and a wrong
    // texel cannot pass unnoticed.
    for (int i = 0; i < 15; ++i) {
        texels.push_back(0xFF000000u | std::uint32_t(i * 17) << 16 | std::uint32_t(255 - i * 13) << 8 |
                         std::uint32_t(i * 5));
    }
    auto image = bitmapOf(3, 5, texels);
    struct Case {
        const char* name;
        double x;
        double y;
        bool useMatrix;
        bool repeat;
    };
    const Case cases[] = {{"repeat from the local origin", 0, 0, false, true},
                          {"repeat through a matrix", 7, 3, true, true},
                          {"clamped without repeat", 7, 3, true, false}};
    int row = 0;
    for (const Case& c : cases) {
        auto shape = addShape();
        geom::Matrix m;
        m.scale(2, 1);
        // Each case draws in its own band, 40 pixels high. The matrix moves down with the band, so
        // the image keeps the same offset within each one.
        m.translate(c.x, c.y + row * 40);
        shape->graphics().beginBitmapFill(image, c.useMatrix ? &m : nullptr, c.repeat);
        shape->graphics().drawRect(0, row * 40, 21, 30);
        shape->graphics().endFill();
        ++row;
    }
    auto f = frame();
    row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int mismatches = 0;
        for (int y = row * 40; y < row * 40 + 30; ++y) {
            for (int x = 0; x < 21; ++x) {
                // This undoes the fill matrix at the pixel centre: subtract the translation, then
                // halve x. The case without a matrix needs no band offset because it is the first
                // one, at row 0.
                double u = c.useMatrix ? (x + 0.5 - c.x) / 2 : x + 0.5;
                double v = c.useMatrix ? (y + 0.5 - c.y - row * 40) : y + 0.5;
                int tu = int(std::floor(u));
                int tv = int(std::floor(v));
                if (c.repeat) {
                    // The remainder keeps the sign of its left side, so 3 is added to bring it
                    // back in range. At x = 0 with an offset of 7, u is -3.25, tu is -4, the
                    // remainder is -1 and the texel is 2.
                    tu = ((tu % 3) + 3) % 3;
                    tv = ((tv % 5) + 5) % 5;
                } else {
                    // Without repeat, positions beyond the image take its nearest edge texel.
                    tu = std::clamp(tu, 0, 2);
                    tv = std::clamp(tv, 0, 4);
                }
                if (f->getPixel32(x, y) != texels[std::size_t(tv * 3 + tu)]) {
                    ++mismatches;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
        // The first pixel to the right of the 21 wide rectangle must stay black.
        EXPECT_EQ(f->getPixel32(21, row * 40), K);
        ++row;
    }
}

TEST_F(RendererTest, TileMapsShowNoBorderTexels) {
    // Three 4 x 4 cells on a sheet, each inside a 1 px magenta border.
    auto sheet = std::make_shared<BitmapData>(18, 6, true, M);
    const std::uint32_t interiors[3] = {R, G, B};
    auto tileset = std::make_shared<display::Tileset>(sheet);
    for (int cell = 0; cell < 3; ++cell) {
        sheet->fillRect({double(cell * 6 + 1), 1, 4, 4}, interiors[cell]);
        // Identifiers are handed out in order from 0, and the placements below use them to choose
        // the colour of a tile.
        EXPECT_EQ(tileset->addRect({double(cell * 6 + 1), 1, 4, 4}), cell);
    }
    auto map = std::make_shared<display::Tilemap>(300, 200, tileset, false);
    struct Placement {
        int id;
        double x;
        double y;
        double scale;
        double rotation;
    };
    // Fractional positions, scales and turns are where sampling could slip into the border. The
    // tiles at (295, 20) and (250, 195) cross the edge of the 300 x 200 map, and identifier 7 is
    // not in the tileset, so that tile must draw nothing.
    const Placement placements[] = {
        {0, 10, 10, 1, 0},    {1, 20.25, 10.75, 1, 0}, {2, 30, 10, 2.5, 0}, {0, 50, 10, 0.75, 0},
        {1, 80, 20, 1.5, 30}, {2, 120, 20, 3, 45},     {0, 160, 20, -2, 0}, {1, 200, 40, 1.3, -73},
        {2, 295, 20, 3, 0},   {0, 250, 195, 4, 10},    {7, 10, 100, 1, 0},
    };
    for (const Placement& p : placements) {
        auto tile = std::make_shared<display::Tile>(p.id, p.x, p.y, p.scale, p.scale, p.rotation);
        map->addTile(tile);
    }
    map->setX(5);
    map->setY(7);
    stage->addChild(map);
    auto f = frame();
    int borderPixels = 0;
    int outsideClip = 0;
    // The area scanned is larger than the map, which sits at 5 to 304 by 7 to 206 on the stage, so
    // tiles that pass its right or bottom edge are caught.
    for (int y = 0; y < 260; ++y) {
        for (int x = 0; x < 320; ++x) {
            std::uint32_t c = f->getPixel32(x, y);
            borderPixels += c == M;
            bool inside = x >= 5 && x < 305 && y >= 7 && y < 207;
            outsideClip += !inside && c != K;
        }
    }
    EXPECT_EQ(borderPixels, 0);
    EXPECT_EQ(outsideClip, 0);
    // Tile positions are offset by the map's (5, 7). The blue tile scaled by 2.5 is 10 pixels wide
    // and covers 35 to 44, and the one at 295 starts at 300 and is cut after 304.
    expectProbes(*f, {{15, 17, R},
                      {18, 20, R},
                      {19, 17, K},
                      {35, 17, B},
                      {44, 26, B},
                      {45, 17, K},
                      {300, 27, B},
                      {304, 27, B},
                      {305, 27, K},
                      {15, 107, K}});
}

TEST_F(RendererTest, TileAlphaAndOrder) {
    auto sheet = std::make_shared<BitmapData>(2, 1, true, W);
    sheet->setPixel32(1, 0, R);
    auto tileset =
        std::make_shared<display::Tileset>(sheet, std::vector<geom::Rectangle>{{0, 0, 1, 1}, {1, 0, 1, 1}});
    auto map = std::make_shared<display::Tilemap>(50, 50, tileset, false);
    auto under = std::make_shared<display::Tile>(0, 10, 10, 4, 4);
    auto over = std::make_shared<display::Tile>(1, 10, 10, 2, 2);
    // The upper tile is red at half alpha over white: red stays 255 while green and blue fall to
    // 0x7F. It covers only 2 x 2 pixels, so (12, 12) still shows the lower tile.
    over->setAlpha(0.5);
    map->addTile(under);
    map->addTile(over);
    auto hidden = std::make_shared<display::Tile>(1, 20, 20, 2, 2);
    hidden->setVisible(false);
    map->addTile(hidden);
    stage->addChild(map);
    auto f = frame();
    expectProbes(*f, {{10, 10, 0xFFFF7F7F}, {12, 12, W}, {20, 20, K}});
    map->removeTile(over);
    // The invisible tile still counts, although it draws nothing.
    EXPECT_EQ(map->numTiles(), 2);
    f = frame();
    expectProbes(*f, {{10, 10, W}});
}

TEST_F(RendererTest, GpuColourMatrixMatchesTheCpu) {
    auto source = std::make_shared<BitmapData>(16, 16, true, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The channels vary at different rates over the 256 pixels, so a matrix that mixes
            // them up gives visibly different results. Blue wraps at 256 to stay within its byte.
            source->setPixel32(x, y,
                               0xFF000000u | std::uint32_t(x * 17) << 16 | std::uint32_t(y * 16 + 3) << 8 |
                                   std::uint32_t((x * 31 + y * 7) & 0xFF));
        }
    }
    // Each matrix has four rows of five numbers, the last being an offset in channel units. The
    // third one leaves the range on purpose: red 17 becomes 2 * 17 - 60 = -26 and red 255 becomes
    // 450, so both ways of clamping are compared.
    const std::vector<std::vector<double>> matrices = {
        {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0},
        {0.5, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 1, 0},
        {2, 0, 0, 0, -60, 0, 1, 0, 0, 100, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0},
        {0.3086, 0.6094, 0.082, 0, 0, 0.3086, 0.6094, 0.082, 0, 0,
         0.3086, 0.6094, 0.082, 0, 0, 0,      0,      0,     1, 0},
        {0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 1, 0},
    };
    for (std::size_t i = 0; i < matrices.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "matrix " << i);
        auto list = std::make_shared<std::vector<double>>(matrices[i]);
        auto filter = std::make_shared<filters::ColorMatrixFilter>(list);
        auto bitmap = addBitmap(source, 0, 0);
        bitmap->setFilters({filter});
        auto expected = std::make_shared<BitmapData>(16, 16, true, 0);
        // The CPU result is the reference, and the comparison below allows no rounding difference
        // at all.
        expected->applyFilter(source, source->rect(), {0, 0}, filter);
        auto f = frame();
        int mismatches = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                mismatches += f->getPixel32(x, y) != expected->getPixel32(x, y);
            }
        }
        EXPECT_EQ(mismatches, 0);
        // Without this the bitmap of one matrix would remain under that of the next.
        stage->removeChild(bitmap);
    }
}

TEST_F(RendererTest, AFilterSeesLaterChangesToItsSharedList) {
    auto list = std::make_shared<std::vector<double>>(
        std::vector<double>{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    auto white = std::make_shared<BitmapData>(4, 4, true, W);
    auto a = addBitmap(white, 0, 0);
    auto b = addBitmap(white, 10, 0);
    // Each bitmap has its own filter object, but both filters hold the same list.
    a->setFilters({std::make_shared<filters::ColorMatrixFilter>(list)});
    b->setFilters({std::make_shared<filters::ColorMatrixFilter>(list)});
    expectProbes(*frame(), {{0, 0, W}, {10, 0, W}});
    (*list)[0] = 0;
    (*list)[6] = 0.5;
    // Entries 0 and 6 scale red and green. White therefore turns into no red, half green and full
    // blue in both bitmaps, without the filters being set again.
    expectProbes(*frame(), {{0, 0, 0xFF0080FF}, {10, 0, 0xFF0080FF}});
}

TEST_F(RendererTest, DrawCallsGrowWithTexturesNotObjects) {
    auto red = std::make_shared<BitmapData>(2, 2, true, R);
    auto blue = std::make_shared<BitmapData>(2, 2, true, B);
    for (int i = 0; i < 100; ++i) {
        // Integer division lays the bitmaps out as two rows of 50, spaced 3 pixels apart.
        addBitmap(red, i % 50 * 3, i / 50 * 3);
    }
    frame();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 1);
    // Small images share an atlas page: interleaving them breaks no batch.
    stage->removeChildren();
    for (int i = 0; i < 10; ++i) {
        addBitmap(i % 2 ? red : blue, i * 3, 0);
    }
    auto f = frame();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 1);
    // Even positions are blue and odd ones red, so the last image, at x = 27, is red. The colours
    // show that sharing one draw does not mix up the images.
    expectProbes(*f, {{0, 0, B}, {3, 0, R}, {28, 1, R}});
    // Images too large for a cell keep their own textures: a draw each time the texture changes.
    auto wideRed = std::make_shared<BitmapData>(130, 1, true, R);
    auto wideBlue = std::make_shared<BitmapData>(130, 1, true, B);
    stage->removeChildren();
    // Neighbours in drawing order never share a texture here, so none of the ten can join the draw
    // before it. Each image has its own row and stays visible.
    for (int i = 0; i < 10; ++i) {
        addBitmap(i % 2 ? wideRed : wideBlue, 0, i);
    }
    f = frame();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 10);
    expectProbes(*f, {{0, 0, B}, {129, 1, R}});
}

// A bitmap drawn from an atlas cell shows exactly what its own texture shows, whatever the transform
// and filtering, and nothing of the cells around it.
TEST_F(RendererTest, AtlasCellsDrawAsTheImagesOwnTexture) {
    const struct {
        const char* name;
        double x;
        double y;
        double scale;
        double rotation;
        bool smoothing;
    } cases[] = {
        {"unscaled", 10, 10, 1, 0, false},
        {"scaled by 2.5", 10.25, 10.75, 2.5, 0, false},
        {"scaled by 1.5, smoothed", 10.3, 10.6, 1.5, 0, true},
        {"turned 30 degrees", 60.4, 20.2, 3.7, 30, false},
        {"turned 45 degrees, smoothed", 60.4, 20.2, 3.3, 45, true},
        {"flipped", 100, 10, -2.25, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage->removeChildren();
        // Green and blue edges, black-free inside; every neighbouring cell is solid red.
        auto image = bitmapOf(5, 4, {G, B, G, B, G, B, W, W, W, B, G, W, W, W, G, B, G, B, G, B});
        // Asking for the region first gives the image its place in the atlas before the neighbours
        // take theirs. The assertion ensures that there is a texture to compare against.
        ASSERT_NE(image->getTextureRegion(*stage->context3D()).texture, nullptr);
        std::vector<std::shared_ptr<BitmapData>> neighbours;
        // The vector keeps the neighbours alive until both frames are drawn.
        for (int i = 0; i < 63; ++i) {
            neighbours.push_back(std::make_shared<BitmapData>(5, 4, true, R));
            neighbours.back()->getTextureRegion(*stage->context3D());
        }
        auto shown = addBitmap(image, c.x, c.y);
        shown->setScaleX(c.scale);
        // Only the horizontal scale may be negative, so the flipped case mirrors left to right and
        // stays upright.
        shown->setScaleY(std::abs(c.scale));
        shown->setRotation(c.rotation);
        shown->setSmoothing(c.smoothing);
        auto fromAtlas = frame();
        // A change after placement moves the image to a texture of its own, with the same pixels.
        image->setPixel32(0, 0, G);
        auto fromOwn = frame();
        int differing = 0;
        int bled = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = fromAtlas->getPixel32(x, y);
                differing += p != fromOwn->getPixel32(x, y) ? 1 : 0;
                // Green, blue and white mix with red below both other channels; red never does.
                const std::uint32_t red = p >> 16 & 0xFF;
                // Shifts bind tighter than the mask, so this reads single channels. Black
                // background pixels have equal channels and are not counted.
                bled += red > (p >> 8 & 0xFF) || red > (p & 0xFF) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(bled, 0);
    }
}

// Opaque images draw without blending; the pixels must be those blending gives, and the state must
// not leak into the translucent draws that follow.
TEST_F(RendererTest, OpaqueImagesDrawAsBlendedOnes) {
    auto under = addShape();
    under->graphics().beginFill(0xFF0000);
    under->graphics().drawRect(0, 0, 320, 560);
    std::vector<std::uint32_t> texels;
    for (int i = 0; i < 130 * 3; ++i) {
        texels.push_back(i % 3 == 0 ? G : (i % 3 == 1 ? B : W));
    }
    auto opaque = bitmapOf(130, 3, texels);
    // A fractional position and uneven scales with smoothing make most pixels a mix of texels,
    // which exercises more than a plain copy would.
    auto shown = addBitmap(opaque, 0.3, 10.6);
    shown->setScaleX(1.7);
    shown->setScaleY(2.5);
    shown->setSmoothing(true);
    auto faint = addBitmap(opaque, 0, 40);
    faint->setAlpha(0.5);
    // This image is translucent throughout and comes after the opaque ones, so it would cover the
    // red completely if blending were still off.
    auto halo = addBitmap(std::make_shared<BitmapData>(130, 1, true, 0x80FFFFFF), 0, 50);
    auto f = frame();
    // What a blended draw of the same image gives: the same image with one texel a shade off opaque.
    texels[0] = 0xFE00FF00;
    auto blended = bitmapOf(130, 3, texels);
    shown->setBitmapData(blended);
    faint->setBitmapData(blended);
    auto g = frame();
    int differing = 0;
    // The scaled image spans about 0.3 to 221.3 by 10.6 to 18.1. The range stays clear of its
    // edges and of the altered first texel, whose influence with smoothing ends near x = 2.9.
    for (int y = 12; y < 18; ++y) {
        for (int x = 4; x < 220; ++x) {
            differing += f->getPixel32(x, y) != g->getPixel32(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // At half alpha, and for a translucent image next, the red beneath still shows.
    for (const auto& [x, y] : {std::pair{0, 40}, std::pair{2, 40}, std::pair{0, 50}}) {
        EXPECT_GT(f->getPixel32(x, y) >> 16 & 0xFF, 0x40u) << x << ", " << y;
        EXPECT_GT(f->getPixel32(x, y) >> 8 & 0xFF, 0x40u) << x << ", " << y;
    }
    // Row 60 lies below every image, so the fill beneath must be unchanged there.
    expectProbes(*f, {{0, 60, R}});
}

// A large, mostly empty image drawn one to one shows the same pixels whether its empty cells are
// skipped and its opaque ones drawn unblended, or the whole image is drawn blended, at full alpha and
// faded.
TEST_F(RendererTest, EmptyPartsOfALargeImageAreSkippedWithoutChange) {
    auto under = addShape();
    under->graphics().beginFill(0x336699);
    under->graphics().drawRect(0, 0, 320, 560);
    auto sparse = std::make_shared<BitmapData>(256, 128, true, 0);
    // Content across cell edges and at the image's own edges, translucent and opaque.
    sparse->fillRect({30, 30, 5, 70}, 0x80FF8000);
    sparse->fillRect({0, 0, 2, 2}, W);
    sparse->fillRect({250, 120, 6, 8}, 0xC000FF00);
    sparse->fillRect({100, 63, 60, 2}, 0xFFFF00FF);
    sparse->fillRect({41, 37, 50, 30}, 0xFF123456);
    sparse->fillRect({60, 50, 10, 5}, 0x40FFFFFF);
    auto shown = addBitmap(sparse, 10, 20);
    // A faint texel every 8 pixels leaves no cell empty or opaque: nothing to skip or draw unblended.
    auto full = sparse->clone();
    // The marks sit at column and row 5 of each 8 x 8 block and overwrite whatever was there, so
    // the comparison below has to leave them out.
    for (int y = 5; y < 128; y += 8) {
        for (int x = 5; x < 256; x += 8) {
            full->setPixel32(x, y, 0x01010101);
        }
    }
    for (const double alpha : {1.0, 0.5}) {
        SCOPED_TRACE(alpha);
        shown->setAlpha(alpha);
        shown->setBitmapData(sparse);
        auto trimmed = frame();
        // The test proves something only if the two images really take different paths: the first
        // must be trimmed and the second must not be.
        ASSERT_TRUE(sparse->coverage().trimmed);
        // The background fill is one of these draws, so at most two remain for the image.
        EXPECT_LT(renderer->drawCallsLastFrame(), 4);
        shown->setBitmapData(full);
        auto whole = frame();
        ASSERT_FALSE(full->coverage().trimmed);
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The image stands at (10, 20), which is subtracted to find the marked texels. The
                // limits 266 and 148 are its right and bottom edges.
                const bool marked =
                    x >= 10 && y >= 20 && (x - 10) % 8 == 5 && (y - 20) % 8 == 5 && x < 266 && y < 148;
                differing += !marked && trimmed->getPixel32(x, y) != whole->getPixel32(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
        if (alpha == 1) {
            // At (265, 147) green with alpha 0xC0 lies over the fill: 255 * 0.753 + 102 * 0.247 is
            // about 217, or 0xD9. At (200, 100) the image is empty and the fill shows unchanged.
            expectProbes(*trimmed, {{10, 20, W},
                                    {9, 20, 0xFF336699},
                                    {200, 100, 0xFF336699},
                                    {265, 147, 0xFF0DD926},
                                    {60, 70, 0xFF123456}});
        } else {
            // The opaque block, faded, still lets the fill beneath through.
            expectProbes(*trimmed, {{60, 70, 0xFF224D77}});
        }
    }
}

TEST_F(RendererTest, UnchangedContentUploadsNoTexture) {
    auto image = std::make_shared<BitmapData>(8, 8, true, R);
    addBitmap(image, 0, 0);
    frame();
    // The first frame has already uploaded the image, so the count taken here is the base for the
    // frames that follow.
    auto uploads = BitmapData::uploadCount();
    frame();
    frame();
    EXPECT_EQ(BitmapData::uploadCount(), uploads);
    image->setPixel32(1, 1, G);
    image->setPixel32(2, 2, G);
    // Two writes between frames cost one upload, because the changes are sent together when the
    // image is next drawn.
    auto f = frame();
    EXPECT_EQ(BitmapData::uploadCount(), uploads + 1);
    expectProbes(*f, {{1, 1, G}, {0, 0, R}});
}

TEST_F(RendererTest, RenderHooksRunInDisplayOrderWithTheBatchFlushed) {
    std::vector<std::string> order;
    auto red = std::make_shared<BitmapData>(2, 2, true, R);
    auto first = std::make_shared<Sprite>();
    first->setName("first");
    auto second = std::make_shared<Sprite>();
    second->setName("second");
    addBitmap(red, 0, 0);
    stage->addChild(first);
    first->addChild(second);
    std::uint32_t seenByHook = 0;
    // One listener serves both sprites and tells them apart by the current target, which is the
    // sprite being rendered.
    auto hook = events::makeListener<events::RenderEvent>([&](events::RenderEvent& e) {
        auto* target = dynamic_cast<display::DisplayObject*>(e.currentTarget());
        order.push_back(target->name());
        EXPECT_EQ(e.renderer(), renderer);
        // What was drawn before the hook is already in the target.
        seenByHook = renderer->readBackBuffer()->getPixel32(0, 0);
    });
    first->addEventListener(events::RenderEvent::RENDER_OPENGL, hook);
    second->addEventListener(events::RenderEvent::RENDER_OPENGL, hook);
    frame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(seenByHook, R);
    // Skipped inside BitmapData.draw.
    auto target = std::make_shared<BitmapData>(4, 4, true, 0);
    target->draw(first);
    EXPECT_EQ(order.size(), 2u);
}

// Headless, one frame in two drawn: an undrawn frame is walked and its batches counted, but the back buffer
// keeps the last drawn frame and no screenshot is taken of it; a bitmap drawn during it still gets its
// pixels.
TEST_F(RendererTest, AnUndrawnFrameLeavesTheBackBufferButDrawsIntoBitmaps) {
    // Of the three frames in this test, the first and the third are drawn and the second is not.
    application->setDrawEvery(2);
    stage->setColor(0x336699);
    addBitmap(std::make_shared<BitmapData>(2, 2, true, R), 0, 0);
    auto f = frame();
    EXPECT_TRUE(application->lastFrameDrawn());
    expectProbes(*f, {{0, 0, R}, {5, 5, 0xFF336699}});

    // Both the colour and the content change before the undrawn frame, so any drawing to the back
    // buffer would show up in the probes.
    stage->setColor(0x000000);
    stage->removeChildren();
    addBitmap(std::make_shared<BitmapData>(2, 2, true, B), 4, 4);
    // The sprite is empty and serves only to run a hook while the frame is walked.
    auto marker = std::make_shared<Sprite>();
    stage->addChild(marker);
    auto target = std::make_shared<BitmapData>(2, 2, true, 0);
    auto source = std::make_shared<Bitmap>(std::make_shared<BitmapData>(2, 2, true, G));
    marker->addEventListener(
        events::RenderEvent::RENDER_OPENGL,
        events::makeListener<events::RenderEvent>([&](events::RenderEvent&) { target->draw(source); }));
    f = frame();
    EXPECT_FALSE(application->lastFrameDrawn());
    // The blue bitmap's batch, counted though not drawn, and the draw into the bitmap.
    EXPECT_EQ(renderer->drawCallsLastFrame(), 2);
    expectProbes(*f, {{0, 0, R}, {4, 4, 0xFF336699}});
    expectProbes(*target, {{0, 0, G}, {1, 1, G}});
    EXPECT_FALSE(application->saveScreenshot(::testing::TempDir() + "undrawn.png"));

    // The pixels from the undrawn frame are wiped, so the last probe passes only if the hook draws
    // into the bitmap again.
    target->fillRect(target->rect(), 0);
    f = frame();
    EXPECT_TRUE(application->lastFrameDrawn());
    expectProbes(*f, {{0, 0, K}, {4, 4, B}});
    expectProbes(*target, {{0, 0, G}});
}

TEST_F(RendererTest, DrawIgnoresTheSourcesOwnTransformAlphaAndVisibility) {
    auto quad = bitmapOf(2, 2, {R, G, B, W});
    auto source = std::make_shared<Sprite>();
    // None of these five settings may affect the result, while those of the children below must.
    // The first child therefore lands at its own (2, 3), unscaled and at full strength.
    source->setX(100);
    source->setY(50);
    source->setScaleX(3);
    source->setAlpha(0.25);
    source->setVisible(false);
    auto child = std::make_shared<Bitmap>(quad);
    child->setX(2);
    child->setY(3);
    source->addChild(child);
    auto faint = std::make_shared<Bitmap>(std::make_shared<BitmapData>(1, 1, true, R));
    faint->setX(8);
    // On an empty target this leaves straight red with an alpha of 0x80; the colour itself is not
    // darkened.
    faint->setAlpha(0.5);
    source->addChild(faint);
    auto hiddenChild = std::make_shared<Bitmap>(std::make_shared<BitmapData>(1, 1, true, G));
    hiddenChild->setX(9);
    hiddenChild->setVisible(false);
    source->addChild(hiddenChild);

    auto target = std::make_shared<BitmapData>(12, 8, true, 0);
    target->draw(source);
    expectProbes(
        *target,
        {{2, 3, R}, {3, 3, G}, {2, 4, B}, {3, 4, W}, {1, 3, 0}, {4, 3, 0}, {8, 0, 0x80FF0000}, {9, 0, 0}});
    // Through a matrix, over what is there.
    auto blue = std::make_shared<BitmapData>(12, 8, true, B);
    geom::Matrix m;
    // The matrix is applied on top of the children's own positions: (2, 3) becomes (5, 4), and the
    // faint pixel moves from (8, 0) to (11, 1).
    m.translate(3, 1);
    blue->draw(source, &m);
    // Half red over blue: straight alpha 0x80 of red composited over opaque blue.
    expectProbes(*blue, {{5, 4, R}, {6, 5, W}, {2, 3, B}, {11, 1, 0xFF80007F}});
}

TEST_F(RendererTest, DrawOfATileMapWithAColourTransformAndClip) {
    auto sheet = std::make_shared<BitmapData>(3, 3, true, W);
    auto tileset = std::make_shared<display::Tileset>(sheet, std::vector<geom::Rectangle>{{0, 0, 3, 3}});
    auto map = std::make_shared<display::Tilemap>(10, 10, tileset, false);
    map->addTile(std::make_shared<display::Tile>(0, 1, 1));
    map->addTile(std::make_shared<display::Tile>(0, 5, 1));
    auto target = std::make_shared<BitmapData>(10, 5, true, 0);
    geom::ColorTransform tint;
    // White becomes half red, no green and untouched blue, at half alpha, which gives 0x808000FF.
    tint.redMultiplier = 0.5;
    tint.greenMultiplier = 0;
    tint.alphaMultiplier = 0.5;
    // The second tile covers 5 to 7, so the clip at 7 cuts off its last column and leaves pixel 6.
    geom::Rectangle clip{0, 0, 7, 5};
    target->draw(map, nullptr, &tint, display::BlendMode::NORMAL, &clip);
    expectProbes(
        *target,
        {{1, 1, 0x808000FF}, {3, 3, 0x808000FF}, {0, 0, 0}, {6, 1, 0x808000FF}, {7, 1, 0}, {4, 1, 0}});
}

TEST_F(RendererTest, BlendModesOnPremultipliedColour) {
    using display::BlendMode;
    struct Case {
        const char* name;
        BlendMode mode;
        bool onParent;
        std::uint32_t expected;
    };
    // Source 0xFFC83200 over 0xFF646464.
    const Case cases[] = {
        {"normal", BlendMode::NORMAL, false, 0xFFC83200},
        {"add", BlendMode::ADD, false, 0xFFFF9664},
        {"multiply", BlendMode::MULTIPLY, false, 0xFF4E1400},
        {"screen", BlendMode::SCREEN, false, 0xFFDE8264},
        {"subtract", BlendMode::SUBTRACT, false, 0xFF003264},
        {"lighten", BlendMode::LIGHTEN, false, 0xFFC86464},
        {"darken", BlendMode::DARKEN, false, 0xFF643200},
        {"alpha", BlendMode::ALPHA, false, 0xFF646464},
        {"overlay draws as normal", BlendMode::OVERLAY, false, 0xFFC83200},
        {"a container's mode reaches its children", BlendMode::ADD, true, 0xFFFF9664},
    };
    // In decimal, (200, 50, 0) lies over (100, 100, 100). Add gives 300, held at 255, then 150 and
    // 100. Multiply gives 200 * 100 / 255 = 78, or 0x4E. Subtract takes the source from the
    // backdrop, so red stops at 0. Alpha leaves the backdrop as it is, because the source is
    // opaque.
    auto grey = std::make_shared<BitmapData>(1, 1, true, 0xFF646464);
    auto colour = std::make_shared<BitmapData>(1, 1, true, 0xFFC83200);
    int x = 0;
    for (const Case& c : cases) {
        addBitmap(grey, x, 0);
        // Every case has its own parent, so a mode set on one reaches no other case. The cases are
        // 2 pixels apart.
        auto parent = std::make_shared<Sprite>();
        auto top = std::make_shared<Bitmap>(colour);
        top->setX(x);
        parent->addChild(top);
        (c.onParent ? static_cast<display::DisplayObject&>(*parent) : *top).setBlendMode(c.mode);
        stage->addChild(parent);
        x += 2;
    }
    auto f = frame();
    x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t got = f->getPixel32(x, 0);
        // Each channel, alpha included, may differ by one level, since blending rounds.
        for (int shift = 0; shift < 32; shift += 8) {
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 1) << std::hex << got;
        }
        x += 2;
    }
}

TEST_F(RendererTest, StatisticsOverlayHasAFixedSizeAndFillsItsBars) {
    auto stats = std::make_shared<display::Stats>();
    stage->addChild(stats);
    // The panel is aligned to the right from its width before the first frame. That works only
    // because the width does not change once the bars are filled, which is checked again below.
    stats->setX(stage->stageWidth() - stats->width());
    EXPECT_EQ(stats->width(), display::Stats::panelWidth);
    EXPECT_EQ(stats->x(), 320 - display::Stats::panelWidth);
    application->runFrames(30);
    auto f = renderer->readBackBuffer();
    EXPECT_EQ(stats->framesPerSecond(), 30);
    EXPECT_GT(stats->memoryBytes(), 0);
    EXPECT_EQ(f->getPixel32(320 - 70 + 4, 4), 0xFF00FF00u);
    EXPECT_EQ(f->getPixel32(320 - 70 + 4, 14), 0xFFFFCC00u);
    EXPECT_EQ(stats->width(), display::Stats::panelWidth);
    stage->removeChild(stats);
    application->runFrames(1);
    // A removed overlay keeps its last reading instead of falling to zero.
    EXPECT_EQ(stats->framesPerSecond(), 30);
}

TEST_F(RendererTest, DrawOfAnObjectShowingTheTargetReadsTheOldPixels) {
    // Drawn one pixel to the right over itself, the row becomes R, R, G, B. If pixels were read
    // after being written, the first red would spread along the row.
    auto target = bitmapOf(4, 1, {R, G, B, W});
    auto source = std::make_shared<Sprite>();
    auto self = std::make_shared<Bitmap>(target);
    self->setX(1);
    source->addChild(self);
    frame(); // the target's texture exists and is current
    target->draw(source);
    expectProbes(*target, {{0, 0, R}, {1, 0, R}, {2, 0, G}, {3, 0, B}});
}

TEST_F(RendererTest, AThrowingHookLeavesTheNextFrameWhole) {
    auto red = std::make_shared<BitmapData>(2, 2, true, R);
    addBitmap(red, 0, 0);
    auto thrower = std::make_shared<Sprite>();
    bool fail = true;
    thrower->addEventListener(events::RenderEvent::RENDER_OPENGL, events::makeListener([&](events::Event&) {
                                  if (fail) {
                                      throw std::runtime_error("hook failed");
                                  }
                              }));
    stage->addChild(thrower);
    // This bitmap comes after the failing hook, so it appears only once a frame runs to its end.
    addBitmap(red, 10, 0);
    // The exception has to reach the caller. The frame after it must then draw completely, with
    // nothing left over from the broken one.
    EXPECT_THROW(application->runFrames(1), std::runtime_error);
    fail = false;
    auto f = frame();
    expectProbes(*f, {{0, 0, R}, {10, 0, R}, {5, 0, K}});
}

TEST_F(RendererTest, ATileMapsWidthSetsItsClipNotItsScale) {
    auto sheet = std::make_shared<BitmapData>(1, 1, true, W);
    auto tileset = std::make_shared<display::Tileset>(sheet, std::vector<geom::Rectangle>{{0, 0, 1, 1}});
    auto map = std::make_shared<display::Tilemap>(10, 10, tileset, false);
    // The tile is 40 x 40 and larger than the map, so the visible size is decided by the clip
    // alone.
    map->addTile(std::make_shared<display::Tile>(0, 0, 0, 40, 40));
    // Going through the base type checks that the tile map's own width and height handling is used
    // there too.
    std::shared_ptr<display::DisplayObject> object = map;
    object->setScaleX(2);
    EXPECT_EQ(object->width(), 20);
    // The fraction is dropped and the scale stays: the clip becomes 15, so the width reads 15 * 2
    // = 30 and not 15.7.
    object->setWidth(15.7);
    object->setHeight(5);
    EXPECT_EQ(map->clipWidth(), 15);
    EXPECT_EQ(map->clipHeight(), 5);
    EXPECT_EQ(map->scaleX(), 2);
    EXPECT_EQ(object->width(), 30);
    stage->addChild(object);
    expectProbes(*frame(), {{29, 4, W}, {30, 4, K}, {29, 5, K}});
}

// The pixels a frame's draws cover, clipped to the target and to scroll rectangles, counted whatever
// the transform; a trimmed image counts only the parts drawn.
TEST_F(RendererTest, PixelsCountWhatTheDrawsCover) {
    auto square = std::make_shared<BitmapData>(10, 10, true, R);
    auto sparse = std::make_shared<BitmapData>(256, 128, true, 0);
    sparse->fillRect({64, 32, 8, 8}, G);
    // The corner case is 20 x 20 but only 5 x 5 lies in the window. The turned one counts its
    // area, 20 * 20 = 400. In the scroll rectangle the image reaches from -3 to 6, of which 0 to 3
    // is kept on each axis.
    const struct {
        const char* name;
        double x;
        double y;
        double scale;
        double rotation;
        bool scrolled;
        std::shared_ptr<BitmapData> image;
        std::uint64_t pixels;
    } cases[] = {
        {"inside", 5, 5, 1, 0, false, square, 100},
        {"half off the left", -5, 0, 1, 0, false, square, 50},
        {"scaled, in the corner", 315, 555, 2, 0, false, square, 25},
        {"turned 45 degrees", 100, 100, 2, 45, false, square, 400},
        {"in a 4 x 4 scroll rectangle", -3, -3, 1, 0, true, square, 16},
        {"trimmed", 0, 0, 1, 0, false, sparse, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage->removeChildren();
        auto bitmap = std::make_shared<Bitmap>(c.image);
        bitmap->setX(c.x);
        bitmap->setY(c.y);
        bitmap->setScaleX(c.scale);
        bitmap->setScaleY(c.scale);
        bitmap->setRotation(c.rotation);
        if (c.scrolled) {
            auto window = std::make_shared<Sprite>();
            window->setScrollRect(geom::Rectangle{0, 0, 4, 4});
            window->addChild(bitmap);
            stage->addChild(window);
        } else {
            stage->addChild(bitmap);
        }
        renderer->setPixelCounting(true);
        // The total keeps growing over the cases, so only the difference belongs to this frame.
        const std::uint64_t before = renderer->pixelsDrawn();
        frame();
        EXPECT_EQ(renderer->pixelsLastFrame(), c.pixels);
        EXPECT_EQ(renderer->pixelsDrawn() - before, c.pixels);
    }
}

// Untinted draws use a program without the colour factor: a batch mixing faded and unfaded images of
// one atlas page, a solid fill and a frame after it must each keep their own colours.
TEST_F(RendererTest, OneBatchMixesFadedAndUnfadedImages) {
    auto red = std::make_shared<BitmapData>(4, 4, true, R);
    auto blue = std::make_shared<BitmapData>(4, 4, true, B);
    for (int i = 0; i < 6; ++i) {
        // Colour follows i % 3 and alpha follows i % 2, so all four combinations occur: image 3 is
        // blue at half alpha, for example, and image 4 is red at full alpha.
        auto bitmap = addBitmap(i % 3 ? red : blue, i * 10, 0);
        bitmap->setAlpha(i % 2 ? 0.5 : 1);
    }
    auto f = frame();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 1);
    expectProbes(
        *f,
        {{0, 0, B}, {10, 0, 0xFF800000}, {20, 0, R}, {30, 0, 0xFF000080}, {40, 0, R}, {50, 0, 0xFF800000}});
    // The second frame begins with a translucent fill followed by an untinted bitmap, so the
    // switch between the two has to work outside a shared batch of images as well.
    stage->removeChildren();
    auto fill = addShape();
    fill->graphics().beginFill(0x00FF00, 0.5);
    fill->graphics().drawRect(0, 0, 4, 4);
    addBitmap(red, 10, 0);
    f = frame();
    expectProbes(*f, {{0, 0, 0xFF008000}, {10, 0, R}, {20, 0, K}});
}
