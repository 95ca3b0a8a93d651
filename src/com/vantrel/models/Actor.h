#pragma once

#include "com/vantrel/EngineListenerCall.h"
#include "com/vantrel/models/Groups.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/PhActor.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "runtime/Dynamic.h"
#include "runtime/IntHashTable.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace physics::collision::shapes {
class PhPolygonShape;
class PhShape;
} // namespace physics::collision::shapes
namespace physics::dynamics {
class PhBody;
class PhBodyDef;
class PhFixture;
class PhFixtureDef;
namespace contacts {
class PhContact;
}
} // namespace physics::dynamics

namespace platform::display {
class BitmapData;
}

namespace com::vantrel {
class Engine;
namespace behavior {
class Behavior;
class BehaviorManager;
class Script;
} // namespace behavior
namespace graphics {
class BitmapAnimation;
class G;
namespace fonts {
class Label;
}
} // namespace graphics
namespace utils::motion {
class EasingFunction;
}
} // namespace com::vantrel

namespace com::vantrel::models {

class ActorValue;
namespace actor {
class ActorType;
class ActorTweenProperties;
class Animation;
class Collision;
class Group;
class Sprite;
} // namespace actor
namespace scene {
class Layer;
namespace layers {
class RegularLayer;
}
} // namespace scene
namespace collision {
class Mask;
class Masklist;
} // namespace collision

// The run-time game object: a display sprite showing its current animation, with its placement, its
// animations and their shapes, a rigid body (NORMAL_PHYSICS) or simple masks, its behaviours, listener
// lists and property tweens. Pixel values are scene pixels; angles are degrees in the actor, radians in
// the body.
//
// Construction has two phases, since a base constructor cannot reach the overrides of subclasses (the
// virtual setLocation, the region and terrain cases): the constructor fills the fields and registers the
// animations, and `init` makes the body, shows the default animation and places the actor. `create` does
// both. The default constructor gives a bare actor for stand-ins and tests.
class Actor : public platform::display::Sprite, public physics::dynamics::PhActor {
public:
    using ShapePtr = std::shared_ptr<const physics::collision::shapes::PhShape>;
    using MaskPtr = std::shared_ptr<collision::Mask>;
    // None (a box of the given size), one physics shape, a list of them, or a simple collision mask (the
    // actor is then terrain).
    using ShapeArg = std::variant<std::monostate, ShapePtr, std::vector<ShapePtr>, MaskPtr>;
    using FixtureDefList = std::vector<std::shared_ptr<physics::dynamics::PhFixtureDef>>;
    using CollisionPtr = std::shared_ptr<actor::Collision>;

    static constexpr int GROUP_OFFSET = 1000000;
    static constexpr double DEG = 57.29577951308402;
    static constexpr double RAD = 0.01745329251994278;

    Actor();
    Actor(Engine* engine, int ID, int groupID, double x = 0, double y = 0, int layerID = -1,
          double width = 32, double height = 32, std::shared_ptr<actor::Sprite> sprite = nullptr,
          std::shared_ptr<runtime::Map> behaviorValues = nullptr,
          std::shared_ptr<actor::ActorType> actorType = nullptr,
          std::shared_ptr<physics::dynamics::PhBodyDef> bodyDef = nullptr, bool isSensor = false,
          bool isStationary = false, bool isKinematic = false, bool canRotate = false, ShapeArg shape = {},
          bool autoScale = true, bool ignoreGravity = false, int physicsMode = 0);
    ~Actor() override;
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    // The second phase: body, default animation, placement, layer and behaviours. Runs once.
    void init();

    // --- As a script value ---
    // Scripts hold actors through one weak handle per actor: a display object cannot be a runtime value
    // itself, and a weak handle keeps a behaviour's list of actors from keeping them alive. The handle is
    // the same object for the actor's whole life, so it serves as a key and compares by identity.
    runtime::Dynamic asValue() const;
    // The actor a script value names: its handle (null once the actor is gone), else null.
    static std::shared_ptr<Actor> fromValue(const runtime::Dynamic& value);
    // Both phases, for Actor or a subclass with the same constructor arguments.
    template <class T = Actor, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto actor = std::make_shared<T>(std::forward<Args>(args)...);
        actor->init();
        return actor;
    }

