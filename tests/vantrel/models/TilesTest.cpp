// Tile sets and tiles, tile layers with autotiling, and the raw tile file.

#include "../io/DataTestSupport.h"
#include "actor/SimpleCollisionSupport.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/collision/Grid.h"
#include "com/vantrel/models/scene/Autotile.h"
#include "com/vantrel/models/scene/AutotileFormat.h"
#include "com/vantrel/models/scene/Corners.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/models/scene/Tileset.h"
#include "jomwrite/ScnWriter.h"
#include "platform/bytes/ByteArray.h"
#include "platform/display/Tile.h"
#include "platform/display/Tilemap.h"
#include "platform/display/Tileset.h"
#include "runtime/Error.h"

#include <set>

using namespace datatest;
using com::vantrel::Engine;
using namespace com::vantrel::models;
using platform::display::BitmapData;
using platform::geom::Point;
using scene::Tile;
using scene::TileLayer;
using scene::Tileset;

namespace {

// A picture whose every pixel tells its place: opaque, red = x, green = y.
std::shared_ptr<BitmapData> coordinates(int width, int height) {
    // Coordinates must stay below 256 to fit their colour bytes: a larger y would run into the red
    // byte and two places could share a colour.
    auto image = std::make_shared<BitmapData>(width, height, true, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->setPixel32(
                x, y, 0xff000000u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8);
    return image;
}

// The number of values is also the tile's number of frames: {100, 50} makes two, and an empty list
// makes none.
Tile::Durations durations(std::vector<int> values) {
    return std::make_shared<const std::vector<int>>(std::move(values));
}

// A tile set with tiles 0 .. count - 1, tile i at frame i.
std::shared_ptr<Tileset> tileset(int id, int across, int size, int count = 2) {
    // The set is made without tiles and filled afterwards, because a tile takes a plain pointer to
    // its set. The set must therefore outlive any use of its tiles, even where a test or a layer
    // holds them by shared pointer.
    auto set = std::make_shared<Tileset>(id, -1, "set", across, 1, size, size, false,
                                         std::vector<std::shared_ptr<Tile>>{});
    for (int i = 0; i < count; ++i)
        set->tiles.push_back(
            std::make_shared<Tile>(i, -1, "", i, durations({0}), nullptr, nullptr, set.get()));
    return set;
}

// An autotile format in which flag value f has animation index f.
std::shared_ptr<scene::AutotileFormat> everyFlagItsOwn() {
    // The 256 entries have equal points but are separate objects, and that is what keeps the
    // indices apart. One object shared by all flags gives a single set of corners, as the strip
    // test below shows.
    std::vector<std::shared_ptr<scene::Corners>> corners;
    for (int f = 0; f < 256; ++f)
        corners.push_back(
            std::make_shared<scene::Corners>(Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}));
    return std::make_shared<scene::AutotileFormat>("each", 1, 2, 3, corners);
}

class TileTest : public ::testing::Test {
protected:
    // A view of 80 x 140 pixels is 5 columns and 8.75 rows of 16-pixel tiles, the numbers behind
    // the drawing expectations.
    void SetUp() override {
        Engine::screenWidth = 80;
        Engine::screenHeight = 140;
        Engine::sceneWidth = 800;
        Engine::sceneHeight = 800;
        Engine::paused = false;
        TileLayer::resetStatics();
    }
    // Tests change static fields such as Engine::SCALE and Engine::paused, and layers fill a
    // static cache. Left as they are, these would carry over into the next test.
    void TearDown() override {
        Engine::resetStatics();
        TileLayer::resetStatics();
    }
    GameFiles files;
};

// Each tile gets a border one pixel wide, so a 16-pixel tile takes a block of 18 and two of them
// make 36 x 18. Tile 0 starts at (1, 1) and tile 1 at (19, 1).
TEST_F(TileTest, TheSheetIsPaddedWithEachTilesOwnEdges) {
    auto sheet = coordinates(32, 16);
    files.writePng("assets/graphics/1x/tileset-7.png", *sheet);
    auto set = tileset(7, 2, 16);
    set->loadGraphics();
    ASSERT_NE(set->flTileset, nullptr);
    const auto& padded = *set->flTileset->bitmapData();
    EXPECT_EQ(padded.width(), 36);
    EXPECT_EQ(padded.height(), 18);
    EXPECT_EQ(padded.getPixel32(1, 1), sheet->getPixel32(0, 0));
    EXPECT_EQ(padded.getPixel32(19, 1), sheet->getPixel32(16, 0));
    // The border repeats the nearest pixel of its own tile: column 17 copies tile 0's last column,
    // 15, and column 18 copies tile 1's first, 16. The blocks' corners stay transparent.
    EXPECT_EQ(padded.getPixel32(1, 0), sheet->getPixel32(0, 0));
    EXPECT_EQ(padded.getPixel32(17, 5), sheet->getPixel32(15, 4));
    EXPECT_EQ(padded.getPixel32(18, 5), sheet->getPixel32(16, 4));
    EXPECT_EQ(padded.getPixel32(0, 0), 0u);
    EXPECT_EQ(*set->flTileset->getRect(set->sheetMap->at(1)), (platform::geom::Rectangle{19, 1, 16, 16}));

    // Loading twice loads once; unloading drops every image.
    auto first = set->flTileset;
    set->loadGraphics();
    EXPECT_EQ(set->flTileset, first);
    set->unloadGraphics();
    EXPECT_EQ(set->pixels, nullptr);
    EXPECT_EQ(set->flTileset, nullptr);
    // Reloading after an unload reads the sheet again and marks the tiles, so that whatever holds
    // a source rectangle knows to take a new one.
    set->reloadGraphics(-1);
    EXPECT_NE(set->flTileset, nullptr);
    EXPECT_TRUE(set->tiles[0]->updateSource && set->tiles[1]->updateSource);

    // A missing sheet leaves the set loaded with no tiles to show.
    auto missing = tileset(8, 2, 16);
    missing->loadGraphics();
    EXPECT_TRUE(missing->graphicsLoaded);
    EXPECT_EQ(missing->flTileset, nullptr);
    EXPECT_TRUE(missing->sheetMap->empty());
}

TEST_F(TileTest, SourceRectanglesLieOnTheirBlocks) {
    Engine::SCALE = 2;
    auto set = tileset(1, 2, 16, 4);
    // At scale 2 a tile is 32 pixels and its block 34. Tile 3 is in column 1 of row 1, so its
    // picture starts at 34 + 1 = 35 both ways. An ID the set does not have gives a rectangle of
    // full size at the origin.
    EXPECT_EQ(set->getImageSourceForTile(3, 16, 16), (platform::geom::Rectangle{35, 35, 32, 32}));
    EXPECT_EQ(set->getImageSourceForTile(9, 16, 16), (platform::geom::Rectangle{0, 0, 32, 32}));

    // At 1.5 the 15-pixel tiles are 22 pixels: the rectangles follow the truncated blocks of the copy.
    Engine::SCALE = 1.5;
    auto odd = tileset(2, 3, 15, 6);
    // 15 * 1.5 is 22.5, cut to 22, so three columns and two rows need a sheet of 66 x 44.
    odd->pixels = coordinates(66, 44);
    odd->setupFLTileset();
    const auto& padded = *odd->flTileset->bitmapData();
    for (int i = 0; i < 6; ++i) {
        const auto rect = odd->getImageSourceForTile(i, 15, 15);
        EXPECT_EQ(rect.width, 22);
        const int c = i % 3;
        const int r = i / 3;
        // Comparing the first and the last pixel, 21 further on, pins the rectangle at both ends.
        // If the blocks were laid out by 22.5, the later columns would drift off their pictures.
        EXPECT_EQ(padded.getPixel32(int(rect.x), int(rect.y)), odd->pixels->getPixel32(c * 22, r * 22)) << i;
        EXPECT_EQ(padded.getPixel32(int(rect.x + 21), int(rect.y + 21)),
                  odd->pixels->getPixel32(c * 22 + 21, r * 22 + 21))
            << i;
    }
    // No row length: nothing is placed and nothing divides; such a set stays unloaded.
    auto flat = tileset(3, 0, 16);
    flat->pixels = coordinates(32, 16);
    flat->setupFLTileset();
    EXPECT_EQ(flat->flTileset, nullptr);
    flat->pixels = nullptr;
    // Cleared so that the count below covers the messages of this one load.
    files.traced.clear();
    flat->loadGraphics();
    EXPECT_FALSE(flat->graphicsLoaded);
    EXPECT_EQ(files.traced.size(), 1u);
}

// A frame ends when the time counted is greater than its duration, not when it reaches it, and
// what is left over goes to the next frame.
TEST_F(TileTest, AnimatedTilesPassAtMostOneFrameAStep) {
    auto set = tileset(1, 1, 16);
    Tile tile(0, -1, "", 0, durations({100, 50}), nullptr, nullptr, set.get());
    std::vector<int> changes;
    for (int step = 1; step <= 16; ++step) {
        // Ten steps bring the time to exactly 100 with no change; the 11th makes 110, which leaves
        // frame 1 with 10. Step 15 reaches 50 and step 16 passes it, back to frame 0 with 10
        // again.
        tile.update(10);
        if (tile.updateSource)
            changes.push_back(step);
        // Taken down by hand after each step, so that a flag still up from an earlier change is
        // not recorded as a new one.
        tile.updateSource = false;
        if (step == 11) {
            EXPECT_EQ(tile.currFrame, 1);
            EXPECT_EQ(tile.currTime, 10);
        }
    }
    EXPECT_EQ(changes, (std::vector<int>{11, 16}));
    EXPECT_EQ(tile.currFrame, 0);
    EXPECT_EQ(tile.currTime, 10);

    Tile slow(0, -1, "", 0, durations({100, 100}), nullptr, nullptr, set.get());
    // The time is kept as a whole number: 250.7 - 100 leaves 150. That is beyond the second
    // frame's 100 too, yet the tile moves on by one frame and takes the next at the following
    // update.
    slow.update(250.7);
    EXPECT_EQ(slow.currFrame, 1);
    EXPECT_EQ(slow.currTime, 150);
    slow.update(10);
    EXPECT_EQ(slow.currFrame, 0);

    Tile still(0, -1, "", 0, durations({10}), nullptr, nullptr, set.get());
    still.update(500);
    EXPECT_EQ(still.currFrame, 0);
    // A pause stops the clock. Without it, 500 would be more than enough to leave frame 0.
    Engine::paused = true;
    slow.update(500);
    EXPECT_EQ(slow.currFrame, 0);
}

TEST_F(TileTest, AutotileStripsAreCutIntoCornerSets) {
    auto strip = coordinates(64, 48);
    // All 256 flags share one Corners object, so a single image comes out instead of 256.
    std::vector<std::shared_ptr<scene::Corners>> corners(
        256, std::make_shared<scene::Corners>(Point{1, 2}, Point{0, 0}, Point{0, 1}, Point{3, 5}));
    scene::AutotileFormat format("one", 1, 2, 3, corners);
    auto set = tileset(1, 1, 16);
    Tile tile(0, -1, "", 0, durations({100, 100}), nullptr, nullptr, set.get());
    // The image puts the frames side by side, 2 * 16 pixels wide. Corner points count in quarters
    // of 8 pixels: the first, (1, 2), is taken from (8, 16), and for the second frame from 32
    // pixels further right, (40, 16). The last, (3, 5), fills the bottom right quarter from (24,
    // 40), again plus 32.
    auto images = tile.createAutotileAnimations(strip, format);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->width(), 32);
    EXPECT_EQ(images[0]->height(), 16);
    EXPECT_EQ(images[0]->getPixel32(0, 0), strip->getPixel32(8, 16));
    EXPECT_EQ(images[0]->getPixel32(16, 0), strip->getPixel32(40, 16));
    EXPECT_EQ(images[0]->getPixel32(16 + 8, 8), strip->getPixel32(32 + 24, 40));

