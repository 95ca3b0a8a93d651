/*
 * Checks what the individual kinds of transition compute and draw at chosen moments. A test sets
 * the scale, paints the scene, hands a transition to play, runs a number of 10 ms steps and calls
 * draw itself, since steps only moves time. The result is then read from the transition's own
 * fields, from the triangles of its shape or from window pixels. The tweens run evenly, so with a
 * duration of 0.5 s the values after 25 steps are half way and those after 50 are final.
 */
#include "TransitionFixture.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/graphics/transitions/BlindsTransition.h"
#include "com/vantrel/graphics/transitions/BubblesTransition.h"
#include "com/vantrel/graphics/transitions/CircleTransition.h"
#include "com/vantrel/graphics/transitions/CrossfadeTransition.h"
#include "com/vantrel/graphics/transitions/PixelizeTransition.h"
#include "com/vantrel/graphics/transitions/RectangleTransition.h"
#include "com/vantrel/graphics/transitions/SlideTransition.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenFloat2.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/system/System.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace com::vantrel;
using namespace com::vantrel::graphics::transitions;
using platform::geom::Rectangle;

namespace {

class TransitionKindsTest : public test::TransitionTest {
protected:
    // The transition comes off the layer before the base tears the engine down, and the fixed seed
    // is lifted so that it doesn't reach later tests. A test that has already cleaned up gets a
    // second cleanup here, so the call has to bear repeating.
    void TearDown() override {
        if (played) {
            played->cleanup();
        }
        engine->leave = nullptr;
        platform::system::System::clearFixedSeed();
        test::TransitionTest::TearDown();
    }
    // Starts the transition as the engine's leaving one, so that the engine's steps update it.
    template <class T>
    std::shared_ptr<T> play(std::shared_ptr<T> transition) {
        // The previous transition leaves the layer first; its shape would otherwise stay there
        // beside the new one and show in the window.
        if (played) {
            played->cleanup();
        }
        played = transition;
        engine->leave = transition;
        transition->start();
        return transition;
    }
    // Whether the window shows the transition's colour (red) or the scene (green) at a point.
    bool covered(int x, int y) { return shown()->getPixel32(x, y) == red; }

    // The transition last given to play, held here so that it can still be cleaned up once the
    // test's own pointer is gone.
    std::shared_ptr<Transition> played;
};

const int redFill = static_cast<int>(0xFFFF0000u);

// The bounds of circles of one radius about the points.
Rectangle around(const std::vector<platform::geom::Point>& centres, double radius) {
    // The box of the centres is widened by the radius on all four sides: (10, 20) and (30, 20)
    // with radius 5 give (5, 15, 30, 10). front() needs at least one centre, so the list must not
    // be empty.
    double left = centres.front().x, right = left, top = centres.front().y, bottom = top;
    for (const platform::geom::Point& p : centres) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left - radius, top - radius, right - left + 2 * radius, bottom - top + 2 * radius};
}

} // namespace

TEST_F(TransitionKindsTest, RectangleSizesFollowTheDirectionAndScale) {
    // The full size is the 80 x 140 screen times SCALE, so 1.5 gives 120 x 210. "in" opens from
    // nothing to that size and "out" goes the other way.
    const struct {
        const char* direction;
        double scale;
        int beginWidth, beginHeight, endWidth, endHeight;
    } cases[] = {
        {"in", 4, 0, 0, 320, 560},
        {"out", 4, 320, 560, 0, 0},
        {"in", 1, 0, 0, 80, 140},
        {"out", 1.5, 120, 210, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " at " + std::to_string(c.scale));
        // The constructor works its sizes out from SCALE, so the scale is set first.
        setScale(c.scale);
        RectangleTransition rectangle(c.direction, 0.5, redFill);
        EXPECT_EQ(rectangle.beginWidth, c.beginWidth);
        EXPECT_EQ(rectangle.beginHeight, c.beginHeight);
        EXPECT_EQ(rectangle.endWidth, c.endWidth);
        EXPECT_EQ(rectangle.endHeight, c.endHeight);
        EXPECT_FALSE(rectangle.isComplete());
    }
}