    // --- Virtual operations ---
    // One step (elapsed ms); with hudCheck a heads-up or always-simulated actor is skipped.
    virtual void innerUpdate(double elapsed, bool hudCheck);
    virtual void follow(Actor* actor);
    virtual double getWidth() const { return cacheWidth; }
    virtual double getHeight() const { return cacheHeight; }
    virtual bool isMouseOver();
    // (x, y): the new top-left corner.
    virtual void setLocation(double x, double y);
    // "[Actor 7,Ship]", or "Unknown Actor 7" without a name.
    virtual std::string toString() const;

    // --- Construction and teardown ---
    void initBody(int groupID, bool isSensor, bool isStationary, bool isKinematic, bool canRotate,
                  const ShapeArg& shape);
    void initFromBody(const std::shared_ptr<physics::dynamics::PhBodyDef>& def);
    static std::shared_ptr<physics::collision::shapes::PhPolygonShape> createBox(double width, double height);
    // Scales the shape in place about centre (physics units); edges stay as they are.
    static void scaleShape(physics::collision::shapes::PhShape& shape,
                           const physics::common::math::PhVec2& centre, double factor);
    void addAnim(const std::shared_ptr<actor::Animation>& animation);
    void addAnimation(const std::string& name, std::shared_ptr<platform::display::DisplayObject> display);
    physics::dynamics::PhBody* getBody() const { return body; }
    void initScripts();
    virtual void destroy();
    void cancelTweens();
    void resetListeners();
    // Takes the frames again from the sprite (-1: every animation).
    virtual void reloadAnimationGraphics(int animID);
    void updateChildrenPositions();
    virtual void pause();
    virtual void unpause();
    static void resetStatics();

    // --- Animations ---
    void setAnimation(const std::string& name) { switchAnimation(name); }
    void switchAnimation(const std::string& name, bool force = false);
    void switchToDefaultAnimation();
    bool defaultShapeChanged() const;
    // Recycling switches to the default animation; a reuse switches again only if something changed the
    // animation, its filters, scale or fixtures in between, since the switch rebuilds the fixtures each time.
    void keepDefaultAnimation();
    void restoreDefaultAnimation();
    const std::string& getAnimation() const { return currAnimationName; }
    bool isAnimationPlaying() const;
    int getCurrentFrame() const;
    void setCurrentFrame(int frame);
    int getNumFrames() const;

    // --- The step ---
    void update(double elapsed) { innerUpdate(elapsed, true); }
    void internalUpdate(double elapsed, bool advance);
    void handleCollisions();
    void handleCollisionsSimple();
    void disposeRemovedCollisionInfo();
    void checkScreenState();
    bool isOnScreen() const;
    bool isInScene() const;

    // --- What the physics world needs ---
    bool isRegion() const override { return region; }
    bool isTerrain() const override { return terrain; }
    bool isRecycled() const override { return recycled; }
    void addContact(physics::dynamics::contacts::PhContact* contact) override;
    void removeContact(physics::dynamics::contacts::PhContact* contact) override;
    void addRegionContact(physics::dynamics::contacts::PhContact* contact) override;
    void removeRegionContact(physics::dynamics::contacts::PhContact* contact) override;
    const physics::dynamics::PhContactTable* getRegionContacts() const override { return &regionContacts; }
    // Regions fill these in.
    void addActor(physics::dynamics::PhActor*) override {}
    void removeActor(physics::dynamics::PhActor*) override {}

    // --- Placement ---
    double getX(bool rounded = false) const;
    double getY(bool rounded = false) const;
    void setXY(double x, double y, bool resetSpeed = false, bool noCollision = false);
    // Where a recycled actor waits: a rigid body goes there without moving its proxies or seeking contacts.
    void setPooledXY(double x, double y);
    void resetReal(double x, double y);
    void setAngle(double angle, bool inRadians = true);
    void setOriginPoint(int x, int y);
    void moveActorBy(double x, double y, bool noCollision = true, bool stepwise = false);

    // --- Drawing matrix, tween callbacks and body scaling ---
    virtual void updateDrawingMatrix(bool force = false);
    void updateTweenXY();
    void updateTweenAngle();
    void updateTweenAlpha();
    void updateTweenScaleXY();
    void updateBodyScale();
    void scaleBody(double scaleX, double scaleY);

