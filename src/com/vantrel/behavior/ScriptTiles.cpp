/*
 * Reads, places and removes tiles at run time and finds the tile behind a collision. A tile's
 * picture lives in its layer, while its collision lives either in the layer's grid, when
 * NO_PHYSICS is set, or in an invisible terrain actor kept in the engine's dynamicTiles map.
 * Placing a tile first removes the old one, so that both records change together. The map key is
 * built from pixel position and layer ID, and adding and removing must compute it alike. Cells are
 * addressed by row, then column.
 */
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/actor/Collision.h"
#include "com/vantrel/models/actor/CollisionPoint.h"
#include "com/vantrel/models/collision/Grid.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/models/scene/Tileset.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "runtime/Map.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace com::vantrel::behavior {

using models::Actor;
using models::scene::Layer;
using models::scene::Tile;
using models::scene::TileLayer;

namespace {

// Null for a null layer, for a layer of another type and for one without tiles; callers treat the
// three alike.
TileLayer* tilesOf(const Script::LayerPtr& layer) {
    auto* actorLayer = dynamic_cast<Layer*>(layer.get());
    return actorLayer ? actorLayer->tiles.get() : nullptr;
}

// Without an engine or scene the size is 0, which cellOf and contactCell check before they divide.
int tileWidth() {
    return Engine::engine && Engine::engine->scene ? Engine::engine->scene->tileWidth : 0;
}

int tileHeight() {
    return Engine::engine && Engine::engine->scene ? Engine::engine->scene->tileHeight : 0;
}

// A collisionID of -1 marks a tile that has no collision shape.
bool hasCollision(const std::shared_ptr<Tile>& tile) {
    return tile && tile->collisionID != -1;
}

// floor(value / size); a size of 0 (no scene) gives cell 0 rather than an undefined conversion.
int cellOf(double value, int size) {
    // Rounding down rather than toward zero keeps negative positions out of cell 0: with size 32,
    // 70 gives 2 and -5 gives -1.
    return size > 0 ? utils::detail::truncToInt(std::floor(value / size)) : 0;
}

// Nearest, halves upward.
int roundPixel(double physical) {
    // Adding 0.5 before rounding down turns 2.5 into 3 and -2.5 into -2.
    return utils::detail::truncToInt(std::floor(Engine::toPixelUnits(physical) + 0.5));
}

// "ID-x-y-layerID", pixels as whole numbers.
std::string dynamicTileKey(double x, double y, int layerID) {
    // With 32 x 32 tiles, row 2, column 3 on layer 1 gives "ID-96-64-1". Fractions are cut off, so
    // positions within the same whole pixel share a key.
    return "ID-" + std::to_string(utils::detail::truncToInt(x)) + "-" +
           std::to_string(utils::detail::truncToInt(y)) + "-" + std::to_string(layerID);
}

struct Cell {
    int col = -1;
    int row = -1;
};

// The cell of a contact with a tile; none (-1, -1) when neither party is a tile.
Cell contactCell(const std::shared_ptr<models::actor::Collision>& event,
                 const std::shared_ptr<models::actor::CollisionPoint>& point) {
    if (!event || !point || !(event->thisCollidedWithTile || event->otherCollidedWithTile)) {
        return {};
    }
    int px = roundPixel(point->x);
    int py = roundPixel(point->y);
    int nx = roundPixel(point->normalX);
    int ny = roundPixel(point->normalY);
    // The normal is turned round when this party is the one that hit the tile, so that the edge
    // tests below read its direction the same way in both cases. Only its sign matters there.
    if (event->thisCollidedWithTile) {
        nx = -nx;
        ny = -ny;
    }
    const int width = tileWidth();
    const int height = tileHeight();
    // On a cell's left (top) edge the contact belongs to the cell before it.
    if (nx < 0 && width > 0 && px % width == 0) {
        // With a width of 32, a contact at 64 becomes 63 and so falls in column 1 instead of 2.
        --px;
    }
    if (ny < 0 && height > 0 && py % height == 0) {
        --py;
    }
    return {cellOf(px, width), cellOf(py, height)};
}

} // namespace

std::shared_ptr<TileLayer> Script::getTileLayerAt(const LayerPtr& layer) {
    auto* actorLayer = dynamic_cast<Layer*>(layer.get());
    return actorLayer ? actorLayer->tiles : nullptr;
}

int Script::getTilesetIDByName(const std::string& tilesetName) {
    // The name map holds resources of several kinds, so a name that belongs to something other
    // than a tileset also gives -1.
    auto resource =
        std::dynamic_pointer_cast<models::scene::Tileset>(Data::get()->resourceMap.get(tilesetName));
    return resource ? resource->ID : -1;
}