TEST_F(TransitionKindsTest, RectangleShowsTheLiveSceneThroughACentredWindow) {
    paintScene(green);
    auto rectangle = play(std::make_shared<RectangleTransition>("in", 0.5, redFill));
    // Until the first draw the screen is the colour.
    EXPECT_TRUE(covered(160, 280));
    // 25 steps are 0.25 s, half of the tween. The window is then 160 x 280 and sits at ((320 -
    // 160) / 2, (560 - 280) / 2) = (80, 140).
    steps(25);
    rectangle->draw();
    EXPECT_EQ(bounds(*rectangle->graphics, true), Rectangle(80, 140, 160, 280));
    // Pixels on both sides of the edges: the opening takes in x from 80 to 239 and y up to 419.
    EXPECT_TRUE(covered(79, 280));
    EXPECT_FALSE(covered(80, 280));
    EXPECT_FALSE(covered(239, 419));
    EXPECT_TRUE(covered(240, 280));
    EXPECT_TRUE(covered(160, 420));

    auto out = play(std::make_shared<RectangleTransition>("out", 0.5, redFill));
    // The full 0.5 s closes the window to 0 x 0, which leaves the colour over the centre as well.
    steps(50);
    EXPECT_TRUE(out->isComplete());
    out->draw();
    EXPECT_EQ(out->size->value1(), 0);
    EXPECT_EQ(out->size->value2(), 0);
    EXPECT_TRUE(covered(160, 280));
}

TEST_F(TransitionKindsTest, DirectionsOtherThanInAndOutAreTracedAndComplete) {
    // The trace list is compared as a whole below, so lines from the engine's start must not be in
    // it.
    traces->clear();
    RectangleTransition rectangle("through", 0.5, redFill);
    BlindsTransition blinds("sideways", 0.5, 10, redFill);
    EXPECT_EQ(traces->lines(), (std::vector<std::string>{"Invalid transition direction: through",
                                                         "Invalid transition direction: sideways"}));
    for (const Transition* t :
         {static_cast<const Transition*>(&rectangle), static_cast<const Transition*>(&blinds)}) {
        // An unusable direction ends these two in the constructor: complete without having been
        // active, so code that waits for completion is not held up.
        EXPECT_TRUE(t->isComplete());
        EXPECT_FALSE(t->isActive());
    }
    EXPECT_EQ(rectangle.endWidth, 0);
    EXPECT_EQ(blinds.endBlindWidth, 0);
    // The circle and the bubbles say nothing and draw no opening.
    CircleTransition circle(Transition::THROUGH, 0.5, redFill);
    BubblesTransition bubbles(Transition::THROUGH, 0.5);
    // Still the two lines from the rectangle and the blinds.
    EXPECT_EQ(traces->lines().size(), 2u);
    EXPECT_EQ(circle.beginRadius, 0);
    EXPECT_EQ(circle.endRadius, 0);
    EXPECT_FALSE(circle.isComplete());
    // Started anyway, the rectangle shows only the colour.
    paintScene(green);
    // The local name hides the fixture's field, but play has set that field too, so TearDown still
    // cleans this one up.
    auto played = play(std::make_shared<RectangleTransition>("through", 0.5, redFill));
    steps(10);
    played->draw();
    EXPECT_TRUE(covered(160, 280));
}

