/*
 * Loads a scene from two assets, a .jom record and an optional .scn file of raw tile blocks. load
 * parses the record and checks its sizes before it touches a field, then takes a snapshot and lets
 * fill replace the fields through the read methods; if fill throws, restore puts the previous
 * state back. The raw blocks have to be read before the layer list, because readAllLayers joins an
 * interactive layer to the block with its ID. Unknown joints, layers and atlases are traced and
 * skipped, whereas bad sizes or a missing record stop the load.
 */
#include "com/vantrel/models/Scene.h"

#include "com/vantrel/Data.h"
#include "com/vantrel/behavior/BehaviorInstance.h"
#include "com/vantrel/graphics/BlendModes.h"
#include "com/vantrel/io/AttributeValues.h"
#include "com/vantrel/io/jom/Typedefs.h"
#include "com/vantrel/io/jom/scene/JomActorInstance.h"
#include "com/vantrel/io/jom/scene/JomScene.h"
#include "com/vantrel/io/jom/scene/layers/JomColorBackground.h"
#include "com/vantrel/io/jom/scene/layers/JomGradientBackground.h"
#include "com/vantrel/io/jom/scene/layers/JomImageBackground.h"
#include "com/vantrel/io/jom/scene/layers/JomInteractiveLayer.h"
#include "com/vantrel/io/jom/scene/layers/JomLayer.h"
#include "com/vantrel/io/jom/scene/physics/JomHingeJoint.h"
#include "com/vantrel/io/jom/scene/physics/JomJoint.h"
#include "com/vantrel/io/jom/scene/physics/JomSlidingJoint.h"
#include "com/vantrel/io/jom/scene/physics/JomStickJoint.h"
#include "com/vantrel/io/jom/snippet/JomMapElement.h"
#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/background/ColorBackground.h"
#include "com/vantrel/models/background/GradientBackground.h"
#include "com/vantrel/models/scene/ActorInstance.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/RegionDef.h"
#include "com/vantrel/models/scene/TerrainDef.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/models/scene/Wireframe.h"
#include "com/vantrel/models/scene/layers/BackgroundLayer.h"
#include "jom/core/JomType.h"
#include "jom/io/JomBoolList.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomFloatList.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomList.h"
#include "jom/io/JomListOf.h"
#include "jom/io/JomReader.h"
#include "jom/io/JomStringList.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "platform/bytes/ByteArray.h"
#include "platform/utils/Assets.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace com::vantrel::models {

namespace js = io::jom::scene;
using physics::dynamics::joints::PhJointDef;

