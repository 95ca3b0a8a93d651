/*
 * Checks how a tile grid turns pixel positions into cells, and how the answers of its collision
 * tests follow from that. The first tests build a grid and read its cells directly; the later ones
 * place the grid and another mask on actors, call collide, and look at the answer and at the
 * traces left in lastBounds and lastColID. The expected cells come from dividing a position
 * relative to the grid's parent by the tile size, truncating toward zero, and counting both the
 * first and the last pixel of the rectangle. A mask therefore needs assignTo before its collide
 * call, and moving the parent changes the next answer.
 */
#include "com/vantrel/models/collision/Grid.h"

#include "../../EngineTestSupport.h"
#include "MaskTestSupport.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "com/vantrel/models/collision/Pixelmask.h"
#include "platform/display/BitmapData.h"
#include "runtime/Error.h"

#include <cmath>
#include <limits>
#include <string>

using namespace test;
using namespace com::vantrel::models::collision;

namespace {

TEST_F(MaskTest, TheGridHasWholeTilesOnly) {
    Grid grid(100, 50, 32, 32);
    // 100 / 32 gives 3 whole columns and 50 / 32 gives 1 row; the leftover pixels get no cells,
    // though width() still reports the full 100.
    EXPECT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.rows, 1);
    EXPECT_EQ(grid.groupID, 1);
    EXPECT_TRUE(grid.solid);
    EXPECT_EQ(grid.tileWidth(), 32);
    EXPECT_EQ(grid.width(), 100);
    EXPECT_FALSE(grid.getTile(2, 0));
    // Column 3, column -1 and row 1 each lie just outside the 3 x 1 cells. These writes must be
    // dropped without landing in a neighbouring cell, which the loop then confirms for the whole
    // row and both sides of it.
    grid.setTile(3, 0);
    grid.setTile(-1, 0);
    grid.setTile(0, 1);
    for (int c = -1; c <= 3; ++c) {
        EXPECT_FALSE(grid.getTile(c, 0)) << c;
    }
    grid.setTile(2, 0);
    EXPECT_TRUE(grid.getTile(2, 0));
    grid.clearTile(2, 0);
    EXPECT_FALSE(grid.getTile(2, 0));
    // The rectangle starts before the grid and ends past it, so it has to be clipped to columns 0
    // to 2 of row 0.
    grid.setRect(-5, -5, 100, 100);
    EXPECT_TRUE(grid.getTile(0, 0) && grid.getTile(1, 0) && grid.getTile(2, 0));
    grid.clearRect(1, 0, 0, 1);
    EXPECT_TRUE(grid.getTile(1, 0)) << "a width of 0 clears nothing";
}

TEST_F(MaskTest, BadSizesGiveTheErrorOrAGridWithoutCells) {
    // Each row puts the zero in a different argument, so all four sizes are checked separately.
    const int zeroSizes[][4] = {{0, 10, 1, 1}, {10, 0, 1, 1}, {10, 10, 0, 1}, {10, 10, 1, 0}};
    for (const auto& s : zeroSizes) {
        try {
            Grid grid(s[0], s[1], s[2], s[3]);
            ADD_FAILURE() << "no error";
        } catch (const runtime::TextError& error) {
            EXPECT_EQ(error.text(), "Illegal Grid, sizes cannot be 0.");
        }
    }
    // A negative size raises no error: -64 / 32 gives no usable columns, so every write is ignored
    // and every read is false.
    const int negativeSizes[][4] = {{-64, 64, 32, 32}, {64, 64, -32, 32}, {64, -64, 32, 32}};
    for (const auto& s : negativeSizes) {
        Grid grid(s[0], s[1], s[2], s[3]);
        grid.setRect(-10, -10, 100, 100);
        grid.setTile(0, 0);
        grid.setTile(-1, -1);
        EXPECT_FALSE(grid.getTile(0, 0));
        EXPECT_FALSE(grid.getTile(-1, -1));
        // With its parent at 0 this box spans -500 to 499 on both axes, so a miss can only come
        // from the grid having no cells.
        Hitbox box(1000, 1000, -500, -500);
        grid.assignTo(actorAt(0, 0, 64, 64, 1));
        box.assignTo(actorAt(0, 0, 10, 10));
        EXPECT_FALSE(box.collide(grid));
    }
}

