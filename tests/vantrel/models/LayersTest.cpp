// Scene layers, background layers and scrolling bitmaps, the backgrounds, and the engine's layer table.

#include "../EngineTestSupport.h"
#include "../io/DataTestSupport.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/background/ColorBackground.h"
#include "com/vantrel/models/background/GradientBackground.h"
#include "com/vantrel/models/background/ImageBackground.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/ScrollingBitmap.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/models/scene/Tileset.h"
#include "com/vantrel/models/scene/layers/BackgroundLayer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Tile.h"
#include "platform/display/Tilemap.h"
#include "platform/utils/Assets.h"
#include "runtime/Error.h"

using namespace com::vantrel;
using namespace com::vantrel::models;
using background::ImageBackground;
using platform::display::BitmapData;
using scene::Layer;
using scene::ScrollingBitmap;
using scene::layers::BackgroundLayer;
using scene::layers::RegularLayer;

namespace {

// One solid colour, opaque by default, so a test can tell pictures apart by size or colour.
std::shared_ptr<BitmapData> picture(int width, int height, std::uint32_t argb = 0xff336699) {
    return std::make_shared<BitmapData>(width, height, true, argb);
}

// Starts an engine on a scene with one actor layer, ID 0 and named "Back". Resource 12 is a
// background without a picture file, so a test writes the file or assigns the pictures by hand.
class LayersTest : public test::EngineTest {
protected:
    // The base set-up comes first because it provides gameFiles. Resources and scene must be
    // written before start() loads them, and the scale and tile size are set after it so that they
    // replace what the start left there.
    void SetUp() override {
        EngineTest::SetUp();
        gameFiles->resources(datatest::array(
            {datatest::record("JomBackground", {{"id", 12}, {"atlasID", -1}, {"name", "Sea"}}),
             datatest::record("JomMusic", {{"id", 13}, {"name", "Tune"}})}));
        // One actor layer; the layer-table tests build on it.
        writeScene(datatest::array({test::actorLayer(0, "Back", 0)}));
        start();
        // Asset pixels equal scene pixels unless a test says otherwise.
        Engine::SCALE = 1;
        Engine::IMG_BASE = "1x";
        engine->scene->tileWidth = 16;
        engine->scene->tileHeight = 16;
    }
    void TearDown() override {
        // pixelsnap is static and would carry over into the next test.
        Config::pixelsnap = false;
        EngineTest::TearDown();
    }
    std::shared_ptr<Layer> layer(int id, const std::string& name) {
        return std::make_shared<Layer>(id, name, 0, 1, 1, 1, std::nullopt, nullptr);
    }
    // Resource ID -1 means no background behind the layer; its picture comes from loadFromImg, or
    // it stays empty.
    std::shared_ptr<BackgroundLayer> pictureLayer(int id) {
        return std::make_shared<BackgroundLayer>(id, "bg" + std::to_string(id), 0, 1, 1, 1, std::nullopt, -1,
                                                 false);
    }
    // The unchecked cast holds because record 12 is a JomBackground. Calls within a test return
    // the same object, so pictures and durations assigned to it are seen by the layers that load
    // it afterwards.
    std::shared_ptr<ImageBackground> background12() {
        return std::static_pointer_cast<ImageBackground>(Data::get()->resources.get(12));
    }
    // Paints the shape's graphics into a new image.
    std::shared_ptr<BitmapData> painted(const std::shared_ptr<platform::display::Shape>& shape, int w, int h,
                                        std::uint32_t under = 0) {
        // The image starts filled with under, by default transparent, so pixels the shape does not
        // cover keep that value.
        auto image = std::make_shared<BitmapData>(w, h, true, under);
        image->draw(shape);
        return image;
    }
};

// --- Scene layers ---

TEST_F(LayersTest, ActorLayersNoteCameraMovesInTileUnits) {
    // A camera position and whether the step to it must raise cameraMoved.
    struct Move {
        double x;
        bool moved;
    };
    const struct {
        const char* name;
        bool snap;
        double scroll;
        std::vector<Move> moves;
    } cases[] = {
        {"the first call always moves", false, 1, {{0, true}}},
        {"a sub-pixel move counts without snapping", false, 1, {{0, true}, {0, false}, {0.25, true}}},
        {"a move within a tile does not with snapping",
         true,
         1,
         {{0, true}, {3, false}, {15, false}, {16, true}}},
        {"scroll factors 0 never move", false, 0, {{0, true}, {50, false}, {500, false}}},
    };
    for (const auto& c : cases) {
        Config::pixelsnap = c.snap;
        auto l = std::make_shared<Layer>(1, "L", 0, c.scroll, c.scroll, 1, std::nullopt, nullptr);
        // With snapping and 16-pixel tiles, 3 and 15 lie in the same tile as 0, while 16 begins
        // the next one. With scroll factor 0 the camera's position does not count, but the first
        // call still reports a move.
        for (const Move& m : c.moves) {
            l->updatePosition(m.x, 0, 10);
            EXPECT_EQ(l->cameraMoved, m.moved) << c.name << " at " << m.x;
            // Cleared by hand, so that a false in the next row cannot be spoiled by a true left
            // from this one.
            l->cameraMoved = false;
        }
        if (c.scroll == 0) {
            EXPECT_EQ(l->x(), 0) << c.name;
            EXPECT_EQ(l->cameraOldX, 0) << c.name;
        }
    }
}

TEST_F(LayersTest, LayersClampTheirOpacityAndHoldTheirChildren) {
    EXPECT_EQ(RegularLayer(1, "a", 0, 1, 1, 1.5).alpha(), 1);
    EXPECT_EQ(RegularLayer(1, "a", 0, 1, 1, -0.2).alpha(), 0);
    // No blend mode given means the normal one.
    EXPECT_EQ(RegularLayer(1, "a", 0, 1, 1, 1, std::nullopt).blendMode(),
              platform::display::BlendMode::NORMAL);

    auto bare = layer(1, "bare");
    // Without tiles a layer has two children, the actors and the overlay above them. With tiles
    // there are three, and the tiles lie at the bottom.
    ASSERT_EQ(bare->numChildren(), 2);
    EXPECT_EQ(bare->getChildAt(0), bare->actorContainer);
    EXPECT_EQ(bare->getChildAt(1), bare->overlay);
    // clear empties the containers but keeps them, so a bare layer still has its two children.
    bare->clear();
    EXPECT_EQ(bare->numChildren(), 2);

    auto tiles = std::make_shared<scene::TileLayer>(2, engine->scene.get(), 4, 4);
    Layer full(2, "full", 0, 1, 1, 1, platform::display::BlendMode::ADD, tiles);
    EXPECT_EQ(full.getChildAt(0), tiles);
    // The layer hands its blend mode down to its tile layer.
    EXPECT_EQ(tiles->blendMode(), platform::display::BlendMode::ADD);
    auto image = std::make_shared<platform::display::Bitmap>(picture(2, 2));
    // The image is entered in attachedImages and added as a fourth child. After clear it must be
    // gone from both places, which leaves the three fixed children.
    full.attachedImages.push_back(image);
    full.addChild(image);
    full.actorContainer->addChild(std::make_shared<Actor>());
    full.overlay->graphics().beginFill(0xff0000);
    full.overlay->graphics().drawRect(0, 0, 4, 4);
    // Set to false first, so that the true expected after clear can only come from clear.
    tiles->noTiles = false;
    full.clear();
    EXPECT_EQ(full.numChildren(), 3);
    EXPECT_TRUE(full.attachedImages.empty());
    EXPECT_EQ(full.actorContainer->numChildren(), 0);
    EXPECT_TRUE(tiles->noTiles);
}

TEST_F(LayersTest, TileLayersReadBackWithoutBleedAtCellBorders) {
    Config::antialias = true;
    // At 1.5 a 16-unit tile is 24 pixels wide, and the four columns fill 64 * 1.5 = 96 pixels.
    Engine::SCALE = 1.5;
    Engine::sceneWidth = 64;
    Engine::sceneHeight = 16;
    auto set = std::make_shared<scene::Tileset>(1, -1, "two", 2, 1, 16, 16, false,
                                                std::vector<std::shared_ptr<scene::Tile>>{});
    // The tiles refer back to their set by a bare pointer, so the set has to outlive them.
    for (int i = 0; i < 2; ++i) {
        set->tiles.push_back(
            std::make_shared<scene::Tile>(i, -1, "", i, nullptr, nullptr, nullptr, set.get()));
    }
    // 24-pixel tiles: red, then blue.
    set->pixels = std::make_shared<BitmapData>(48, 24, true, 0xffff0000);
    set->pixels->fillRect({24, 0, 24, 24}, 0xff0000ff);
    // Called after both halves have been painted, because it prepares the tiles from the set's
    // pixels.
    set->setupFLTileset();
    auto tiles = std::make_shared<scene::TileLayer>(1, engine->scene.get(), 4, 1);
    for (int c = 0; c < 4; ++c) {
        tiles->setTileAt(0, c, set->tiles[static_cast<std::size_t>(c % 2)]);
    }
    tiles->draw(0, 0);
    auto image = std::make_shared<BitmapData>(96, 24, true, 0);
    image->draw(tiles);
    // Row 12 runs through the middle of the tiles. Columns 23 and 24 must be pure red and pure
    // blue; smoothing across the cell border would mix the neighbour in and fail the exact
    // comparison.
    for (int x = 0; x < 96; ++x) {
        const std::uint32_t expected = (x / 24) % 2 ? 0xff0000ffu : 0xffff0000u;
        EXPECT_EQ(image->getPixel32(x, 12), expected) << x;
    }
    // TearDown puts back pixelsnap but not antialias, so this test does it itself.
    Config::antialias = false;
}

TEST_F(LayersTest, ATileLayerDrawnAgainAfterAScaleChangePlacesItsTilesAtTheNewScale) {
    auto set = std::make_shared<scene::Tileset>(1, -1, "two", 2, 1, 16, 16, false,
                                                std::vector<std::shared_ptr<scene::Tile>>{});
    for (int i = 0; i < 2; ++i) {
        set->tiles.push_back(
            std::make_shared<scene::Tile>(i, -1, "", i, nullptr, nullptr, nullptr, set.get()));
    }
    set->pixels = picture(32, 16);
    set->setupFLTileset();
    scene::TileLayer tiles(1, engine->scene.get(), 50, 50);
    // Row first, then column: row 3 and column 2 place the tile at x = 2 * 16 = 32 and y = 3 * 16
    // = 48.
    tiles.setTileAt(3, 2, set->tiles[1]);
    // With no tile reported changed, a layer showing the same cells is not drawn again.
    engine->tileUpdated = false;
    // Gives the one tile on display, or null if the layer has no tilemap yet or shows a different
    // number of tiles.
    const auto shown = [&tiles] {
        auto map = std::dynamic_pointer_cast<platform::display::Tilemap>(tiles.getChildAt(0));
        return map && map->numTiles() == 1 ? map->tiles()[0] : nullptr;
    };
    // The camera at 32 scene pixels, first at scale 1, then at scale 2: columns 2 to 8 both times.
    tiles.draw(32, 0);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->x(), 32);
    EXPECT_EQ(shown()->y(), 48);
    // A mark that a redraw would overwrite with 32. If it survives the next draw, the layer was
    // not drawn again.
    shown()->setX(-1);
    tiles.draw(32, 0);
    EXPECT_EQ(shown()->x(), -1) << "the same cells at the same scale are drawn already";
    Engine::SCALE = 2;
    // Camera positions are in asset pixels, so 64 at scale 2 is the same 32 scene pixels as
    // before. The visible cells do not change, which leaves the scale as the sole reason to draw
    // again.
    tiles.draw(64, 0);
    ASSERT_NE(shown(), nullptr);
    // Both positions double with the scale: 2 * 16 * 2 = 64 and 3 * 16 * 2 = 96.
    EXPECT_EQ(shown()->x(), 64);
    EXPECT_EQ(shown()->y(), 96);
}