namespace {

std::string scenePath(int id, const char* extension) {
    return "assets/data/scene-" + std::to_string(id) + extension;
}

// What a list or record element is called in a trace: its record type, else its value kind.
std::string typeNameOf(const runtime::Dynamic& value) {
    // A dynamic_cast of null gives null, so a value that is no object falls through to its kind
    // name, as does an object without a record type.
    if (auto* object = dynamic_cast<::jom::core::JomObject*>(value.ifObject()))
        if (const auto* type = object->getJomType())
            return type->getName();
    return runtime::Dynamic::kindName(value.kind());
}

// Declared ahead because copyList and detach call each other, one level deeper at each nested
// list.
runtime::Dynamic detach(const runtime::Dynamic& value, int depth);

// A list view's elements as plain values, nested lists copied too.
template <class List, class Read>
runtime::Dynamic copyList(List& list, int depth, Read read) {
    ::jom::io::JomDynamicHelper::checkNesting(depth, list.getAddress());
    auto copy = std::make_shared<runtime::Array>();
    // The views hand out their elements in sequence, without an index, so read must be called
    // exactly once per element.
    const int count = list.length();
    for (int i = 0; i < count; ++i)
        copy->push_back(detach(read(list), depth + 1));
    return copy;
}

// A behaviour value that holds nothing of the file: list views become arrays and map-element lists
// maps, to any depth the reader allows (a list may hold itself).
runtime::Dynamic detach(const runtime::Dynamic& value, int depth) {
    if (auto* array = value.ifArray()) {
        ::jom::io::JomDynamicHelper::checkNesting(depth, 0);
        auto copy = std::make_shared<runtime::Array>();
        copy->reserve(array->size());
        for (const auto& item : *array)
            copy->push_back(detach(item, depth + 1));
        return copy;
    }
    // Keys are kept and values copied one level down, so a list inside a map is detached as well.
    if (auto* map = value.ifMap()) {
        ::jom::io::JomDynamicHelper::checkNesting(depth, 0);
        auto copy = std::make_shared<runtime::Map>();
        for (const auto& [key, item] : *map)
            copy->set(key, detach(item, depth + 1));
        return copy;
    }
    auto* object = value.ifObject();
    if (auto* list = dynamic_cast<::jom::io::JomDynamicList*>(object))
        return copyList(*list, depth, [](auto& l) { return l.readObject(); });
    if (auto* list = dynamic_cast<::jom::io::JomIntList*>(object))
        return copyList(*list, depth, [](auto& l) { return runtime::Dynamic(l.readInt()); });
    if (auto* list = dynamic_cast<::jom::io::JomFloatList*>(object))
        return copyList(*list, depth, [](auto& l) { return runtime::Dynamic(l.readFloat()); });
    if (auto* list = dynamic_cast<::jom::io::JomBoolList*>(object))
        return copyList(*list, depth, [](auto& l) { return runtime::Dynamic(l.readBool()); });
    if (auto* list = dynamic_cast<::jom::io::JomStringList*>(object))
        return copyList(*list, depth, [](auto& l) { return runtime::Dynamic(l.readString()); });
    if (auto* list = dynamic_cast<::jom::io::JomList*>(object)) {
        // A JomList of any other record type is not converted: it falls through to the last line
        // and is returned as it is.
        if (dynamic_cast<io::jom::snippet::JomMapElement*>(&list->element()))
            return detach(io::AttributeValues::readMap(list, depth), depth);
    }
    // Reached by plain values such as numbers and strings, by null, and by objects that are none
    // of the views above.
    return value;
}

// The attached behaviours with every value copied out of the file.
std::shared_ptr<runtime::Map> readBehaviors(::jom::io::JomListOf<io::jom::snippet::JomSnippet>& snippets) {
    auto result = io::AttributeValues::readBehaviors(snippets);
    for (const auto& [key, entry] : *result) {
        auto instance = entry.objectAs<behavior::BehaviorInstance>();
        // Since values is a map, detach returns a map and mapPtr yields the copy. The instance is
        // changed in place, so the entry in the result sees the new values. Depth starts again at
        // 0 for each behaviour.
        if (instance && instance->values)
            instance->values = detach(runtime::Dynamic(instance->values), 0).mapPtr();
    }
    return result;
}

// The raw tile file of the scene, null when there is none.
std::shared_ptr<platform::bytes::ByteArray> rawTiles(int id) {
    auto bytes = platform::utils::Assets::getBytes(scenePath(id, ".scn"));
    // A missing file is no error here: fill traces it and goes on with an empty table of tile
    // layers.
    if (!bytes)
        return nullptr;
    auto array = platform::bytes::ByteArray::fromBytes(*bytes);
    // Set before anything is read, as the byte order decides how multi-byte numbers in the blocks
    // come out.
    array->setEndian(platform::bytes::Endian::bigEndian);
    return array;
}

// How many tile layers the scene's load makes: one per raw block, and one per interactive layer with no
// block of its ID (every one of them, a repeated ID too).
std::int64_t layersBuilt(js::JomScene& record, platform::bytes::ByteArray* raw) {
    const auto blocks = raw ? Scene::rawLayerIDs(*raw, record.getDepth()) : std::vector<int>{};
    const std::set<int> withBlock(blocks.begin(), blocks.end());
    // Repeated block IDs count separately here, while the set above serves just for the lookup.
    // Blocks 1 and 2 with interactive layers 2, 3 and 3 give 2 + 0 + 1 + 1 = 4.
    std::int64_t built = std::int64_t(blocks.size());
    auto& list = record.getLayers();
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        runtime::Dynamic element = list.readObject();
        if (auto* layer = dynamic_cast<io::jom::scene::layers::JomInteractiveLayer*>(element.ifObject()))
            built += withBlock.count(layer->getId()) == 0 ? 1 : 0;
    }
    return built;
}

} // namespace

