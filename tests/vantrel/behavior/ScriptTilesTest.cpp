// The scripting interface's tile calls on a scene of 16-pixel tiles.

#include "../EngineTestSupport.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/actor/Collision.h"
#include "com/vantrel/models/actor/CollisionPoint.h"
#include "com/vantrel/models/collision/Grid.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/models/scene/Tileset.h"
#include "com/vantrel/models/scene/layers/BackgroundLayer.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhWorld.h"
#include "platform/display/BitmapData.h"
#include "runtime/Map.h"

#include <gtest/gtest.h>

using namespace com::vantrel;
using behavior::Script;
using models::actor::Collision;
using models::actor::CollisionPoint;
using models::scene::Layer;
using models::scene::Tile;
using models::scene::TileLayer;
using models::scene::Tileset;
using physics::collision::shapes::PhPolygonShape;
using physics::common::math::PhVec2;

namespace {

// Id under which the test tileset is stored as a resource and which setTileAt is given.
constexpr int TILESET = 40;
// Key of the square in the model's shapes. A tile carrying it collides, while -1 in its place
// means no collision.
constexpr int SHAPE = 5;

// Gives each test a started scene with one empty tile layer of id 3 and a tileset of three tiles.
// Tests either place tiles through Script, which also creates the collision, or write straight to
// the TileLayer to stand for tiles that belong to the scene.
class ScriptTilesTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        start();
        // Cells are turned into pixels with these sizes, so row 2, column 4 starts at x 64, y 32.
        engine->scene->tileWidth = 16;
        engine->scene->tileHeight = 16;
        // Tile 0 is plain, 1 has the square shape and metadata, 2 is animated.
        tileset = std::make_shared<Tileset>(TILESET, -1, "Rocks", 3, 1, 16, 16, false,
                                            std::vector<std::shared_ptr<Tile>>{});
        auto frames = [](std::vector<int> durations) {
            return std::make_shared<const std::vector<int>>(std::move(durations));
        };
        // The set is created with an empty list and filled afterwards, because a tile takes a raw
        // pointer to its set. Tiles are pushed in id order, so index and id agree.
        tileset->tiles.push_back(
            std::make_shared<Tile>(0, -1, "plain", 0, frames({0}), nullptr, nullptr, tileset.get()));
        tileset->tiles.push_back(
            std::make_shared<Tile>(1, SHAPE, "rock", 1, frames({0}), nullptr, nullptr, tileset.get()));
        tileset->tiles.push_back(
            std::make_shared<Tile>(2, -1, "", 2, frames({100, 100}), nullptr, nullptr, tileset.get()));
        // The strip is 32 by 16 pixels, room for two 16-pixel frames to match the two durations.
        tileset->tiles[2]->pixels = std::make_shared<platform::display::BitmapData>(32, 16);
        // The set is stored twice: by id, as setTileAt names it, and by name, as
        // getTilesetIDByName asks for it.
        Data::get()->resources.set(TILESET, tileset);
        Data::get()->resourceMap.set("Rocks", tileset);
        // The square drawn for a 32 x 32 tile.
        std::vector<PhVec2> square{PhVec2(0, 0), PhVec2(32, 0), PhVec2(32, 32), PhVec2(0, 32)};
        models::GameModel::get()->shapes[SHAPE] = PhPolygonShape::asArray(square);
        layer = addLayer(3);
    }
    // NO_PHYSICS is static and one test switches it on. Resetting it here works even when that
    // test stops early, so later tests get rigid bodies again.
    void TearDown() override {
        Engine::NO_PHYSICS = false;
        EngineTest::TearDown();
    }
    // Adds a layer of 10 by 10 cells to the running engine. The grid is given in pixels, and 160 /
    // 16 makes the same 10 by 10 cells, so tiles and grid cover the same area.
    std::shared_ptr<Layer> addLayer(int id) {
        auto tiles = std::make_shared<TileLayer>(id, engine->scene.get(), 10, 10);
        tiles->grid = std::make_shared<models::collision::Grid>(160, 160, 16, 16);
        auto made =
            std::make_shared<Layer>(id, "tiles" + std::to_string(id), 0, 1, 1, 1, std::nullopt, tiles);
        engine->insertLayer(made, 0);
        return made;
    }
    // Keys have the form ID-x-y-layer, with x and y in pixels.
    std::shared_ptr<models::Actor> dynamicTile(const std::string& key) const {
        return models::Actor::fromValue(engine->dynamicTiles->get(key));
    }
    // A contact in pixels, as the physics world reports it.
    static std::shared_ptr<CollisionPoint> contact(double x, double y, double nx, double ny) {
        // CollisionPoint holds world units, so both the position and the normal are divided by the
        // engine's scale and the tests can write pixel numbers.
        const double scale = Engine::physicsScale;
        return std::make_shared<CollisionPoint>(x / scale, y / scale, nx / scale, ny / scale);
    }
    // Marks exactly one side of the collision as the tile. Which side it is decides how the
    // contact's normal is read.
    static std::shared_ptr<Collision> tileEvent(bool thisIsTile) {
        auto event = std::make_shared<Collision>();
        (thisIsTile ? event->thisCollidedWithTile : event->otherCollidedWithTile) = true;
        return event;
    }

    std::shared_ptr<Tileset> tileset;
    std::shared_ptr<Layer> layer;
};

} // namespace