// --- Background layers ---

TEST_F(LayersTest, PicturesBetweenScreenAndSceneSpanTheScene) {
    // At scale 4 the scene measures 640 by 560 pixels. The 480-pixel picture gets (480 - 320) /
    // (640 - 320) = 0.5, so a camera at 320 moves it to -160. Widths of 320 and 640 get 0 and stay
    // in place.
    Engine::SCALE = 4;
    Engine::sceneWidth = 160;
    Engine::sceneHeight = 140;
    const struct {
        int width;
        double parallax;
        double layerX;
    } cases[] = {{480, 0.5, -160}, {320, 0, 0}, {640, 0, 0}};
    for (const auto& c : cases) {
        auto bg = background12();
        bg->img = picture(c.width, 560);
        // The frame list is set along with img because no file is loaded here to fill it.
        bg->frames = {bg->img};
        auto l = std::make_shared<BackgroundLayer>(1, "bg", 0, 1, 1, 1, std::nullopt, 12, false);
        l->load();
        EXPECT_EQ(l->scrollFactorX, c.parallax) << c.width;
        // A background that does not scroll by itself is shown as a plain bitmap, not as a
        // ScrollingBitmap.
        EXPECT_EQ(l->getBitmap(), l->bitmap);
        l->updatePosition(320, 0, 10);
        EXPECT_EQ(l->x(), c.layerX) << c.width;
        // A plain picture has no speed to set.
        l->setScrollSpeed(5, 5);
        EXPECT_EQ(l->getBitmap(), l->bitmap);
    }
}

