/*
 * Carries the engine from one scene to the next. switchScene stores a pair of transitions and the
 * target number; enterScene later tears the old scene down with cleanup and builds the new one
 * with loadScene. loadScene works in a fixed order: scene data and atlases, physics, layers and
 * terrain, regions, actors, camera and joints, and the scripts last, so that these find the scene
 * complete. The steps share the engine's tables, which cleanup empties, and two queues that
 * outlive it: atlas requests and actors deferred to the next scene.
 */
#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/Terrain.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/scene/ActorInstance.h"
#include "com/vantrel/models/scene/DeferredActor.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/models/scene/Wireframe.h"
#include "com/vantrel/models/scene/layers/BackgroundLayer.h"
#include "com/vantrel/utils/Utils.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "physics/collision/PhAABB.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhDebugGraphics.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/system/System.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <iostream>
#include <limits>

namespace com::vantrel {

// Works out which atlases to unload and load from the sets alone, touching no engine state. With
// {1, 2} loaded, nothing retained or shared by all scenes, a scene list of {2, 3}, 4 requested and
// 3 refused, the set to keep is {2, 4}: 1 is unloaded and 4 is loaded, while 2 stays untouched.
Engine::AtlasPlan Engine::settleAtlases(const AtlasSet& loaded, bool retains,
                                        const std::function<bool(int)>& inAllScenes,
                                        const std::vector<int>& sceneAtlases, const AtlasSet& requested,
                                        const AtlasSet& refused) {
    AtlasSet keep;
    for (const auto& [id, unused] : loaded) {
        if (retains || inAllScenes(id)) {
            keep.emplace(id, id);
        }
    }
    // A retaining scene keeps what is loaded, and its own list adds nothing; further atlases then
    // come from the requests only.
    if (!retains) {
        for (int id : sceneAtlases) {
            keep.emplace(id, id);
        }
    }
    for (const auto& [id, unused] : requested) {
        keep.emplace(id, id);
    }
    // Refusals are applied last and so win over everything before: retained atlases, those for all
    // scenes, the scene's own and the requested ones.
    for (const auto& [id, unused] : refused) {
        keep.erase(id);
    }
    AtlasPlan plan;
    for (const auto& [id, unused] : loaded) {
        if (!keep.contains(id)) {
            plan.unload.push_back(id);
        }
    }
    for (const auto& [id, unused] : keep) {
        if (!loaded.contains(id)) {
            plan.load.push_back(id);
        }
    }
    return plan;
}

} // namespace com::vantrel

namespace com::vantrel {

using graphics::transitions::Transition;

// True while either half is active; a missing transition counts as inactive. switchScene relies on
// this to ignore a second change during the first.
bool Engine::isTransitioning() const {
    return (enter && enter->isActive()) || (leave && leave->isActive());
}

bool Engine::isTransitioningOut() const {
    return leave && leave->isActive();
}

void Engine::switchScene(int sceneID, std::shared_ptr<Transition> leaving,
                         std::shared_ptr<Transition> entering) {
    // A change under way is not interrupted.
    if (isTransitioning()) {
        return;
    }
    runtime::trace("Switching to scene " + std::to_string(sceneID));
    // A transition object may be used again. Left complete, it would fail the isComplete test
    // below and never start.
    if (leaving && leaving->isComplete()) {
        leaving->reset();
    }
    // A missing transition and one of duration 0 are treated alike, so leave is never null after
    // this and can be used without a check.
    if (!leaving || leaving->duration == 0) {
        leaving = std::make_shared<Transition>(0);
    }
    // The stand-in of length 1 never starts, so the new scene shows at once.
    if (!entering || entering->duration == 0) {
        entering = std::make_shared<Transition>(1);
    }
    leave = std::move(leaving);
    enter = std::move(entering);
    if (!leave->isComplete()) {
        leave->start();
    }
    // Only noted here: the current scene stays in place until enterScene passes this number to
    // loadScene.
    sceneToEnter = sceneID;
}

void Engine::enterScene() {
    if (enter && !enter->isComplete()) {
        enter->start();
    }
    // Also when enter is already complete, so the leaving shapes never stay on the layer.
    if (leave) {
        leave->cleanup();
    }
    leave = nullptr;
    // False for the whole teardown and load, so code that tests the flag does not take a
    // half-built scene for a ready one.
    sceneInitialized = false;
    cleanup();
    loadScene(sceneToEnter);
    sceneInitialized = true;
}

} // namespace com::vantrel