    // --- Identity, size, position, velocity and forces ---
    int getID() const { return ID; }
    std::string getName() const { return name(); }
    const std::shared_ptr<actor::ActorType>& getType() const { return type; }
    int getGroupID() const;
    bool getIsRegion() const { return region; }
    bool getIsTerrainRegion() const { return isTerrainRegion; }
    double getPhysicsWidth() const;
    double getPhysicsHeight() const;
    double getXCenter() const;
    double getYCenter() const;
    double getScreenX() const;
    double getScreenY() const;
    void setX(double x, bool resetSpeed = false, bool noCollision = false);
    void setY(double y, bool resetSpeed = false, bool noCollision = false);
    void setXCenter(double x) { setX(x - getWidth() * 0.5); }
    void setYCenter(double y) { setY(y - getHeight() * 0.5); }
    void setScreenX(double x);
    void setScreenY(double y);
    void followWithOffset(Actor* actor, int offsetX, int offsetY);
    void enableSmoothMotion() { smoothMove = true; }
    double getXVelocity() const;
    double getYVelocity() const;
    void setXVelocity(double v);
    void setYVelocity(double v);
    // Angle in degrees.
    void setVelocity(double angle, double speed);
    void accelerateX(double dv);
    void accelerateY(double dv);
    void accelerate(double angle, double speed);
    double getAngle() const;
    double getAngleInDegrees() const;
    void rotate(double angle, bool inRadians = true);
    double getAngularVelocity() const;
    void setAngularVelocity(double omega);
    void changeAngularVelocity(double omega);
    void push(double dirX, double dirY, double magnitude);
    void pushInDirection(double angle, double speed);
    void applyImpulse(double dirX, double dirY, double magnitude);
    void applyImpulseInDirection(double angle, double speed);
    void applyTorque(double torque);

    // --- Body properties, run-time shapes and queries (the simple modes read zeros and set nothing) ---
    void enableRotation();
    void disableRotation();
    void setIgnoreGravity(bool flag);
    bool ignoresGravity() const;
    // Of the fixture made last.
    double getFriction() const;
    double getBounciness() const;
    void setFriction(double value);
    void setBounciness(double value);
    // What the actor last gave its body, not what the body computed.
    double getMass() const;
    double getAngularMass() const;
    void setMass(double value);
    void setAngularMass(double value);
    double getLinearDamping() const;
    double getAngularDamping() const;
    void setLinearDamping(double value);
    void setAngularDamping(double value);
    void makeAlwaysSimulate(bool alterBody = true);
    void makeSometimesSimulate(bool alterBody = true);
    bool alwaysSimulates() const { return alwaysSimulate; }
    // Shapes in scene pixels: a box's corner and a vertex from the top-left, a circle's centre from the
    // body origin. Each fixture gets the body definition's material; null without a body.
    physics::dynamics::PhFixture* createFixture(const physics::collision::shapes::PhShape& shape);
    void addRectangularShape(double x, double y, double w, double h);
    void addCircularShape(double x, double y, double r);
    void addVertex(std::vector<physics::common::math::PhVec2>& vertices, double x, double y) const;
    // Vertices in metres, body-local.
    void addPolygonalShape(const std::vector<physics::common::math::PhVec2>& vertices);
    physics::dynamics::PhFixture* getLastCreatedFixture() const;
    static Actor* getLastCollidedActor() { return lastCollided; }

    // --- Layers, screen anchoring, pausing and mouse tests ---
    // The layer queries give -1 or "" when the actor is in no layer.
    scene::Layer* getLayer() const { return layer; }
    int getLayerID() const;
    std::string getLayerName() const;
    int getLayerOrder() const;
    // Only actor layers take actors; a heads-up actor stays where it is.
    void moveToLayer(scene::layers::RegularLayer* target);
    void bringToFront();
    void bringForward();
    void sendToBack();
    void sendBackward();
    // The order among the children of the actor's container, 0 at the back.
    void moveToTop();
    void moveToBottom();
    void moveUp();
    void moveDown();
    int getZIndex() const;
    void setZIndex(int index);
    void anchorToScreen();
    void unanchorFromScreen();
    bool isAnchoredToScreen() const { return isHUD; }
    bool isPausable() const;
    bool isPaused() const { return paused; }
    bool isMouseHover();
    bool isMouseDown();
    bool isMousePressed();
    bool isMouseReleased();

