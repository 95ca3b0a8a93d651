#pragma once

#include "com/vantrel/models/scene/OrderedIntMap.h"
#include "com/vantrel/models/scene/SceneShapes.h"
#include "runtime/Dynamic.h"
#include "runtime/IntHashTable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::bytes {
class ByteArray;
}
namespace physics::dynamics::joints {
class PhJointDef;
}
namespace jom::core {
class JomObject;
}
namespace jom::io {
class JomDynamicList;
class JomIntList;
template <class T>
class JomListOf;
} // namespace jom::io
namespace com::vantrel::io::jom {
namespace scene {
class JomActorInstance;
class JomScene;
namespace physics {
class JomJoint;
class JomRegion;
class JomTerrainRegion;
} // namespace physics
} // namespace scene
namespace shape {
class JomWireframe;
}
} // namespace com::vantrel::io::jom
namespace com::vantrel::utils {
class PolyDecompBayazit;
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
    // The tables below walk in the order of the scene file; a later entry of a key replaces the earlier.
    using ActorTable = scene::OrderedIntMap<std::shared_ptr<scene::ActorInstance>>;
    using JointTable = scene::OrderedIntMap<std::shared_ptr<physics::dynamics::joints::PhJointDef>>;
    using RegionTable = scene::OrderedIntMap<std::shared_ptr<scene::RegionDef>>;
    using TerrainTable = scene::OrderedIntMap<std::shared_ptr<scene::TerrainDef>>;
    using WireframeList = std::vector<std::shared_ptr<scene::Wireframe>>;

    Scene(int ID, std::string name);

    int getID() const { return ID; }
    // Reads "assets/data/scene-<ID>.jom" and its raw tile file ".scn" into the tables, replacing what an
    // earlier load left. A missing or broken scene file, a tile size of 0 or an actor instance naming a
    // resource of another kind raise an error and leave the model as it was.
    void load();
    // Drops the loaded tables; the ID, name, sizes, gravity and atlas list stay.
    void unload();

    // --- Readers of load; each builds a new table from one list of the scene record ---
    std::shared_ptr<ActorTable> readActors(::jom::io::JomListOf<io::jom::scene::JomActorInstance>& list);
    // Null when the actor type does not exist.
    std::shared_ptr<scene::ActorInstance> readActorInstance(io::jom::scene::JomActorInstance& record);
    std::shared_ptr<JointTable> readJoints(::jom::io::JomDynamicList& list);
    // Null, traced, for a record of no joint kind.
    std::shared_ptr<physics::dynamics::joints::PhJointDef> readJoint(::jom::core::JomObject& record);
    // Also sets colorBackground; the last background record wins.
    std::shared_ptr<LayerTable> readAllLayers(::jom::io::JomDynamicList& list, TileLayerTable& tileLayers);
    // Null for a record of neither background kind.
    static std::shared_ptr<Background> readColorBackground(::jom::core::JomObject& record);
    // Atlases used by every scene are left out, unknown ones skipped with a trace.
    static std::vector<int> readAtlases(::jom::io::JomIntList& list);

    // --- Regions, terrain regions and terrain outlines ---
    // Regions stay in scene pixels; without physics they get a plain box instead of shapes.
    std::shared_ptr<RegionTable> readRegions(::jom::io::JomListOf<io::jom::scene::physics::JomRegion>& list);
    std::shared_ptr<scene::RegionDef> readRegion(io::jom::scene::physics::JomRegion& record);
    // Terrain regions are in physics units and always get shapes.
    std::shared_ptr<TerrainTable>
    readTerrainRegions(::jom::io::JomListOf<io::jom::scene::physics::JomTerrainRegion>& list);
    std::shared_ptr<scene::TerrainDef> readTerrainRegion(io::jom::scene::physics::JomTerrainRegion& record);
    // Empty without physics.
    std::shared_ptr<WireframeList> readWireframes(::jom::io::JomListOf<io::jom::shape::JomWireframe>& list);
    // One convex piece of the polygon region being read, centred on the region (currW x currH).
    void addPolygonRegion(utils::PolyDecompBayazit& piece);
    void addPolygonTerrain(utils::PolyDecompBayazit& piece);

    // The raw tile file: `depth` blocks, each a tile layer with its cells, autotile values and solid
    // cells; the animated tiles met go into animatedTiles, once each. A short file raises the byte
    // array's end-of-file error, a scene size of 0 the grid's error.
    std::shared_ptr<TileLayerTable> readRawLayers(platform::bytes::ByteArray& bytes, int depth);
    // The layer ID of each of the first `depth` blocks, read without building them; a short file ends
    // the list (the read of the blocks then says what is missing). The cursor is left where it was.
    static std::vector<int> rawLayerIDs(platform::bytes::ByteArray& bytes, int depth);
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
    // Element ID to the placed actor.
    std::shared_ptr<ActorTable> actors;
    // Behaviour ID in decimal to a BehaviorInstance object.
    std::shared_ptr<runtime::Map> behaviorValues;
    // Atlas IDs the scene needs, those of every scene left out.
    std::vector<int> atlases;
    bool retainsAtlases = false;
    std::shared_ptr<WireframeList> wireframes;
    // Joint ID to a distance, revolute or line definition; anchors are placed by the engine.
    std::shared_ptr<JointTable> joints;
    std::shared_ptr<RegionTable> regions;
    std::shared_ptr<TerrainTable> terrainRegions;
    std::shared_ptr<std::vector<std::shared_ptr<scene::Tile>>> animatedTiles;
    // Working state of the region readers: the shapes of the region being read and its polygon's size.
    std::shared_ptr<scene::ShapeList> shapeList;
    int currW = 0;
    int currH = 0;

private:
    struct Loaded;
    Loaded snapshot() const;
    void restore(Loaded&& saved);
    void fill(io::jom::scene::JomScene& record, platform::bytes::ByteArray* raw);
    void addPolygonPiece(utils::PolyDecompBayazit& piece);
};

} // namespace com::vantrel::models