TEST_F(LayersTest, BackgroundFramesDropTheTimeBeyondTheirDuration) {
    auto bg = background12();
    bg->durations = {100, 50};
    bg->img = picture(4, 4);
    auto second = picture(4, 4, 0xff00ff00);
    bg->frames = {bg->img, second};
    auto l = std::make_shared<BackgroundLayer>(1, "bg", 0, 1, 1, 1, std::nullopt, 12, false);
    l->load();
    std::vector<int> shown;
    for (int step = 0; step < 30; ++step) {
        l->updatePosition(0, 0, 10);
        shown.push_back(l->currIndex);
    }
    // Ten steps of the first frame, five of the second.
    EXPECT_EQ(std::count(shown.begin(), shown.begin() + 15, 0), 10);
    // Reaching the duration is enough: the tenth step makes 100 ms and already shows frame 1. Five
    // more steps make 50 ms and bring frame 0 back at index 14.
    EXPECT_EQ(shown[9], 1);
    EXPECT_EQ(shown[14], 0);
    // Thirty steps of 10 ms are two full rounds of 150 ms, so the first picture is showing again.
    EXPECT_EQ(l->bitmap->bitmapData(), bg->frames[0]);

    bg->durations = {95, 95};
    // A second layer on the same background counts its own time and starts at frame 0.
    auto odd = std::make_shared<BackgroundLayer>(1, "bg", 0, 1, 1, 1, std::nullopt, 12, false);
    odd->load();
    int steps = 0;
    // The limit of 100 ends the loop if the frame does not change. 95 ms is first passed on the
    // tenth step, at 100.
    while (odd->currIndex == 0 && steps < 100) {
        odd->updatePosition(0, 0, 10);
        ++steps;
    }
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(odd->bitmap->bitmapData(), second);
}

