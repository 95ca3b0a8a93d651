#pragma once

#include "com/vantrel/EngineListenerCall.h"
#include "runtime/Dynamic.h"
#include "runtime/IntHashTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

class Universal;

namespace platform::display {
class Shape;
class Sprite;
class Stage;
class Stats;
} // namespace platform::display
namespace platform::events {
class Event;
}
namespace physics::collision::shapes {
class PhShape;
}
namespace physics::common::math {
struct PhVec2;
}
namespace physics::dynamics {
class PhBody;
class PhDebugDraw;
class PhDestructionListener;
class PhWorld;
namespace joints {
class PhJoint;
}
} // namespace physics::dynamics

namespace com::vantrel {

namespace behavior {
class BehaviorManager;
class TimedTask;
} // namespace behavior
namespace graphics {
class DebugGraphics;
class G;
namespace shaders {
class PostProcess;
}
namespace transitions {
class Transition;
}
} // namespace graphics
namespace models {
class Actor;
class Background;
class GameModel;
class Region;
class Scene;
class SoundChannel;
class Terrain;
namespace actor {
class ActorType;
class Collision;
class Group;
} // namespace actor
namespace scene {
class ActorInstance;
class DeferredActor;
class Layer;
class Tile;
namespace layers {
class RegularLayer;
}
} // namespace scene
} // namespace models

// The one engine object of the running game: the display layers under the root object, the current
// scene with its world, actors, regions, layers and joints, the timed tasks, the behaviours' listener
// lists, the game attributes and the frame loop. Its statics are read throughout the system.
//
// A listener list is a Dynamic holding a shared array of callbacks (Functions); each callback gets the
// event's arguments and then the list itself.
class Engine {
public:
    using ActorPtr = std::shared_ptr<models::Actor>;
    using ActorList = std::vector<ActorPtr>;
    // Keyed by the identity of an actor type, a group or a sound resource.
    using ObjectListenerMap = std::map<std::shared_ptr<runtime::Object>, runtime::Dynamic>;
    using IntListenerMap = std::map<int, runtime::Dynamic>;
    // The phases of a step and of a draw, in their order; a phase observer hears each as it starts.
    enum class Phase : std::uint8_t {
        Tweens,
        ActivationArea,
        Mouse,
        Tasks,
        Keys,
        Updated,
        Physics,
        Regions,
        CollisionReset,
        Animations,
        Actors,
        KeyPollEnd,
        Tiles,
        Transition,
        Scrolling,
        DebugView,
        Shake,
        DrawClearOverlays,
        DrawResetContext,
        DrawActors,
        DrawTileLayers,
        DrawEngine,
        DrawTextCache,
        DrawTransition,
        DrawCapture,
    };
    using PhaseObserver = void (*)(Phase phase);

    // Builds the engine on the root object and starts the configured first scene.
    explicit Engine(Universal& rootObject);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- Start and screen ---
    void begin(int initSceneID);
    void setFullScreen(bool on);
    void toggleFullScreen() { setFullScreen(!isFullScreen); }
    bool isInFullScreen() const;
    void reloadScreen();
    void setColorBackground(const std::shared_ptr<models::Background>& background);
    void onWindowResize();
    void onWindowRestore();
    void onWindowMaximize();
    void onWindowFullScreen();
    void onKeyDown(int keyCode);
    void addShader(graphics::shaders::PostProcess& pass);
    void clearShaders();
    void resetShaders();
    void toggleShadersForHUD();
    void setStatsVisible(bool visible);
    // Clears the physics debug drawing (the configuration turned it off).
    void clearDebugDrawing();

    // --- Frame loop ---
    void onUpdate();
    void postUpdate(double now);
    void update(double elapsed);
    void draw();