    // With 15-pixel tiles the quarters cover 14 columns; the last keeps the white fill.
    Tile one(0, -1, "", 0, durations({100}), nullptr, nullptr, set.get());
    // Half of 15 is cut to 7, so two quarters fill columns 0 to 13 and column 14 is left over.
    auto odd = one.createAutotileAnimations(coordinates(30, 45), format);
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0]->getPixel32(14, 3), 0xffffffffu);
    EXPECT_NE(odd[0]->getPixel32(13, 3), 0xffffffffu);
    // No frames: nothing to cut.
    Tile none(0, -1, "", 0, durations({}), nullptr, nullptr, set.get());
    EXPECT_TRUE(none.createAutotileAnimations(strip, format).empty());
}

// --- Tile layers ---

struct DrawnCell {
    int row, col;
    bool operator<(const DrawnCell& o) const { return row != o.row ? row < o.row : col < o.col; }
    bool operator==(const DrawnCell&) const = default;
};

// Works the cells back from the drawn positions, which are in scaled pixels: at scale 2 a 16-pixel
// tile at y 96 is in row 96 / 32 = 3. The children must all be Tilemaps, as the cast is not
// checked. Two tiles drawn in one cell count once, since the result is a set.
std::set<DrawnCell> drawnCells(const TileLayer& layer, int tile) {
    std::set<DrawnCell> cells;
    for (int i = 0; i < layer.numChildren(); ++i) {
        auto map = std::dynamic_pointer_cast<platform::display::Tilemap>(layer.getChildAt(i));
        for (const auto& t : map->tiles())
            cells.insert({int(t->y() / (tile * Engine::SCALE)), int(t->x() / (tile * Engine::SCALE))});
    }
    return cells;
}