TEST_F(TransitionKindsTest, PixelizeLaysItsCellsOutCentred) {
    const struct {
        double scale;
        int c, r, xOverflow, yOverflow;
    } cases[] = {{1, 6, 10, 10, 10}, {4, 22, 38, 10, 10}};
    // Blocks of 15 need 6 columns and 10 rows to cover 80 x 140. That makes 90 x 150, which is 10
    // too much each way. At SCALE 4, 22 x 38 blocks make 330 x 570 for 320 x 560, again 10 over.
    // halfSize is 15 / 2 cut to 7.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.scale);
        setScale(k.scale);
        auto pixelize = play(std::make_shared<PixelizeTransition>(1, 15, 15));
        pixelize->draw();
        EXPECT_EQ(pixelize->c, k.c);
        EXPECT_EQ(pixelize->r, k.r);
        EXPECT_EQ(pixelize->xOverflow, k.xOverflow);
        EXPECT_EQ(pixelize->yOverflow, k.yOverflow);
        EXPECT_EQ(pixelize->halfSize, 7);
        EXPECT_EQ(pixelize->displayImg->width(), 80 * k.scale);
    }
}

TEST_F(TransitionKindsTest, PixelizeFillsEachCellWithItsCentreSample) {
    setScale(1);
    paintScene(green);
    // A single red pixel where the first cell, from (-5, -5), samples.
    platform::display::Graphics& g = engine->colorLayer->graphics();
    // There is no clear here, so the pixel lies on top of the green. Half the overflow of 10 puts
    // the first cell at -5, and adding halfSize 7 puts its sample at 2 on both axes.
    g.beginFill(0xFF0000, 1);
    g.drawRect(2, 2, 1, 1);
    g.endFill();
    auto pixelize = play(std::make_shared<PixelizeTransition>(1, 15, 15));
    pixelize->draw();
    const auto& image = *pixelize->displayImg;
    // The first cell runs from -5 to 9, so 10 x 10 of it is visible and its neighbours begin at
    // 10.
    EXPECT_EQ(image.getPixel32(0, 0), red);
    EXPECT_EQ(image.getPixel32(9, 9), red);
    EXPECT_EQ(image.getPixel32(10, 0), green);
    EXPECT_EQ(image.getPixel32(0, 10), green);
    // The last column starts at 70 and is cut off at the image's edge.
    EXPECT_EQ(image.getPixel32(79, 139), green);

    // A sample's alpha comes along: a transparent one gives a transparent block.
    pixelize->srcImg->setPixel32(2, 2, 0);
    // pixelate is called directly because draw would take the scene into srcImg again and lose the
    // edited pixel. The red block from before has to be replaced, as blending a transparent one
    // over it would leave it red.
    pixelize->pixelate(15);
    EXPECT_EQ(image.getPixel32(0, 0), 0u);
    EXPECT_EQ(image.getPixel32(9, 9), 0u);
    EXPECT_EQ(image.getPixel32(10, 10), green);
}

TEST_F(TransitionKindsTest, PixelizeBlockSizeFollowsItsTweenTruncated) {
    setScale(1);
    paintScene(green);
    // Halfway from 1 to 15 the blocks are 8.
    auto out = play(std::make_shared<PixelizeTransition>(0.5, 1, 15));
    steps(25);
    // 1 + 14 * 0.5 = 8, and blocks of 8 fit 80 exactly, which gives the 10 columns below.
    EXPECT_EQ(out->pixelSizeTween->value(), 8);
    out->draw();
    EXPECT_EQ(out->c, 10);
    // 1.9 is a block of 1: the scene drawn straight, nothing sampled.
    auto sharp = play(std::make_shared<PixelizeTransition>(1, 1, 2));
    // 90 steps are 0.9 s of a 1 s tween from 1 to 2.
    steps(90);
    EXPECT_DOUBLE_EQ(sharp->pixelSizeTween->value(), 1.9);
    sharp->draw();
    // c is filled in when cells are laid out, so 0 shows that this step was skipped.
    EXPECT_EQ(sharp->c, 0);
    EXPECT_EQ(sharp->displayImg->getPixel32(40, 70), green);
    // Sizes below 1 show as 1.
    for (int size : {0, -7}) {
        // Both ends of the tween are the same size, so the value is below 1 whatever the time.
        auto clamped = play(std::make_shared<PixelizeTransition>(0.5, size, size));
        steps(1);
        clamped->draw();
        EXPECT_EQ(clamped->c, 0);
        EXPECT_EQ(clamped->displayImg->getPixel32(40, 70), green);
    }
}