namespace com::vantrel {

// Takes the current scene apart: first what is displayed, then behaviours and camera, then physics
// objects, actors and regions, and the tables that refer to them. It copes with a missing world,
// scene, camera or behaviour manager, so it can also run before the first scene is loaded.
void Engine::cleanup() {
    using runtime::Dynamic;
    if (debugDrawer && debugDrawer->getSprite()) {
        debugDrawer->getSprite()->clear();
    }
    for (const auto& layer : interactiveLayers) {
        layer->clear();
    }
    if (hudLayer) {
        hudLayer->clear();
    }
    if (master) {
        utils::Utils::removeAllChildren(*master);
    }
    if (behaviors) {
        behaviors->destroy();
    }
    if (camera) {
        camera->destroy();
        camera = nullptr;
    }
    // Joints and bodies first, so no actor's destruction walks a contact of a body already gone.
    if (world) {
        for (physics::dynamics::joints::PhJoint* joint = world->getJointList(); joint;) {
            // The next joint is read before this one is destroyed, as the link cannot be read from
            // a destroyed joint. The body loop does the same.
            physics::dynamics::joints::PhJoint* next = joint->getNext();
            world->destroyJoint(joint);
            joint = next;
        }
        for (physics::dynamics::PhBody* body = world->getBodyList(); body;) {
            physics::dynamics::PhBody* next = body->getNext();
            world->destroyBody(body);
            body = next;
        }
    }
    for (auto& [type, list] : actorsOfType) {
        list.clear();
    }
    for (auto& [type, list] : recycledActorsOfType) {
        for (const ActorPtr& actor : list) {
            // The flag keeps an actor that was destroyed earlier from being destroyed a second
            // time.
            if (actor && !actor->destroyed) {
                actor->destroy();
            }
        }
        list.clear();
    }
    for (auto item : allActors) {
        if (item.value) {
            item.value->destroy();
        }
    }
    allActors.clear();
    // unload needs the scene, so it runs before the pointer is dropped a few lines down.
    if (scene) {
        scene->unload();
    }
    // Dropping the tables and lists breaks the cycles between callbacks, scripts and actors.
    layersToDraw.clear();
    scene = nullptr;
    whenKeyPressedListeners = nullptr;
    hasKeyPressedListeners = false;
    tasks.clear();
    // Regions hold their listeners and the actors inside them.
    for (auto item : regions) {
        if (item.value) {
            item.value->destroy();
        }
    }
    regions.clear();
    for (const auto& [id, terrain] : terrainRegions) {
        if (terrain) {
            terrain->destroy();
        }
    }
    terrainRegions.clear();
    joints.clear();
    reverseGroups.clear();
    groups.clear();
    actorsOfType.clear();
    recycledActorsOfType.clear();
    layers.clear();
    layersByName.clear();
    interactiveLayers.clear();
    backgroundLayers.clear();
    dynamicTiles = nullptr;
    animatedTiles.clear();
    disableCollisionList.clear();
    collisionPairs.clear();
    // sceneListenerLists yields pointers to the engine's own members, so writing through them
    // resets the lists in place. The listener tables set to null below are handled one by one.
    for (Dynamic* list : sceneListenerLists()) {
        *list = Dynamic();
    }
    whenTypeGroupCreatedListeners = nullptr;
    whenTypeGroupDiesListeners = nullptr;
    typeGroupPositionListeners = nullptr;
    collisionListeners = nullptr;
    releaseMirrorCalls();
    soundListeners = nullptr;
    channelListeners = nullptr;
    // These are static and would otherwise carry an actor and a region of the old scene over into
    // the next one.
    behavior::Script::lastCreatedActor = nullptr;
    behavior::Script::lastCreatedRegion = nullptr;
    Input::update();
    // The world goes last, so that it still exists while the actors, regions and terrain above are
    // destroyed.
    world.reset();
}

} // namespace com::vantrel