    // --- Scenes (the scene life cycle fills these in) ---
    void cleanup();
    void removeActor(const ActorPtr& actor);
    void recycleActor(const ActorPtr& actor);
    // (x, y): the scene point to centre the screen on.
    void moveCamera(double x, double y);
    // Starts a change of scene: the leaving transition runs, then the next frame after it completes
    // enters the scene. A change under way is not interrupted. Absent transitions take none.
    void switchScene(int sceneID, std::shared_ptr<graphics::transitions::Transition> leaving = nullptr,
                     std::shared_ptr<graphics::transitions::Transition> entering = nullptr);
    // Starts the entering transition, cleans up and loads sceneToEnter, at once.
    void enterScene();
    bool isTransitioning() const;
    bool isTransitioningOut() const;
    // Makes the scene current: fresh scene tables, the scene's content, atlases, world, layers, terrain,
    // regions, actors, camera, joints and queued actors, then the scene's behaviours and the actors'.
    // An unknown ID (or -1) loads the configured first scene; with none at all the game ends.
    void loadScene(int sceneID);
    // Queued actors are made when the next scene loads, after its own actors.
    void createActorInNextScene(const std::shared_ptr<models::actor::ActorType>& type, double x, double y,
                                int layerID);
    // Atlas IDs as keys and values.
    using AtlasSet = std::map<int, int>;
    struct AtlasPlan {
        std::vector<int> unload;
        std::vector<int> load;
    };
    // Which atlases a scene load frees and which it loads: a retaining scene keeps every loaded one, any
    // other keeps those of every scene plus its own list; requests made meanwhile are added, refusals
    // then removed. The caller frees everything before it loads anything.
    static AtlasPlan settleAtlases(const AtlasSet& loaded, bool retains,
                                   const std::function<bool(int)>& inAllScenes,
                                   const std::vector<int>& sceneAtlases, const AtlasSet& requested,
                                   const AtlasSet& refused);

    // --- Actor creation, registry and recycling ---
    // The instance must name its actor type. Its behaviours are made but not initialised.
    ActorPtr createActor(const models::scene::ActorInstance& instance);
    // Null, traced, for a null type. The behaviours are initialised and the creation listeners told.
    ActorPtr createActorOfType(const std::shared_ptr<models::actor::ActorType>& type, double x, double y,
                               int layerID);
    // The type's oldest parked actor, reset and told again, or a new one.
    ActorPtr getRecycledActorOfTypeOnLayer(const std::shared_ptr<models::actor::ActorType>& type, double x,
                                           double y, int layerID);
    // 0 front, 1 middle, 2 back.
    ActorPtr getRecycledActorOfType(const std::shared_ptr<models::actor::ActorType>& type, double x, double y,
                                    int layerOrder);
    ActorPtr getActor(int actorID) const;
    // Destroys every parked actor for good.
    void optimizePool();
    // The engine's own list of the type's actors, live and parked; empty for none (traced for a null type).
    const ActorList& getActorsOfType(const std::shared_ptr<models::actor::ActorType>& type);
    // The type's pool list, or null.
    ActorList* getRecycledActorsOfType(const std::shared_ptr<models::actor::ActorType>& type);
    // Nothing unless the layer is the actor's own.
    void removeActorFromLayer(const ActorPtr& actor, models::scene::Layer* layer);
    void setOffscreenTolerance(int top, int left, int bottom, int right);
    // An actor as a listener argument: its script value (Actor::fromValue reads it back).
    static runtime::Dynamic actorArgument(const models::Actor& actor);
    // The list under the type or group in a creation or death table; null for none.
    static runtime::Dynamic listenersUnder(const ObjectListenerMap* table,
                                           const std::shared_ptr<runtime::Object>& key);

    // --- Pause, camera, zoom, shake and tasks ---
    // Refused, with a trace, while a scene transition runs.
    void pause();
    void unpause();
    bool isPaused() const { return paused; }
    // Centres the screen on the camera actor's real position and keeps the screen inside the scene.
    void cameraFollow(const models::Actor& actor, bool lockX = true, bool lockY = true);
    // Refused, with a trace, for a zoom of 0 or less.
    void setZoom(double zoom, bool updateSize = true);
    // The intensity is a fraction of the screen size; the duration is in seconds.
    void shakeScreen(double intensity, double duration);
    void stopShakingScreen();
    void addTask(const std::shared_ptr<behavior::TimedTask>& task);
    // Takes out the first occurrence; nothing when absent.
    void removeTask(const std::shared_ptr<behavior::TimedTask>& task);