TEST_F(ScriptTilesTest, CellsReadTheirTilesOrTheEmptyAnswers) {
    // Row comes first and column second, here and in the Script calls; the grid used further down
    // takes them the other way round.
    layer->tiles->setTileAt(2, 4, tileset->tiles[1]);
    EXPECT_EQ(Script::getTileLayerAt(layer), layer->tiles);
    EXPECT_EQ(Script::getTileIDAt(2, 4, layer), 1);
    EXPECT_EQ(Script::getTileColIDAt(2, 4, layer), SHAPE);
    EXPECT_EQ(Script::getTileDataAt(2, 4, layer), "rock");
    EXPECT_EQ(Script::getTilesetIDAt(2, 4, layer), TILESET);
    EXPECT_TRUE(Script::tileExistsAt(2, 4, layer));
    EXPECT_EQ(Script::getTilesetIDByName("Rocks"), TILESET);

    // Two kinds of layer without tiles: a background, and a plain layer whose tile layer is null.
    auto background = std::make_shared<models::scene::layers::BackgroundLayer>(9, "bg", 0, 1, 1, 1,
                                                                               std::nullopt, -1, false);
    auto bare = std::make_shared<Layer>(8, "bare", 0, 1, 1, 1, std::nullopt, nullptr);
    struct Case {
        int row, col;
        Script::LayerPtr on;
    };
    // In order: an empty cell, a negative row, a column just past the last one (0 to 9), no layer
    // at all, and the two layers without tiles. All must give the same empty answers instead of
    // reading out of range.
    for (const Case& c : {Case{2, 5, layer}, Case{-1, 4, layer}, Case{2, 10, layer}, Case{2, 4, nullptr},
                          Case{2, 4, background}, Case{2, 4, bare}}) {
        EXPECT_EQ(Script::getTileAt(c.row, c.col, c.on), nullptr) << c.row << "," << c.col;
        EXPECT_EQ(Script::getTileIDAt(c.row, c.col, c.on), -1);
        EXPECT_EQ(Script::getTileColIDAt(c.row, c.col, c.on), -1);
        EXPECT_EQ(Script::getTileDataAt(c.row, c.col, c.on), "");
        EXPECT_EQ(Script::getTilesetIDAt(c.row, c.col, c.on), -1);
    }
    EXPECT_EQ(Script::getTileLayerAt(background), nullptr);

    struct Position {
        int axis;
        double value;
        int cell;
    };
    // The cell is the value divided by 16 and rounded down: 47 gives 2, 15.9 gives 0, and -1 gives
    // -1, where cutting off the fraction would give 0. An axis that is neither 0 nor 1 still gets
    // an answer.
    for (const Position& p :
         {Position{0, -1, -1}, Position{1, 47, 2}, Position{0, 16, 1}, Position{7, 15.9, 0}}) {
        EXPECT_EQ(Script::getTilePosition(p.axis, p.value), p.cell) << p.axis << " " << p.value;
    }
}