    // --- Property tweens, drawing and filters (durations in seconds; no easing is linear) ---
    void fadeTo(double value, double duration = 1, const utils::motion::EasingFunction* easing = nullptr);
    void growTo(double scaleX = 1, double scaleY = 1, double duration = 1,
                const utils::motion::EasingFunction* easing = nullptr);
    // Degrees.
    void spinTo(double angle, double duration = 1, const utils::motion::EasingFunction* easing = nullptr);
    void spinBy(double angle, double duration = 1, const utils::motion::EasingFunction* easing = nullptr);
    // The top-left corner.
    void moveTo(double x, double y, double duration = 1,
                const utils::motion::EasingFunction* easing = nullptr);
    void moveBy(double dx, double dy, double duration = 1,
                const utils::motion::EasingFunction* easing = nullptr);
    std::shared_ptr<platform::display::BitmapData> getCurrentImage() const;
    void enableActorDrawing();
    void disableActorDrawing();
    bool drawsImage() const { return drawActor; }
    // The current frame into the context, as the actor shows it.
    void drawImage(graphics::G& g);
    // Adds to the filters already set.
    void setFilter(const platform::display::DisplayObject::FilterList& filters);
    // At least `count` cleared filter lists waiting, as a long run's busiest moments leave them: that many
    // actors flashed at once take from them.
    static void growSpareFilterLists(std::size_t count);
    void clearFilters();
    // The blend mode is the display object's own (setBlendMode).
    void resetBlendMode() { setBlendMode(platform::display::BlendMode::NORMAL); }
    // --- Simple collision: masks, trial positions and the event table ---
    // The actor's mask; setting another one detaches the old.
    const MaskPtr& shape() const { return _mask; }
    void setShape(MaskPtr mask);
    // Trial positions (x, y) are origin positions like realX, realY; the actor is put back afterwards.
    // The first actor of the group touched at (x, y), or null; group -2 finds regions.
    Actor* collide(int groupID, double x, double y);
    // Appends every actor of the group touched at (x, y) that into does not hold yet.
    void collideInto(int groupID, double x, double y, std::vector<Actor*>& into);
    // collideInto into collidedList for each group but -2; the last actor this call added, or null.
    Actor* collideTypes(const std::vector<int>& groupIDs, double x, double y);
    // Other when the actor touches it at (x, y), else null.
    Actor* collideWith(Actor* other, double x, double y);
    // Marks every event (and its counterpart) for removal; events found again are unmarked.
    void clearCollisionInfoList();
    void clearCollidedList();
    // The key of the stored event of the same pair of masks that the event replaces, or -1.
    int alreadyCollided(const actor::Collision& event);
    const CollisionPtr& addCollision(const CollisionPtr& event);
    // Events for the actors of collidedList not yet turned into events; the last solid one, or null.
    CollisionPtr getAllCollisionInfo(double xDir, double yDir);
    void fillCollisionInfo(actor::Collision& event, Actor* other, double xDir, double yDir);
    // From the box centre to the right (left) edge of the rectangle that collided last.
    double adjustByWidth(bool right) const;
    double adjustByHeight(bool bottom) const;
    void moveActorTo(double x, double y, bool noCollision = true, bool sweep = false);
    // Moves distance pixels towards (x, y).
    void moveActorTowards(double x, double y, double distance, bool noCollision = true, bool sweep = false);
    void moveCollideX(const CollisionPtr& event, double value) { (void)event, (void)value; }
    void moveCollideY(const CollisionPtr& event, double value) { (void)event, (void)value; }
    // --- Behaviours, messages, listener bookkeeping and death ---
    // The behaviour queries answer false, and the others do nothing, without a manager.
    void addBehavior(const std::shared_ptr<behavior::Behavior>& behavior);
    bool hasBehavior(std::string_view name) const;
    // Runs the behaviour's pending initialisation first.
    void enableBehavior(std::string_view name);
    void disableBehavior(std::string_view name);
    bool isBehaviorEnabled(std::string_view name) const;
    // Only the flags: no pending initialisation runs.
    void enableAllBehaviors();
    runtime::Dynamic getValue(std::string_view behaviorName, std::string_view attributeName) const;
    void setValue(std::string_view behaviorName, std::string_view attributeName,
                  const runtime::Dynamic& value);
    // To every enabled behaviour; `args` is a list or null.
    runtime::Dynamic shout(std::string_view message, const runtime::Dynamic& args = {});
    runtime::Dynamic say(std::string_view behaviorName, std::string_view message,
                         const runtime::Dynamic& args = {});
    void setActorValue(std::string_view name, const runtime::Dynamic& value);
    // Null when absent; a stored null counts as absent.
    runtime::Dynamic getActorValue(std::string_view name) const;
    bool hasActorValue(std::string_view name) const;
    // Notes that this actor's behaviour put function into list (a listener list of anyone), so that
    // removeAllListeners can take it out again. The list itself is not touched.
    void registerListener(const runtime::Dynamic& list, const runtime::Dynamic& function);
    // Takes every noted function out of every noted list, each copy of it.
    void removeAllListeners();
    // Tells the own killed listeners, then the type's and the group's death listeners, and removes this
    // actor's listeners everywhere; the engine removes the actor after the frame's steps.
    void die();
    // The own killed listeners, then the type's and the group's death listeners; die and recycling.
    void tellDeathListeners();
    bool isDying() const { return dying; }
    bool isAlive() const { return !dead && !dying && !recycled; }
    void killSelfAfterLeavingScreen() { killLeaveScreen = true; }
    // The engine's group of this actor's group ID, or null.
    std::shared_ptr<actor::Group> getGroup() const;
    // The lists noted by registerListener, each once, and by the same index the functions noted for it.
    std::vector<runtime::Dynamic> allListenerReferences;
    std::unordered_map<int, std::vector<runtime::Dynamic>> allListeners;