    // --- Joints (lengths in scene pixels, angles in radians) ---
    // The scene's joint definitions, each between the bodies of its two actors; nothing without physics.
    void loadJoints();
    // Anchored at each body's centre of mass, or the centre of a static actor's box.
    physics::dynamics::joints::PhJoint* createStickJoint(physics::dynamics::PhBody* one,
                                                         physics::dynamics::PhBody* two, int jointID = -1,
                                                         bool collide = false, double damping = 0,
                                                         double frequency = 0);
    // (x1, y1) on body one and (x2, y2) on body two, local points.
    physics::dynamics::joints::PhJoint* createCustomStickJoint(physics::dynamics::PhBody* one,
                                                               physics::dynamics::PhBody* two, double x1,
                                                               double y1, double x2, double y2);
    // No body two: the ground; no anchor: body one's centre of mass (a local point otherwise).
    physics::dynamics::joints::PhJoint*
    createHingeJoint(physics::dynamics::PhBody* one, physics::dynamics::PhBody* two,
                     const physics::common::math::PhVec2* anchor, int jointID = -1, bool collide = false,
                     bool limit = false, bool motor = false, double lower = 0, double upper = 0,
                     double torque = 0, double speed = 0);
    // No body two: the ground; no axis: (1, 0). A given axis is normalised in place.
    physics::dynamics::joints::PhJoint*
    createSlidingJoint(physics::dynamics::PhBody* one, physics::dynamics::PhBody* two,
                       physics::common::math::PhVec2* axis, int jointID = -1, bool collide = false,
                       bool limit = false, bool motor = false, double lower = 0, double upper = 0,
                       double force = 0, double speed = 0);
    // One more than the highest joint ID, 0 without joints.
    int nextJointID() const;
    void addJoint(physics::dynamics::joints::PhJoint* joint);
    physics::dynamics::joints::PhJoint* getJoint(int jointID) const;
    void destroyJoint(physics::dynamics::joints::PhJoint* joint);
    // For the scene's world: drops the joints that the world destroys with their bodies from `joints`.
    physics::dynamics::PhDestructionListener* getDestructionListener();
    // A debug drawer into debugLayer as debugDrawer, installed in the world when there is one.
    void initDebugDrawer();