TEST_F(TileTest, DrawingFillsTheCellsInViewPlusTwo) {
    auto set = tileset(1, 2, 16);
    set->pixels = coordinates(32, 16);
    // The pictures are made once, before the scale changes in the cases below. That does no harm
    // here, because the cells compared depend on positions and not on pixels.
    set->setupFLTileset();
    Scene scene(1, "s");
    scene.tileWidth = scene.tileHeight = 16;
    // The view holds 80 / 16 = 5 columns and 140 / 16 = 8 rows, and two more of each are drawn:
    // columns 0 to 6 and rows 0 to 9. At x 40 the first column is 40 / 16 = 2, at scale 2 it is 64
    // / 32 = 2 as well. For x -40 the start is cut towards zero to -2, so the end is 4, and the
    // columns before 0 are dropped. A layer of 4 x 4 ends the range at 3.
    const struct {
        double scale;
        int size, x, y;
        int cols0, cols1, rows1;
    } cases[] = {
        {1, 50, 0, 0, 0, 6, 9}, {1, 50, 40, 0, 2, 8, 9},  {2, 50, 64, 0, 2, 8, 9},
        {1, 4, 0, 0, 0, 3, 3},  {1, 50, -40, 0, 0, 4, 9},
    };
    for (const auto& c : cases) {
        Engine::SCALE = c.scale;
        // Made anew in each pass, after the scale is set, so that no case draws into the children
        // of the one before.
        TileLayer layer(1, &scene, c.size, c.size);
        layer.draw(c.x, c.y);
        EXPECT_TRUE(drawnCells(layer, 16).empty()) << "nothing set yet";
        for (int r = 0; r < c.size; ++r)
            for (int col = 0; col < c.size; ++col)
                layer.setTileAt(r, col, set->tiles[0]);
        layer.draw(c.x, c.y);
        std::set<DrawnCell> expected;
        for (int r = 0; r <= c.rows1; ++r)
            for (int col = c.cols0; col <= c.cols1; ++col)
                expected.insert({r, col});
        EXPECT_EQ(drawnCells(layer, 16).size(), expected.size()) << c.x << " at " << c.scale;
        EXPECT_TRUE(drawnCells(layer, 16) == expected) << c.x << " at " << c.scale;
        layer.clear();
        // The earlier draw has left tiles on show, so this also checks that drawing again takes
        // them away.
        layer.draw(c.x, c.y);
        EXPECT_TRUE(drawnCells(layer, 16).empty()) << "cleared";
    }
    Engine::SCALE = 2;
    TileLayer layer(1, &scene, 50, 50);
    // Row 3, column 2 at scale 2 is drawn at (2 * 32, 3 * 32). The view's x of 64 chooses the
    // cells but is not taken off the tile's position.
    layer.setTileAt(3, 2, set->tiles[1]);
    layer.draw(64, 0);
    auto map = std::dynamic_pointer_cast<platform::display::Tilemap>(layer.getChildAt(0));
    ASSERT_EQ(map->numTiles(), 1);
    EXPECT_EQ(map->tiles()[0]->x(), 64);
    EXPECT_EQ(map->tiles()[0]->y(), 96);
    EXPECT_EQ(map->tiles()[0]->id(), set->sheetMap->at(1));

    // Outside the layer nothing changes.
    layer.setTileAt(-1, 0, set->tiles[0]);
    layer.setTileAt(0, 50, set->tiles[0]);
    EXPECT_EQ(layer.getTileAt(-1, 0), nullptr);
    EXPECT_EQ(layer.getTileAt(0, 50), nullptr);
}