    // --- Statics ---
    static std::shared_ptr<actor::Animation> recycledAnimation;
    // The other actor of the event being delivered.
    static Actor* lastCollided;

    // --- Fields ---
    Engine* engine = nullptr;
    double createTime = 0;
    int ID = -1;
    int groupID = groups::ACTORS;
    scene::Layer* cachedLayer = nullptr;
    scene::Layer* layer = nullptr;
    int typeID = -1;
    std::shared_ptr<actor::ActorType> type;
    bool recycled = false;
    bool paused = false;
    // The actor is a region / is terrain (isRegion and isTerrain are the physics world's view of them).
    bool region = false;
    bool isTerrainRegion = false;
    bool terrain = false;
    bool destroyed = false;
    bool drawActor = true;
    bool isHUD = false;
    bool alwaysSimulate = false;
    bool isCamera = false;
    bool killLeaveScreen = false;
    // 0 normal, 1 simple, 2 minimal.
    int physicsMode = 0;
    bool autoScale = true;
    bool dead = false;
    bool dying = false;
    bool fixedRotation = false;
    bool ignoreGravity = false;
    bool defaultGravity = false;
    bool collidable = true;
    bool solid = true;
    bool resetOrigin = true;
    double realX = 0;
    double realY = 0;
    double realAngle = 0;
    double realScaleX = 1;
    double realScaleY = 1;
    double lastX = -1000;
    double lastY = -1000;
    double lastAngle = 0;
    platform::geom::Point lastScale{1, 1};
    double colX = 0;
    double colY = 0;
    double xSpeed = 0;
    double ySpeed = 0;
    // Degrees per second.
    double rSpeed = 0;
    bool continuousCollision = false;
    std::unique_ptr<actor::ActorTweenProperties> tweenProps;
    double cacheWidth = 0;
    double cacheHeight = 0;
    std::shared_ptr<graphics::BitmapAnimation> currAnimation;
    // The rest of what the step's pass reads, beside the fields above, so that it touches few cache lines
    // of each actor.
    platform::geom::Point currOffset;
    bool updateMatrix = true;
    bool handlesCollisions = true;
    int positionListenerCount = 0;
    int collisionListenerCount = 0;
    int contactCount = 0;
    int collisionsCount = 0;
    // A text shown with the actor, or null; the step hands it the actor's alpha.
    std::shared_ptr<graphics::fonts::Label> label;
    physics::dynamics::PhBody* body = nullptr;
    // The touching contacts in the order they began, each with its event in `collisions` once there is one
    // (no reference of its own): the step's refresh walks this flat list instead of both tables. Kept by
    // addContact and removeContact.
    struct Touch {
        physics::dynamics::contacts::PhContact* contact;
        actor::Collision* event;
    };
    std::vector<Touch> touching;
    runtime::Dynamic mouseOverListeners = runtime::Dynamic::newArray();
    runtime::Dynamic whenUpdatedListeners = runtime::Dynamic::newArray();
    runtime::Dynamic collisionListeners = runtime::Dynamic::newArray();
    runtime::Dynamic positionListeners = runtime::Dynamic::newArray();
    runtime::Dynamic whenCreatedListeners = runtime::Dynamic::newArray();
    runtime::Dynamic whenDrawingListeners = runtime::Dynamic::newArray();
    runtime::Dynamic whenKilledListeners = runtime::Dynamic::newArray();
    runtime::IntHashTable<physics::dynamics::contacts::PhContact*> contacts{16, true};
    runtime::IntHashTable<CollisionPtr> collisions{16, true};
    // The step's calls of the update and collision listeners, kept from step to step.
    ListenerCall collisionCall;
    ListenerCall updateCall;
    std::string currAnimationName;
    std::unordered_map<std::string, std::shared_ptr<platform::display::DisplayObject>> animationMap;
    std::shared_ptr<platform::display::DisplayObject::FilterList> bitmapFilters;
    std::shared_ptr<actor::Sprite> sprite;
    // Rigid-body mode: the fixture definitions of each animation that has physics shapes.
    std::unordered_map<std::string, FixtureDefList> shapeMap;
    // Pixels from the animation image's top-left corner.
    std::unordered_map<std::string, physics::common::math::PhVec2> originMap;
    std::optional<std::string> defaultAnim;
    platform::geom::Point currOrigin;
    platform::geom::Point cacheAnchor;
    // Images that behaviours attached to this actor.
    std::vector<std::shared_ptr<platform::display::DisplayObject>> attachedImages;
    // Each script of the actor's behaviours, in their order.
    void forEachScript(const std::function<void(behavior::Script&)>& visit);
    // Takes every attached image off the actor; an image that a script still holds no longer follows it.
    void removeAttachedImages();
    platform::geom::Point transformPoint;
    platform::geom::Matrix transformMatrix;
    platform::geom::Matrix drawMatrix;
    bool smoothMove = false;
    bool firstMove = false;
    bool snapOnSet = false;
    double drawX = 0;
    double drawY = 0;
    double moveMultiplier = 0.33;
    double moveXDistance = 0;
    double moveYDistance = 0;
    double minMove = 3;
    double maxMove = 99999;
    std::shared_ptr<behavior::BehaviorManager> behaviors;
    bool customizedBehaviors = false;
    std::shared_ptr<runtime::Map> registry;
    int mouseState = 0;
    bool lastScreenState = false;
    bool lastSceneState = false;
    bool isOnScreenCache = false;
    std::shared_ptr<physics::dynamics::PhBodyDef> bodyDef;
    std::optional<physics::collision::shapes::PhMassData> md;
    platform::geom::Point bodyScale{1, 1};
    physics::dynamics::PhContactTable regionContacts;
    physics::common::math::PhVec2 dummy;
    const physics::common::math::PhVec2 zero;
    runtime::IntHashTable<CollisionPtr> simpleCollisions{16, true};
    // Simple mode: the mask the moves test with; its collideTypes are the groups they test against.
    MaskPtr HITBOX;
    // Storage of shape.
    MaskPtr _mask;
    // The other actor's mask while an event is filled.
    collision::Mask* colMask = nullptr;
    // Simple modes: the mask list of each animation's rectangles (empty in the minimal mode).
    std::unordered_map<std::string, std::shared_ptr<collision::Masklist>> maskMap;
    // Actors found by trial positions, in the order found; from listChecked on not yet events.
    std::vector<Actor*> collidedList;
    int listChecked = 0;
    // The position parked while a trial position is tested.
    double _x = 0;
    double _y = 0;
    platform::geom::Point _point;

private:
    // A region runs the actor's mouse states in its own update.
    friend class Region;
    void setDummyToDirection(double dirX, double dirY, double magnitude);
    // The constructor's arguments that the second phase uses.
    struct Pending {
        double x = 0;
        double y = 0;
        int layerID = -1;
        double width = 32;
        double height = 32;
        std::shared_ptr<runtime::Map> behaviorValues;
        bool isSensor = false;
        bool isStationary = false;
        bool isKinematic = false;
        bool canRotate = false;
        ShapeArg shape;
    };