    // --- Layers ---
    // -1 gives null silently; an unknown ID traces and gives the top layer, or null without assumeTop.
    std::shared_ptr<models::scene::layers::RegularLayer> getLayerById(int layerID, bool assumeTop = true);
    std::shared_ptr<models::scene::layers::RegularLayer> getLayerByName(const std::string& name,
                                                                        bool assumeTop = true);
    // Kind 0 reads the reference as an ID, any other kind as a name; the top layer is assumed.
    std::shared_ptr<models::scene::layers::RegularLayer> getLayer(int kind, const std::string& reference);
    // 0 front, 1 middle, 2 back; anything else traces and gives the front.
    std::shared_ptr<models::scene::Layer> getLayerByOrder(int order);
    int getTopLayer() const;
    int getBottomLayer() const;
    int getMiddleLayer() const;
    void sendToBack(const ActorPtr& actor);
    void bringToFront(const ActorPtr& actor);
    // To the nearest actor layer behind or in front, passing over picture layers.
    void sendBackward(const ActorPtr& actor);
    void bringForward(const ActorPtr& actor);
    void moveActorToLayer(const ActorPtr& actor, models::scene::Layer& layer);
    int getNumberOfActorsWithinLayer(const models::scene::layers::RegularLayer& layer) const;
    int getNumberOfLayers() const;
    int getOrderOfLayer(const models::scene::layers::RegularLayer& layer) const;
    void moveLayerToOrder(const std::shared_ptr<models::scene::layers::RegularLayer>& layer, int order);
    int getNextLayerID() const;
    void insertLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer, int index);
    void removeLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer);
    void refreshLayers();
    void setScrollFactor(int layerID, double x, std::optional<double> y = std::nullopt);
    void setLayerScrollFactor(models::scene::layers::RegularLayer& layer, double x,
                              std::optional<double> y = std::nullopt);

    // --- Listener dispatch ---
    // Each callback gets the values and then the list; see dispatch() for the rule.
    static void invokeListeners(const runtime::Dynamic& list);
    static void invokeListeners2(const runtime::Dynamic& list, const runtime::Dynamic& a);
    static void invokeListeners3(const runtime::Dynamic& list, const runtime::Dynamic& a,
                                 const runtime::Dynamic& b);
    static void invokeListeners4(const runtime::Dynamic& list, const runtime::Dynamic& a,
                                 const runtime::Dynamic& b, const runtime::Dynamic& c);
    static void invokeListeners5(const runtime::Dynamic& list, const runtime::Dynamic& a,
                                 const runtime::Dynamic& b, const runtime::Dynamic& c,
                                 const runtime::Dynamic& d);
    static void invokeListeners6(const runtime::Dynamic& list, const runtime::Dynamic& a,
                                 const runtime::Dynamic& b, const runtime::Dynamic& c,
                                 const runtime::Dynamic& d, const runtime::Dynamic& e);
    // The one dispatch rule. `values` are the event's arguments, with one free slot at the end for the
    // list. The length is read before every call; a callback still listed when its turn comes is called
    // exactly once, also when callbacks before it are removed; a text error is traced and skipped; any
    // other error propagates.
    static void dispatch(const runtime::Dynamic& list, runtime::Dynamic* values, std::size_t count,
                         const char* method);
    // dispatch() of the list with (value), through the kept arguments. Inline: the actors' pass makes
    // these calls for every actor in every step.
    static void dispatchKept(ListenerCall& call, const runtime::Dynamic& value, const runtime::Dynamic& list,
                             const char* method) {
        if (call.busy) {
            dispatchNested(value, list, method);
            return;
        }
        call.keepValue(value);
        call.keepList(list);
        const ListenerCall::Running running(call);
        dispatch(call.args[1], call.args.data(), 1, method);
    }
    // The same with a number, which the kept arguments hold without a copy each call.
    static void dispatchKept(ListenerCall& call, double value, const runtime::Dynamic& list,
                             const char* method) {
        if (call.busy) {
            dispatchNested(runtime::Dynamic(value), list, method);
            return;
        }
        call.keepNumber(value);
        call.keepList(list);
        const ListenerCall::Running running(call);
        dispatch(call.args[1], call.args.data(), 1, method);
    }
    // dispatch() of the list with (value) through arguments of its own, for a call nested in a kept one.
    static void dispatchNested(const runtime::Dynamic& value, const runtime::Dynamic& list,
                               const char* method);
    // Calls the type and group collision listeners for the event, once per pair of actors and step.
    void handleCollision(models::Actor& actor, const std::shared_ptr<models::actor::Collision>& event);
    void onFocus();
    void onFocusLost();
    void focusChanged(bool lost);
    void soundFinished(int channelNum);

    // --- Regions and terrain regions ---
    // Region IDs, terrain-region IDs and actor IDs are separate number spaces. Positions and sizes are
    // scene pixels, shapes physics units; with `offset` (x, y) is the top-left corner, else the centre.
    using ShapePtr = std::shared_ptr<const physics::collision::shapes::PhShape>;
    // Rebuild the tables from the current scene's definitions, in data order; without physics there
    // are no terrain regions.
    void loadRegions();
    void loadTerrainRegions();
    // An ID of -1 becomes nextRegionID; a taken ID gets a second entry, and look-ups find the first.
    void addRegion(const std::shared_ptr<models::Region>& region);
    std::shared_ptr<models::Region> createRegion(double x, double y, ShapePtr shape, bool offset = false);
    // (x, y): the top-left corner.
    std::shared_ptr<models::Region> createBoxRegion(double x, double y, double width, double height);
    std::shared_ptr<models::Region> createCircularRegion(double x, double y, double radius);
    // One past the largest region ID; 0 with none.
    int nextRegionID() const;
    // An unknown ID changes nothing and traces.
    void removeRegion(int regionID);
    std::shared_ptr<models::Region> getRegion(int regionID) const;
    runtime::IntHashTable<std::shared_ptr<models::Region>>& getRegions() { return regions; }
    // False, traced, for a null region or one not registered under its ID.
    bool isInRegion(const models::Actor* actor, const models::Region* region) const;
    // An ID of -1 becomes nextTerrainRegionID; a taken ID is replaced.
    void addTerrainRegion(const std::shared_ptr<models::Terrain>& terrain);
    std::shared_ptr<models::Terrain> createTerrainRegion(double x, double y, ShapePtr shape,
                                                         bool offset = false, int groupID = 1);
    std::shared_ptr<models::Terrain> createBoxTerrainRegion(double x, double y, double width, double height,
                                                            int groupID = 1);
    std::shared_ptr<models::Terrain> createCircularTerrainRegion(double x, double y, double radius,
                                                                 int groupID = 1);
    int nextTerrainRegionID() const;
    // An unknown ID changes nothing and traces.
    void removeTerrainRegion(int terrainRegionID);
    std::shared_ptr<models::Terrain> getTerrainRegion(int terrainRegionID) const;
    std::map<int, std::shared_ptr<models::Terrain>>& getTerrainRegions() { return terrainRegions; }

    // --- Scene messages, groups and units ---
    runtime::Dynamic getValue(std::string_view behaviorName, std::string_view attributeName) const;
    void setValue(std::string_view behaviorName, std::string_view attributeName,
                  const runtime::Dynamic& value);
    runtime::Dynamic say(std::string_view behaviorName, std::string_view message,
                         const runtime::Dynamic& args);
    runtime::Dynamic shout(std::string_view message, const runtime::Dynamic& args);
    std::shared_ptr<models::actor::Group> getGroup(int id, const models::Actor* actor = nullptr) const;
    std::shared_ptr<models::actor::Group> getGroupByName(std::string_view name) const;
    double getPhysicalWidth() const { return physicalWidth; }
    double getPhysicalHeight() const { return physicalHeight; }
    void enableGlobalSleeping();
    void disableGlobalSleeping();
    static double toPhysicalUnits(double value) { return value / physicsScale; }
    static double toPixelUnits(double value) { return value * physicsScale; }
    static physics::common::math::PhVec2& vToPixelUnits(physics::common::math::PhVec2& v);
    static physics::common::math::PhVec2& vToPhysicalUnits(physics::common::math::PhVec2& v);

    // --- Behaviours ---
    // Turns an owner's behaviour instances (behaviour ID in decimal to BehaviorInstance) into behaviours of
    // the manager, in the map's order; the owner is the actor, or null for the scene. With initialise, the
    // scripts are made and initialised in that order.
    static void initBehaviors(behavior::BehaviorManager& manager,
                              const std::shared_ptr<runtime::Map>& behaviorValues, const ActorPtr& owner,
                              Engine* engine, bool initialise);

    // --- Game attributes ---
    // Any name may be set, also one the game file does not define.
    void setGameAttribute(const std::string& name, runtime::Dynamic value);
    // Null for a name never set.
    runtime::Dynamic getGameAttribute(const std::string& name) const;
    // Puts the game file's starting values back; other names keep their values.
    void restoreGameAttributes();

    // --- Statics ---
    static void resetStatics();
    // Seeds the screen shake's random source.
    void seedRandom(std::uint32_t seed) { m_random.seed(seed); }
    // The one random source of the engine's shake and of the scripts' random numbers.
    std::mt19937& randomSource() { return m_random; }
    // Tests and profiling: told at the start of every phase; null by default.
    static PhaseObserver phaseObserver;

    // --- Instance state ---
    double zoomMultiplier = 1;
    bool isHUDZoomable = false;
    std::unique_ptr<physics::dynamics::PhWorld> world;
    double gravityX = 0;
    double gravityY = 0;
    double physicalWidth = 0;
    double physicalHeight = 0;
    std::shared_ptr<graphics::transitions::Transition> leave;
    std::shared_ptr<graphics::transitions::Transition> enter;
    int sceneToEnter = 0;
    int shakeTimer = 0;
    double shakeIntensity = 0.01;
    bool isShaking = false;
    std::shared_ptr<models::Scene> scene;
    ActorPtr camera;
    bool sceneInitialized = false;
    std::vector<std::shared_ptr<models::SoundChannel>> channels;
    std::vector<std::shared_ptr<behavior::TimedTask>> tasks;
    // Walked every step.
    runtime::IntHashTable<std::shared_ptr<models::Region>> regions{32, true};
    std::map<int, std::shared_ptr<models::Terrain>> terrainRegions;
    std::map<int, physics::dynamics::joints::PhJoint*> joints;
    Universal* root = nullptr;
    std::shared_ptr<platform::display::Shape> colorLayer;
    std::shared_ptr<platform::display::Sprite> master;
    std::shared_ptr<models::scene::Layer> hudLayer;
    std::shared_ptr<platform::display::Sprite> transitionLayer;
    std::shared_ptr<platform::display::Sprite> debugLayer;
    std::shared_ptr<graphics::G> g;
    std::map<int, std::shared_ptr<models::actor::Group>> groups;
    std::map<std::string, std::shared_ptr<models::actor::Group>, std::less<>> reverseGroups;
    using ActorTable = runtime::IntHashTable<ActorPtr>;
    ActorTable allActors{64, true};
    int nextID = 0;
    std::map<int, ActorList> actorsOfType;
    std::map<int, ActorList> recycledActorsOfType;
    std::vector<std::shared_ptr<models::scene::DeferredActor>> actorsToCreateInNextScene;
    runtime::IntHashTable<std::shared_ptr<models::scene::layers::RegularLayer>> layers;
    std::map<std::string, std::shared_ptr<models::scene::layers::RegularLayer>, std::less<>> layersByName;
    std::vector<std::shared_ptr<models::scene::Layer>> interactiveLayers;
    std::vector<std::shared_ptr<models::scene::layers::RegularLayer>> backgroundLayers;
    std::shared_ptr<runtime::Map> dynamicTiles;
    std::vector<std::shared_ptr<models::scene::Tile>> animatedTiles;
    std::shared_ptr<models::scene::Layer> topLayer;
    std::shared_ptr<models::scene::Layer> bottomLayer;
    std::shared_ptr<models::scene::Layer> middleLayer;
    std::map<int, std::shared_ptr<models::scene::layers::RegularLayer>> layersToDraw;
    bool tileUpdated = false;
    std::map<int, int> loadedAtlases;
    std::map<int, int> atlasesToLoad;
    std::map<int, int> atlasesToUnload;
    ActorList actorsToCreate;
    // The current value of every game attribute, by name; values are shared with the game model.
    std::shared_ptr<runtime::Map> gameAttributes;
    // An attribute whose flag is false stays out of the save slot.
    std::shared_ptr<runtime::Map> savableAttributes;
    std::shared_ptr<behavior::BehaviorManager> behaviors;
    double lastTime = 0;
    double acc = 0;
    double mx = 0;
    double my = 0;
    // Pairs of actor IDs already dispatched in this step; a pair is marked both ways at once.
    runtime::IntPairSet collisionPairs{32};
    // The mirror event of each reverse call (type, group) with the call's arguments, kept between calls so
    // that a lasting touch is mirrored without allocating or changing reference counts.
    struct MirrorCall {
        std::shared_ptr<models::actor::Collision> event;
        ListenerCall call;
    };
    std::array<MirrorCall, 2> mirrorCalls;
    // Lets go of the kept mirrors and lists (not of one in use).
    void releaseMirrorCalls();
    ActorList disableCollisionList;
    bool keyPollOccurred = false;
    // Control name to listener list.
    std::shared_ptr<runtime::Map> whenKeyPressedListeners;
    bool hasKeyPressedListeners = false;
    runtime::Dynamic whenAnyKeyPressedListeners;
    runtime::Dynamic whenAnyKeyReleasedListeners;
    runtime::Dynamic whenAnyGamepadPressedListeners;
    runtime::Dynamic whenAnyGamepadReleasedListeners;
    std::shared_ptr<ObjectListenerMap> whenTypeGroupCreatedListeners;
    std::shared_ptr<ObjectListenerMap> whenTypeGroupDiesListeners;
    // Actor type ID, or group ID + 1000000.
    std::shared_ptr<IntListenerMap> typeGroupPositionListeners;
    std::shared_ptr<std::map<int, std::map<int, runtime::Dynamic>>> collisionListeners;
    std::shared_ptr<ObjectListenerMap> soundListeners;
    std::shared_ptr<IntListenerMap> channelListeners;
    runtime::Dynamic whenUpdatedListeners;
    runtime::Dynamic whenDrawingListeners;
    runtime::Dynamic whenMousePressedListeners;
    runtime::Dynamic whenMouseReleasedListeners;
    runtime::Dynamic whenMouseMovedListeners;
    runtime::Dynamic whenMouseDraggedListeners;
    runtime::Dynamic whenPausedListeners;
    runtime::Dynamic fullscreenListeners;
    runtime::Dynamic screenSizeListeners;
    runtime::Dynamic gameScaleListeners;
    runtime::Dynamic whenSwipedListeners;
    runtime::Dynamic whenMTStartListeners;
    runtime::Dynamic whenMTDragListeners;
    runtime::Dynamic whenMTEndListeners;
    runtime::Dynamic whenFocusChangedListeners;
    // Records of native events no part of this platform produces (see Script::addMobileKeyboardListener).
    runtime::Dynamic nativeListeners;
    std::shared_ptr<platform::display::Sprite> shaderLayer;
    // The installed passes, the capturing one first; null until the first addShader or clearShaders.
    std::unique_ptr<std::vector<std::shared_ptr<graphics::shaders::PostProcess>>> shaders;
    bool isFullScreen = false;
    bool ignoreResize = false;
    std::shared_ptr<platform::display::Stats> stats;

    // --- Statics ---
    static Engine* engine;
    static const std::string INTERNAL_SHIFT;
    static const std::string INTERNAL_CTRL;
    static const std::string INTERNAL_COMMAND;
    static bool NO_PHYSICS;
    static bool DEBUG_DRAW;
    static std::string IMG_BASE;
    static double SCALE;
    static bool landscape;
    static bool limitCameraToScene;
    // Asset pixels.
    static double cameraX;
    static double cameraY;
    static double screenScaleX;
    static double screenScaleY;
    static double unzoomedScaleX;
    static double unzoomedScaleY;
    static int screenOffsetX;
    static int screenOffsetY;
    // Scene pixels.
    static int screenWidth;
    static int screenHeight;
    static int screenWidthHalf;
    static int screenHeightHalf;
    static int sceneWidth;
    static int sceneHeight;
    static bool paused;
    static bool started;
    static bool inFocus;
    static int ITERATIONS;
    // Scene pixels per physics unit.
    static double physicsScale;
    static bool preservePadding;
    static int paddingLeft;
    static int paddingRight;
    static int paddingTop;
    static int paddingBottom;
    // The platform stage; not owned.
    static platform::display::Stage* stage;
    // Milliseconds.
    static int STEP_SIZE;
    static int MS_PER_SEC;
    static double elapsedTime;
    static int totalElapsedTime;
    static double timeScale;
    static physics::dynamics::PhDebugDraw* debugDrawer;

