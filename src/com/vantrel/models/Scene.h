#pragma once

#include "runtime/Dynamic.h"
#include "runtime/IntHashTable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::bytes {
class ByteArray;
}
namespace physics::collision::shapes {
class PhShape;
}
namespace physics::dynamics::joints {
class PhJointDef;
}

namespace com::vantrel::models {

class Background;
namespace scene {
class ActorInstance;
class RegionDef;
class TerrainDef;
class Tile;
class TileLayer;
class Wireframe;
namespace layers {
class RegularLayer;
}
} // namespace scene

// One scene of the game: made with its ID and name from the scene list; its tables exist only while it
// is loaded. It creates no actors and touches no physics world: the engine builds the running scene from
// what it holds.
class Scene {
public:
    using LayerTable = runtime::IntHashTable<std::shared_ptr<scene::layers::RegularLayer>>;
    using TileLayerTable = runtime::IntHashTable<std::shared_ptr<scene::TileLayer>>;

    Scene(int ID, std::string name);

    int getID() const { return ID; }
    // Drops the loaded tables; the ID, name, sizes, gravity and atlas list stay.
    void unload();

    // The raw tile file: `depth` blocks, each a tile layer with its cells, autotile values and solid
    // cells; the animated tiles met go into animatedTiles, once each. A short file raises the byte
    // array's end-of-file error, a scene size of 0 the grid's error.
    std::shared_ptr<TileLayerTable> readRawLayers(platform::bytes::ByteArray& bytes, int depth);
    // Leaves the bytes after the block's last record.
    std::shared_ptr<scene::TileLayer> readRawLayer(platform::bytes::ByteArray& bytes, int length);

    int ID;
    std::string name;
    // Scene pixels.
    int sceneWidth = 0;
    int sceneHeight = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    double gravityX = 0;
    double gravityY = 0;
    std::shared_ptr<Background> colorBackground;
    // The tables below are null until the scene is loaded.
    std::shared_ptr<LayerTable> layers;
    std::shared_ptr<std::map<int, std::shared_ptr<scene::ActorInstance>>> actors;
    // Behaviour ID in decimal to a BehaviorInstance object.
    std::shared_ptr<runtime::Map> behaviorValues;
    // Atlas IDs the scene needs, those of every scene left out.
    std::vector<int> atlases;
    bool retainsAtlases = false;
    std::shared_ptr<std::vector<std::shared_ptr<scene::Wireframe>>> wireframes;
    std::shared_ptr<std::map<int, std::shared_ptr<physics::dynamics::joints::PhJointDef>>> joints;
    std::shared_ptr<std::map<int, std::shared_ptr<scene::RegionDef>>> regions;
    std::shared_ptr<std::map<int, std::shared_ptr<scene::TerrainDef>>> terrainRegions;
    std::shared_ptr<std::vector<std::shared_ptr<scene::Tile>>> animatedTiles;
    // Working state of the region readers.
    std::vector<std::shared_ptr<physics::collision::shapes::PhShape>> shapeList;
    int currW = 0;
    int currH = 0;
};

} // namespace com::vantrel::models