TEST_F(TransitionKindsTest, BlindsStripsKeepToTheirSlots) {
    setScale(1);
    paintScene(green);
    const struct {
        const char* direction;
        int firstStrip;
    } cases[] = {{"out", 0}, {"in", 4}};
    // Ten blinds split 80 units into slots of 8, and half way a strip is 4 wide. "out" grows its
    // strips from the left edge of the slot and covers 0 to 3; "in" shrinks them towards the right
    // edge and still covers 4 to 7.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        auto blinds = play(std::make_shared<BlindsTransition>(c.direction, 0.5, 10, redFill));
        steps(25);
        blinds->draw();
        EXPECT_EQ(blinds->blindWidth->value(), 4);
        const auto image = shown();
        for (int x = 0; x < 80; ++x) {
            SCOPED_TRACE(x);
            const bool strip = x % 8 >= c.firstStrip && x % 8 < c.firstStrip + 4;
            EXPECT_EQ(image->getPixel32(x, 70), strip ? red : green);
            EXPECT_EQ(image->getPixel32(x, 139), strip ? red : green);
        }
        // The outermost strips set the bounds. For "out" the last one starts at 72 and ends at 76;
        // for "in" the first starts at 4 and the last ends at 80. Both spans are 76 wide.
        EXPECT_EQ(bounds(*blinds->graphics, false), Rectangle(c.firstStrip, 0, 76, 140));
    }
}

TEST_F(TransitionKindsTest, BlindsSlotsAreTheScreenSplitUnrounded) {
    const struct {
        double scale;
        int count;
        double slot;
        double height;
    } cases[] = {{4, 10, 32, 560}, {1, 3, 80.0 / 3, 140}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        setScale(c.scale);
        auto blinds = play(std::make_shared<BlindsTransition>("out", 0.5, c.count, redFill));
        EXPECT_EQ(blinds->beginBlindWidth, 0);
        EXPECT_EQ(blinds->endBlindWidth, c.slot);
        // At the end the strips are as wide as their slots and meet. With 3 blinds a slot is 26.67
        // units; cut to 26 they would cover 78 of the 80 and leave a gap.
        steps(50);
        blinds->draw();
        // blindRect ends one slot past the last strip, for example at 10 * 32 = 320.
        EXPECT_EQ(blinds->blindRect.x, c.slot * c.count);
        EXPECT_EQ(bounds(*blinds->graphics, false), Rectangle(0, 0, c.slot * c.count, c.height));
        // This one is not started, since its widths are known from the constructor, and so it puts
        // nothing on the layer.
        BlindsTransition in("in", 0.5, c.count, redFill);
        EXPECT_EQ(in.beginBlindWidth, c.slot);
        EXPECT_EQ(in.endBlindWidth, 0);
    }
}

TEST_F(TransitionKindsTest, SlideMovesBothImagesEdgeToEdge) {
    setScale(1);
    paintScene(green);
    auto slide = std::make_shared<SlideTransition>(engine->master, engine->colorLayer, 0.5,
                                                   SlideTransition::SLIDE_LEFT);
    // The incoming image waits one screen to the left, and tx is the distance travelled.
    // SLIDE_LEFT therefore names the side the new scene comes from, while the movement is to the
    // right. The base's direction stays empty for a slide.
    EXPECT_EQ(slide->newSceneMatrix.tx, -80);
    EXPECT_EQ(slide->tx, 80);
    EXPECT_EQ(slide->direction, "");
    play(slide);
    // The still image is the scene at the start; the live one is what it shows now.
    paintScene(blue);
    steps(25);
    // Both images have moved 40, the old one from 0 and the new one from -80. They stay 80 apart,
    // so the composite changes from blue to green at x = 40 without a gap.
    EXPECT_EQ(slide->oldSceneMatrix.tx, 40);
    EXPECT_EQ(slide->newSceneMatrix.tx, -40);
    slide->draw();
    const auto& composite = *slide->drawBitmap;
    EXPECT_EQ(composite.getPixel32(0, 70), blue);
    EXPECT_EQ(composite.getPixel32(39, 70), blue);
    EXPECT_EQ(composite.getPixel32(40, 70), green);
    EXPECT_EQ(composite.getPixel32(79, 139), green);
    steps(25);
    EXPECT_TRUE(slide->isComplete());
    EXPECT_EQ(slide->newSceneMatrix.tx, 0);
    EXPECT_EQ(slide->oldSceneMatrix.tx, 80);
    // cleanup lets go of the scene layer and the shape. TearDown calls it once more on the same
    // slide.
    slide->cleanup();
    EXPECT_EQ(slide->sceneSpr, nullptr);
    EXPECT_EQ(slide->rect, nullptr);
}