    bool physicsBody() const { return physicsMode == 0 && body; }
    // internalUpdate's work, inline in the step of every actor; elsewhere internalUpdate calls it.
    // The forced inlines of the step and the collision dispatch: 3 % of BM_ActorsPass, 2 % of
    // BM_GameBusiestWaveStepWithoutBehaviours.
    [[gnu::always_inline]] inline void moveAndAnimate(double elapsed, bool advance);
    // Simple collision helpers.
    bool boxesTouch(const Actor& other) const;
    // Whether this actor's mask and the other's meet; used is the other's mask that was tested.
    bool masksAgree(Actor& other, collision::Mask*& used);
    void parkAt(double x, double y);
    // recomputeCol, with the halves of the running move.
    void placeCol();
    // The body's position for the actor's top-left corner at (x, y); held in dummy.
    const physics::common::math::PhVec2& bodyPositionFor(double x, double y);
    void unpark();
    // While parked: appends the touched actors of the members that into does not hold yet.
    void collectTouched(const std::vector<std::shared_ptr<Actor>>& members, std::vector<Actor*>& into);
    // One axis of a move with collision (0: x, 1: y).
    void moveAxis(int axis, double distance, bool sweep);
    // addCollision for an event the table takes over; the stored event.
    actor::Collision& storeCollision(CollisionPtr event);
    // getAllCollisionInfo without a reference of its own to the result, which stays in the table.
    actor::Collision* collectEvents(double xDir, double yDir);
    // The event of the pair with other stored afresh: refilled in place when only the table holds it.
    actor::Collision& refreshEvent(Actor* other, double xDir, double yDir);
    // fillCollisionInfo over an event as a cleared one would take it.
    void refill(actor::Collision& event, Actor* other, double xDir, double yDir);
    // alreadyCollided for an event of these masks that hit on a horizontal (alongX) or vertical side.
    int samePairKey(const collision::Mask* maskA, const collision::Mask* maskB, bool alongX, bool alongY);
    // The candidates of a move by (dx, dy).
    void gatherCandidates(double dx, double dy);
    // The members of the group whose boxes touch the box from (left, top) to (right, bottom), and the group's
    // range.
    void gatherGroup(int id, double left, double top, double right, double bottom);
    // The trial of a move's step at (x, y): collideInto for each collide type, entering the region touched
    // there first when regions is set.
    void trialInto(double x, double y, bool regions);
    // While parked, within the swept box: the candidates before end that touch, into collidedList; their
    // masks are tested through their plans where they have one.
    void collectCandidates(std::size_t end);
    // The plan of the masks' test with a candidate, or none.
    int planFor(const Actor& candidate);