TEST_F(TileTest, TileSetsWithTheSameTileIDsDrawTheirOwnPictures) {
    Scene scene(1, "s");
    scene.tileWidth = scene.tileHeight = 16;
    auto a = tileset(3000, 2, 16);
    auto b = tileset(3001, 2, 16);
    a->pixels = coordinates(32, 16);
    b->pixels = coordinates(32, 16);
    a->setupFLTileset();
    b->setupFLTileset();
    // The first set-up has already stored a rectangle for this tile, so the second has to replace
    // it once the tile shows frame 1.
    a->tiles[0]->frameIndex = 1;
    a->setupFLTileset();
    TileLayer layer(1, &scene, 4, 4);
    layer.setTileAt(0, 0, a->tiles[0]);
    layer.setTileAt(0, 1, b->tiles[0]);
    layer.draw(0, 0);
    // A Tilemap draws from one tile set, so two sets in a layer need two children, here in the
    // order their cells come in the row.
    ASSERT_EQ(layer.numChildren(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::display::Tilemap>(layer.getChildAt(0))->tileset(),
              a->flTileset);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::display::Tilemap>(layer.getChildAt(1))->tileset(),
              b->flTileset);
    // The cache key is the set's ID times 1000000 plus the tile's ID, which keeps tile 0 of both
    // sets apart. The product needs 64 bits: 3000 * 1000000 is beyond a 32-bit int. Frame 1 starts
    // at x 18 + 1 = 19, frame 0 at 1.
    EXPECT_EQ(TileLayer::cacheSource.at(3000LL * 1000000).x, 19);
    EXPECT_EQ(TileLayer::cacheSource.at(3001LL * 1000000).x, 1);
}