TEST_F(TransitionKindsTest, SlideDirectionsAndAFractionalScreen) {
    const struct {
        const char* direction;
        double startX, startY, endX, endY;
    } cases[] = {{"up", 0, -140, 0, 140},
                 {"down", 0, 140, 0, -140},
                 {"right", 80, 0, -80, 0},
                 {"left", -80, 0, 80, 0}};
    setScale(1);
    // The travel is the start position negated, which brings the incoming image to rest at 0. "up"
    // starts at y = -140 and moves down by 140.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        SlideTransition slide(engine->master, engine->colorLayer, 0.5, c.direction);
        EXPECT_EQ(slide.newSceneMatrix.tx, c.startX);
        EXPECT_EQ(slide.newSceneMatrix.ty, c.startY);
        EXPECT_EQ(slide.tx, c.endX);
        EXPECT_EQ(slide.ty, c.endY);
        EXPECT_FALSE(slide.isComplete());
    }
    traces->clear();
    // The comparison minds the case, so "Up" is not "up". What comes out is already complete and
    // its matrix is still the default one.
    SlideTransition wrong(engine->master, engine->colorLayer, 0.5, "Up");
    EXPECT_EQ(traces->lines(), std::vector<std::string>{"Invalid slide direction: Up"});
    EXPECT_TRUE(wrong.isComplete());
    EXPECT_EQ(wrong.newSceneMatrix, platform::geom::Matrix());

    // 81 × 1.5: the images are 121 wide, the filled rectangle 121.5, and the repeating fill covers it.
    const int width = Engine::screenWidth;
    // screenWidth is a static that outlives this test, so the old value is put back at the end. A
    // failed EXPECT does not leave the function, so that last line is still reached.
    Engine::screenWidth = 81;
    setScale(1.5);
    auto slide = play(std::make_shared<SlideTransition>(engine->master, engine->colorLayer, 0.5, "left"));
    steps(1);
    slide->draw();
    EXPECT_EQ(slide->drawBitmap->width(), 121);
    EXPECT_EQ(bounds(*slide->graphics, true).width, 121.5);
    EXPECT_TRUE(slide->graphics->drawItems().front().repeat);
    Engine::screenWidth = width;
}