TEST_F(ScriptTilesTest, TileCollisionWithoutALayerSearchesEveryLayer) {
    auto other = addLayer(4);
    // Both layers hold a tile in the same cell, but only the one on layer 4 has a shape. Having a
    // tile is therefore not enough to collide, and the search must go past layer 3's plain tile.
    other->tiles->setTileAt(1, 1, tileset->tiles[1]);
    layer->tiles->setTileAt(1, 1, tileset->tiles[0]);
    EXPECT_FALSE(Script::tileCollisionAt(1, 1, layer));
    EXPECT_TRUE(Script::tileCollisionAt(1, 1, other));
    EXPECT_TRUE(Script::tileCollisionAt(1, 1));
    EXPECT_FALSE(Script::tileCollisionAt(0, 1));
    engine->insertLayer(std::make_shared<Layer>(8, "bare", 0, 1, 1, 1, std::nullopt, nullptr), 0);
    EXPECT_FALSE(Script::tileCollisionAt(2, 2)) << "a layer without tiles is passed over";
}

TEST_F(ScriptTilesTest, PlacedTilesGetOneDynamicTileScaledToTheCell) {
    ASSERT_NE(engine->world, nullptr);
    // Later counts are compared with this one, so bodies the scene already has do not matter.
    const int bodies = engine->world->getBodyCount();
    Script::setTileAt(2, 4, layer, TILESET, 1);
    Script::setTileAt(2, 4, layer, TILESET, 1);
    EXPECT_EQ(engine->dynamicTiles->size(), 1);
    EXPECT_EQ(engine->world->getBodyCount(), bodies + 1) << "the first dynamic tile was removed";
    // The key is built from column 4 * 16 = 64, row 2 * 16 = 32 and layer id 3.
    auto actor = dynamicTile("ID-64-32-3");
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->ID, 100000000);
    EXPECT_EQ(actor->groupID, 1);
    EXPECT_EQ(actor->getName(), "Terrain");
    EXPECT_FALSE(actor->visible());
    EXPECT_TRUE(engine->tileUpdated);
    EXPECT_EQ(Script::getTileIDAt(2, 4, layer), 1);

    ASSERT_NE(actor->body, nullptr);
    EXPECT_EQ(actor->body->getType(), physics::dynamics::PhBody::ph_staticBody);
    // Casting to a reference throws if the shape is not a polygon, so the test fails here instead
    // of reading a wrong type.
    const auto& polygon = dynamic_cast<const PhPolygonShape&>(*actor->body->getFixtureList()->getShape());
    double maxX = 0;
    double maxY = 0;
    for (int i = 0; i < polygon.getVertexCount(); ++i) {
        maxX = std::max(maxX, polygon.getVertices()[static_cast<std::size_t>(i)].x);
        maxY = std::max(maxY, polygon.getVertices()[static_cast<std::size_t>(i)].y);
    }
    // The square was drawn for 32-pixel tiles; scaled by 16 / 32 its far corner moves from 32 to
    // 16 on both axes.
    EXPECT_DOUBLE_EQ(maxX, 16);
    EXPECT_DOUBLE_EQ(maxY, 16);

    // Replacing with a tile without collision, then removing, takes the dynamic tile away.
    Script::setTileAt(2, 4, layer, TILESET, 0);
    EXPECT_EQ(engine->dynamicTiles->size(), 0);
    EXPECT_EQ(engine->world->getBodyCount(), bodies);
    EXPECT_EQ(Script::getTileIDAt(2, 4, layer), 0);

    // An unknown set or tile only empties the cell; an animated tile is listed once.
    Script::setTileAt(2, 4, layer, 999, 0);
    EXPECT_FALSE(Script::tileExistsAt(2, 4, layer));
    Script::setTileAt(0, 0, layer, TILESET, 7);
    EXPECT_FALSE(Script::tileExistsAt(0, 0, layer));
    // Emptied first so that the count covers just the two placements below. Both cells use tile 2,
    // which must be entered once, not once per cell.
    engine->animatedTiles.clear();
    Script::setTileAt(0, 0, layer, TILESET, 2);
    Script::setTileAt(0, 1, layer, TILESET, 2);
    EXPECT_EQ(engine->animatedTiles.size(), 1u);
}