TEST_F(LayersTest, ScrollingBitmapsDriftAndWrap) {
    ScrollingBitmap drifting(picture(100, 10), 30, 0, 0, 0, 1, true);
    double last = 0;
    int resetAt = 0;
    // A step drifts by 3 pixels, so the 34th reaches 102, passes the width of 100 and sets the
    // offset back to exactly 0, without keeping the extra 2. The limit of 40 stops the loop if no
    // wrap happens.
    for (int step = 1; step <= 40 && !resetAt; ++step) {
        drifting.update(0, 0, 10);
        if (drifting.xP == 0) {
            resetAt = step;
        } else {
            EXPECT_DOUBLE_EQ(drifting.xP - last, 3);
        }
        last = drifting.xP;
    }
    EXPECT_EQ(resetAt, 34);
    // The copies lie around image 0 at whole picture sizes: number 1 is one width to its left and
    // number 8 one height below.
    EXPECT_EQ(drifting.images[1]->x(), drifting.images[0]->x() - 100);
    EXPECT_EQ(drifting.images[8]->y(), drifting.images[0]->y() + 10);

    // A stopped picture without parallax stays where it is.
    drifting.update(0, 0, 10);
    // Taken after one more drift step, so the position that must hold is not just the one left by
    // the wrap.
    const double at = drifting.images[0]->x();
    drifting.stop();
    drifting.update(0, 0, 10);
    EXPECT_EQ(drifting.images[0]->x(), at);
}

