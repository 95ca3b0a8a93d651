/*
 * Renders one scene that mixes bitmaps, colour filters, tiles, vector shapes, a repeating fill and
 * a statistics overlay, then saves the picture and checks chosen pixels. The source images are
 * painted in memory by two helpers. Objects go onto the stage from back to front, three frames are
 * run, and only then is the back buffer read. The expected values repeat the positions and scales
 * used while building, so moving an object means changing its checks too.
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
#include "platform/filters/ColorMatrixFilter.h"

#include <cmath>
#include <numbers>

using namespace platform;
using display::Bitmap;
using display::BitmapData;

namespace {

class DisplayDemo : public rendertest::RenderFixture {};

// A 16 x 16 fish: an orange body with a darker tail and a white eye, on transparency.
std::shared_ptr<BitmapData> makeFish() {
    auto fish = std::make_shared<BitmapData>(16, 16, true, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The body is an ellipse centred on (9, 8) and is tested first, so it wins wherever
            // the tail overlaps it. The tail's own test narrows towards the body: y 3 to 13 at x
            // 0, but only 7 to 9 at x 4.
            double dx = (x - 9) / 6.0;
            double dy = (y - 8) / 4.5;
            if (dx * dx + dy * dy <= 1) {
                fish->setPixel32(x, y, 0xFFFF8C1A);
            } else if (x < 5 && std::abs(y - 8) <= 5 - x) {
                fish->setPixel32(x, y, 0xFFC0501A);
            }
        }
    }
    fish->setPixel32(12, 6, 0xFFFFFFFF);
    fish->setPixel32(12, 7, 0xFF000000);
    return fish;
}

// Four 8 x 8 bricks, each inside a 1 px magenta border that must never show.
std::shared_ptr<display::Tileset> makeBricks() {
    auto sheet = std::make_shared<BitmapData>(40, 10, true, 0xFFFF00FF);
    auto tileset = std::make_shared<display::Tileset>(sheet);
    const std::uint32_t colours[4] = {0xFF8B4513, 0xFFA0522D, 0xFF6B8E23, 0xFF556B2F};
    for (int i = 0; i < 4; ++i) {
        // Cells start at x 1, 11, 21 and 31, leaving two magenta columns between neighbours.
        // Sampling just outside a cell would bring magenta into the picture, which the last pixel
        // loop looks for.
        geom::Rectangle cell{double(i * 10 + 1), 1, 8, 8};
        sheet->fillRect(cell, colours[i]);
        sheet->fillRect({cell.x, cell.y + 7, 8, 1}, 0xFF3B2010);
        tileset->addRect(cell);
    }
    return tileset;
}

} // namespace

TEST_F(DisplayDemo, WritesAPictureOfEverythingTogether) {
    // Background: a vertical gradient over the whole stage.
    auto background = std::make_shared<display::Shape>();
    geom::Matrix box;
    // The quarter turn makes the gradient run down the stage, so pixels of one row share a colour.
    // The check of the ring's hole depends on that.
    box.createGradientBox(320, 560, std::numbers::pi / 2, 0, 0);
    background->graphics().beginGradientFill(display::GradientType::LINEAR, {0x102040, 0x20A0A0}, {1, 1},
                                             {0, 255}, &box);
    background->graphics().drawRect(0, 0, 320, 560);
    background->graphics().endFill();
    stage->addChild(background);

    // Bitmaps: the fish as it is, grey through a colour matrix, and with red and blue swapped.
    auto fish = makeFish();
    // Each group of five gives one output channel: factors for red, green, blue and alpha, then an
    // offset. The first three groups are equal, which makes the result grey, and their factors add
    // up to 1, so white stays white.
    const double grey[20] = {0.3086, 0.6094, 0.082, 0, 0, 0.3086, 0.6094, 0.082, 0, 0,
                             0.3086, 0.6094, 0.082, 0, 0, 0,      0,      0,     1, 0};
    auto greyList = std::make_shared<std::vector<double>>(grey, grey + 20);
    auto blueList = std::make_shared<std::vector<double>>(
        std::vector<double>{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    std::shared_ptr<filters::ColorMatrixFilter> greyFilter =
        std::make_shared<filters::ColorMatrixFilter>(greyList);
    const std::shared_ptr<filters::ColorMatrixFilter> filterOf[3] = {
        nullptr, greyFilter, std::make_shared<filters::ColorMatrixFilter>(blueList)};
    for (int i = 0; i < 3; ++i) {
        auto bitmap = std::make_shared<Bitmap>(fish);
        bitmap->setX(20 + i * 100);
        bitmap->setY(56);
        bitmap->setScaleX(4);
        bitmap->setScaleY(4);
        if (filterOf[i]) {
            bitmap->setFilters({filterOf[i]});
        }
        stage->addChild(bitmap);
    }
    auto small = std::make_shared<Bitmap>(fish);
    small->setX(150);
    small->setY(14);
    small->setScaleX(2);
    small->setScaleY(2);
    small->setRotation(-20);
    small->setAlpha(0.6);
    stage->addChild(small);

    // A tile map: a brick wall of 16 x 16 tiles, clipped at its right edge.
    auto wall = std::make_shared<display::Tilemap>(280, 96, makeBricks(), false);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 19; ++column) {
            // Odd rows start half a tile to the left, at x -8. Nineteen columns pass the 280 pixel
            // width in both kinds of row, ending at 304 in even rows and 296 in odd ones.
            double x = column * 16 - (row % 2) * 8;
            wall->addTile(std::make_shared<display::Tile>((row + column) % 4, x, row * 16, 2, 2));
        }
    }
    wall->setX(20);
    wall->setY(150);
    stage->addChild(wall);

    // Vector shapes.
    auto shapes = std::make_shared<display::Sprite>();
    shapes->setY(270);
    auto& g = shapes->graphics();
    g.beginFill(0xE03030);
    g.drawRect(20, 0, 60, 60);
    g.endFill();
    g.lineStyle(3, 0xFFFFFF);
    g.beginFill(0x30C050, 0.8);
    g.drawRoundRect(100, 0, 80, 60, 20);
    g.endFill();
    g.lineStyle();
    g.beginFill(0xF0D020);
    g.drawCircle(230, 30, 30);
    // Both circles belong to the same fill, so the inner one cuts a hole instead of being painted
    // over the outer one.
    g.drawCircle(230, 30, 14);
    g.endFill();
    g.beginFill(0x8040C0);
    g.moveTo(20, 80);
    g.lineTo(120, 100);
    g.lineTo(20, 120);
    g.lineTo(50, 100);
    g.endFill();
    g.lineStyle(0, 0xFFFFFF);
    // The half pixel puts the hairline on the middle of a pixel row, not on the border between
    // two.
    g.moveTo(140, 80.5);
    g.lineTo(300, 80.5);
    g.lineStyle(2, 0x000000, 0.5);
    g.moveTo(140, 90);
    g.lineTo(300, 120);
    stage->addChild(shapes);

    // A repeating bitmap fill over an image whose sides are not powers of two.
    auto checker = std::make_shared<BitmapData>(5, 3, true, 0xFFFFFFFF);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Both sides are odd, so equal colours meet at the seams: (4, 0) and the (0, 0) that
            // follows it are both white.
            if ((x + y) % 2) {
                checker->setPixel32(x, y, 0xFF2040A0);
            }
        }
    }
    auto fill = std::make_shared<display::Shape>();
    geom::Matrix fillMatrix;
    // Scaling has to come before moving; the other order would also scale the offset, from (20,
    // 420) to (80, 1680).
    fillMatrix.scale(4, 4);
    fillMatrix.translate(20, 420);
    fill->graphics().beginBitmapFill(checker, &fillMatrix, true, false);
    fill->graphics().drawRect(20, 420, 280, 60);
    fill->graphics().endFill();
    stage->addChild(fill);

    // The statistics overlay in the top right corner.
    auto stats = std::make_shared<display::Stats>();
    stage->addChild(stats);
    stats->setX(stage->stageWidth() - stats->width());

    application->runFrames(3);
    auto picture = renderer->readBackBuffer();
    ASSERT_TRUE(picture->savePNG("display-demo.png"));

    // A few pixels of each part.
    auto fishAt = [&](int x, int y) { return fish->getPixel32(x, y); };
    EXPECT_EQ(picture->getPixel32(20 + 9 * 4, 56 + 8 * 4), fishAt(9, 8));
    EXPECT_EQ(picture->getPixel32(20 + 12 * 4 + 1, 56 + 6 * 4 + 2), 0xFFFFFFFFu);
    EXPECT_EQ(picture->getPixel32(120 + 9 * 4, 56 + 8 * 4), greyFilter->applyToPixel(fishAt(9, 8)));
    EXPECT_EQ(picture->getPixel32(20 + 3, 150 + 3), 0xFF8B4513u);
    EXPECT_EQ(picture->getPixel32(50, 300), 0xFFE03030u);
    EXPECT_EQ(picture->getPixel32(230, 300),
              picture->getPixel32(5, 300)); // the ring's hole shows the background
    EXPECT_EQ(picture->getPixel32(230, 281), 0xFFF0D020u);
    EXPECT_EQ(picture->getPixel32(21, 421), 0xFFFFFFFFu);
    EXPECT_EQ(picture->getPixel32(25, 421), 0xFF2040A0u);
    // The last pixel of the fill is 279 across and 59 down. That gives column 69 % 5 = 4 and row
    // 14 % 3 = 2, whose sum 6 is even, so white is expected.
    EXPECT_EQ(picture->getPixel32(299, 479), ((279 / 4 % 5 + 59 / 4 % 3) % 2) ? 0xFF2040A0u : 0xFFFFFFFFu);
    std::uint32_t top = picture->getPixel32(2, 2);
    std::uint32_t bottom = picture->getPixel32(2, 557);
    EXPECT_NEAR(int((top >> 16) & 0xFF), 0x10, 2);
    EXPECT_NEAR(int(bottom & 0xFF), 0xA0, 2);
    // Covers the wall's 96 rows across the whole stage width. The fatal assertion ends the test at
    // the first magenta pixel, which avoids thousands of repeated failures.
    for (int y = 150; y < 246; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_NE(picture->getPixel32(x, y), 0xFFFF00FFu) << x << ", " << y;
        }
    }
    EXPECT_GT(stats->framesPerSecond(), 0);
}
