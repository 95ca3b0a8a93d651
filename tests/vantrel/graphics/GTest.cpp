/*
 * Draws through G into a sprite on the stage, then checks the rendered frame pixel by pixel or
 * inspects the recorded draw items. The tests cover how positions, sizes and outlines scale, how
 * the actor and the camera move the origin, and how text and images are blitted. Coordinates
 * passed to the drawing calls are multiplied by the scale, while the x and y of a context are
 * already in scaled pixels. The string cache is static, so it is shared by all contexts and relies
 * on the fixture to empty it between tests.
 */
#include "com/vantrel/graphics/G.h"

#include "GraphicsFixture.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"

#include <cmath>
#include <numbers>

using com::vantrel::Engine;
using com::vantrel::graphics::G;
using platform::display::BitmapData;
using platform::rendertest::expectProbes;

namespace {

class GTest : public test::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        canvas = std::make_shared<platform::display::Sprite>();
        stage->addChild(canvas);
    }
    // A context at the scale drawing into the canvas.
    std::unique_ptr<G> context(double scale) {
        // Engine::SCALE is one global, so each call replaces the scale set by the call before. The
        // context keeps a raw pointer to the canvas graphics, and the canvas must therefore
        // outlive it.
        setScale(scale);
        auto g = std::make_unique<G>();
        g->graphics = &canvas->graphics();
        return g;
    }
    // Counts exact matches only: a pixel blended at an edge has another colour and is left out, so
    // a full count also proves that edges are sharp.
    int countPixels(const BitmapData& frame, std::uint32_t argb) {
        int n = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                n += frame.getPixel32(x, y) == argb;
            }
        }
        return n;
    }

    std::shared_ptr<platform::display::Sprite> canvas;
};

// Frame pixels are opaque ARGB, whereas fillColor and strokeColor take RGB without an alpha byte.
// Black is what the frame shows where nothing was drawn.
constexpr std::uint32_t red = 0xFFFF0000;
constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t white = 0xFFFFFFFF;

} // namespace

TEST_F(GTest, APixelIsOneScaledSquareAtTheOriginAndNeverOutlined) {
    auto g = context(4);
    // The origin is not scaled but the arguments are: 20 + 2 x 4 = 28 and 40 + 3 x 4 = 52, giving
    // a square from (28, 52) to (31, 55).
    g->x = 20;
    g->y = 40;
    g->fillColor = 0xFF0000;
    g->strokeSize = 3;
    g->strokeColor = 0x00FF00;
    g->fillPixel(2, 3);
    const auto shot = frame();
    expectProbes(
        *shot,
        {{28, 52, red}, {31, 55, red}, {27, 52, black}, {32, 52, black}, {28, 51, black}, {28, 56, black}});
    EXPECT_EQ(countPixels(*shot, red), 16);
}

TEST_F(GTest, OutlinesAreStrokeSizeTimesTheScaleAndArcsAreDrawingUnits) {
    auto g = context(4);
    g->fillColor = 0xFF0000;
    g->strokeSize = 2;
    g->strokeColor = 0xFFFFFF;
    g->fillRect(10, 10, 10, 10);
    const auto shot = frame();
    // The 8-unit outline lies across the edge at 40: from 36 to 44.
    expectProbes(*shot, {{60, 36, white}, {60, 43, white}, {60, 35, black}, {60, 44, red}, {60, 60, red}});

    canvas->graphics().clear();
    // Dividing by the scale puts both passes on the same square, from 100 to 140. The arc of 6 is
    // passed undivided because it is not multiplied by the scale.
    for (const double scale : {1.0, 4.0}) {
        auto round = context(scale);
        round->fillColor = 0xFF0000;
        round->fillRoundRect(100 / scale, 100 / scale, 40 / scale, 40 / scale, 6);
    }
    const auto corners = frame();
    // A 6-unit corner ellipse cuts the corner pixel at either scale.
    expectProbes(*corners, {{100, 100, black}, {102, 102, red}, {139, 139, black}, {120, 100, red}});
}

TEST_F(GTest, PolygonsCloseOnTheFirstPointAndOnePointDrawsNothing) {
    auto g = context(1);
    // With drawActor set the camera is subtracted while drawing, yet x and y must read 50 again
    // afterwards, even when a single point draws nothing.
    g->drawActor = true;
    Engine::cameraX = 30;
    g->x = 50;
    g->y = 50;
    g->fillColor = 0xFF0000;
    g->beginFillPolygon();
    g->addPointToPolygon(0, 0);
    g->endDrawingPolygon();
    EXPECT_EQ(g->x, 50);
    EXPECT_EQ(g->y, 50);
    EXPECT_TRUE(canvas->graphics().isEmpty());

    g->beginFillPolygon();
    g->addPointToPolygon(0, 0);
    g->addPointToPolygon(40, 0);
    g->addPointToPolygon(0, 40);
    g->endDrawingPolygon();
    EXPECT_EQ(g->x, 50);
    // The triangle follows the camera: its corner is at (20, 50).
    expectProbes(*frame(), {{22, 52, red}, {19, 52, black}, {50, 80, black}});
    // An alpha of 128 is 0x80 in the top byte, which sets the sign bit of the int.
    EXPECT_LT(G::toARGB(0x102030, 128), 0);
    EXPECT_EQ(G::toARGB(0x102030, 128), int(0x80102030u));
}