TEST_F(LayersTest, BareImagesAndChangedPictures) {
    auto plain = pictureLayer(1);
    plain->loadFromImg(picture(20, 20), false);
    auto shown = std::dynamic_pointer_cast<ScrollingBitmap>(plain->getBitmap());
    ASSERT_NE(shown, nullptr);
    // Without tiling there is one image and the places for the copies stay null, so code that
    // walks the images has to allow for that.
    EXPECT_EQ(shown->images[1], nullptr);

    auto tiled = pictureLayer(2);
    tiled->loadFromImg(picture(20, 20), true);
    auto copies = std::dynamic_pointer_cast<ScrollingBitmap>(tiled->getBitmap());
    ASSERT_NE(copies, nullptr);
    ASSERT_NE(copies->images[8], nullptr);
    // The 20-pixel picture is repeated into a bitmap at least as wide as the screen before the
    // copies are placed.
    EXPECT_GE(copies->images[0]->bitmapData()->width(), Engine::screenWidth * Engine::SCALE);
    tiled->updatePosition(300, 300, 10);
    // Moving the camera to (300, 300) does not shift the images inside the scrolling bitmap.
    EXPECT_EQ(copies->images[0]->x(), 0);

    // A new picture shows on a scrolling layer too.
    auto next = picture(8, 8, 0xffff0000);
    tiled->setImage(next);
    // setImage changes the picture inside the existing images, so the ScrollingBitmap obtained
    // earlier stays valid. The 8 by 8 picture is shown as it is, without being repeated to the
    // screen size.
    EXPECT_EQ(copies->images[0]->bitmapData(), next);
    EXPECT_EQ(copies->images[5]->bitmapData(), next);
}

TEST_F(LayersTest, MissingAndMistakenBackgrounds) {
    // Drops what the engine's start traced, so that the warning found below comes from this load.
    traces->clear();
    // The constructor accepts an ID without a resource; the warning comes from load, and the layer
    // is left without a bitmap.
    auto none = std::make_shared<BackgroundLayer>(1, "bg", 0, 1, 1, 1, std::nullopt, 99, false);
    none->load();
    EXPECT_TRUE(traces->contains("Warning: Could not load a background. Ignoring..."));
    EXPECT_EQ(none->getBitmap(), nullptr);
    // Updating a layer that has no bitmap must pass without an error.
    none->updatePosition(10, 10, 10);
    try {
        // Resource 13 exists but is music. The wrong type is refused in the constructor, before
        // load is called.
        BackgroundLayer sound(1, "bg", 0, 1, 1, 1, std::nullopt, 13, false);
        FAIL() << "no error";
    } catch (const runtime::TextError& e) {
        EXPECT_STREQ(e.what(), "Invalid Cast");
    }
}

// --- Backgrounds ---