TEST_F(MaskTest, PositionsTakePixelsWhenAsked) {
    Grid grid(128, 64, 32, 32);
    grid.usePositions = true;
    // Pixel (40, 10) falls in cell (1, 0), since 40 / 32 and 10 / 32 truncate to 1 and 0. Reading
    // back at pixel 32 names the same cell.
    grid.setTile(40, 10);
    EXPECT_TRUE(grid.getTile(32, 0));
    grid.usePositions = false;
    EXPECT_TRUE(grid.getTile(1, 0));
    grid.clearTile(1, 0);
    grid.usePositions = true;
    // In pixel mode the width and height are converted too: 64 x 32 pixels from x 32 become two
    // columns and one row, which sets columns 1 and 2.
    grid.setRect(32, 0, 64, 32);
    grid.usePositions = false;
    EXPECT_FALSE(grid.getTile(0, 0));
    EXPECT_TRUE(grid.getTile(1, 0));
    EXPECT_TRUE(grid.getTile(2, 0));
    EXPECT_FALSE(grid.getTile(3, 0));
    EXPECT_FALSE(grid.getTile(1, 1));
}

// A rectangle against a 32-px grid with one solid column: which columns a rectangle's range covers, with
// truncation toward zero.
TEST_F(MaskTest, ARectangleCoversTheCellsOfItsPixels) {
    struct Case {
        const char* name;
        double x;
        int width;
        int solidColumn;
        bool collides;
    };
    // The last pixel is x + width - 1. From 32 with width 32 it is 63, still column 1; from 33 it
    // is 64, column 2. Truncation makes column 0 reach left of the grid: x -40 with width 20 ends
    // at -21, and -21 / 32 truncates to 0, while an end at -32 gives -1.
    const Case cases[] = {
        {"x 32 width 32 covers column 1", 32, 32, 1, true},
        {"x 32 width 32 misses column 2", 32, 32, 2, false},
        {"x 33 reaches column 2", 33, 32, 2, true},
        {"x -0.5 starts in column 0", -0.5, 1, 0, true},
        {"x -40 width 20 still reaches column 0", -40, 20, 0, true},
        {"last pixel at -32 reaches no column", -64, 33, 0, false},
        {"x -0.5 misses column 1", -0.5, 32, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid(128, 32, 32, 32);
        grid.setTile(c.solidColumn, 0);
        grid.assignTo(actorAt(0, 0, 128, 32, 1));
        Hitbox box(c.width, 10);
        box.assignTo(actorAt(c.x, 0, c.width, 10));
        EXPECT_EQ(box.collide(grid), c.collides);
        // The box is new in each case, so -1 shows that a miss leaves lastColID at its default.
        EXPECT_EQ(box.lastColID, c.collides ? 1 : -1);
    }
}

// Positions far past the grid, beyond the int range or not numbers at all, cover no cell of a solid grid;
// their cell indices must not overflow into a scan of the grid.
TEST_F(MaskTest, PositionsFarOutsideTheGridCoverNoCell) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x;
        double y;
        bool collides;
    };
    // The first case is the control: 120 / 32 is 3, the last solid cell, even though the box runs
    // on past the edge. 3e9 does not fit a 32-bit int although 3e9 / 32 does, whereas 1e300 fits
    // neither way. Converting such values or NaN straight to int is undefined in C++, so the range
    // has to be settled first.
    const Case cases[] = {
        {120, 120, true}, {inf, 0, false}, {-inf, 0, false}, {0, inf, false},  {0, -inf, false},
        {nan, 0, false},  {0, nan, false}, {3e9, 0, false},  {-3e9, 0, false}, {1e300, 1e300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Grid grid(128, 128, 32, 32);
        grid.setRect(0, 0, 4, 4);
        grid.assignTo(actorAt(0, 0, 128, 128, 1));
        Hitbox box(10, 10);
        box.assignTo(actorAt(c.x, c.y, 10, 10));
        EXPECT_EQ(box.collide(grid), c.collides);
    }
}