// Every field that load replaces, kept so that a failed load can put them back.
struct Scene::Loaded {
    // snapshot fills this struct by position, so the order here and the order there must match. A
    // field that fill starts to replace has to be added here, in snapshot and in restore, or a
    // failed load would leave its new value behind.
    int sceneWidth, sceneHeight, tileWidth, tileHeight;
    double gravityX, gravityY;
    std::shared_ptr<Background> colorBackground;
    std::shared_ptr<LayerTable> layers;
    std::shared_ptr<ActorTable> actors;
    std::shared_ptr<runtime::Map> behaviorValues;
    std::vector<int> atlases;
    bool retainsAtlases;
    std::shared_ptr<WireframeList> wireframes;
    std::shared_ptr<JointTable> joints;
    std::shared_ptr<RegionTable> regions;
    std::shared_ptr<TerrainTable> terrainRegions;
    std::shared_ptr<std::vector<std::shared_ptr<scene::Tile>>> animatedTiles;
};

Scene::Scene(int ID, std::string name) : ID(ID), name(std::move(name)) {}

void Scene::unload() {
    // Lets go of the scene's share in these tables; one that is still held elsewhere lives on. The
    // sizes, the gravity and the atlas list keep their values.
    behaviorValues = nullptr;
    actors = nullptr;
    layers = nullptr;
    colorBackground = nullptr;
    animatedTiles = nullptr;
    terrainRegions = nullptr;
    regions = nullptr;
    joints = nullptr;
    wireframes = nullptr;
}

Scene::Loaded Scene::snapshot() const {
    // Copies the pointers, not the tables behind them. This is enough as long as fill puts new
    // tables in place and does not alter the old ones.
    return {sceneWidth,      sceneHeight, tileWidth, tileHeight,     gravityX,     gravityY,
            colorBackground, layers,      actors,    behaviorValues, atlases,      retainsAtlases,
            wireframes,      joints,      regions,   terrainRegions, animatedTiles};
}

void Scene::restore(Loaded&& saved) {
    sceneWidth = saved.sceneWidth;
    sceneHeight = saved.sceneHeight;
    tileWidth = saved.tileWidth;
    tileHeight = saved.tileHeight;
    gravityX = saved.gravityX;
    gravityY = saved.gravityY;
    colorBackground = std::move(saved.colorBackground);
    layers = std::move(saved.layers);
    actors = std::move(saved.actors);
    behaviorValues = std::move(saved.behaviorValues);
    atlases = std::move(saved.atlases);
    retainsAtlases = saved.retainsAtlases;
    wireframes = std::move(saved.wireframes);
    joints = std::move(saved.joints);
    regions = std::move(saved.regions);
    terrainRegions = std::move(saved.terrainRegions);
    animatedTiles = std::move(saved.animatedTiles);
}

void Scene::load() {
    const std::string path = scenePath(ID, ".jom");
    // This local hides the scene's own name field for the rest of the method; it is the opening of
    // the error messages.
    const std::string name = "Scene " + std::to_string(ID) + ": " + path;
    // The refusals below name the file already; a fault of the reading gets its name put in front.
    using Refusal = runtime::FileTextError;
    auto bytes = platform::utils::Assets::getBytes(path);
    if (!bytes)
        throw Refusal("Scene " + std::to_string(ID) + ": could not load " + path);
    // Wraps the whole reading, so that a fault thrown deep inside the parser or fill is reported
    // with the path of the record.
    runtime::readingFile(path, [&] {
        auto reader = std::make_shared<::jom::io::JomReader>(io::jom::Typedefs::get(), false, true);
        reader->readData(std::move(bytes));
        auto record = reader->getRoot().objectAs<js::JomScene>();
        if (!record)
            throw Refusal("Scene " + std::to_string(ID) + ": the root of " + path + " is not a scene");
        // Held in locals, since the scene's fields must stay as they are until all the checks have
        // passed.
        const int width = record->getWidth();
        const int height = record->getHeight();
        const int tileW = record->getTileWidth();
        const int tileH = record->getTileHeight();
        // A tile of no size would make a grid of endless cells.
        if (tileW <= 0 || tileH <= 0)
            throw Refusal(name + " has a tile size of " + std::to_string(tileW) + " x " +
                          std::to_string(tileH));
        // Every tile layer has a cell for each tile of the scene, filled or not.
        const std::string sizes = name + " is " + std::to_string(width) + " x " + std::to_string(height) +
                                  " in tiles of " + std::to_string(tileW) + " x " + std::to_string(tileH);
        // Without this test the integer division below would give a grid with no columns or no
        // rows.
        if (width < tileW || height < tileH)
            throw Refusal(sizes + ": smaller than one tile");
        const int depth = record->getDepth();
        // Just whole tiles count: a width of 650 in tiles of 32 gives 20 columns, and the 10 left
        // over get no cell. The first factor is widened so that the multiplication runs in 64
        // bits.
        const std::int64_t perLayer = std::int64_t{width / tileW} * (height / tileH);
        // Each factor is below 2^31: checked one at a time, the product cannot overflow.
        const std::int64_t cells =
            perLayer > scene::TileLayer::maxCells ? perLayer : perLayer * std::max(depth, 1);
        const std::string most =
            ", more than a scene may have (" + std::to_string(scene::TileLayer::maxCells) + ")";
        if (cells > scene::TileLayer::maxCells)
            throw Refusal(sizes + " with " + std::to_string(depth) +
                          " tile layers: " + std::to_string(cells) + " cells" + most);
        // Fetched once the record's own figures have passed, so a scene refused above never opens
        // its tile file.
        auto raw = rawTiles(ID);
        // The raw blocks and the interactive layers without one all get cells: together they are bounded.
        const std::int64_t built = layersBuilt(*record, raw.get());
        // The depth in the record says nothing about interactive layers without a block, hence
        // this second check on the real number. In a scene of 20 x 15 tiles, 4 layers built make
        // 1200 cells.
        if (built * perLayer > scene::TileLayer::maxCells)
            throw Refusal(sizes + ": its " + std::to_string(built) + " tile and interactive layers have " +
                          std::to_string(built * perLayer) + " cells" + most);
        // Taken after the last refusal: a scene turned down above has changed nothing and needs no
        // restoring.
        Loaded saved = snapshot();
        try {
            fill(*record, raw.get());
        } catch (...) {
            // Puts back the whole former state, then passes the same exception on, so the caller
            // sees the failure but never a half-filled scene.
            restore(std::move(saved));
            throw;
        }
    });
}