TEST_F(TileTest, NeighbourFlagsComeFromTileIdentity) {
    Scene scene(1, "s");
    auto set = tileset(1, 1, 16);
    // With this format the stored index is the flag value itself, so the expectations below can be
    // written as sums of flags.
    auto format = everyFlagItsOwn();
    auto wall = std::make_shared<Tile>(5, -1, "", 0, durations({0}), format, nullptr, set.get());
    auto other = std::make_shared<Tile>(6, -1, "", 0, durations({0}), format, nullptr, set.get());
    using scene::Autotile;
    {
        TileLayer layer(1, &scene, 5, 5);
        // Eight neighbours that differ set all eight flags, 255. Empty cells count as different.
        layer.setTileAt(2, 2, wall);
        EXPECT_EQ(layer.autotileData[2][2], 255) << "alone";
        TileLayer corner(1, &scene, 5, 5);
        // Places beyond the layer's edge count as the same tile, so in the corner just the right,
        // the lower and the lower right neighbours raise flags.
        corner.setTileAt(0, 0, wall);
        EXPECT_EQ(corner.autotileData[0][0], Autotile::SIDE_R + Autotile::SIDE_B + Autotile::CORNER_BR);
    }
    TileLayer layer(1, &scene, 3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            layer.setTileAt(r, c, wall);
    EXPECT_EQ(layer.autotileData[1][1], 0) << "the same object all round";
    // Another autotile of the same format counts as different.
    layer.setTileAt(1, 0, other);
    EXPECT_EQ(layer.autotileData[1][1], Autotile::SIDE_L);
    // Setting none over an autotile recomputes its neighbours.
    layer.setTileAt(0, 1, nullptr);
    EXPECT_EQ(layer.autotileData[1][1], Autotile::SIDE_L + Autotile::SIDE_T);
    // A plain tile over a plain one leaves the neighbours alone.
    TileLayer plain(1, &scene, 3, 3);
    plain.setTileAt(1, 1, wall);
    // A marker that a recomputation would overwrite: the true value for a lone tile is 255, not
    // 77.
    plain.autotileData[1][1] = 77;
    plain.setTileAt(1, 2, set->tiles[0]);
    EXPECT_EQ(plain.autotileData[1][1], 77);
}

TEST_F(TileTest, AutotilesDrawTheirSubTileAtTheirOwnFrame) {
    Scene scene(1, "s");
    scene.tileWidth = scene.tileHeight = 16;
    auto set = tileset(1, 1, 16);
    auto format = everyFlagItsOwn();
    auto wall = std::make_shared<Tile>(5, -1, "", 0, durations({20, 20}), format, nullptr, set.get());
    // Every sub-tile gets a sheet of two frames, to match the two durations of the tile that
    // drives them.
    for (int i = 0; i < 256; ++i)
        (*wall->autotiles)[static_cast<std::size_t>(i)]->loadAnimationPixels(coordinates(32, 16));
    TileLayer layer(1, &scene, 4, 4);
    layer.setTileAt(1, 1, wall);
    std::vector<int> frames;
    for (int step = 0; step < 6; ++step) {
        layer.draw(0, 0);
        auto map = std::dynamic_pointer_cast<platform::display::Tilemap>(layer.getChildAt(0));
        // The tile stands alone, so its index is 255, and the layer must draw from that sub-tile's
        // own tile set.
        ASSERT_EQ(map->tileset(), (*wall->autotiles)[255]->data);
        frames.push_back(map->tiles()[0]->id());
        // Updated after the draw, so the first three draws see times 0, 10 and 20, still frame 0.
        // The next update makes 30, more than 20, and turns to frame 1 with 10 left; two more
        // updates turn it back.
        wall->update(10);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 0}));
    // An index that names no sub-tile draws nothing.
    layer.autotileData[1][1] = 999;
    layer.draw(0, 0);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::display::Tilemap>(layer.getChildAt(0))->numTiles(), 0);
}