// Cells are found by multiplying for tile sizes that are powers of two and by dividing for the others:
// both must cover the cells that the division names, at fractional, negative and edge positions.
TEST_F(MaskTest, EveryTileSizeCoversTheCellsItsDivisionNames) {
    // The expected answer is worked out here by plain division, independently of the way the grid
    // finds its cells.
    const auto cell = [](double v, double size) { return std::trunc(v / size); };
    for (const int size : {16, 24, 10, 1, 64}) {
        SCOPED_TRACE(size);
        Grid grid(4 * size, 4 * size, size, size);
        grid.setTile(2, 1);
        grid.assignTo(actorAt(0, 0, 4 * size, 4 * size, 1));
        const int w = size / 2 + 3;
        Hitbox box(w, w);
        box.assignTo(actorAt(0, 0, w, w));
        int checked = 0;
        // The step is a fraction of a tile, so boxes start and end at many places within cells.
        // For size 10 the box is 8 wide: x 12.5 ends at 19.5 and misses column 2, while x 13.875
        // ends at 20.875 and reaches it.
        for (double x = -1.5 * size; x < 5 * size; x += size / 8.0 + 0.125) {
            for (const double y : {-0.5 * size, 0.0, size - 0.5, 1.0 * size, 2.0 * size - 1, 2.0 * size}) {
                // The parent is moved in place, so each collide call has to read its position
                // afresh.
                box.parent->colX = x;
                box.parent->colY = y;
                const bool columns = cell(x, size) <= 2 && 2 <= cell(x + w - 1, size);
                const bool rows = cell(y, size) <= 1 && 1 <= cell(y + w - 1, size);
                ASSERT_EQ(box.collide(grid), columns && rows) << "at " << x << ", " << y;
                ++checked;
            }
        }
        // Guards against a loop that hardly runs; the smallest size, 1, still gives 26 x 6 = 156
        // checks.
        EXPECT_GT(checked, 100);
    }
}

TEST_F(MaskTest, AHitRecordsTheFirstSolidCellRowsFirst) {
    // Scanning by rows meets (2, 1) first, giving bounds at (64, 32). Scanning by columns would
    // meet (1, 2) first and give (32, 64).
    Grid grid(128, 128, 32, 32);
    grid.setTile(3, 1);
    grid.setTile(1, 2);
    grid.setTile(2, 1);
    grid.assignTo(actorAt(0, 0, 128, 128, 1));
    Hitbox box(128, 128);
    box.assignTo(actorAt(0, 0, 128, 128));
    ASSERT_TRUE(grid.collide(box));
    EXPECT_EQ(grid.lastBounds.x, 64);
    EXPECT_EQ(grid.lastBounds.y, 32);
    EXPECT_EQ(grid.lastBounds.width, 32);
    EXPECT_EQ(grid.lastBounds.height, 32);
    EXPECT_EQ(box.lastColID, 1);
    // Against a plain mask the grid works relative to its own parent and records nothing.
    Mask plain;
    plain.assignTo(actorAt(100, 40, 5, 5));
    // The mask is now at 100 - 10 = 90 relative to the grid, which is column 2, and 40 / 32 is row
    // 1, so it meets the solid cell (2, 1). With the parent at 70 it spans 30 to 34 instead,
    // columns 0 and 1.
    grid.parent->colX = 10;
    // Emptied first, so that a width left over from the hit above cannot pass for a new record.
    grid.lastBounds.setEmpty();
    EXPECT_TRUE(plain.collide(grid));
    EXPECT_EQ(grid.lastBounds.width, 0);
    grid.parent->colX = 70;
    EXPECT_FALSE(plain.collide(grid)) << "cells (0, 1) and (1, 1) are empty";
}

TEST_F(MaskTest, GridsAndPixelMasksDoNotCollide) {
    Grid a(64, 64, 8, 8);
    Grid b(64, 64, 8, 8);
    // Both grids are completely solid and share one position, so the false answer comes from the
    // pairing and not from empty cells.
    a.setRect(0, 0, 8, 8);
    b.setRect(0, 0, 8, 8);
    a.assignTo(actorAt(0, 0, 64, 64, 1));
    b.assignTo(actorAt(0, 0, 64, 64, 1));
    EXPECT_FALSE(a.collide(b));
    Pixelmask pixels(std::make_shared<platform::display::BitmapData>(64, 64));
    pixels.assignTo(actorAt(0, 0, 64, 64));
    EXPECT_EQ(pixels.width(), 64);
    EXPECT_EQ(pixels.threshold, 1);
    // Capturing starts after the pixel mask is built, so the expected text has to come from the
    // collide calls.
    TraceCapture trace;
    EXPECT_FALSE(a.collide(pixels));
    EXPECT_FALSE(pixels.collide(a));
    EXPECT_TRUE(trace.contains("Pixelmasks will not work in targets other than flash due to hittest not "
                               "being implemented in openfl."));
    Hitbox box(10, 10);
    box.assignTo(actorAt(0, 0, 10, 10));
    EXPECT_FALSE(box.collide(pixels));
    EXPECT_FALSE(pixels.collide(box));
    try {
        Pixelmask none(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const runtime::TextError& error) {
        EXPECT_EQ(error.text(), "Invalid Pixelmask source image.");
    }
}

} // namespace