TEST_F(TransitionKindsTest, CircleOpensFromTheCentre) {
    const struct {
        double scale;
        int radius;
    } cases[] = {{1, 81}, {4, 323}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        setScale(c.scale);
        // The circle has to reach the corners: sqrt(40 * 40 + 70 * 70) = 80.6, rounded up to 81.
        // The scale goes in before the rounding, so 4 gives 322.5 and then 323, not 4 * 81 = 324.
        EXPECT_EQ(CircleTransition::fullRadius(), c.radius);
        CircleTransition in(Transition::IN, 0.5);
        EXPECT_EQ(in.beginRadius, 0);
        EXPECT_EQ(in.endRadius, c.radius);
        EXPECT_EQ(in.color, static_cast<int>(0xFF000000u));
        CircleTransition out(Transition::OUT, 0.5);
        EXPECT_EQ(out.beginRadius, c.radius);
        EXPECT_EQ(out.endRadius, 0);
    }
    paintScene(green);
    setScale(1);
    auto small = play(std::make_shared<CircleTransition>("in", 0.5, redFill));
    steps(25);
    EXPECT_EQ(small->radius->value(), 40.5);
    small->draw();
    // The radius of 40.5 is not rounded, so the box starts at x = -0.5, just off the screen.
    EXPECT_EQ(bounds(small->s->graphics(), true), Rectangle(40 - 40.5, 70 - 40.5, 81, 81));

    setScale(4);
    auto circle = play(std::make_shared<CircleTransition>("in", 0.5, redFill));
    EXPECT_TRUE(covered(160, 280));
    steps(25);
    circle->draw();
    // Half way the radius is 161.5, so a point 155 above the centre is inside the opening and one
    // 170 above is outside. Both keep clear of the rim, where a circle made of triangles need not
    // be exact.
    EXPECT_FALSE(covered(160, 280));
    EXPECT_FALSE(covered(160, 280 - 155));
    EXPECT_TRUE(covered(160, 280 - 170));
    EXPECT_TRUE(covered(2, 2));

    auto out = play(std::make_shared<CircleTransition>("out", 0.5, redFill));
    steps(50);
    EXPECT_EQ(out->radius->value(), 0);
    out->draw();
    EXPECT_TRUE(covered(160, 280));
}

TEST_F(TransitionKindsTest, CrossfadeFadesAStillImageOfTheRoot) {
    paintScene(green);
    auto crossfade = play(std::make_shared<CrossfadeTransition>(universal, 0.5));
    paintScene(blue);
    // The scene was repainted after the start. The still image has to keep the green while the
    // live scene under it is blue.
    EXPECT_EQ(crossfade->bitmap->getPixel32(160, 280), green);
    EXPECT_EQ(crossfade->rect->alpha(), 1);
    steps(25);
    EXPECT_EQ(crossfade->rect->alpha(), 0.5);
    // Green at alpha 0.5 over blue gives about 127.5 in both channels; the tolerance of 2 leaves
    // room for rounding.
    const std::uint32_t mixed = shown()->getPixel32(160, 280);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 2);
    steps(25);
    EXPECT_TRUE(crossfade->isComplete());
    crossfade->cleanup();
    EXPECT_EQ(crossfade->bitmap, nullptr);
    EXPECT_EQ(crossfade->oldImg, nullptr);
    EXPECT_EQ(layerChildren(), 0);
}

TEST_F(TransitionKindsTest, BubblesGridOfTheDefaults) {
    const struct {
        int width, height, count;
        int rows, columns;
        double firstX;
        int endRadius;
    } cases[] = {
        {80, 140, 50, 9, 5, 1, 22}, {320, 560, 50, 9, 5, 4, 88}, {80, 140, 0, 0, 0, 0, 0},
        {80, 140, -5, 0, 0, 0, 0},  {0, 140, 50, 0, 0, 0, 0},
    };
    // With 50 asked for on 80 x 140, 9 rows make cells of 15.56 units, and 5 of those fit across
    // 80, so there are 45 bubbles. Half of the 2.2 units left over is 1.1, which becomes firstX 1.
    // The end radius is about the diagonal of a cell, 15.56 * 1.414 = 22.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.count));
        const BubblesTransition::Layout layout = BubblesTransition::layOut(c.width, c.height, c.count);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.columns, c.columns);
        // Layouts without rows have a cell of 0, and the condition keeps the test from dividing by
        // 0.
        EXPECT_EQ(layout.cell, c.rows ? static_cast<double>(c.height) / c.rows : 0);
        EXPECT_EQ(layout.firstX, c.firstX);
        EXPECT_EQ(layout.firstY, 0);
        EXPECT_EQ(layout.endRadius, c.endRadius);
    }
    // A huge count keeps cells of at least one unit.
    EXPECT_EQ(BubblesTransition::layOut(80, 140, 2147483647).rows, 140);
}