void Scene::fill(js::JomScene& record, platform::bytes::ByteArray* raw) {
    const int depth = record.getDepth();
    // The sizes come first because readAllLayers divides them to get the grid of a layer without
    // tiles.
    sceneWidth = record.getWidth();
    sceneHeight = record.getHeight();
    tileWidth = record.getTileWidth();
    tileHeight = record.getTileHeight();
    gravityX = record.getGravityX();
    gravityY = record.getGravityY();
    // A new list instead of a cleared one: the snapshot shares the old list and may have to give
    // it back.
    animatedTiles = std::make_shared<std::vector<std::shared_ptr<scene::Tile>>>();
    actors = readActors(record.getActorInstances());

    behaviorValues = readBehaviors(record.getSnippets());
    // The scene's own events; they replace a use of the same behaviour in the list.
    if (const int events = record.getEventSnippetID(); events >= 0)
        behaviorValues->set(std::to_string(events), std::make_shared<behavior::BehaviorInstance>(
                                                        events, std::make_shared<runtime::Map>()));

    joints = readJoints(record.getJoints());
    regions = readRegions(record.getRegions());
    terrainRegions = readTerrainRegions(record.getTerrainRegions());
    wireframes = readWireframes(record.getTerrain());

    std::shared_ptr<TileLayerTable> tileLayers;
    const std::string rawPath = scenePath(ID, ".scn");
    if (raw) {
        // Has its own readingFile, so that a fault in the tile blocks names the .scn file as its
        // source.
        tileLayers = runtime::readingFile(rawPath, [&] { return readRawLayers(*raw, depth); });
    } else {
        runtime::trace("Scene " + std::to_string(ID) + ": no " + rawPath + "; its layers have no tiles");
        // With an empty table readAllLayers finds no block for any interactive layer and gives
        // each a blank one.
        tileLayers = std::make_shared<TileLayerTable>(16, true);
    }
    // readAllLayers sets this only when the list has a colour or gradient background; without the
    // reset, the background of an earlier load would stay.
    colorBackground = nullptr;
    layers = readAllLayers(record.getLayers(), *tileLayers);

    retainsAtlases = record.getRetainAtlases();
    // A scene that retains atlases gets an empty list, and its atlas members are not even read.
    atlases = retainsAtlases ? std::vector<int>{} : readAtlases(record.getAtlasMembers());
}