std::shared_ptr<Tile> Script::getTileAt(int row, int col, const LayerPtr& layer) {
    TileLayer* tiles = tilesOf(layer);
    return tiles ? tiles->getTileAt(row, col) : nullptr;
}

bool Script::tileExistsAt(int row, int col, const LayerPtr& layer) {
    return getTileAt(row, col, layer) != nullptr;
}

int Script::getTileIDAt(int row, int col, const LayerPtr& layer) {
    auto tile = getTileAt(row, col, layer);
    return tile ? tile->tileID : -1;
}

int Script::getTileColIDAt(int row, int col, const LayerPtr& layer) {
    auto tile = getTileAt(row, col, layer);
    return tile ? tile->collisionID : -1;
}

std::string Script::getTileDataAt(int row, int col, const LayerPtr& layer) {
    auto tile = getTileAt(row, col, layer);
    return tile ? tile->metadata : "";
}

int Script::getTilesetIDAt(int row, int col, const LayerPtr& layer) {
    auto tile = getTileAt(row, col, layer);
    // A tile without a parent tileset gives -1, the same as an empty cell.
    return tile && tile->parent ? tile->parent->ID : -1;
}

bool Script::tileCollisionAt(int row, int col, const LayerPtr& layer) {
    // With a layer given, only that layer counts; a null layer means searching all interactive
    // layers for a colliding tile in this cell.
    if (layer) {
        return hasCollision(getTileAt(row, col, layer));
    }
    if (!Engine::engine) {
        return false;
    }
    return std::any_of(Engine::engine->interactiveLayers.begin(), Engine::engine->interactiveLayers.end(),
                       [&](const std::shared_ptr<Layer>& each) {
                           return each && each->tiles && hasCollision(each->tiles->getTileAt(row, col));
                       });
}

int Script::getTilePosition(int axis, double value) {
    // Axis 0 turns an x position into a column; any other axis turns a y position into a row.
    return axis == 0 ? cellOf(value, tileWidth()) : cellOf(value, tileHeight());
}

void Script::setTileAt(int row, int col, const LayerPtr& layer, int tilesetID, int tileID) {
    TileLayer* tiles = tilesOf(layer);
    Engine* owner = Engine::engine;
    if (!dynamic_cast<Layer*>(layer.get()) || !owner) {
        return;
    }
    // This has to come before the new tile is stored, because the old tile tells whether there is
    // collision to undo. Otherwise a new terrain actor would replace the old one's map entry, and
    // the old actor could no longer be found by its key.
    removeTileAt(row, col, layer);
    if (!tiles) {
        return;
    }
    auto tileset = std::dynamic_pointer_cast<models::scene::Tileset>(Data::get()->resources.get(tilesetID));
    std::shared_ptr<Tile> tile;
    // An unknown tileset or an ID outside its list leaves the tile null, and the cell ends up
    // empty.
    if (tileset && tileID >= 0 && tileID < static_cast<int>(tileset->tiles.size())) {
        tile = tileset->tiles[static_cast<std::size_t>(tileID)];
    }
    tiles->setTileAt(row, col, tile);
    // Cells share the tileset's own Tile object, so the same tile can be placed many times; the
    // search keeps it in the animated list once.
    if (tile && tile->pixels && tile->frameCount() > 1 &&
        std::find(owner->animatedTiles.begin(), owner->animatedTiles.end(), tile) ==
            owner->animatedTiles.end()) {
        owner->animatedTiles.push_back(tile);
    }
    if (hasCollision(tile)) {
        const auto& shapes = models::GameModel::get()->shapes;
        const auto stored = shapes.find(tile->collisionID);
        const int width = tileWidth();
        const int height = tileHeight();
        if (stored != shapes.end() && stored->second) {
            const auto& stock = stored->second->getVertices();
            // The smaller of the two counts is used, so the copy never runs past the stored
            // vertices.
            const auto count =
                std::min(stock.size(), static_cast<std::size_t>(stored->second->getVertexCount()));
            // The stored shapes are drawn for 32 x 32 tiles.
            std::vector<physics::common::math::PhVec2> vertices(stock.begin(), stock.begin() + count);
            // Scaling works on the copy, so the shared stock shape stays usable for other tiles.
            // With 48-pixel tiles, a vertex at 16 moves to 24.
            for (auto& vertex : vertices) {
                vertex.x *= width / 32.0;
                vertex.y *= height / 32.0;
            }
            std::shared_ptr<physics::collision::shapes::PhPolygonShape> shape =
                physics::collision::shapes::PhPolygonShape::asArray(vertices, static_cast<int>(count));
            if (Engine::NO_PHYSICS) {
                if (tiles->grid) {
                    // The grid takes the column first, whereas the tile layer takes the row first.
                    tiles->grid->setTile(col, row);
                }
            } else {
                // The position is the cell's top left corner in pixels, the same product
                // removeTileAt uses to rebuild the key. The casts make the multiplication run in
                // floating point, so large cell numbers do not overflow an int.
                createDynamicTile(shape, double(col) * width, double(row) * height, layer->ID, width, height);
            }
        }
    }
    owner->tileUpdated = true;
}

