/*
 * Checks how the game is scaled and placed in a window or on a full screen, first as plain
 * arithmetic and then on a running engine. The layout tests take the shipped settings, change a
 * field or two, and compare what computeLayout returns. The fixture tests start the engine
 * headless, switch it to full screen and read pixels back, so the computed numbers are checked
 * against what is drawn. Most figures derive from one size: a stage of 80 x 140 at game scale 4,
 * which makes 320 x 560.
 */
#include "com/vantrel/Universal.h"

#include "EngineTestSupport.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/Scale.h"
#include "com/vantrel/graphics/ScaleMode.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

#include <SDL.h>
#include <cmath>
#include <gtest/gtest.h>

using namespace com::vantrel;
using graphics::Scale;
using graphics::ScaleMode;

namespace {

// A fresh input for each caller to alter. The fullScreen flag keeps its default, which the report
// test relies on meaning a window.
Universal::LayoutInput shipped() {
    Universal::LayoutInput input;
    input.stageWidth = 80;
    input.stageHeight = 140;
    input.gameScale = 4.0;
    input.scaleMode = ScaleMode::SCALE_TO_FIT_LETTERBOX;
    input.scales = std::vector<const Scale*>{Scale::_1X, Scale::_4X};
    input.forceHiResAssets = true;
    input.fullScreenWidth = 1920;
    input.fullScreenHeight = 1080;
    return input;
}

} // namespace

TEST(UniversalLayoutTest, DesiredScale) {
    EXPECT_EQ(Universal::getDesiredScale(120, 210, 80, 140), 1.5);
    EXPECT_EQ(Universal::getDesiredScale(119, 210, 80, 140), 1);
    EXPECT_EQ(Universal::getDesiredScale(320, 560, 80, 140), 4);
    EXPECT_EQ(Universal::getDesiredScale(1024, 480, 80, 140), 3);
    EXPECT_EQ(Universal::getDesiredScale(160, 280, 80, 140), 2);
}