TEST_F(ScriptTilesTest, RemovingKeepsTheScenesOwnCollisionWithRigidBodies) {
    // Written straight to the tile layer, so no dynamic tile is made for it. Removing it through
    // Script must then find no body to take away, while the cell is still emptied and the update
    // flag set.
    layer->tiles->setTileAt(1, 1, tileset->tiles[1]);
    const int bodies = engine->world->getBodyCount();
    Script::removeTileAt(1, 1, layer);
    EXPECT_FALSE(Script::tileExistsAt(1, 1, layer));
    EXPECT_EQ(engine->world->getBodyCount(), bodies);
    EXPECT_TRUE(engine->tileUpdated);

    // The flag is still set from the first removal and has to be lowered to show that an empty
    // cell and a missing layer leave it alone.
    engine->tileUpdated = false;
    Script::removeTileAt(1, 1, layer);
    Script::removeTileAt(1, 1, nullptr);
    EXPECT_FALSE(engine->tileUpdated) << "an empty cell changes nothing";
}

TEST_F(ScriptTilesTest, TheSimpleModeMarksAndFreesGridCells) {
    Engine::NO_PHYSICS = true;
    Script::setTileAt(2, 4, layer, TILESET, 1);
    // The grid takes column before row, so row 2, column 4 is asked for as (4, 2). In this mode
    // the marked cell takes the place of a dynamic tile and its body.
    EXPECT_TRUE(layer->tiles->grid->getTile(4, 2));
    EXPECT_EQ(engine->dynamicTiles->size(), 0);
    Script::removeTileAt(2, 4, layer);
    EXPECT_FALSE(layer->tiles->grid->getTile(4, 2));

    layer->tiles->setTileAt(3, 3, tileset->tiles[1]);
    // The tile was set without Script, so its grid cell has to be marked by hand.
    layer->tiles->grid->setTile(3, 3);
    Script::removeTileAt(3, 3, layer);
    EXPECT_FALSE(layer->tiles->grid->getTile(3, 3)) << "the scene's own tile frees its cell too";
}

TEST_F(ScriptTilesTest, ContactsFindTheirCell) {
    layer->tiles->setTileAt(2, 3, tileset->tiles[1]);
    layer->tiles->setTileAt(2, 4, tileset->tiles[0]);
    struct Case {
        bool thisIsTile;
        double nx;
        int col;
    };
    // On the left edge of column 4 a contact facing left belongs to column 3; the receiving tile flips it.
    for (const Case& c : {Case{false, -10, 3}, Case{false, 0, 4}, Case{false, 10, 4}, Case{true, 10, 3},
                          Case{true, -10, 4}}) {
        auto event = tileEvent(c.thisIsTile);
        auto point = contact(64, 40, c.nx, 0);
        EXPECT_EQ(Script::getTilePositionForCollision(0, event, point), c.col) << c.thisIsTile << " " << c.nx;
        // The row does not depend on the sideways normal: 40 / 16 is 2.5, so row 2.
        EXPECT_EQ(Script::getTilePositionForCollision(1, event, point), 2);
    }
    // The same rule on the other axis: y 32 is the top edge of row 2, and a normal pointing up
    // picks row 1.
    EXPECT_EQ(Script::getTilePositionForCollision(1, tileEvent(false), contact(40, 32, 0, -10)), 1);

    auto left = tileEvent(false);
    EXPECT_EQ(Script::getTileForCollision(left, contact(64, 40, -10, 0)), tileset->tiles[1]);
    EXPECT_EQ(Script::getTileDataForCollision(left, contact(64, 40, -10, 0)), "rock");
    // The cell does hold tile 0, but a tile without a shape is not given as the one that was hit.
    EXPECT_EQ(Script::getTileForCollision(left, contact(64, 40, 10, 0)), nullptr)
        << "column 4 has no collision";

    // Neither tile flag is set, as when two actors meet, so there is no cell to find and the empty
    // answers come back.
    auto actors = std::make_shared<Collision>();
    EXPECT_EQ(Script::getTilePositionForCollision(0, actors, contact(64, 40, 0, 0)), -1);
    EXPECT_EQ(Script::getTileForCollision(actors, contact(64, 40, 0, 0)), nullptr);
    EXPECT_EQ(Script::getTileDataForCollision(actors, contact(64, 40, 0, 0)), "");
}