TEST_F(LayersTest, ImageBackgroundsLoadEveryFrameAndTileToTheScreen) {
    // Widths of 4, 5 and 6 tell the frames apart, so a width of 6 shows that frame 2 came from its
    // own file.
    for (int i = 0; i < 3; ++i) {
        gameFiles->writePng("assets/graphics/1x/background-12-" + std::to_string(i) + ".png",
                            *picture(4 + i, 4));
    }
    // The number of durations decides how many frame files are looked for.
    ImageBackground bg(12, -1, "Sea", {100, 100, 100}, 0, 0, false);
    EXPECT_EQ(bg.img, nullptr);
    bg.loadGraphics();
    ASSERT_EQ(bg.frames.size(), 3u);
    EXPECT_EQ(bg.frames[2]->width(), 6);
    EXPECT_EQ(bg.img, bg.frames[0]);
    bg.unloadGraphics();
    ASSERT_EQ(bg.frames.size(), 3u);
    // After unloading, the list keeps its length but its entries share one 1 by 1 placeholder.
    EXPECT_EQ(bg.frames[0], bg.frames[2]);
    EXPECT_EQ(bg.frames[0]->width(), 1);

    // A frame the library lacks leaves it unloaded.
    ImageBackground missing(12, -1, "Sea", {100, 100, 100, 100}, 0, 0, false);
    // Four durations ask for a fourth file, which was not written. The three that exist are not
    // enough to count as loaded.
    missing.loadGraphics();
    EXPECT_FALSE(missing.graphicsLoaded);

    // A side shorter than the screen gets screen / side + 1 tiles in whole numbers: 320 / 30 + 1 =
    // 11 makes 330, and 560 / 20 + 1 = 29 makes 580. An exact fit gets the extra tile too, so 16
    // gives 336. A side as long as the screen or longer stays as it is, and if both do, the
    // picture is not copied.
    const struct {
        int w, h;
        int width, height;
        bool copied;
    } cases[] = {{30, 20, 330, 580, true},
                 {400, 600, 400, 600, false},
                 {320, 20, 320, 580, true},
                 {16, 20, 336, 580, true}};
    for (const auto& c : cases) {
        ImageBackground tiled(12, -1, "Sea", {}, 0, 0, true);
        auto original = picture(c.w, c.h);
        // A red mark at the origin, which must reappear at the start of a tile.
        original->setPixel32(0, 0, 0xffff0000);
        tiled.img = original;
        tiled.drawRepeated(320, 560);
        EXPECT_TRUE(tiled.repeated);
        EXPECT_EQ(tiled.img->width(), c.width) << c.w;
        EXPECT_EQ(tiled.img->height(), c.height) << c.w;
        EXPECT_EQ(tiled.img != original, c.copied) << c.w;
        if (c.copied) {
            // Looks at the last column and the fourth row: for the 30 by 20 picture that is x = 30
            // * 10 = 300 and y = 60.
            EXPECT_EQ(tiled.img->getPixel32(c.w * (c.width / c.w - 1), c.h * 3), 0xffff0000u);
            EXPECT_EQ(tiled.img->getPixel32(c.width - 1, c.height - 1),
                      original->getPixel32(c.w - 1, c.h - 1));
        }
    }
    ImageBackground empty(12, -1, "Sea", {}, 0, 0, true);
    // No number of copies with width 0 fills the screen, so the picture is left alone and not
    // marked as repeated.
    empty.img = std::make_shared<BitmapData>(0, 5);
    empty.drawRepeated(320, 560);
    EXPECT_EQ(empty.img->width(), 0);
    EXPECT_FALSE(empty.repeated);
}