std::shared_ptr<Scene::ActorTable> Scene::readActors(::jom::io::JomListOf<js::JomActorInstance>& list) {
    auto result = std::make_shared<ActorTable>();
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        // A null instance means that its resource does not exist; the actor is left out and the
        // rest of the list still loads.
        if (auto instance = readActorInstance(list.getNextObject())) {
            // Copied out before the call, because the order in which arguments are evaluated is
            // not fixed: the instance could be moved away before its ID is read.
            const int key = instance->elementID;
            result->set(key, std::move(instance));
        }
    }
    return result;
}

std::shared_ptr<scene::ActorInstance> Scene::readActorInstance(js::JomActorInstance& record) {
    const int aid = record.getAid();
    const int x = record.getX();
    const int y = record.getY();
    double scaleX = record.getScaleX();
    double scaleY = record.getScaleY();
    const int z = record.getZ();
    const int orderInLayer = record.getOrderInLayer();
    const double angle = record.getAngle();
    const int groupID = record.getGroupID();
    const int id = record.getId();
    const bool customized = record.getCustomized();
    // An actor that is not customized gets null here, not an empty map, and its snippets stay
    // unread.
    auto values = customized ? readBehaviors(record.getSnippets()) : nullptr;
    // The id names the resource this actor is made from, whereas aid identifies the actor itself;
    // without the resource there is nothing to place.
    if (!Data::get()->resources.get(id))
        return nullptr;
    // One zero resets both factors: 0 x 2 becomes 1 x 1, not 1 x 2.
    if (scaleX == 0 || scaleY == 0) {
        scaleX = 1.0;
        scaleY = 1.0;
    }
    auto instance = std::make_shared<scene::ActorInstance>(aid, x, y, scaleX, scaleY, z, orderInLayer,
                                                           runtime::Dynamic(angle).asInt(), groupID, id,
                                                           std::move(values), customized);
    // The type's group wins over the one stored with the instance, which counts only when no type
    // was found.
    if (instance->actorType)
        instance->groupID = instance->actorType->groupID;
    return instance;
}

std::shared_ptr<Scene::JointTable> Scene::readJoints(::jom::io::JomDynamicList& list) {
    auto result = std::make_shared<JointTable>();
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        runtime::Dynamic element = list.readObject();
        auto* record = dynamic_cast<::jom::core::JomObject*>(element.ifObject());
        std::shared_ptr<PhJointDef> def;
        if (record)
            def = readJoint(*record);
        else
            runtime::trace("Error: unsuppported joint type: " + typeNameOf(element));
        // Null for an unsupported joint, which has been traced by now; the remaining joints still
        // load.
        if (def) {
            // Read before the move, for the same reason as the key in readActors.
            const int key = def->ID;
            result->set(key, std::move(def));
        }
    }
    return result;
}

std::shared_ptr<PhJointDef> Scene::readJoint(::jom::core::JomObject& record) {
    using namespace physics::dynamics::joints;
    using namespace io::jom::scene::physics;
    std::shared_ptr<PhJointDef> def;
    // Each branch fills in what is special to its joint type; the parts common to all three are
    // set once, after the chain.
    if (auto* stick = dynamic_cast<JomStickJoint*>(&record)) {
        auto d = std::make_shared<PhDistanceJointDef>();
        d->dampingRatio = stick->getDamping();
        d->frequencyHz = stick->getFrequency();
        def = d;
    } else if (auto* hinge = dynamic_cast<JomHingeJoint*>(&record)) {
        auto d = std::make_shared<PhRevoluteJointDef>();
        d->enableLimit = hinge->getLimit();
        d->enableMotor = hinge->getMotor();
        d->lowerAngle = hinge->getLower();
        d->upperAngle = hinge->getUpper();
        d->maxMotorTorque = hinge->getTorque();
        d->motorSpeed = hinge->getSpeed();
        def = d;
    } else if (auto* slider = dynamic_cast<JomSlidingJoint*>(&record)) {
        auto d = std::make_shared<PhLineJointDef>();
        d->enableLimit = slider->getLimit();
        d->enableMotor = slider->getMotor();
        d->lowerTranslation = slider->getLower();
        d->upperTranslation = slider->getUpper();
        d->maxMotorForce = slider->getForce();
        d->motorSpeed = slider->getSpeed();
        // The axis along which the joint slides, taken from the record as it stands, without
        // normalising it here.
        d->localAxisA.x = slider->getX();
        d->localAxisA.y = slider->getY();
        def = d;
    } else {
        const auto* type = record.getJomType();
        runtime::trace("Error: unsuppported joint type: " + (type ? type->getName() : std::string("none")));
        // Returning here keeps the code below from using a def that was never made.
        return nullptr;
    }
    // Just the three joint records get this far, and the unchecked cast relies on their sharing
    // the JomJoint base. A type added to the chain above has to have that base too.
    auto& joint = static_cast<JomJoint&>(record);
    def->ID = joint.getId();
    def->actor1 = joint.getActor1();
    def->actor2 = joint.getActor2();
    def->collideConnected = joint.getCollide();
    return def;
}