TEST(UniversalLayoutTest, LayoutsOfTheModes) {
    struct Case {
        const char* name;
        bool fullScreen;
        int mode;
        unsigned fullWidth;
        unsigned fullHeight;
        const Scale* asset;
        double x;
        double y;
        double scaleX;
        double scaleY;
        double logicalWidth;
        double logicalHeight;
        std::size_t bars;
    };
    // The height ratio of a 1080 high screen to the 560 high game. It is smaller than the width
    // ratio 1920 / 320 = 6, so it limits the letterboxed case: the game becomes 617.14 wide and
    // (1920 - 617.14) / 2 = 651.43 remains on either side.
    const double letterbox = 1080.0 / 560.0;
    // Fitting to the full screen widens the logical stage instead of adding bars: 140 * 1920 /
    // 1080 is 248.9, cut to 248, and 1920 / (248 * 4) gives the scaleX of 1.935. Full-screen mode
    // leaves the scale at 1 and shows 1920 / 4 by 1080 / 4, or 480 x 270. On the 1024 x 480
    // display the 1x assets are chosen, so a scale of 4 makes up the window's size.
    const Case cases[] = {
        {"window", false, ScaleMode::SCALE_TO_FIT_LETTERBOX, 1920, 1080, Scale::_4X, 0, 0, 1, 1, 80, 140, 0},
        {"letterboxed full screen", true, ScaleMode::SCALE_TO_FIT_LETTERBOX, 1920, 1080, Scale::_4X,
         651.4285714285714, 0, 1.9285714285714286, 1.9285714285714286, 80, 140, 4},
        {"full screen, fit to full screen", true, ScaleMode::SCALE_TO_FIT_FULLSCREEN, 1920, 1080, Scale::_4X,
         0, 0, 1.935483870967742, letterbox, 248, 140, 0},
        {"full screen, full-screen mode", true, ScaleMode::FULLSCREEN, 1920, 1080, Scale::_4X, 0, 0, 1, 1,
         480, 270, 0},
        {"forced high-resolution assets on a small display", false, ScaleMode::SCALE_TO_FIT_LETTERBOX, 1024,
         480, Scale::_1X, 0, 0, 4, 4, 80, 140, 0},
        {"stretched in a window", false, ScaleMode::STRETCH_TO_FIT, 1920, 1080, Scale::_4X, 0, 0, 1, 1, 80,
         140, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Universal::LayoutInput input = shipped();
        input.fullScreen = c.fullScreen;
        input.scaleMode = c.mode;
        input.fullScreenWidth = c.fullWidth;
        input.fullScreenHeight = c.fullHeight;
        const Universal::Layout layout = Universal::computeLayout(input);
        // Scales are compared by pointer, so the layout must return the shared Scale object
        // itself.
        EXPECT_EQ(layout.assetScale, c.asset);
        EXPECT_EQ(layout.x, c.x);
        EXPECT_EQ(layout.y, c.y);
        EXPECT_EQ(layout.scaleX, c.scaleX);
        EXPECT_EQ(layout.scaleY, c.scaleY);
        EXPECT_EQ(layout.logicalWidth, c.logicalWidth);
        EXPECT_EQ(layout.logicalHeight, c.logicalHeight);
        EXPECT_EQ(layout.bars.size(), c.bars);
    }
}

TEST(UniversalLayoutTest, LetterboxBarsSurroundTheGame) {
    Universal::LayoutInput input = shipped();
    input.fullScreen = true;
    const Universal::Layout layout = Universal::computeLayout(input);
    const double x = 651.4285714285714;
    ASSERT_EQ(layout.bars.size(), 4u);
    // The bars are laid around the unscaled game: the right one starts at 320 and the bottom one
    // at 560, not at the scaled edges on the screen. The game fills the screen's height, so y is 0
    // and the top and bottom bars have no height, yet they are still listed.
    EXPECT_EQ(layout.bars[0], platform::geom::Rectangle(-x, 0, 1920, 0));
    EXPECT_EQ(layout.bars[1], platform::geom::Rectangle(-x, 0, x, 560));
    EXPECT_EQ(layout.bars[2], platform::geom::Rectangle(320, 0, x, 560));
    EXPECT_EQ(layout.bars[3], platform::geom::Rectangle(-x, 560, 1920, 0));
}

// The shipped sizes ask for 4x in every case; what differs is which scales are there to serve it.
// With no list at all the result is 1x, and a lone smaller scale is taken as it is.
TEST(UniversalLayoutTest, AssetScaleFollowsTheEnabledScales) {
    const struct {
        const char* name;
        std::optional<std::vector<const Scale*>> scales;
        const Scale* expected;
    } cases[] = {
        {"none enabled", std::nullopt, Scale::_1X},
        {"3x stands in for a missing 4x", std::vector<const Scale*>{Scale::_3X}, Scale::_3X},
        {"1.5x only", std::vector<const Scale*>{Scale::_1_5X}, Scale::_1_5X},
        {"4x", std::vector<const Scale*>{Scale::_2X, Scale::_4X}, Scale::_4X},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Universal::LayoutInput input = shipped();
        input.scales = c.scales;
        EXPECT_EQ(Universal::computeLayout(input).assetScale, c.expected);
    }
}

TEST(UniversalLayoutTest, ReportComesInOrder) {
    const Universal::Layout layout = Universal::computeLayout(shipped());
    // The whole list is compared, so an added, dropped or reworded line fails as well as a swapped
    // one.
    EXPECT_EQ(layout.report, (std::vector<std::string>{
                                 "Game Width: 80", "Game Height: 140", "Game Scale: 4", "Window Width: 320",
                                 "Window Height: 560", "FullScreen Width: 1920", "FullScreen Height: 1080",
                                 "Enabled Scales: [1x,4x]", "Scale Mode: SCALE_TO_FIT_LETTERBOX",
                                 "Theoretical Scale: 4", "Asset Scale: 4x", "Logical Width: 80",
                                 "Logical Height: 140", "Scale X: 1", "Scale Y: 1"}));
}

using UniversalTest = test::EngineTest;

// A 1920 x 1080 desktop, the game's 320 x 560 screen filled red over a dark stage: the letterbox reads back.
class UniversalLetterboxTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // Needs the window made by the base SetUp, and comes before start so that the engine
        // already begins on this desktop size.
        window->setSimulatedDisplaySize(1920, 1080);
        start();
        // The stage colour differs from the red of the game, so a pixel tells whether it lies in
        // the margin or in the game.
        window->stage()->setColor(0x102030);
        engine->colorLayer->graphics().beginFill(0xFF0000);
        engine->colorLayer->graphics().drawRect(0, 0, 320, 560);
        engine->colorLayer->graphics().endFill();
    }
};

TEST_F(UniversalTest, OutsideReleaseModeTheScreenReportIsTraced) {
    start([] { Config::releaseMode = false; });
    const auto& lines = traces->lines();
    // The report follows this marker line, so its entry n, counted from 0, stands at n + 1:
    // "Theoretical Scale" is entry 9 and is found at + 10.
    auto at = std::find(lines.begin(), lines.end(), "initScreen");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "Game Width: 80");
    EXPECT_EQ(*(at + 10), "Theoretical Scale: 4");
    EXPECT_EQ(*(at + 11), "Asset Scale: 4x");
    EXPECT_EQ(*(at + 12), "Logical Width: 80");
    EXPECT_EQ(Engine::IMG_BASE, "4x");
    EXPECT_EQ(Engine::SCALE, 4);
    EXPECT_EQ(window->width(), 320);
    EXPECT_EQ(window->height(), 560);
}