void Script::removeTileAt(int row, int col, const LayerPtr& layer) {
    TileLayer* tiles = tilesOf(layer);
    Engine* owner = Engine::engine;
    if (!tiles || !owner) {
        return;
    }
    // An already empty cell ends the call here, without setting tileUpdated.
    auto tile = tiles->getTileAt(row, col);
    if (!tile) {
        return;
    }
    if (hasCollision(tile)) {
        // Collision is undone by the same route that setTileAt used to add it: the grid cell or
        // the terrain actor.
        if (Engine::NO_PHYSICS) {
            if (tiles->grid) {
                tiles->grid->setTile(col, row, false);
            }
        } else if (owner->dynamicTiles) {
            const std::string key =
                dynamicTileKey(double(col) * tileWidth(), double(row) * tileHeight(), layer->ID);
            // A colliding tile may have no actor under its key; then only the picture is removed.
            if (auto tileActor = Actor::fromValue(owner->dynamicTiles->get(key))) {
                owner->removeActor(tileActor);
                owner->dynamicTiles->remove(key);
            }
        }
    }
    tiles->setTileAt(row, col, nullptr);
    owner->tileUpdated = true;
}

std::shared_ptr<Tile>
Script::getTileForCollision(const std::shared_ptr<models::actor::Collision>& event,
                            const std::shared_ptr<models::actor::CollisionPoint>& point) {
    if (!Engine::engine || !event || !point ||
        !(event->thisCollidedWithTile || event->otherCollidedWithTile)) {
        return nullptr;
    }
    const Cell cell = contactCell(event, point);
    // Layers are searched in list order, and the first one with a colliding tile in the cell wins.
    // Tiles without collision are passed over, as they cannot have caused the contact.
    for (const auto& each : Engine::engine->interactiveLayers) {
        if (each && each->tiles) {
            if (auto tile = each->tiles->getTileAt(cell.row, cell.col); hasCollision(tile)) {
                return tile;
            }
        }
    }
    return nullptr;
}

std::string Script::getTileDataForCollision(const std::shared_ptr<models::actor::Collision>& event,
                                            const std::shared_ptr<models::actor::CollisionPoint>& point) {
    auto tile = getTileForCollision(event, point);
    return tile ? tile->metadata : "";
}

int Script::getTilePositionForCollision(int axis, const std::shared_ptr<models::actor::Collision>& event,
                                        const std::shared_ptr<models::actor::CollisionPoint>& point) {
    // Here -1 means that no tile was involved.
    if (!event || !point || !(event->thisCollidedWithTile || event->otherCollidedWithTile)) {
        return -1;
    }
    const Cell cell = contactCell(event, point);
    return axis == 0 ? cell.col : cell.row;
}

std::shared_ptr<Actor>
Script::createDynamicTile(const std::shared_ptr<physics::collision::shapes::PhPolygonShape>& shape, double x,
                          double y, int layerID, double width, double height) {
    Engine* owner = Engine::engine;
    if (!owner) {
        return nullptr;
    }
    // Without a shape the argument stays empty, and the actor is still created and registered.
    Actor::ShapeArg body;
    if (shape) {
        body = Actor::ShapePtr(shape);
    }
    auto actor =
        Actor::create(owner, models::groups::TERRAIN_ACTOR_ID, models::groups::TERRAIN, x, y, layerID, width,
                      height, nullptr, nullptr, nullptr, nullptr, false, true, false, false, body);
    actor->setName("Terrain");
    // The actor only supplies collision; the visible tile is drawn by its layer.
    actor->setVisible(false);
    if (!owner->dynamicTiles) {
        owner->dynamicTiles = std::make_shared<runtime::Map>();
    }
    // Registering under the position key is what lets removeTileAt find the actor later. A second
    // tile with the same position and layer replaces the entry, so the earlier one must be removed
    // first.
    owner->dynamicTiles->set(dynamicTileKey(x, y, layerID), actor->asValue());
    return actor;
}

} // namespace com::vantrel::behavior