std::shared_ptr<Scene::LayerTable> Scene::readAllLayers(::jom::io::JomDynamicList& list,
                                                        TileLayerTable& tileLayers) {
    namespace jl = io::jom::scene::layers;
    auto result = std::make_shared<LayerTable>(16, true);
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        runtime::Dynamic element = list.readObject();
        auto* record = dynamic_cast<::jom::core::JomObject*>(element.ifObject());
        // These two never enter the layer table; they set colorBackground, and if the list holds
        // several, the last one stays.
        if (record && (dynamic_cast<jl::JomColorBackground*>(record) ||
                       dynamic_cast<jl::JomGradientBackground*>(record))) {
            colorBackground = readColorBackground(*record);
            continue;
        }
        // Also null when the element was no record at all, so both cases end in the trace below.
        auto* layer = dynamic_cast<jl::JomLayer*>(record);
        if (!layer) {
            runtime::trace("Scene " + std::to_string(ID) + ": a " + typeNameOf(element) +
                           " in the layer list is no layer; skipped");
            continue;
        }
        const int id = layer->getId();
        const std::string& layerName = layer->getName();
        const int order = layer->getOrder();
        const double scrollX = layer->getScrollFactorX();
        const double scrollY = layer->getScrollFactorY();
        // Stored as a percentage, used as a fraction: 50 becomes 0.5.
        const double opacity = layer->getOpacity() / 100.0;
        const auto blend = graphics::BlendModes::get(layer->getBlendmode());
        // A layer that is neither interactive nor an image background adds nothing to the table
        // and leaves no trace.
        if (dynamic_cast<jl::JomInteractiveLayer*>(layer)) {
            auto tiles = tileLayers.get(id);
            // Without a block the layer gets an empty grid of the scene's size: 640 x 480 in tiles
            // of 32 makes 20 x 15 cells. layersBuilt counts exactly these layers for the limit in
            // load, so a change to this rule has to be made there too.
            if (!tiles)
                tiles = std::make_shared<scene::TileLayer>(id, this, sceneWidth / tileWidth,
                                                           sceneHeight / tileHeight);
            tiles->setName(layerName);
            result->set(id, std::make_shared<scene::Layer>(id, layerName, order, scrollX, scrollY, opacity,
                                                           blend, std::move(tiles)));
        } else if (auto* image = dynamic_cast<jl::JomImageBackground*>(layer)) {
            result->set(id, std::make_shared<scene::layers::BackgroundLayer>(
                                id, layerName, order, scrollX, scrollY, opacity, blend,
                                image->getResourceID(), image->getCustomScroll()));
        }
    }
    return result;
}

std::shared_ptr<Background> Scene::readColorBackground(::jom::core::JomObject& record) {
    if (auto* colour = dynamic_cast<io::jom::scene::layers::JomColorBackground*>(&record))
        return std::make_shared<background::ColorBackground>(colour->getColor());
    if (auto* gradient = dynamic_cast<io::jom::scene::layers::JomGradientBackground*>(&record))
        return std::make_shared<background::GradientBackground>(gradient->getColor1(), gradient->getColor2());
    // Not reached from readAllLayers, which tests for the same two record types before it calls.
    return nullptr;
}

std::vector<int> Scene::readAtlases(::jom::io::JomIntList& list) {
    std::vector<int> result;
    auto model = GameModel::get();
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        // Read before any test, since the list moves on with each read; the next round then gets
        // the next ID even if this one is skipped.
        const int id = list.readInt();
        auto found = model->atlases.find(id);
        if (found == model->atlases.end()) {
            runtime::trace("Scene atlas " + std::to_string(id) + " does not exist; skipped");
            continue;
        }
        // An atlas marked allScenes is left out although the scene names it, so the result holds
        // just the atlases that depend on this scene's list.
        if (!found->second->allScenes)
            result.push_back(id);
    }
    return result;
}

} // namespace com::vantrel::models