// A scene of 10 x 2 cells of 16 px whose one solid tile lies in the top row, fifth column (x 80 to 96).
class TerrainFromTilesTest : public test::SimpleCollisionTest {
protected:
    // Writes what the engine reads when it starts. The IDs tie the pieces together: the layer
    // record and the raw layer are both 1, and the raw cells name tile set 3. Collision 0 makes
    // the tile solid.
    void writeData() override {
        gameFiles->resources(array({record("JomTileset", {{"id", 3},
                                                          {"atlasID", -1},
                                                          {"name", "Rock"},
                                                          {"across", 1},
                                                          {"down", 1},
                                                          {"tileWidth", 16},
                                                          {"tileHeight", 16},
                                                          {"tiles", array({map({{"id", 0},
                                                                                {"collision", 0},
                                                                                {"frames", 0},
                                                                                {"durations", array({100})},
                                                                                {"autotile", -1}})})}})}));
        gameFiles->scenes(array({map({{"id", 0}, {"name", "Cave"}})}));
        gameFiles->write(
            "assets/data/scene-0.jom",
            text(fileWithRoot(record(
                "JomScene", {{"id", 0},
                             {"width", 160},
                             {"height", 32},
                             {"tileWidth", 16},
                             {"tileHeight", 16},
                             {"depth", 1},
                             {"atlasMembers", array({})},
                             {"eventSnippetID", -1},
                             {"layers", array({record("JomInteractiveLayer", {{"id", 1},
                                                                              {"name", "Front"},
                                                                              {"order", 0},
                                                                              {"opacity", 100},
                                                                              {"blendmode", "normal"},
                                                                              {"scrollFactorX", 1.0},
                                                                              {"scrollFactorY", 1.0}})})},
                             {"actorInstances", array({})}}))));
        // The fields of a run are autotile index, tile set ID, tile ID and length. Five empty
        // cells put the tile at column 5 counted from 0, and 5 + 1 + 14 fills the 20 cells of the
        // scene.
        const jomwrite::ScnWriter::Layer cells{1, {{0, -1, -1, 5}, {0, 3, 0, 1}, {0, -1, -1, 14}}};
        gameFiles->write("assets/data/scene-0.scn", text(jomwrite::ScnWriter::write(std::span(&cells, 1))));
    }
};

TEST_F(TerrainFromTilesTest, SolidTilesStopSimpleMoversAndEmptyCellsLetThemPass) {
    auto front = std::dynamic_pointer_cast<scene::Layer>(engine->getLayerById(1));
    ASSERT_NE(front, nullptr);
    ASSERT_NE(front->tiles, nullptr);
    const auto& terrainGroup = engine->getGroup(1)->list;
    // The whole layer's tiles stand behind one hidden actor in group 1, as wide and high as the
    // scene. Its shape is the layer's own grid, so a solid cell set there is what a mover runs
    // into.
    ASSERT_EQ(terrainGroup.size(), 1u);
    const std::shared_ptr<Actor>& ground = terrainGroup[0];
    EXPECT_EQ(ground->ID, 100000000);
    EXPECT_EQ(ground->groupID, 1);
    EXPECT_EQ(ground->typeID, -1);
    EXPECT_EQ(ground->name(), "Terrain");
    EXPECT_FALSE(ground->visible());
    EXPECT_TRUE(ground->ignoreGravity);
    EXPECT_EQ(ground->shape().get(), front->tiles->grid.get());
    EXPECT_EQ(ground->cacheWidth, 160);
    EXPECT_EQ(ground->cacheHeight, 32);

    // Two 8 x 8 movers heading right at 5 px a step: the one in the top row stops against the tile, the
    // one in the empty bottom row goes on past it.
    auto blocked = simple(40, 4, 8, 8);
    auto open = simple(40, 20, 8, 8);
    for (const auto& mover : {blocked, open}) {
        mover->xSpeed = 50;
    }
    for (int i = 0; i < 20; ++i) {
        blocked->innerUpdate(10, false);
        open->innerUpdate(10, false);
    }
    // After six steps the mover is at x 70 with its right edge at 78. The seventh would carry it
    // to 83, so it is set against the tile at 72. The open one covers its full 20 * 5 pixels.
    EXPECT_EQ(blocked->getX(), 80 - 8);
    EXPECT_EQ(open->getX(), 40 + 100);
}

// --- The raw tile file ---

