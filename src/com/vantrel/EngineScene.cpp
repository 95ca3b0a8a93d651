#include "com/vantrel/Engine.h"

#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/utils/Utils.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhDebugGraphics.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace com::vantrel {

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
    if (!retains) {
        for (int id : sceneAtlases) {
            keep.emplace(id, id);
        }
    }
    for (const auto& [id, unused] : requested) {
        keep.emplace(id, id);
    }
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

bool Engine::isTransitioning() const {
    return (enter && enter->isActive()) || (leave && leave->isActive());
}

bool Engine::isTransitioningOut() const {
    return leave && leave->isActive();
}

void Engine::switchScene(int sceneID, std::shared_ptr<Transition> leaving, std::shared_ptr<Transition> entering) {
    // A change under way is not interrupted.
    if (isTransitioning()) {
        return;
    }
    runtime::trace("Switching to scene " + std::to_string(sceneID));
    if (leaving && leaving->isComplete()) {
        leaving->reset();
    }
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
    sceneInitialized = false;
    cleanup();
    loadScene(sceneToEnter);
    sceneInitialized = true;
}

} // namespace com::vantrel

namespace com::vantrel {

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
    if (scene) {
        scene->unload();
    }
    // Dropping the tables and lists breaks the cycles between callbacks, scripts and actors.
    layersToDraw.clear();
    scene = nullptr;
    whenKeyPressedListeners = nullptr;
    hasKeyPressedListeners = false;
    tasks.clear();
    regions.clear();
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
    for (Dynamic* list : {&whenAnyKeyPressedListeners, &whenAnyKeyReleasedListeners, &whenAnyGamepadPressedListeners,
                          &whenAnyGamepadReleasedListeners, &whenUpdatedListeners, &whenDrawingListeners,
                          &whenMousePressedListeners, &whenMouseReleasedListeners, &whenMouseMovedListeners,
                          &whenMouseDraggedListeners, &whenPausedListeners, &fullscreenListeners,
                          &screenSizeListeners, &gameScaleListeners, &whenSwipedListeners, &whenMTStartListeners,
                          &whenMTDragListeners, &whenMTEndListeners, &whenFocusChangedListeners}) {
        *list = Dynamic();
    }
    whenTypeGroupCreatedListeners = nullptr;
    whenTypeGroupDiesListeners = nullptr;
    typeGroupPositionListeners = nullptr;
    collisionListeners = nullptr;
    soundListeners = nullptr;
    channelListeners = nullptr;
    Input::update();
    world.reset();
}

} // namespace com::vantrel
