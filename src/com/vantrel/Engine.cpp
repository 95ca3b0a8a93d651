/*
 * Holds the engine's shared statics, ties an Engine object to the stage and window, and makes the
 * empty collections a scene starts from. The constructor publishes the object through static
 * pointers, takes scale and position from the root, registers the handlers and then begins the
 * first scene. The destructor goes the other way: handlers off, scene cleaned up, statics cleared.
 * The static stage must be set before construction, or no handler is attached, and must stay set
 * until the handlers are removed.
 */
#include "com/vantrel/Engine.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/graphics/GLUtil.h"
#include "com/vantrel/graphics/shaders/PostProcess.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/PhysicsMode.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/SoundChannel.h"
#include "com/vantrel/models/Terrain.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/scene/DeferredActor.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/PhWorld.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Stats.h"
#include "platform/events/Event.h"
#include "platform/system/System.h"
#include "runtime/Trace.h"

namespace com::vantrel {

using utils::detail::truncToInt;

// Does not own the object. The constructor sets it, and the destructor clears it if it still
// points there.
Engine* Engine::engine = nullptr;
const std::string Engine::INTERNAL_SHIFT = "iSHIFT";
const std::string Engine::INTERNAL_CTRL = "iCTRL";
const std::string Engine::INTERNAL_COMMAND = "iCOMMAND";
bool Engine::NO_PHYSICS = false;
bool Engine::DEBUG_DRAW = false;
std::string Engine::IMG_BASE;
double Engine::SCALE = 1;
bool Engine::landscape = false;
bool Engine::limitCameraToScene = true;
double Engine::cameraX = 0;
double Engine::cameraY = 0;
double Engine::screenScaleX = 0;
double Engine::screenScaleY = 0;
double Engine::unzoomedScaleX = 0;
double Engine::unzoomedScaleY = 0;
int Engine::screenOffsetX = 0;
int Engine::screenOffsetY = 0;
int Engine::screenWidth = 0;
int Engine::screenHeight = 0;
int Engine::screenWidthHalf = 0;
int Engine::screenHeightHalf = 0;
int Engine::sceneWidth = 0;
int Engine::sceneHeight = 0;
bool Engine::paused = false;
bool Engine::started = false;
bool Engine::inFocus = true;
int Engine::ITERATIONS = 3;
// Pixels per physical unit: at 10, a length of 50 pixels is 5 physical units.
double Engine::physicsScale = 10;
bool Engine::preservePadding = false;
int Engine::paddingLeft = 0;
int Engine::paddingRight = 0;
int Engine::paddingTop = 0;
int Engine::paddingBottom = 0;
platform::display::Stage* Engine::stage = nullptr;
int Engine::STEP_SIZE = 10;
int Engine::MS_PER_SEC = 1000;
double Engine::elapsedTime = 0;
int Engine::totalElapsedTime = 0;
double Engine::timeScale = 1;
// Not owned here. When it is an engine's own m_debugDraw, that engine's destructor sets it back to
// null.
physics::dynamics::PhDebugDraw* Engine::debugDrawer = nullptr;
Engine::PhaseObserver Engine::phaseObserver = nullptr;

namespace {

bool isGLContext(const std::string& type) {
    return type == "opengl" || type == "opengles" || type == "webgl";
}

} // namespace

// Publishes the object before begin runs, so code started by the first scene can already reach it
// through the statics. A missing stage, window or GL context is traced as a warning and does not
// stop the start.
Engine::Engine(Universal& rootObject) : m_random(platform::system::System::entropySeed()) {
    platform::app::Window* window = stage ? stage->window() : nullptr;
    if (!window || !isGLContext(window->contextType())) {
        runtime::trace("WARNING: Unexpectedly running without a GL context.");
    } else {
        graphics::GLUtil::initialize();
    }
    // Without support shaderLayer stays null.
    if (graphics::shaders::PostProcess::isSupported()) {
        shaderLayer = std::make_shared<platform::display::Sprite>();
    }
    // Input is read from the stage, never through the root.
    rootObject.setMouseEnabled(false);
    rootObject.setMouseChildren(false);
    // The configuration can switch debug drawing on but not off: a DEBUG_DRAW set earlier stays
    // set.
    if (Config::debugDraw) {
        DEBUG_DRAW = true;
    }
    engine = this;
    behavior::Script::engine = this;
    root = &rootObject;
    isFullScreen = Config::startInFullScreen;
    // Both scales start from the root's current one, so they are equal until something changes the
    // zoom.
    unzoomedScaleX = screenScaleX = rootObject.scaleX();
    unzoomedScaleY = screenScaleY = rootObject.scaleY();
    screenOffsetX = truncToInt(rootObject.x());
    screenOffsetY = truncToInt(rootObject.y());
    NO_PHYSICS = Config::physicsMode == models::PhysicsMode::SIMPLE_PHYSICS;
    registerHandlers();
    try {
        begin(Config::initSceneID);
    } catch (...) {
        // A failed start leaves no handler or static pointing at this object.
        unregisterHandlers();
        // C++ does not run the destructor of an object whose constructor throws, so the statics
        // are cleared here by hand, provided they still name this object.
        if (engine == this) {
            engine = nullptr;
            behavior::Script::engine = nullptr;
        }
        throw;
    }
}

Engine::~Engine() {
    // Handlers go first, so no stage or window event can call into the object while it is being
    // cleaned up.
    unregisterHandlers();
    // Scripts hold their actors, and callbacks their scripts: only the clean-up breaks those cycles.
    cleanup();
    // The drawer dies with this engine; the static must not outlive it.
    if (debugDrawer == m_debugDraw.get()) {
        debugDrawer = nullptr;
    }
    // The display list would otherwise keep showing stats after the engine is gone.
    if (stats && stats->parent()) {
        stats->parent()->removeChild(stats);
    }
    if (engine == this) {
        engine = nullptr;
        behavior::Script::engine = nullptr;
    }
}

// The listeners are kept in members because removal has to pass the same objects that were added.
// They capture the bare this pointer, so they must be off the stage and window before the engine
// dies.
void Engine::registerHandlers() {
    using platform::events::Event;
    m_onEnterFrame = platform::events::makeListener([this](Event&) { onUpdate(); });
    m_onActivate = platform::events::makeListener([this](Event&) { onFocus(); });
    m_onDeactivate = platform::events::makeListener([this](Event&) { onFocusLost(); });
    m_onResize = platform::events::makeListener([this](Event&) { onWindowResize(); });
    m_onRestore = std::make_shared<std::function<void()>>([this] { onWindowRestore(); });
    m_onMaximize = std::make_shared<std::function<void()>>([this] { onWindowMaximize(); });
    m_onFullscreen = std::make_shared<std::function<void()>>([this] { onWindowFullScreen(); });
    // Without a stage the listeners exist but are attached to nothing.
    if (!stage) {
        return;
    }
    stage->addEventListener(Event::ENTER_FRAME, m_onEnterFrame);
    stage->addEventListener(Event::DEACTIVATE, m_onDeactivate);
    stage->addEventListener(Event::ACTIVATE, m_onActivate);
    stage->addEventListener(Event::RESIZE, m_onResize);
    if (platform::app::Window* window = stage->window()) {
        window->onRestore.add(m_onRestore);
        window->onMaximize.add(m_onMaximize);
        window->onFullscreen.add(m_onFullscreen);
    }
}

// Works on the current static stage, so it has to run before that pointer is cleared or changed.
// With no stage it does nothing.
void Engine::unregisterHandlers() {
    using platform::events::Event;
    if (!stage) {
        return;
    }
    stage->removeEventListener(Event::ENTER_FRAME, m_onEnterFrame);
    stage->removeEventListener(Event::DEACTIVATE, m_onDeactivate);
    stage->removeEventListener(Event::ACTIVATE, m_onActivate);
    stage->removeEventListener(Event::RESIZE, m_onResize);
    if (platform::app::Window* window = stage->window()) {
        window->onRestore.remove(m_onRestore);
        window->onMaximize.remove(m_onMaximize);
        window->onFullscreen.remove(m_onFullscreen);
    }
}

// Puts the statics back to their starting values for a fresh start, but neither destroys the
// engine nor cleans up its scene.
void Engine::resetStatics() {
    // Done before stage is set to null below, since unregisterHandlers needs the stage to find
    // what to remove.
    if (engine) {
        engine->unregisterHandlers();
        if (engine->stats && engine->stats->parent()) {
            engine->stats->parent()->removeChild(engine->stats);
        }
    }
    // inFocus and limitCameraToScene keep their values.
    NO_PHYSICS = false;
    DEBUG_DRAW = false;
    IMG_BASE.clear();
    SCALE = 1;
    engine = nullptr;
    landscape = false;
    cameraX = cameraY = 0;
    screenScaleX = screenScaleY = unzoomedScaleX = unzoomedScaleY = 0;
    screenOffsetX = screenOffsetY = 0;
    screenWidth = screenHeight = sceneWidth = sceneHeight = 0;
    screenWidthHalf = screenHeightHalf = 0;
    paused = false;
    started = false;
    ITERATIONS = 3;
    physicsScale = 10;
    preservePadding = false;
    paddingLeft = paddingRight = paddingTop = paddingBottom = 0;
    stage = nullptr;
    STEP_SIZE = 10;
    MS_PER_SEC = 1000;
    elapsedTime = 0;
    timeScale = 1;
    totalElapsedTime = 0;
    debugDrawer = nullptr;
}

// Changes the vector in place and returns the same one: with a scale of 10, (1.5, 2) becomes (15,
// 20). A caller that still needs the old value copies it first.
physics::common::math::PhVec2& Engine::vToPixelUnits(physics::common::math::PhVec2& v) {
    v.x *= physicsScale;
    v.y *= physicsScale;
    return v;
}

// The inverse of vToPixelUnits, also in place: (15, 20) becomes (1.5, 2) at a scale of 10.
// physicsScale must not be 0.
physics::common::math::PhVec2& Engine::vToPhysicalUnits(physics::common::math::PhVec2& v) {
    v.x /= physicsScale;
    v.y /= physicsScale;
    return v;
}

// --- Scene life cycle: the minimum the frame loop needs until the scene loader lands ---

std::array<runtime::Dynamic*, 20> Engine::sceneListenerLists() {
    // Gives makeSceneCollections one place to reach the plain listener lists. A new list is added
    // here and the array size in the return type raised with it; a size larger than the entries
    // would leave null pointers, which that loop dereferences.
    return {&whenAnyKeyPressedListeners,
            &whenAnyKeyReleasedListeners,
            &whenAnyGamepadPressedListeners,
            &whenAnyGamepadReleasedListeners,
            &whenUpdatedListeners,
            &whenDrawingListeners,
            &whenMousePressedListeners,
            &whenMouseReleasedListeners,
            &whenMouseMovedListeners,
            &whenMouseDraggedListeners,
            &whenPausedListeners,
            &fullscreenListeners,
            &screenSizeListeners,
            &gameScaleListeners,
            &whenSwipedListeners,
            &whenMTStartListeners,
            &whenMTDragListeners,
            &whenMTEndListeners,
            &whenFocusChangedListeners,
            &nativeListeners};
}

// Gives the scene empty collections. Plain containers are cleared in place, while the shared maps
// are replaced by new objects, so a holder of an old map keeps its contents and does not see the
// new scene's.
void Engine::makeSceneCollections() {
    using runtime::Dynamic;
    tasks.clear();
    regions.clear();
    terrainRegions.clear();
    joints.clear();
    allActors.clear();
    actorsOfType.clear();
    recycledActorsOfType.clear();
    layers.clear();
    layersByName.clear();
    interactiveLayers.clear();
    backgroundLayers.clear();
    dynamicTiles = std::make_shared<runtime::Map>();
    animatedTiles.clear();
    layersToDraw.clear();
    actorsToCreate.clear();
    collisionPairs.clear();
    disableCollisionList.clear();
    whenKeyPressedListeners = std::make_shared<runtime::Map>();
    // Goes with the map just emptied; the two must change together.
    hasKeyPressedListeners = false;
    // Each list becomes a new array instead of being emptied, so code still walking an old one is
    // not disturbed.
    for (Dynamic* list : sceneListenerLists()) {
        *list = Dynamic::newArray();
    }
    whenTypeGroupCreatedListeners = std::make_shared<ObjectListenerMap>();
    whenTypeGroupDiesListeners = std::make_shared<ObjectListenerMap>();
    typeGroupPositionListeners = std::make_shared<IntListenerMap>();
    collisionListeners = std::make_shared<std::map<int, std::map<int, Dynamic>>>();
    soundListeners = std::make_shared<ObjectListenerMap>();
    channelListeners = std::make_shared<IntListenerMap>();
    makeGroups();
}

// Rebuilds both group tables from the game model. Without a model the regions' group is the sole
// entry.
void Engine::makeGroups() {
    groups.clear();
    reverseGroups.clear();
    // Both tables share one group object. In each, a later group with the same key replaces the
    // earlier one, so the order of the calls matters.
    auto add = [this](int id, const std::string& name) {
        auto group = std::make_shared<models::actor::Group>(id, name);
        groups[id] = group;
        reverseGroups[name] = group;
    };
    // Without data files there is no game model (see begin).
    if (const std::shared_ptr<models::GameModel> model = models::GameModel::instance) {
        for (const models::GroupDef& def : model->groups) {
            add(def.ID, def.name);
        }
    }
    // The regions' group stands in for the model's own group -2.
    add(models::groups::REGIONS, "Regions");
}

} // namespace com::vantrel