class RawTilesTest : public TileTest {
protected:
    // Prepares one tile set with gaps in its IDs, where tile 7 is solid and has two frames and
    // tile 2 is neither solid nor animated. The font shares the resource table, so that a raw cell
    // can name a resource of the wrong kind. The scene becomes 160 / 16 = 10 cells each way.
    void SetUp() override {
        TileTest::SetUp();
        auto tile = [](int id, int collision, Dynamic durations) {
            return map({{"id", id},
                        {"collision", collision},
                        {"frames", id},
                        {"durations", durations},
                        {"autotile", -1}});
        };
        files.resources(
            array({record("JomTileset", {{"id", 3},
                                         {"atlasID", -1},
                                         {"name", "T"},
                                         {"across", 4},
                                         {"down", 2},
                                         {"tileWidth", 16},
                                         {"tileHeight", 16},
                                         {"tiles", array({tile(1, 0, array({100})), tile(2, -1, array({})),
                                                          tile(7, 2, array({100, 100}))})}}),
                   record("JomFont", {{"id", 4}, {"name", "F"}})}));
        scene.sceneWidth = 160;
        scene.sceneHeight = 160;
        scene.tileWidth = 16;
        scene.tileHeight = 16;
        // Looked up after the resources are written, so that tests compare against the very tile
        // objects the reader puts into cells.
        set = std::static_pointer_cast<Tileset>(com::vantrel::Data::get()->resources.get(3));
    }
    // Wraps the bytes anew for each call, so reading starts at the front. The scene is the shared
    // one, however, and its list of animated tiles is kept from one read to the next. The depth
    // tells how many blocks to expect.
    std::shared_ptr<Scene::TileLayerTable> read(const std::vector<std::uint8_t>& bytes, int depth) {
        platform::bytes::ByteArray array(bytes);
        return scene.readRawLayers(array, depth);
    }
    static std::vector<std::uint8_t> scn(std::vector<jomwrite::ScnWriter::Layer> layers) {
        return jomwrite::ScnWriter::write(layers);
    }

    Scene scene{1, "s"};
    std::shared_ptr<Tileset> set;
};

// Big-endian bytes written by hand, for blocks the writer would not make.
void put32(std::vector<std::uint8_t>& out, int v) {
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
}
// Keeps the lower 16 bits, so -2 is written as 0xff 0xfe.
void put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// Runs are autotile index, tile set, tile, length. Eight empty cells leave two in the first row,
// so the run of four takes those two and goes on with the first two of row 1.
TEST_F(RawTilesTest, RunsFillCellsRowByRow) {
    auto table = read(
        scn({{4, {{0, -1, -1, 8}, {5, 3, 7, 4}, {0, 3, 1, 0}, {2, 3, 2, 1}, {0, 99, 1, 1}, {0, 4, 1, 1}}}}),
        1);
    auto layer = table->get(4);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->numCols, 10);
    EXPECT_EQ(layer->numRows, 10);
    for (auto [r, c] : {std::pair{0, 8}, {0, 9}, {1, 0}, {1, 1}}) {
        EXPECT_EQ(layer->getTileAt(r, c), set->tiles[7]) << r << "," << c;
        EXPECT_EQ(layer->autotileData[size_t(r)][size_t(c)], 5);
        // The grid takes the column first, while getTileAt takes the row first.
        EXPECT_TRUE(layer->grid->getTile(c, r));
    }
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(layer->getTileAt(0, c), nullptr);
    // The run of 0 did not move the cursor: tile 2 went to (1, 2), without a solid cell.
    EXPECT_EQ(layer->getTileAt(1, 2), set->tiles[2]);
    EXPECT_FALSE(layer->grid->getTile(2, 1));
    // A tile set ID naming nothing, or naming a font, gives an empty cell.
    EXPECT_EQ(layer->getTileAt(1, 3), nullptr);
    EXPECT_EQ(layer->getTileAt(1, 4), nullptr);
    EXPECT_FALSE(layer->noTiles);
    ASSERT_NE(scene.animatedTiles, nullptr);
    // Tile 7 fills four cells but is listed once, and tile 2, which has no frames, is not listed.
    EXPECT_EQ(*scene.animatedTiles, (std::vector<std::shared_ptr<Tile>>{set->tiles[7]}));
}