    void setupMasks(ShapeArg& shape, bool isRegionActor, double width, double height);
    void addMaskList(const actor::Animation& animation);
    // Inline, also where the compiler would call it: the trial positions of the simple moves and the step of
    // every body recompute the box. Counted with moveAndAnimate's.
    [[gnu::always_inline]] void recomputeCol() {
        colX = realX - halfWidth() - currOffset.x;
        colY = realY - halfHeight() - currOffset.y;
    }
    int halfWidth() const { return static_cast<int>(std::floor(cacheWidth * 0.5)); }
    int halfHeight() const { return static_cast<int>(std::floor(cacheHeight * 0.5)); }
    void rebuildFixtures(const std::string& name, const physics::common::math::PhVec2* origin, double cx,
                         double cy);
    void clearCollisionEvents();
    void contactsToEvents();
    void deliverEvents();
    bool someoneListensForCollisions() const;
    void updateMouse();
    void smoothAxis(double real, double& drawn, double& distance) const;
    void writeLinearVelocity(int axis, double value);

    void forgetTouch(const physics::dynamics::contacts::PhContact* contact);

    std::unique_ptr<Pending> m_pending;
    // What keepDefaultAnimation left.
    bool m_defaultKept = false;
    const physics::dynamics::PhFixture* m_keptFixture = nullptr;
    int m_keptFixtures = 0;
    mutable std::shared_ptr<ActorValue> m_value;
};

// An actor as a script value.
class ActorValue : public runtime::Object {
public:
    explicit ActorValue(std::weak_ptr<Actor> actor) : actor(std::move(actor)) {}
    // The actor's ID, or "null" once it is gone.
    std::string toString() const override;
    const std::weak_ptr<Actor> actor;
};

} // namespace com::vantrel::models