TEST_F(LayersTest, AReloadTouchesOnlyTheLayersShowingThatBackground) {
    gameFiles->writePng("assets/graphics/1x/background-12-0.png", *picture(4, 4));
    auto bg = background12();
    bg->loadGraphics();
    auto showing = std::make_shared<BackgroundLayer>(1, "a", 0, 1, 1, 1, std::nullopt, 12, false);
    auto other = pictureLayer(2);
    showing->load();
    other->loadFromImg(picture(4, 4), false);
    // The reload finds its layers through the engine, so both have to be inserted first.
    engine->insertLayer(showing, 0);
    engine->insertLayer(other, 1);
    auto before = showing->getBitmap();
    auto otherBefore = other->getBitmap();
    bg->reloadGraphics(-1);
    // before still holds the old bitmap, so a different pointer means that a new one was made.
    EXPECT_NE(showing->getBitmap(), before);
    EXPECT_EQ(showing->bitmap->bitmapData(), bg->img);
    EXPECT_EQ(other->getBitmap(), otherBefore);
}

TEST_F(LayersTest, ColourAndGradientBackgroundsPaintTheScreen) {
    auto shape = std::make_shared<platform::display::Shape>();
    background::ColorBackground(background::ColorBackground::WHITE).draw(shape->graphics(), 0, 0, 8, 8);
    EXPECT_EQ(painted(shape, 8, 8)->getPixel32(4, 4), 0xffffffffu);
    // The position 5, 5 does not shift the fill: pixel (0, 0) turns black as well.
    background::ColorBackground(0x000000).draw(shape->graphics(), 5, 5, 8, 8);
    EXPECT_EQ(painted(shape, 8, 8)->getPixel32(0, 0), 0xff000000u);
    background::ColorBackground(background::ColorBackground::TRANSPARENT).draw(shape->graphics(), 0, 0, 8, 8);
    EXPECT_EQ(painted(shape, 8, 8)->getPixel32(4, 4), 0xff000000u) << "what was painted stays";

    background::GradientBackground(0xff0000, 0x0000ff).draw(shape->graphics(), 0, 0, 16, 64);
    auto image = painted(shape, 16, 64);
    const auto top = image->getPixel32(0, 0);
    const auto bottom = image->getPixel32(0, 63);
    // The ends are checked with a margin, because the first and last rows need not hit the pure
    // colours exactly.
    EXPECT_GT((top >> 16) & 0xff, 0xf0u);
    EXPECT_LT(top & 0xff, 0x10u);
    EXPECT_GT(bottom & 0xff, 0xf0u);
    EXPECT_LT((bottom >> 16) & 0xff, 0x10u);
    // The colour changes from top to bottom only, so both ends of a row must match.
    for (int y : {0, 20, 40, 63}) {
        EXPECT_EQ(image->getPixel32(15, y), image->getPixel32(0, y)) << y;
    }
    // A width of 0 paints nothing but does remove the gradient drawn before, unlike the
    // transparent colour above.
    background::GradientBackground(0xff0000, 0x0000ff).draw(shape->graphics(), 0, 0, 0, 64);
    EXPECT_EQ(painted(shape, 16, 64)->getPixel32(0, 10), 0u);
}

// --- The engine's layer table ---