TEST_F(RawTilesTest, BlocksAndRecordsByHand) {
    // Negative autotile values stand for -v - 1; two blocks of one layer ID both enter the table.
    std::vector<std::uint8_t> bytes;
    // The three block lengths come first. A block is 8 bytes, its layer ID and an int of 0 here,
    // plus 8 bytes for each record: 24 holds two records and 8 holds none.
    put32(bytes, 24);
    put32(bytes, 8);
    put32(bytes, 24);
    put32(bytes, 6);
    put32(bytes, 0);
    for (auto [v, run] : {std::pair{-1, 1}, {-2, 1}}) {
        // A record is four 16-bit values: autotile index, tile set, tile, run. Stored -1 is read
        // as 0 and -2 as 1.
        put16(bytes, v);
        put16(bytes, 3);
        put16(bytes, 7);
        put16(bytes, run);
    }
    put32(bytes, 6);
    put32(bytes, 0);
    put32(bytes, 9);
    put32(bytes, 0);
    put16(bytes, 0);
    put16(bytes, 3);
    put16(bytes, 7);
    put16(bytes, 1);
    put16(bytes, 0);
    put16(bytes, 3);
    put16(bytes, 7);
    put16(bytes, 1);
    auto table = read(bytes, 3);
    auto first = table->get(6);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->autotileData[0][0], 0);
    EXPECT_EQ(first->autotileData[0][1], 1);
    std::vector<bool> emptyBlocks;
    // Walks the whole table, since get() can show just one of the two entries under ID 6.
    for (auto item : *table)
        if (item.key == 6)
            emptyBlocks.push_back(item.value->noTiles);
    // The second block of 8 bytes holds no record; the look-up finds the first.
    EXPECT_EQ(emptyBlocks, (std::vector<bool>{false, true}));
    EXPECT_FALSE(first->noTiles);
    ASSERT_NE(table->get(9), nullptr);
    EXPECT_EQ(table->get(9)->getTileAt(0, 1), set->tiles[7]);
    EXPECT_EQ(scene.animatedTiles->size(), 1u) << "used three times, listed once";

    // With no blocks to read, or no bytes at all, the result is an empty table and not an error.
    EXPECT_TRUE(read(bytes, 0)->isEmpty());
    EXPECT_TRUE(read({}, 3)->isEmpty());
    // Takes away the low byte of the last run length, so the reader gets through everything before
    // it and fails on the final value.
    bytes.pop_back();
    EXPECT_THROW(
        {
            try {
                read(bytes, 3);
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "End of file was encountered");
                // The catch checks the message, then passes the exception on, so that EXPECT_THROW
                // still sees that one was thrown.
                throw;
            }
        },
        std::exception);
    std::vector<std::uint8_t> huge;
    // Four bytes against a depth of 2147483647: the reader has to fail with an exception when the
    // count is far beyond what the bytes can hold.
    put32(huge, 8);
    EXPECT_THROW(read(huge, 0x7fffffff), std::exception);
}

TEST_F(RawTilesTest, ASceneWithoutSizeFailsWithTheGridsError) {
    scene.sceneWidth = 0;
    try {
        // The layer has no runs, so the error comes from making a grid with a size of 0 and not
        // from filling a cell.
        read(scn({{1, {}}}), 1);
        FAIL() << "no error";
    } catch (const runtime::TextError& e) {
        EXPECT_STREQ(e.what(), "Illegal Grid, sizes cannot be 0.");
    }
    scene.sceneWidth = 160;
    // The width is put back first, so that the tile width alone is at fault. The number of columns
    // would be 160 / 0, which has to end in the same kind of error and not in a division.
    scene.tileWidth = 0;
    EXPECT_THROW(read(scn({{1, {}}}), 1), runtime::TextError);
}

// A layer without columns (a scene narrower than its tiles) takes the runs without a cell to put them in.
TEST_F(RawTilesTest, ASceneNarrowerThanATileHoldsNoTiles) {
    // 8 / 16 leaves no column. Unlike a scene width of 0 this is no error: the layer is made, the
    // run of 5 finds no cell, and the layer still counts as having no tiles.
    scene.sceneWidth = 8;
    auto layer = read(scn({{1, {{2, 3, 7, 5}}}}), 1)->get(1);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->numCols, 0);
    EXPECT_TRUE(layer->noTiles);
    EXPECT_EQ(layer->getTileAt(0, 0), nullptr);
}

TEST(TileLayerSizeTest, MoreCellsThanALayerMayHaveAreRefused) {
    // 4096 * 2048 is 8388608 cells, over the limit, while 2048 * 2048, or 4194304, is still
    // allowed.
    EXPECT_THROW(TileLayer(1, nullptr, 1 << 12, 1 << 11), runtime::TextError);
    // The product is 2 to the power 60. Worked out in 32 bits it would come to 0 and slip under
    // the limit, so the check must use a wider type or compare before multiplying.
    EXPECT_THROW(TileLayer(1, nullptr, 1 << 30, 1 << 30), runtime::TextError);
    const TileLayer widest(1, nullptr, 1 << 11, 1 << 11);
    EXPECT_EQ(widest.rows.size(), std::size_t{1} << 11);
}

} // namespace