TEST_F(UniversalLetterboxTest, FullScreenLetterboxReadBack) {
    engine->setFullScreen(true);
    application->runFrames(1);
    const auto frame = window->stage()->readPixels();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), 1920);
    ASSERT_EQ(frame->height(), 1080);
    // The game fills the full height, so even the first and last rows must show it.
    for (int y : {0, 540, 1079}) {
        // The game spans 651.43 to 1268.57 across. Columns 652 and 1267 lie wholly inside, 650 and
        // 1269 wholly outside; 651 and 1268 are only partly covered and are not probed.
        for (int x : {652, 960, 1267}) {
            EXPECT_EQ(frame->getPixel(x, y), 0xFF0000u) << x << "," << y;
        }
        for (int x : {0, 650, 1269, 1919}) {
            EXPECT_EQ(frame->getPixel(x, y), 0x102030u) << x << "," << y;
        }
    }
}

// Full screen granted at another size than the desktop's (a window manager that grants less, or none, where
// the window keeps its size): the layout fits the game into what was granted, and follows a later grant.
// Headless, a size event in full screen stands for the grant.
TEST_F(UniversalLetterboxTest, FullScreenLayoutFollowsTheSizeGranted) {
    engine->setFullScreen(true);
    // Before any size event the layout assumes the whole simulated desktop.
    EXPECT_EQ(Universal::windowWidth, 1920);

    struct Grant {
        const char* what;
        int width;
        int height;
    };
    const Grant grants[] = {
        {"no window manager: the window kept its size", 320, 560},
        {"a window manager granting less than the desktop", 1280, 1024},
        {"the whole desktop, granted late", 1920, 1080},
    };
    for (const Grant& grant : grants) {
        SCOPED_TRACE(grant.what);
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        // The event carries this window's id, which ties it to the window under test.
        event.window.windowID = window->windowId();
        event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        event.window.data1 = grant.width;
        event.window.data2 = grant.height;
        SDL_PushEvent(&event);
        // One frame lets the application take up the queued event and draw with the new layout
        // before anything is read.
        application->runFrames(1);

        // The same fit as in the layout tests, for the granted size: 1280 x 1024 gives min(4,
        // 1.829) = 1.829 and an x of 347.43, while 320 x 560 gives a scale of 1 and no margin.
        const double scale = std::min(grant.width / 320.0, grant.height / 560.0);
        const double x = (grant.width - scale * 320) * 0.5;
        EXPECT_TRUE(engine->isFullScreen);
        EXPECT_EQ(Universal::windowWidth, grant.width);
        EXPECT_EQ(Universal::windowHeight, grant.height);
        EXPECT_EQ(universal->scaleX(), scale);
        EXPECT_EQ(universal->x(), x);
        EXPECT_EQ(universal->y(), (grant.height - scale * 560) * 0.5);
        // The engine's offset is a whole number with the fraction cut off: 347 for an x of 347.43.
        EXPECT_EQ(Engine::screenOffsetX, static_cast<int>(x));
        EXPECT_EQ(Engine::screenScaleX, scale);

        const auto frame = window->stage()->readPixels();
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->width(), grant.width);
        ASSERT_EQ(frame->height(), grant.height);
        // The outermost columns the game covers entirely. For 1280 x 1024 it spans 347.43 to
        // 932.57, so these are 348 and 931, and the margin probes two columns further out, 346 and
        // 933, skip the blended edge.
        const int left = static_cast<int>(std::ceil(x));
        const int right = static_cast<int>(x + scale * 320) - 1;
        for (int y : {0, grant.height / 2, grant.height - 1}) {
            EXPECT_EQ(frame->getPixel(left, y), 0xFF0000u) << left << "," << y;
            EXPECT_EQ(frame->getPixel(right, y), 0xFF0000u) << right << "," << y;
            // Without a side margin, as in the 320 x 560 grant, left is 0 and the outer columns
            // would lie off the frame.
            if (left > 1) {
                EXPECT_EQ(frame->getPixel(left - 2, y), 0x102030u) << left - 2 << "," << y;
                EXPECT_EQ(frame->getPixel(right + 2, y), 0x102030u) << right + 2 << "," << y;
            }
        }
    }

    // Leaving full screen must bring back the 320 x 560 window at scale 1, while the stage still
    // reports the desktop's width.
    engine->setFullScreen(false);
    EXPECT_EQ(window->stage()->fullScreenWidth(), 1920u);
    EXPECT_EQ(Universal::windowWidth, 320);
    EXPECT_EQ(universal->scaleX(), 1);
}