namespace com::vantrel {

namespace {
// The ID an actor instance carries when the engine is to number it.
constexpr int newActorID = 100000000;
} // namespace

// Builds the scene with the given number; enterScene runs cleanup before it. The order of the
// steps matters, since later ones use what earlier ones made: loadTerrain sets up the layers, and
// the scripts start after everything else.
void Engine::loadScene(int sceneID) {
    collisionPairs.clear();
    if (!preservePadding) {
        paddingTop = paddingLeft = paddingBottom = paddingRight = 0;
    }
    tasks.clear();
    const std::shared_ptr<models::GameModel> model = models::GameModel::instance;
    scene = nullptr;
    std::shared_ptr<models::Scene> found;
    if (model) {
        // -1 skips the lookup and goes straight to the first scene. Any other number that is not
        // found falls back to it too: if 7 is missing and initSceneID is 0, scene 0 is loaded.
        auto entry = sceneID == -1 ? model->scenes.end() : model->scenes.find(sceneID);
        if (entry == model->scenes.end()) {
            entry = model->scenes.find(Config::initSceneID);
        }
        if (entry != model->scenes.end()) {
            found = entry->second;
        }
    }
    if (!found) {
        // A frozen window with no word is no answer: say it in every build, with the file at fault, and end.
        const std::string first = std::to_string(Config::initSceneID);
        // The cases run from the broadest cause to the narrowest. With 7 requested and 0 as the
        // first scene, the last one reads "has neither scene 7 nor the first scene 0"; when both
        // numbers are the same, or -1 was passed, only the first scene is named.
        const std::string why = !model                  ? std::string("no game data was read")
                                : model->scenes.empty() ? std::string(Data::sceneListFile) + " lists no scene"
                                : sceneID == -1 || sceneID == Config::initSceneID
                                    ? std::string(Data::sceneListFile) + " has no scene " + first
                                    : std::string(Data::sceneListFile) + " has neither scene " +
                                          std::to_string(sceneID) + " nor the first scene " + first;
        const std::string message = "Could not load scene " + std::to_string(sceneID) + ": " + why;
        std::cerr << message << std::endl;
        platform::system::System::exit(1);
        // Reached only if exit returns. The frame handler is then detached, so no frame runs on an
        // engine whose scene is null.
        runtime::trace(message);
        if (stage) {
            stage->removeEventListener(platform::events::Event::ENTER_FRAME, m_onEnterFrame);
        }
        return;
    }
    scene = std::move(found);
    scene->load();
    // Needs the scene to be set, as it reads the scene's atlas list, and comes before the layers
    // and actors are built.
    settleSceneAtlases(*model);
    sceneWidth = scene->sceneWidth;
    sceneHeight = scene->sceneHeight;
    behaviors = std::make_shared<behavior::BehaviorManager>();
    makeSceneCollections();
    if (!NO_PHYSICS) {
        initPhysics();
    }
    gravityX = scene->gravityX;
    gravityY = scene->gravityY;
    loadTerrain();
    loadRegions();
    loadTerrainRegions();
    loadActors();
    loadCamera();
    loadJoints();
    loadDeferredActors();
    // The scene's own behaviours are initialised before the actors' scripts, at a point where the
    // actors, regions, camera and joints have all been through their loading step.
    initBehaviors(*behaviors, scene->behaviorValues, nullptr, this, true);
    initActorScripts();
}

// Carries out the plan of settleAtlases. loadedAtlases is updated along with each load and unload,
// because the next scene's plan is computed from it.
void Engine::settleSceneAtlases(const models::GameModel& model) {
    const auto inAllScenes = [&model](int id) {
        const auto atlas = model.atlases.find(id);
        // An atlas that the model does not know, or holds as null, counts as not shared by all
        // scenes, so it may be unloaded.
        return atlas != model.atlases.end() && atlas->second && atlas->second->allScenes;
    };
    const AtlasPlan plan = settleAtlases(loadedAtlases, scene->retainsAtlases, inAllScenes, scene->atlases,
                                         atlasesToLoad, atlasesToUnload);
    const std::shared_ptr<Data> data = Data::get();
    for (int id : plan.unload) {
        data->unloadAtlas(id);
        loadedAtlases.erase(id);
    }
    for (int id : plan.load) {
        data->loadAtlas(id);
        loadedAtlases.emplace(id, id);
    }
    // Requests and refusals count for one scene change only; they are dropped once the plan has
    // been carried out.
    atlasesToLoad.clear();
    atlasesToUnload.clear();
}

void Engine::initPhysics() {
    using physics::common::math::PhVec2;
    world = std::make_unique<physics::dynamics::PhWorld>(PhVec2(scene->gravityX, scene->gravityY), false);
    // Both settings are static calls on the class, not on the world just made.
    physics::dynamics::PhWorld::setContinuousPhysics(false);
    physics::dynamics::PhWorld::setWarmStarting(true);
    // The bounds are given in physics units: a screenWidth of 640 with a physicsScale of 10 gives
    // a right edge of 64.
    world->setScreenBounds(physics::collision::PhAABB(
        PhVec2(0, 0), PhVec2(screenWidth / physicsScale, screenHeight / physicsScale)));
    world->setDestructionListener(getDestructionListener());
    initDebugDrawer();
}

// Sets up the layers and then turns each wireframe into an invisible terrain actor. initLayers
// comes before the early return because the layers are needed without physics or wireframes too.
void Engine::loadTerrain() {
    initLayers();
    if (NO_PHYSICS || !scene->wireframes) {
        return;
    }
    const std::shared_ptr<models::actor::Group> terrainGroup = getGroup(models::groups::TERRAIN);
    for (const std::shared_ptr<models::scene::Wireframe>& wireframe : *scene->wireframes) {
        models::Actor::ShapeArg shape;
        if (wireframe->shape) {
            shape = std::vector<models::Actor::ShapePtr>(wireframe->shape->begin(), wireframe->shape->end());
        }
        // Each of these actors gets the same ID, TERRAIN_ACTOR_ID, so they cannot be told apart by
        // it.
        ActorPtr terrain = models::Actor::create(
            this, models::groups::TERRAIN_ACTOR_ID, models::groups::TERRAIN, wireframe->x, wireframe->y, -1,
            utils::detail::truncToInt(wireframe->width), utils::detail::truncToInt(wireframe->height),
            nullptr, std::make_shared<runtime::Map>(), nullptr, nullptr, false, true, false, false, shape);
        terrain->setName("Terrain");
        terrain->typeID = -1;
        terrain->setVisible(false);
        if (terrainGroup) {
            terrainGroup->addChild(terrain);
        }
    }
}

// Fills the layer tables from the scene, reverses the drawing order and mounts the layers on
// master. The tables are cleared first, so the result depends on the scene alone.
void Engine::initLayers() {
    using models::scene::Layer;
    using models::scene::layers::BackgroundLayer;
    using models::scene::layers::RegularLayer;
    setColorBackground(scene->colorBackground);
    animatedTiles.clear();
    if (scene->animatedTiles) {
        animatedTiles = *scene->animatedTiles;
    }
    // The tile objects are shared with the scene data, since only the pointers were copied.
    // Without this reset an animation would go on from the frame it had reached before.
    for (const auto& tile : animatedTiles) {
        tile->currFrame = 0;
        tile->currTime = 0;
        tile->updateSource = true;
    }
    layers.clear();
    if (scene->layers) {
        for (auto item : *scene->layers) {
            layers.set(item.key, item.value);
        }
    }
    layersToDraw.clear();
    layersByName.clear();
    interactiveLayers.clear();
    backgroundLayers.clear();
    // A scene without layers gets one default layer, so there is always an interactive layer for
    // actors. Its grid is counted in tiles: a width of 640 with 32 pixel tiles gives 20 columns.
    // The max with 1 avoids a division by zero when the tile size is 0.
    if (layers.isEmpty()) {
        auto tiles = std::make_shared<models::scene::TileLayer>(
            0, scene.get(),
            utils::detail::truncToInt(static_cast<double>(sceneWidth) / std::max(1, scene->tileWidth)),
            utils::detail::truncToInt(static_cast<double>(sceneHeight) / std::max(1, scene->tileHeight)));
        layers.set(0, std::make_shared<Layer>(0, "default", 0, 1, 1, 1, platform::display::BlendMode::NORMAL,
                                              tiles));
    }
    std::map<int, std::shared_ptr<RegularLayer>> byOrder;
    int highest = -1;
    for (auto item : layers) {
        const std::shared_ptr<RegularLayer>& layer = item.value;
        if (!layer) {
            continue;
        }
        // One layer is held per order, so the orders within a scene must be distinct for each
        // layer to be drawn.
        byOrder[layer->order] = layer;
        // emplace does not overwrite, so of several layers with the same name the first one met is
        // found by name.
        layersByName.emplace(layer->layerName, layer);
        if (auto actorLayer = std::dynamic_pointer_cast<Layer>(layer)) {
            interactiveLayers.push_back(actorLayer);
        } else if (std::dynamic_pointer_cast<BackgroundLayer>(layer)) {
            backgroundLayers.push_back(layer);
        }
        highest = std::max(highest, layer->order);
    }
    // Data order 0 is drawn in front: the orders are reversed.
    for (int i = 0; i <= highest; ++i) {
        const auto entry = byOrder.find(i);
        if (entry != byOrder.end()) {
            // Orders 0, 1 and 2 become 2, 1 and 0. Gaps are allowed and kept: 0 and 3 become 3 and
            // 0.
            entry->second->order = highest - i;
            layersToDraw[highest - i] = entry->second;
        }
    }
    // Rounded down and compared with a count from zero: of three interactive layers the second is
    // the middle one, of four the third.
    const std::size_t middleIndex = interactiveLayers.size() / 2;
    std::size_t met = 0;
    bool middleSet = false;
    topLayer = bottomLayer = middleLayer = nullptr;
    for (const auto& [order, layer] : layersToDraw) {
        if (auto background = std::dynamic_pointer_cast<BackgroundLayer>(layer)) {
            background->load();
            master->addChild(background);
        } else if (auto actorLayer = std::dynamic_pointer_cast<Layer>(layer)) {
            master->addChild(actorLayer);
            // Overwritten by each interactive layer in turn, so the last one added, which is in
            // front, remains; bottomLayer keeps the first. Background layers count for neither.
            topLayer = actorLayer;
            if (!bottomLayer) {
                bottomLayer = actorLayer;
            }
            if (!middleSet && met == middleIndex) {
                middleLayer = actorLayer;
                middleSet = true;
            }
            ++met;
            if (actorLayer->tiles) {
                actorLayer->tiles->mountGrid();
            }
        }
    }
}

// Creates the scene's actors without starting their scripts. They are collected in actorsToCreate
// for initActorScripts, so that no script runs before its fellow actors exist.
void Engine::loadActors() {
    actorsToCreate.clear();
    if (!scene->actors) {
        return;
    }
    // An explicit ID met late must not meet a number already handed out.
    for (const auto& [id, instance] : *scene->actors) {
        if (instance && instance->elementID != newActorID) {
            // Explicit IDs 5 and 12 raise a nextID of 0 to 12. Instances carrying newActorID are
            // left out, or the numbering would jump to that marker value.
            nextID = std::max(nextID, instance->elementID);
        }
    }
    for (const auto& [id, instance] : *scene->actors) {
        if (!instance) {
            continue;
        }
        if (ActorPtr actor = createActor(*instance)) {
            actorsToCreate.push_back(actor);
        }
    }
    // Done once all actors exist, because a place is checked against the full number of children
    // in the container.
    for (const auto& layer : interactiveLayers) {
        orderActorsInLayer(*layer);
    }
}

// Puts the children of a layer into the order given by their instances. Children with the places
// 2, none and 0 end up as third, first, second. scene->actors must not be null here; loadActors
// has checked it before the call.
void Engine::orderActorsInLayer(models::scene::Layer& layer) {
    platform::display::Sprite& container = *layer.actorContainer;
    const int count = container.numChildren();
    // A stable sort by the instances' places; children without a valid place go last, in their order.
    std::vector<std::pair<int, std::shared_ptr<platform::display::DisplayObject>>> places;
    places.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<platform::display::DisplayObject> child = container.getChildAt(i);
        int place = std::numeric_limits<int>::max();
        if (const auto* actor = dynamic_cast<const models::Actor*>(child.get())) {
            const auto instance = scene->actors->find(actor->ID);
            // A place outside 0 to count - 1 is treated like a missing one, and so is an actor
            // without an instance in the scene data.
            if (instance != scene->actors->end() && instance->second && instance->second->orderInLayer >= 0 &&
                instance->second->orderInLayer < count) {
                place = instance->second->orderInLayer;
            }
        }
        places.emplace_back(place, std::move(child));
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Filled from index 0 upwards: each child moved comes from its target index or behind it, so
    // those already placed do not shift.
    for (int i = 0; i < count; ++i) {
        container.setChildIndex(places[static_cast<std::size_t>(i)].second, i);
    }
}

// The camera is an actor too, 2 by 2 in size with the ID -1. cleanup destroys it, so each scene
// gets a new one, starting at (0, 0) in step with cameraX and cameraY.
void Engine::loadCamera() {
    camera = models::Actor::create(this, -1, 2, 0, 0, -1, 2, 2, nullptr, nullptr, nullptr, nullptr, true,
                                   false, true, false, models::Actor::ShapeArg{}, true, false);
    camera->setName("Camera");
    camera->isCamera = true;
    cameraX = 0;
    cameraY = 0;
}

// Creates the actors that createActorInNextScene queued during the scene before. Requests that
// yield no actor are skipped, and lastCreatedActor ends up as the last one that was made.
void Engine::loadDeferredActors() {
    for (const std::shared_ptr<models::scene::DeferredActor>& request : actorsToCreateInNextScene) {
        if (ActorPtr actor = createActorOfType(request->type, request->x, request->y, request->layer)) {
            behavior::Script::lastCreatedActor = actor;
        }
    }
    actorsToCreateInNextScene.clear();
}

void Engine::createActorInNextScene(const std::shared_ptr<models::actor::ActorType>& type, double x, double y,
                                    int layerID) {
    // cleanup leaves this queue alone, which is how a request survives the scene change;
    // loadDeferredActors empties it.
    actorsToCreateInNextScene.push_back(std::make_shared<models::scene::DeferredActor>(type, x, y, layerID));
}

void Engine::initActorScripts() {
    // Behaviours may create actors meanwhile; those are initialised at their creation.
    const ActorList created = std::move(actorsToCreate);
    actorsToCreate.clear();
    for (const ActorPtr& actor : created) {
        actor->initScripts();
    }
}

} // namespace com::vantrel