private:
    // --- Construction ---
    void registerHandlers();
    void unregisterHandlers();
    void buildDisplayTree();
    // The scene-lived listener lists, which each scene makes afresh and its clean-up drops.
    std::array<runtime::Dynamic*, 20> sceneListenerLists();
    // The scene-lived collections, made afresh for each scene.
    void makeSceneCollections();
    void makeGroups();

    // --- Scene loading ---
    void settleSceneAtlases(const models::GameModel& model);
    void initPhysics();
    // The layers, then the terrain of the scene's outlines.
    void loadTerrain();
    void initLayers();
    void loadActors();
    void orderActorsInLayer(models::scene::Layer& layer);
    void loadCamera();
    void loadDeferredActors();
    void initActorScripts();

    // --- The phases of update ---
    void updateActivationArea();
    void updateMouse();
    void updateTasks();
    void pollKeys();
    void stepPhysics();
    void updateRegions();
    void updateActors(double elapsed);
    void updateActor(const ActorPtr& actor, double elapsed);
    bool isOnScreen(const models::Actor& actor) const;
    void updateTiles(double elapsed);
    void updateTransition(double elapsed);
    void updateScrolling(double elapsed);
    void updateShake();
    void refreshActors();

    // --- The phases of draw ---
    void resetDrawingContext();
    void drawActors();
    void drawTileLayers();

    void placeStats();
    // Stores a new joint under the requested ID, or the next free one for -1.
    physics::dynamics::joints::PhJoint* storeJoint(physics::dynamics::joints::PhJoint* joint, int jointID);
    static void observe(Phase phase) {
        if (phaseObserver) {
            phaseObserver(phase);
        }
    }

    std::shared_ptr<std::function<void(platform::events::Event&)>> m_onEnterFrame;
    std::shared_ptr<std::function<void(platform::events::Event&)>> m_onActivate;
    std::shared_ptr<std::function<void(platform::events::Event&)>> m_onDeactivate;
    std::shared_ptr<std::function<void(platform::events::Event&)>> m_onResize;
    std::shared_ptr<std::function<void()>> m_onRestore;
    std::shared_ptr<std::function<void()>> m_onMaximize;
    std::shared_ptr<std::function<void()>> m_onFullscreen;
    std::mt19937 m_random;
    // Joints and debug drawing: the world's destruction listener and the debug drawer with its graphics.
    std::shared_ptr<physics::dynamics::PhDestructionListener> m_destructionListener;
    std::shared_ptr<graphics::DebugGraphics> m_debugGraphics;
    std::shared_ptr<physics::dynamics::PhDebugDraw> m_debugDraw;
    // Task passes running, nested ones included.
    int m_taskPassDepth = 0;
};

} // namespace com::vantrel