TEST_F(LayersTest, TheEngineFindsLayersByIDNameAndOrder) {
    auto back = std::dynamic_pointer_cast<Layer>(engine->getLayerById(0));
    ASSERT_NE(back, nullptr);
    auto picture = pictureLayer(1);
    auto front = layer(5, "Front");
    EXPECT_EQ(engine->getNumberOfLayers(), 1);
    EXPECT_EQ(engine->getLayerByOrder(1), back) << "one layer is top, middle and back";
    engine->insertLayer(picture, 1);
    engine->insertLayer(front, 2);
    // One more than the highest ID in use, which is 5, and not the number of layers.
    EXPECT_EQ(engine->getNextLayerID(), 6);
    EXPECT_EQ(engine->getNumberOfLayers(), 3);

    traces->clear();
    // -1 stands for no layer and gives null without a trace, whether or not the second argument is
    // passed.
    EXPECT_EQ(engine->getLayerById(-1), nullptr);
    EXPECT_EQ(engine->getLayerById(-1, false), nullptr);
    EXPECT_TRUE(traces->lines().empty());
    // Passing false turns off both the trace and the fallback to the top layer that the next call
    // shows.
    EXPECT_EQ(engine->getLayerById(7, false), nullptr);
    EXPECT_TRUE(traces->lines().empty());
    EXPECT_EQ(engine->getLayerById(7), front);
    EXPECT_EQ(traces->lines(),
              (std::vector<std::string>{"Layer ID \"7\" does not exist", "Assuming top layer"}));
    EXPECT_EQ(engine->getLayerByName("Back"), back);
    // The first argument chooses how the text is read: 0 takes it as an ID, 1 as a name. Text that
    // is not a number ends at layer 0.
    EXPECT_EQ(engine->getLayer(0, "5"), front);
    EXPECT_EQ(engine->getLayer(0, "junk"), back);
    EXPECT_EQ(engine->getLayer(1, "Front"), front);
    traces->clear();
    // An unknown order is traced and then answered with the top layer.
    EXPECT_EQ(engine->getLayerByOrder(5), front);
    EXPECT_EQ(traces->lines().front(), "Layer order identifier \"5\" is not FRONT, MIDDLE, or BACK.");

    // Actors step over the picture layer.
    auto actor = std::make_shared<Actor>();
    engine->moveActorToLayer(actor, *back);
    // back is already the lowest layer, so the actor stays where it is.
    engine->sendBackward(actor);
    EXPECT_EQ(actor->layer, back.get());
    // Order 1 holds the picture layer, which cannot take actors, so the actor goes from order 0
    // straight to order 2.
    engine->bringForward(actor);
    EXPECT_EQ(actor->layer, front.get());
    EXPECT_EQ(engine->getNumberOfActorsWithinLayer(*front), 1);
    EXPECT_EQ(engine->getNumberOfActorsWithinLayer(*picture), 0);
    engine->sendToBack(actor);
    EXPECT_EQ(actor->layer, back.get());

    // The layer is named by its ID, and the one factor goes to both axes.
    engine->setScrollFactor(5, 0.5);
    EXPECT_EQ(front->scrollFactorX, 0.5);
    EXPECT_EQ(front->scrollFactorY, 0.5);
}

TEST_F(LayersTest, TheEngineReordersInsertsAndRemovesLayers) {
    // The scene's layer 0 is the first.
    auto b = layer(1, "B");
    auto c = layer(2, "C");
    // The middle is the layer count halved and rounded down: 0 for one layer, 1 for two and 1 for
    // three.
    EXPECT_EQ(engine->getMiddleLayer(), 0);
    engine->insertLayer(b, 1);
    EXPECT_EQ(engine->getMiddleLayer(), 1);
    engine->insertLayer(c, 2);
    EXPECT_EQ(engine->getTopLayer(), 2);
    EXPECT_EQ(engine->getMiddleLayer(), 1);
    EXPECT_EQ(engine->getBottomLayer(), 0);

    // Orders outside the range are drawn to its ends: -3 becomes 0, and 40 becomes 2 with three
    // layers. The display children follow the new order.
    engine->moveLayerToOrder(c, -3);
    EXPECT_EQ(c->order, 0);
    EXPECT_EQ(engine->master->getChildAt(0), c);
    engine->moveLayerToOrder(c, 40);
    EXPECT_EQ(c->order, 2);
    EXPECT_EQ(engine->topLayer, c);
    // layersToDraw is keyed by order, so after the moves the keys 0 to 2 must be filled without a
    // gap and agree with the layers' own order.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine->layersToDraw.at(i)->order, i);
    }

    // The order is now Back, B, C. Removing B from the middle moves C from 2 to 1, and key 2 has
    // to disappear instead of keeping a stale entry.
    engine->removeLayer(b);
    EXPECT_EQ(engine->getNumberOfLayers(), 2);
    EXPECT_EQ(engine->getLayerById(1, false), nullptr);
    EXPECT_EQ(engine->getLayerByName("B", false), nullptr);
    EXPECT_EQ(c->order, 1);
    EXPECT_EQ(engine->layersToDraw.count(2), 0u);
}

} // namespace