TEST_F(TransitionKindsTest, BubblesGrowOnTheirJitteredCells) {
    const struct {
        double scale;
        double firstX;
        double cell;
        double halfway;
    } cases[] = {{1, 1, 140.0 / 9, 11}, {4, 4, 560.0 / 9, 44}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        setScale(c.scale);
        // The jitter is random, and the fixed seed makes it repeatable.
        platform::system::System::setFixedSeed(7);
        auto bubbles = play(std::make_shared<BubblesTransition>("out", 0.5));
        // The loop reads 45 entries, so a wrong size has to end the test here.
        ASSERT_EQ(bubbles->bubblePositions.size(), 45u);
        for (std::size_t i = 0; i < 45; ++i) {
            SCOPED_TRACE(i);
            const platform::geom::Point p = bubbles->bubblePositions[i];
            // Corners are summed cell by cell, so they may differ from a product in the last bits.
            const double jx = p.x - (c.firstX + static_cast<double>(i % 5) * c.cell);
            const double jy = p.y - static_cast<double>(i / 5) * c.cell;
            // What remains after taking off the cell's corner is the jitter, a whole number from 0
            // to below 1 + cell: 0 to 16 for cells of 15.56. The bubbles are stored row by row, 5
            // to a row.
            for (double j : {jx, jy}) {
                EXPECT_NEAR(j, std::round(j), 1e-9);
                EXPECT_GE(std::round(j), 0);
                EXPECT_LT(std::round(j), 1 + c.cell);
            }
        }
        steps(25);
        EXPECT_EQ(bubbles->radius->value(), c.halfway);
        bubbles->draw();
        // "out" draws solid circles and nothing with a bitmap, so the box of the solid triangles
        // is the box around the circles.
        EXPECT_EQ(bounds(*bubbles->graphics, false), around(bubbles->bubblePositions, c.halfway));
        EXPECT_EQ(itemCount(*bubbles->graphics, true), 0);
        // The same seed lays the same grid.
        auto again = play(std::make_shared<BubblesTransition>("in", 0.5));
        // play has already cleaned up the first bubbles, yet their positions are read on the next
        // line, so cleanup has to leave that list alone.
        EXPECT_EQ(again->bubblePositions.size(), 45u);
        EXPECT_EQ(again->bubblePositions[44].x, bubbles->bubblePositions[44].x);
        steps(1);
        again->draw();
        // "in" is the other way round: a solid rectangle fills the screen, and the circles carry a
        // bitmap fill, which is the scene.
        EXPECT_EQ(bounds(*again->graphics, false), Rectangle(0, 0, 80 * c.scale, 140 * c.scale));
        EXPECT_EQ(bounds(*again->graphics, true), around(again->bubblePositions, again->radius->value()));
    }
}

TEST_F(TransitionKindsTest, BubblesWithoutARowDrawNothingAndStillComplete) {
    setScale(1);
    for (const char* direction : {"in", "out"}) {
        SCOPED_TRACE(direction);
        // A count of 0 gives an empty grid. Time still runs, so completion comes after the same 50
        // steps as with bubbles.
        auto bubbles = play(std::make_shared<BubblesTransition>(direction, 0.5, 0, redFill));
        EXPECT_TRUE(bubbles->bubblePositions.empty());
        EXPECT_EQ(bubbles->endRadius, 0);
        steps(25);
        bubbles->draw();
        EXPECT_EQ(itemCount(*bubbles->graphics, true), 0);
        // "in" still has its solid rectangle over the screen, while "out" without circles has
        // nothing to draw.
        EXPECT_EQ(itemCount(*bubbles->graphics, false), std::string(direction) == "in" ? 1 : 0);
        steps(25);
        EXPECT_TRUE(bubbles->isComplete());
    }
}