TEST_F(GTest, TheOriginFollowsTheActorAndTheCameraRuleChoosesWhatMoves) {
    auto g = context(4);
    auto actor = std::make_shared<com::vantrel::models::Actor>();
    actor->colX = 10;
    actor->colY = 20;
    g->translateToActor(actor.get());
    EXPECT_EQ(g->x, 40);
    // Moves are relative to the actor, not to the last position: (10 + 5) x 4 = 60 and (20 + 5) x
    // 4 = 100.
    g->moveTo(5, 5);
    EXPECT_EQ(g->x, 60);
    EXPECT_EQ(g->y, 100);
    actor->smoothMove = true;
    actor->drawX = 30;
    actor->drawY = 30;
    actor->cacheWidth = 9;
    actor->cacheHeight = 4;
    // With smoothMove the origin comes from drawX and drawY, less half the cached size and the
    // offset. Half of 9 is cut to 4, so x is (30 - 4 - 1) x 4 = 100.
    actor->currOffset = {1, 1};
    g->translateToActor(actor.get());
    EXPECT_EQ(g->x, (30 - 4 - 1) * 4);
    EXPECT_EQ(g->y, (30 - 2 - 1) * 4);
    g->translateToActor(nullptr);
    EXPECT_FALSE(g->drawActor);
    EXPECT_EQ(g->x, 0);

    Engine::cameraX = 12;
    Engine::cameraY = 8;
    struct Case {
        bool forActor;
        bool hud;
        double left;
    };
    // An actor on the HUD ignores the camera and stays at 10 x 4 = 40; any other actor moves to 40
    // - 12 = 28. The screen origin is 0 whatever the camera.
    for (const Case& c : {Case{true, true, 40}, Case{true, false, 28}, Case{false, false, 0}}) {
        canvas->graphics().clear();
        actor->smoothMove = false;
        actor->isHUD = c.hud;
        if (c.forActor) {
            g->translateToActor(actor.get());
        } else {
            g->translateToScreen();
        }
        g->drawString("A", 0, 0);
        EXPECT_EQ(canvas->graphics().bounds(false).x, c.left) << c.forActor << c.hud;
    }
}

TEST_F(GTest, TheDefaultFontDrawsUnsmoothedAtTheScaleAndTheDescriptionsOffsets) {
    auto g = context(4);
    g->x = 8;
    g->drawString("A", 0, 0);
    // 'A' is 3 x 4 at offset (1, 1): 12 x 16 pixels from (8 + 4, 4).
    const auto shot = frame();
    expectProbes(
        *shot,
        {{12, 4, white}, {23, 19, white}, {11, 4, black}, {24, 4, black}, {12, 3, black}, {12, 20, black}});
    EXPECT_EQ(countPixels(*shot, white), 12 * 16);
}

TEST_F(GTest, TextsAreRenderedOnceAndAgedOutAfterFiveFramesUnused) {
    auto g = context(1);
    g->drawString("AB", 0, 0);
    g->drawString("AB", 10, 10);
    ASSERT_EQ(G::drawnStringCache().size(), 1u);
    // Taken while the cache has one entry, and held here so that disposed() can still be asked
    // after the entry is gone.
    const auto image = G::drawnStringCache().begin()->second.img;
    // Both blits fill from the one image.
    for (const auto& item : canvas->graphics().drawItems()) {
        EXPECT_EQ(item.bitmap, image);
    }
    EXPECT_EQ(canvas->graphics().bounds(false).width, 10 + image->width());
    // Another alpha is another entry.
    g->alpha = 0.5;
    g->drawString("AB", 0, 0);
    EXPECT_EQ(G::drawnStringCache().size(), 2u);
    g->alpha = 1;

    // Four visits leave both entries one short of removal. Only the entry with alpha 1 is drawn
    // again, so the next four visits drop the one with alpha 0.5.
    for (int visit = 1; visit <= 4; ++visit) {
        G::visitStringCache();
    }
    // Drawn again before the fifth visit: kept for five more.
    g->drawString("AB", 0, 0);
    for (int visit = 1; visit <= 4; ++visit) {
        G::visitStringCache();
    }
    EXPECT_EQ(G::drawnStringCache().size(), 1u);
    EXPECT_FALSE(image->disposed());
    // The fifth visit since the last draw removes the entry from the map and from the key list
    // together, and disposes its image.
    G::visitStringCache();
    EXPECT_TRUE(G::drawnStringCache().empty());
    EXPECT_TRUE(G::drawnStringCacheKeys().empty());
    EXPECT_TRUE(image->disposed());

    canvas->graphics().clear();
    // Neither an empty text nor a font without glyphs may leave a cache entry or a draw item.
    g->drawString("", 0, 0);
    auto unloaded = std::make_shared<com::vantrel::models::Font>(9, 5, "none", false);
    g->setFont(unloaded);
    g->drawString("AB", 0, 0);
    EXPECT_TRUE(G::drawnStringCache().empty());
    EXPECT_TRUE(canvas->graphics().isEmpty());
    // A null font is ignored and the current one stays.
    g->setFont(nullptr);
    EXPECT_EQ(g->font, unloaded);
    EXPECT_EQ(G::getCacheKey("AB", *g->defaultFont, 0.5), "AB:-1:0.5:1");
}

TEST_F(GTest, ARotatedImageShowsWhole) {
    auto g = context(1);
    auto image = std::make_shared<BitmapData>(6, 3, true, red);
    // The 6 x 3 image becomes 3 wide and 6 high, covering x 47 to 49 and y 50 to 55, with all 18
    // pixels kept.
    g->drawImage(image, 50, 50, std::numbers::pi / 2);
    const auto shot = frame();
    EXPECT_EQ(countPixels(*shot, red), 18);
    // Turned a quarter about its corner: it lies left of x 50, below y 50.
    expectProbes(*shot, {{48, 51, red}, {48, 55, red}, {51, 51, black}});

    canvas->graphics().clear();
    g->alpha = 0.5;
    g->drawImage(image, 0, 0);
    // The mask holds int(0.5 x 255).
    EXPECT_EQ(frame()->getPixel32(2, 1), 0xFF7F0000);
}
