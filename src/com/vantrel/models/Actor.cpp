/*
 * Runs a game actor from construction through its per-step update, collision events and placement
 * to its drawing matrix. In physicsMode 0 the body holds position, speed and angle, and the real
 * fields are copied from it each step; in the other modes the actor's own fields are the source,
 * and mode 2 runs neither scripts nor update listeners. The constructor only stores its arguments,
 * init then makes the body or the masks once the actor has a shared owner, and initScripts starts
 * the behaviours. A step handles mouse and physics collisions, moves, and then calls the update
 * and position listeners, testing destroyed in between. Contacts are turned into pooled Collision
 * events that live until the contact ends.
 */
#include "com/vantrel/models/Actor.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/graphics/BitmapWrapper.h"
#include "com/vantrel/graphics/fonts/Label.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Terrain.h"
#include "com/vantrel/models/actor/ActorTweenProperties.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Animation.h"
#include "com/vantrel/models/actor/Collision.h"
#include "com/vantrel/models/actor/CollisionPoint.h"
#include "com/vantrel/models/actor/Sprite.h"
#include "com/vantrel/models/collision/Mask.h"
#include "com/vantrel/models/collision/Masklist.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/utils/Utils.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenFloat2.h"
#include "physics/collision/PhManifold.h"
#include "physics/collision/PhWorldManifold.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhContactEdge.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

namespace com::vantrel::models {

using graphics::BitmapAnimation;
using physics::collision::PhWorldManifold;
using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhMassData;
using physics::collision::shapes::PhPolygonShape;
using physics::collision::shapes::PhShape;
using physics::common::math::PhVec2;
using physics::dynamics::PhBody;
using physics::dynamics::PhBodyDef;
using physics::dynamics::PhContactListener;
using physics::dynamics::PhFixture;
using physics::dynamics::PhFixtureDef;
using physics::dynamics::PhWorld;
using physics::dynamics::contacts::PhContact;
using physics::dynamics::contacts::PhContactEdge;
using runtime::Dynamic;

// One placeholder shared by the actors: the first constructor to find it empty builds it, and
// resetStatics drops it.
std::shared_ptr<actor::Animation> Actor::recycledAnimation;
// A bare pointer that owns nothing. It is set just before collision listeners run, and destroying
// an actor clears it whichever actor it names, so it never outlives its target.
Actor* Actor::lastCollided = nullptr;

namespace {

// Every contact's points are read into this one manifold; it is never handed out.
PhWorldManifold& sharedManifold() {
    static PhWorldManifold manifold;
    return manifold;
}

// floor(v + 0.5): halves go up, also below zero.
double rounded(double value) {
    // For example -2.5 gives -2 here, where std::round would give -3. Positions therefore round
    // the same way on both sides of zero.
    return std::floor(value + 0.5);
}

double toPhysical(double pixels) {
    return Engine::toPhysicalUnits(pixels);
}

// Working vertices of the fixture rebuild and the body scaling; filled and read before anything can
// re-enter either, so their capacity is kept from one call to the next.
std::vector<PhVec2>& scratchVertices() {
    static std::vector<PhVec2> vertices;
    return vertices;
}

// The moved copy of a polygon definition, handed to createFixture, which copies it.
PhPolygonShape& scratchPolygon() {
    static PhPolygonShape polygon;
    return polygon;
}

// Points are taken from the back, so nothing has to shift, and each returns to its pool. The list
// object itself stays, which matters to anyone who still shares it.
void freePoints(actor::Collision& event) {
    auto& points = *event.points;
    while (!points.empty()) {
        actor::CollisionPoint::free(std::move(points.back()));
        points.pop_back();
    }
}

// An event whose contact a listener ended while the event was being delivered: once the call's argument
// lets go, it goes back to the pool, unless a listener kept it.
void releaseEnded(Dynamic& argument, const actor::Collision* ended) {
    // The argument may already carry another event, from a later delivery; then there is nothing
    // to let go of here.
    if (argument.ifObject() != ended) {
        return;
    }
    // The reference is taken before the argument is cleared, so a count of 1 afterwards means
    // nobody else holds the event. removeContact could not recycle it earlier because the busy
    // call's argument still counted as a holder.
    std::shared_ptr<actor::Collision> held = std::static_pointer_cast<actor::Collision>(argument.objectPtr());
    argument = Dynamic();
    if (held.use_count() == 1) {
        actor::Collision::recycle(std::move(held));
    }
}

// The array object is kept and only its contents go, so everyone who shares the list sees it
// empty. A value that is not an array is left alone.
void emptyList(Dynamic& list) {
    if (runtime::Array* items = list.ifArray()) {
        while (!items->empty()) {
            items->pop_back();
        }
    }
}

bool sameShape(const PhShape* a, const PhShape* b) {
    // Two missing shapes count as equal, one missing shape as different.
    if (!a || !b) {
        return a == b;
    }
    // Compares the dynamic types of the shapes. Once they agree, the cast of a tells what b is
    // too, which is what permits the static casts below.
    if (typeid(*a) != typeid(*b)) {
        return false;
    }
    if (const auto* pa = dynamic_cast<const PhPolygonShape*>(a)) {
        const auto* pb = static_cast<const PhPolygonShape*>(b);
        if (pa->getVertexCount() != pb->getVertexCount()) {
            return false;
        }
        // Vertices are compared exactly and in order, so the same outline started from another
        // corner counts as different. That errs towards a fixture rebuild.
        for (int i = 0; i < pa->getVertexCount(); ++i) {
            const PhVec2& va = pa->getVertices()[static_cast<std::size_t>(i)];
            const PhVec2& vb = pb->getVertices()[static_cast<std::size_t>(i)];
            if (va.x != vb.x || va.y != vb.y) {
                return false;
            }
        }
        return true;
    }
    if (const auto* ca = dynamic_cast<const PhCircleShape*>(a)) {
        const auto* cb = static_cast<const PhCircleShape*>(b);
        return ca->getRadius() == cb->getRadius() && ca->getLocalPosition().x == cb->getLocalPosition().x &&
               ca->getLocalPosition().y == cb->getLocalPosition().y;
    }
    return true;
}

// The same-shapes rule between two animations' fixture lists: at most one definition each, equal.
bool shapesDiffer(const Actor::FixtureDefList* a, const Actor::FixtureDefList* b) {
    // Two empty lists and two lists of several definitions also count as different, without a look
    // at their shapes. A switch between such animations therefore always rebuilds the fixtures.
    if (!a || !b || a->size() != b->size() || a->size() > 1 || a->empty()) {
        return true;
    }
    const PhFixtureDef* da = (*a)[0].get();
    const PhFixtureDef* db = (*b)[0].get();
    if (!da || !db || da->isSensor != db->isSensor || da->groupID != db->groupID) {
        return true;
    }
    return !sameShape(da->shape, db->shape);
}

const Actor::FixtureDefList* shapesOf(const std::unordered_map<std::string, Actor::FixtureDefList>& map,
                                      const std::string& name) {
    // Null means that no shapes were registered under the name. The pointer stays good while the
    // entry exists, since an unordered_map does not move its elements when it grows.
    const auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

void traceNoBody(const Actor& actor) {
    runtime::trace("Actor " + std::to_string(actor.ID) +
                   " has no body: the physics world could not make one");
}

// Room for the contacts a life has at once, made with the body: a pooled actor's first touches then
// allocate nothing. A crowd gives an actor more than 8 at once.
constexpr std::size_t TOUCHES_ROOM = 16;

// Returns null without an engine or a world, and callers test for it. The room is reserved before
// the body exists, ahead of the first contact it can have.
PhBody* makeBody(Engine* engine, const PhBodyDef& def, std::vector<Actor::Touch>& touching) {
    if (!engine || !engine->world) {
        return nullptr;
    }
    touching.reserve(TOUCHES_ROOM);
    return engine->world->createBody(def);
}

} // namespace

// --- Construction ---

Actor::Actor()
    : tweenProps(std::make_unique<actor::ActorTweenProperties>()),
      behaviors(std::make_shared<behavior::BehaviorManager>()), registry(std::make_shared<runtime::Map>()) {
    // The actor starts with a plain mask; in mode 1 switchAnimation later replaces it with the
    // mask list of the animation shown.
    HITBOX = std::make_shared<collision::Mask>();
    setShape(HITBOX);
    // The callbacks hold a bare pointer to this actor. tweenProps belongs to the actor alone, and
    // destroy cancels its tweens.
    tweenProps->xy->doOnUpdate([this] { updateTweenXY(); });
    tweenProps->angle->doOnUpdate([this] { updateTweenAngle(); });
    tweenProps->alpha->doOnUpdate([this] { updateTweenAlpha(); });
    tweenProps->realScaleXY->doOnUpdate([this] { updateTweenScaleXY(); });
}

Actor::Actor(Engine* engine, int ID, int groupID, double x, double y, int layerID, double width,
             double height, std::shared_ptr<actor::Sprite> sprite,
             std::shared_ptr<runtime::Map> behaviorValues, std::shared_ptr<actor::ActorType> actorType,
             std::shared_ptr<PhBodyDef> bodyDef, bool isSensor, bool isStationary, bool isKinematic,
             bool canRotate, ShapeArg shape, bool autoScale, bool ignoreGravity, int physicsMode)
    : Actor() {
    // Settled before the animations are added, because addAnim registers masks or fixture
    // definitions depending on the mode.
    if (physicsMode == 0 && Engine::NO_PHYSICS) {
        physicsMode = 1;
    }
    solid = !isSensor;
    this->physicsMode = physicsMode;
    this->autoScale = autoScale;
    this->ignoreGravity = defaultGravity = ignoreGravity;
    setName("Unknown");
    this->ID = ID;
    this->groupID = groupID;
    // The type's ID is also a key into the engine's listener tables; -1 stands for an actor
    // without a type.
    typeID = actorType ? actorType->ID : -1;
    this->engine = engine;
    this->sprite = std::move(sprite);
    type = std::move(actorType);
    if (this->sprite) {
        for (auto item : this->sprite->animations) {
            // Each animation of the sprite is registered, and the one whose ID matches gives its
            // name to defaultAnim. Without a match defaultAnim stays unset and init shows no
            // animation.
            addAnim(item.value);
            if (item.value->animID == this->sprite->defaultAnimation) {
                defaultAnim = item.value->animName;
            }
        }
    }
    // The placeholder carries no shapes, so in mode 0 addAnim gives it an entry in animationMap
    // and originMap but none in shapeMap.
    if (!recycledAnimation) {
        recycledAnimation = std::make_shared<actor::Animation>(
            -1, "recyclingDefault", nullptr, actor::Animation::SimpleShapes{},
            actor::Animation::PhysicsShapes{}, false, false, 1, 1, 0, 0, std::vector<int>{10}, 1, 1, 1);
    }
    addAnim(recycledAnimation);
    this->bodyDef = std::move(bodyDef);
    // The rest has to wait for init: weak_from_this finds no owner while the constructor runs, and
    // the layer and the behaviours need a shared pointer to the actor.
    m_pending =
        std::make_unique<Pending>(Pending{x, y, layerID, width, height, std::move(behaviorValues), isSensor,
                                          isStationary, isKinematic, canRotate, std::move(shape)});
}

Actor::~Actor() {
    // A mask handed in from outside (a tile layer's grid) outlives its actor: it must not name it.
    if (_mask && _mask->parent == this) {
        _mask->parent = nullptr;
    }
}

void Actor::init() {
    // The arguments are moved out below, so a second call finds nothing and returns, as does a
    // call on an actor made by the default constructor.
    if (!m_pending) {
        return;
    }
    const std::unique_ptr<Pending> args = std::move(m_pending);
    // These casts see the derived class only because construction is over; inside the base
    // constructor they would give null.
    const bool isRegionActor = dynamic_cast<Region*>(this) != nullptr;
    const bool isTerrainActor = dynamic_cast<Terrain*>(this) != nullptr;
    // The region model marks its own; until it lands the class says it.
    region = region || isRegionActor;
    // The body, or the masks: the simple modes, or a mask given as the shape.
    const bool maskShape = std::holds_alternative<MaskPtr>(args->shape);
    // This branch builds from a shape: the simple modes always take it, and mode 0 does when it
    // has no body definition. The other branch builds the body from the definition.
    if (physicsMode != 0 || !bodyDef) {
        ShapeArg shape = args->shape;
        if (std::holds_alternative<std::monostate>(shape)) {
            shape = ShapePtr(createBox(args->width, args->height));
        }
        if (bodyDef) {
            continuousCollision = bodyDef->bullet;
        }
        setupMasks(shape, isRegionActor, args->width, args->height);
        // A mask given as the shape leaves even a mode 0 actor without a body, and its position
        // then lives in realX and realY. Regions are always made sensors, and neither regions nor
        // terrain may rotate.
        if (physicsMode == 0 && !std::holds_alternative<MaskPtr>(shape)) {
            initBody(groupID, args->isSensor || isRegionActor, args->isStationary, args->isKinematic,
                     args->canRotate && !isRegionActor && !isTerrainActor, shape);
        }
    } else {
        // The switch is static, so one such body turns it on for the whole class, and nothing here
        // turns it off.
        if (bodyDef->bullet) {
            physics::dynamics::PhWorld::setContinuousPhysics(true);
        }
        // The definition is changed in place, before the body is made from it, and goes on naming
        // this actor until destroy clears userData.
        bodyDef->groupID = groupID;
        bodyDef->allowSleep = false;
        bodyDef->userData = this;
        body = makeBody(engine, *bodyDef, touching);
        if (body) {
            PhPolygonShape box;
            box.setAsBox(1, 1);
            body->createFixture2(box, 0.1);
            md = PhMassData{};
            md->mass = bodyDef->mass;
            md->I = bodyDef->aMass;
            body->setMassData(*md);
        } else {
            traceNoBody(*this);
        }
        bodyScale = {1, 1};
    }
    cacheAnchor = {0, 0};
    // The animation goes on before the actor is placed, because it sets the cached size and the
    // origin offset from which the position is worked out.
    if (defaultAnim) {
        switchAnimation(*defaultAnim, defaultShapeChanged());
        if (currAnimation) {
            currAnimation->setFrame(0);
        }
    }
    // With a sprite, x and y name the top-left corner and setLocation adds the offsets. A bare
    // body is placed with its own position at x and y, and a mask actor only records its size
    // here.
    if (sprite) {
        setLocation(args->x, args->y);
    } else if (maskShape) {
        cacheWidth = args->width;
        cacheHeight = args->height;
    } else if (physicsBody()) {
        body->setPosition(PhVec2(toPhysical(args->x), toPhysical(args->y)));
    }
    customizedBehaviors = args->behaviorValues != nullptr;
    // Null when no shared pointer owns the actor; the layer container and the behaviours are then
    // skipped.
    auto self = std::static_pointer_cast<Actor>(weak_from_this().lock());
    // Into the layer's container, so that the layer moves and the child order find the actor there.
    if (args->layerID != -1 && engine) {
        auto* target = dynamic_cast<scene::Layer*>(engine->getLayerById(args->layerID).get());
        if (target && self) {
            engine->moveActorToLayer(self, *target);
        } else {
            // An actor that cannot enter the container only notes its layer, or null when the ID
            // names none.
            layer = target;
        }
    }
    // The placed actor's own behaviours, else its type's: made now, initialised by initScripts.
    const std::shared_ptr<runtime::Map>& values =
        args->behaviorValues ? args->behaviorValues : (type ? type->behaviorValues : args->behaviorValues);
    if (values && self) {
        Engine::initBehaviors(*behaviors, values, self, engine, false);
    }
}

void Actor::initBody(int groupID, bool isSensor, bool isStationary, bool isKinematic, bool canRotate,
                     const ShapeArg& shape) {
    PhBodyDef def;
    def.groupID = groupID;
    def.position.set(toPhysical(x()), toPhysical(y()));
    def.angle = 0;
    def.fixedRotation = !canRotate;
    def.allowSleep = false;
    // Stationary wins when both flags are set, and a body with neither is dynamic.
    def.type = isStationary  ? PhBody::ph_staticBody
               : isKinematic ? PhBody::ph_kinematicBody
                             : PhBody::ph_dynamicBody;
    def.userData = this;
    body = makeBody(engine, def, touching);
    if (!body) {
        traceNoBody(*this);
    } else if (const auto* list = std::get_if<std::vector<ShapePtr>>(&shape)) {
        // Shapes given as a list always become solid fixtures in the terrain group, whatever
        // isSensor says. A single shape follows the flag and takes the group INHERIT.
        for (const ShapePtr& each : *list) {
            PhFixtureDef fixture;
            fixture.shape = each.get();
            fixture.density = 0.1;
            fixture.friction = 1;
            fixture.restitution = 0;
            fixture.isSensor = false;
            fixture.groupID = groups::TERRAIN;
            fixture.userData = this;
            body->createFixture(fixture);
        }
    } else if (const auto* one = std::get_if<ShapePtr>(&shape)) {
        PhFixtureDef fixture;
        fixture.shape = one->get();
        fixture.density = 0.1;
        fixture.friction = 1;
        fixture.restitution = 0;
        fixture.isSensor = isSensor;
        fixture.groupID = groups::INHERIT;
        fixture.userData = this;
        body->createFixture(fixture);
    }
    // The definition is kept because later code asks it for the body's type, friction and
    // bounciness, for example before scaling.
    bodyDef = std::make_shared<PhBodyDef>(def);
    // Such a body has no mass data of its own definition: keep what its first shapes gave it, so a
    // fixture rebuild and the body scaling work as for a defined body.
    bodyScale = {1, 1};
    if (body) {
        md = PhMassData{};
        body->getMassData(*md);
    }
}

void Actor::initFromBody(const std::shared_ptr<PhBodyDef>& def) {
    // Makes only the body: no fixture is added and md is not filled, so a later fixture rebuild
    // leaves the mass alone unless md was set elsewhere.
    def->allowSleep = false;
    def->userData = this;
    bodyDef = def;
    body = makeBody(engine, *def, touching);
    if (!body) {
        traceNoBody(*this);
    }
}

std::shared_ptr<PhPolygonShape> Actor::createBox(double width, double height) {
    auto box = std::make_shared<PhPolygonShape>();
    // setAsBox takes half sides: a box 32 pixels wide passes 16 pixels, converted to physical
    // units.
    box->setAsBox(toPhysical(width * 0.5), toPhysical(height * 0.5));
    return box;
}

void Actor::scaleShape(PhShape& shape, const PhVec2& centre, double factor) {
    // A circle changes its radius but keeps its place. A polygon moves its vertices away from the
    // centre: with the centre at 1 and factor 2, a vertex at 3 goes to 5.
    if (auto* circle = dynamic_cast<PhCircleShape*>(&shape)) {
        circle->setRadius(circle->getRadius() * factor);
    } else if (auto* polygon = dynamic_cast<PhPolygonShape*>(&shape)) {
        std::vector<PhVec2> vertices;
        for (int i = 0; i < polygon->getVertexCount(); ++i) {
            const PhVec2& v = polygon->getVertices()[static_cast<std::size_t>(i)];
            vertices.emplace_back((v.x - centre.x) * factor + centre.x, (v.y - centre.y) * factor + centre.y);
        }
        polygon->setAsArray(vertices);
    }
}

void Actor::addAnim(const std::shared_ptr<actor::Animation>& animation) {
    // The simple modes need mask lists and mode 0 needs fixture definitions; each actor registers
    // only the kind its mode uses. An animation without physics shapes gets no entry in shapeMap.
    if (physicsMode != 0) {
        addMaskList(*animation);
    } else if (!animation->physicsShapes.isEmpty()) {
        FixtureDefList list;
        for (auto item : animation->physicsShapes) {
            list.push_back(item.value);
        }
        shapeMap[animation->animName] = std::move(list);
    }
    // The animation data is shared, while the display wrapper is made afresh for each actor, which
    // keeps playback separate. A repeated name replaces the earlier entry.
    animationMap[animation->animName] = std::make_shared<BitmapAnimation>(animation);
    originMap[animation->animName] = PhVec2(animation->originX, animation->originY);
}

void Actor::addAnimation(const std::string& name, std::shared_ptr<platform::display::DisplayObject> display) {
    // Neither shapes nor an origin are recorded for such an entry. switchAnimation accepts it only
    // when it is a BitmapAnimation.
    animationMap[name] = std::move(display);
}

void Actor::initScripts() {
    // A mode 2 actor runs no behaviours, and with handlesCollisions off deliverEvents passes over
    // pairs that include it.
    if (physicsMode == 2) {
        handlesCollisions = false;
        return;
    }
    handlesCollisions = true;
    behaviors->initScripts();
    runtime::Array* callbacks = whenCreatedListeners.ifArray();
    // The size is read again on each round because a callback gets the list and may change it.
    // With f and g listed, f removing itself leaves g in slot 0; the index stays at 0 and g still
    // runs.
    std::size_t i = 0;
    while (callbacks && i < callbacks->size()) {
        const std::shared_ptr<runtime::Function> callback = (*callbacks)[i].functionPtr();
        try {
            if (callback) {
                Dynamic args[] = {whenCreatedListeners};
                callback->call(runtime::Args(args, 1));
            }
        } catch (const runtime::TextError& error) {
            // A callback that fails is reported and stepped over, so the ones after it still run.
            runtime::trace(error.text());
            ++i;
            continue;
        }
        // A callback that removed itself is followed by the one that took its place.
        if (i < callbacks->size() && (*callbacks)[i].functionPtr() == callback) {
            ++i;
        }
    }
}

void Actor::destroy() {
    if (destroyed) {
        return;
    }
    // Set before anything is torn down: a nested call then returns at once, and addContact refuses
    // contacts for the dying actor.
    destroyed = true;
    for (auto& [name, display] : animationMap) {
        if (display) {
            display->setVisible(false);
        }
    }
    removeAttachedImages();
    // A label laid out from this actor's anchor would keep the actor alive through it.
    if (label && label->cacheParentAnchor.get() == &cacheAnchor) {
        label->cacheParentAnchor = utils::Utils::zero();
    }
    utils::Utils::removeAllChildren(*this);
    // Contacts are ended one by one while the body still exists, so that the contact listener can
    // reach both sides. The next edge is read first because ending a contact may unlink the
    // current one.
    if (body && physicsMode == 0) {
        for (PhContactEdge* edge = body->getContactList(); edge;) {
            PhContactEdge* next = edge->next;
            PhContactListener::ph_defaultListener.endContact(edge->contact);
            edge = next;
        }
        body->getWorld()->destroyBody(body);
    }
    tweenProps->cancel();
    lastCollided = nullptr;
    animationMap.clear();
    currAnimation = nullptr;
    body = nullptr;
    // The other actors' counterparts would name this actor after it is gone: they are dropped at their
    // next clean-up, unheard.
    clearCollisionInfoList();
    contactCount = collisionsCount = 0;
    sprite = nullptr;
    shapeMap.clear();
    originMap.clear();
    defaultAnim.reset();
    registry = nullptr;
    // The lists stay as empty lists, so the engine's passes can still read them.
    resetListeners();
    emptyList(whenCreatedListeners);
    regionContacts.clear();
    contacts.clear();
    touching.clear();
    // Only the points go back to their pool; the events themselves are released by clearing the
    // table.
    for (auto item : collisions) {
        freePoints(*item.value);
    }
    collisions.clear();
    simpleCollisions.clear();
    // Someone else may still hold the definition, so it must stop naming this actor before it is
    // let go.
    if (bodyDef) {
        bodyDef->userData = nullptr;
        bodyDef = nullptr;
    }
    if (behaviors) {
        behaviors->destroy();
    }
}

void Actor::cancelTweens() {
    tweenProps->cancel();
}

void Actor::resetListeners() {
    // Emptied in place: a reused actor registers its listeners again without allocating.
    for (auto& recorded : allListeners) {
        recorded.second.clear();
    }
    allListenerReferences.clear();
    // whenCreatedListeners is not among these lists; destroy empties it separately.
    for (Dynamic* list : {&whenUpdatedListeners, &whenDrawingListeners, &whenKilledListeners,
                          &mouseOverListeners, &positionListeners, &collisionListeners}) {
        emptyList(*list);
    }
    // These counts decide whether collisions and screen changes are looked at, so they have to
    // fall to zero together with the lists.
    positionListenerCount = collisionListenerCount = 0;
}

void Actor::reloadAnimationGraphics(int animID) {
    if (!sprite) {
        return;
    }
    for (auto item : sprite->animations) {
        // An ID of -1 reloads every animation of the sprite.
        if (animID != -1 && item.value->animID != animID) {
            continue;
        }
        const auto it = animationMap.find(item.value->animName);
        auto display =
            it == animationMap.end() ? nullptr : std::dynamic_pointer_cast<BitmapAnimation>(it->second);
        if (display) {
            display->framesUpdated();
            // Attached images follow the animation on show, so a reload of another one leaves them
            // alone. With -1 the call may repeat, but it returns early while the anchor is
            // unchanged.
            if (animID == -1 || display == currAnimation) {
                updateChildrenPositions();
            }
        }
    }
}

void Actor::updateChildrenPositions() {
    platform::geom::Point anchor;
    if (currAnimation) {
        // The anchor is the animation's position with its signs reversed: a picture at (-16, -8)
        // gives (16, 8). Without an animation it is (0, 0).
        anchor = {-currAnimation->x(), -currAnimation->y()};
    }
    if (anchor.x == cacheAnchor.x && anchor.y == cacheAnchor.y) {
        return;
    }
    // In place: the attached images and the label hold this point as their parent's anchor.
    cacheAnchor = anchor;
    for (const auto& image : attachedImages) {
        if (auto* wrapper = dynamic_cast<graphics::BitmapWrapper*>(image.get())) {
            wrapper->updatePosition();
        }
    }
    if (label) {
        label->updatePosition();
    }
}

void Actor::resetStatics() {
    recycledAnimation = nullptr;
    lastCollided = nullptr;
}

// --- Animations ---

void Actor::switchAnimation(const std::string& name, bool force) {
    // Showing the current animation again does nothing unless forced. An unknown name or an entry
    // of another display kind also leaves the actor as it is.
    if (!force && name == currAnimationName) {
        return;
    }
    const auto found = animationMap.find(name);
    if (found == animationMap.end()) {
        return;
    }
    BitmapAnimation* const anim = dynamic_cast<BitmapAnimation*>(found->second.get());
    if (!anim) {
        return;
    }
    // Held as the display object the map stores: adding it and taking the old one out make no converted
    // copies, each a count change.
    const std::shared_ptr<platform::display::DisplayObject> display = found->second;
    if (currAnimation) {
        if (const int index = getChildIndex(currAnimation.get()); index >= 0) {
            removeChildAt(index);
        }
    }
    // Decided before currAnimationName changes, since the old name is needed for the comparison.
    // Equal single shapes keep their fixtures, and so their contacts survive the switch.
    bool changed = force;
    if (physicsBody() && !force) {
        changed = shapesDiffer(shapesOf(shapeMap, currAnimationName), shapesOf(shapeMap, name));
    }
    currAnimationName = name;
    // The new pointer shares ownership with display but points at the BitmapAnimation found by the
    // cast above, so no second cast is needed.
    currAnimation = std::shared_ptr<BitmapAnimation>(display, anim);
    // Filters and visibility belong to the actor, not to one animation, so they are handed to the
    // one now shown.
    anim->setFilters(bitmapFilters.get());
    anim->setVisible(drawActor);
    addChild(display);
    const auto originIt = originMap.find(name);
    const PhVec2* origin = originIt == originMap.end() ? nullptr : &originIt->second;
    // An animation added without an origin counts as one at its top-left corner.
    const double ox = origin ? origin->x : 0;
    // Measured once: the bounds are worked out afresh at every call, and nothing below changes them.
    const platform::geom::Point size = anim->size();
    const double width = size.x;
    // The distance from the origin to the middle of the picture, in unscaled pixels: a width of 64
    // at SCALE 2 with an origin of 10 gives 64 / 2 * 0.5 - 10 = 6.
    const double cx = width / Engine::SCALE * 0.5 - ox;
    if (changed && physicsBody()) {
        rebuildFixtures(name, origin, cx, size.y / Engine::SCALE * 0.5 - (origin ? origin->y : 0));
    } else if (physicsMode == 1) {
        // The simple mode collides through the new animation's own mask list.
        const auto masks = maskMap.find(name);
        if (masks != maskMap.end()) {
            setShape(masks->second);
            HITBOX = _mask;
        }
    }
    cacheWidth = width / Engine::SCALE;
    cacheHeight = size.y / Engine::SCALE;
    if (body) {
        body->size.set(toPhysical(cacheWidth), toPhysical(cacheHeight));
    }
    if (physicsMode == 0) {
        realX = getX();
        realY = getY();
        // Rebuilt fixtures have their unscaled size, so the actor's scale is put on them again
        // here.
        if (autoScale && body && bodyDef && bodyDef->type != PhBody::ph_staticBody && realScaleX != 0 &&
            realScaleY != 0) {
            scaleBody(realScaleX, realScaleY);
        }
    }
    // Comes after the cached size is set, because setOriginPoint measures the offset from the
    // middle of the new picture.
    if (origin) {
        setOriginPoint(static_cast<int>(origin->x), static_cast<int>(origin->y));
    }
    updateChildrenPositions();
    updateMatrix = true;
    anim->reset();
}

void Actor::clearCollisionEvents() {
    for (auto item : collisions) {
        // The events are let go but not recycled: one that a listener kept lives on, with an empty
        // point list.
        freePoints(*item.value);
        collisions.remove(item.key);
    }
    collisions.clear();
    simpleCollisions.clear();
    contacts.clear();
    touching.clear();
    regionContacts.clear();
    // The counts are reset together with the tables, as innerUpdate uses them to decide whether
    // there is anything to handle.
    contactCount = collisionsCount = 0;
}

void Actor::rebuildFixtures(const std::string& name, const PhVec2* origin, double cx, double cy) {
    // End every contact; remember the regions the actor stood in.
    std::vector<Actor*> regions;
    for (PhContactEdge* edge = body->getContactList(); edge;) {
        PhContactEdge* next = edge->next;
        auto* other = dynamic_cast<Actor*>(edge->other->getUserData());
        if (other && other->isRegion() && edge->contact->isTouching()) {
            // Ending the contact below takes the actor out of the region's contacts, so the region
            // is noted now and tested again once the new fixtures exist.
            regions.push_back(other);
        }
        PhContactListener::ph_defaultListener.endContact(edge->contact);
        edge = next;
    }
    clearCollisionEvents();
    // Takes the head of the list until none is left. A head that is still there after the call
    // means the world refused, and without the break the loop would never end.
    while (PhFixture* fixture = body->getFixtureList()) {
        body->DestroyFixture(fixture);
        if (body->getFixtureList() == fixture) {
            break; // the world is locked
        }
    }
    if (const FixtureDefList* defs = shapesOf(shapeMap, name)) {
        for (const auto& d : *defs) {
            // The values go into a local definition because the animation's own one is shared and
            // must not receive this actor's shift.
            PhFixtureDef f;
            // Friction and bounciness are taken from the body definition only when its friction
            // lies below this bound; otherwise both keep the defaults of PhFixtureDef.
            if (bodyDef && bodyDef->friction < 1.79769313486231e308) {
                f.friction = bodyDef->friction;
                f.restitution = bodyDef->bounciness;
            }
            f.density = d->density;
            f.isSensor = d->isSensor;
            f.groupID = d->groupID;
            f.shape = d->shape;
            // Declared outside the branch that fills it, because f.shape may point to it until
            // createFixture has run.
            PhCircleShape circle;
            if (origin) {
                body->origin.set(toPhysical(-origin->x), toPhysical(-origin->y));
                // The body stands at the origin, so shapes move by the distance from there to the
                // middle of the picture. A vertex at (1, 1) with a shift of (0.5, -0.5) lands at
                // (1.5, 0.5).
                const PhVec2 shift(toPhysical(cx), toPhysical(cy));
                if (const auto* source = dynamic_cast<const PhPolygonShape*>(d->shape)) {
                    std::vector<PhVec2>& moved = scratchVertices();
                    moved.clear();
                    for (int i = 0; i < source->getVertexCount(); ++i) {
                        const PhVec2& v = source->getVertices()[static_cast<std::size_t>(i)];
                        moved.emplace_back(v.x + shift.x, v.y + shift.y);
                    }
                    PhPolygonShape& polygon = scratchPolygon();
                    polygon.setAsVector(moved);
                    f.shape = &polygon;
                } else if (const auto* source = dynamic_cast<const PhCircleShape*>(d->shape)) {
                    circle.setRadius(source->getRadius());
                    circle.setLocalPosition(PhVec2(shift.x + source->getLocalPosition().x,
                                                   shift.y + source->getLocalPosition().y));
                    f.shape = &circle;
                }
            }
            if (PhFixture* fixture = body->createFixture(f)) {
                // contactsToEvents finds the actor through the fixture's user data, so a fixture
                // without it would yield an event with no actor on that side.
                fixture->SetUserData(this);
            }
        }
    }
    // New fixtures are unscaled, hence the scale of 1. A remembered region takes the actor back if
    // the bounding box of its first fixture overlaps that of the actor's first one, a coarser test
    // than the shapes themselves.
    if (PhFixture* first = body->getFixtureList()) {
        bodyScale = {1, 1};
        for (Actor* region : regions) {
            PhFixture* theirs = region->body ? region->body->getFixtureList() : nullptr;
            if (theirs && theirs->m_aabb.testOverlap(first->m_aabb)) {
                region->addActor(this);
            }
        }
    }
    // Done last, so that the kept mass replaces whatever the fixture changes left on the body.
    if (md) {
        body->setMassData(*md);
    }
}

void Actor::switchToDefaultAnimation() {
    if (!defaultAnim) {
        return;
    }
    switchAnimation(*defaultAnim, defaultShapeChanged());
    // The switch returns early when the default is already on show with the right shape, so the
    // frame is put back separately.
    if (currAnimation) {
        currAnimation->setFrame(0);
    }
}

void Actor::keepDefaultAnimation() {
    // Takes a fingerprint for restoreDefaultAnimation: whether the default is on show, which
    // fixture heads the body's list and how many there are.
    m_defaultKept = currAnimation && defaultAnim && currAnimationName == *defaultAnim;
    m_keptFixture = body ? body->getFixtureList() : nullptr;
    m_keptFixtures = body ? body->getFixtureCount() : 0;
}

void Actor::restoreDefaultAnimation() {
    // A different animation, filter, scale, frame or fixture list calls for the full switch. The
    // first test guards the next one, since keepDefaultAnimation sets it only when a default
    // animation exists.
    const bool unchanged = m_defaultKept && currAnimationName == *defaultAnim && !bitmapFilters &&
                           realScaleX == 1 && realScaleY == 1 && currAnimation->getCurrentFrame() == 0 &&
                           !currAnimation->isFinished() &&
                           (body ? body->getFixtureList() : nullptr) == m_keptFixture &&
                           (body ? body->getFixtureCount() : 0) == m_keptFixtures;
    // The fingerprint serves one restore; the next needs keepDefaultAnimation again.
    m_defaultKept = false;
    if (!unchanged) {
        switchToDefaultAnimation();
    } else if (physicsBody() && !body->getWorld()->isLocked() && defaultShapeChanged()) {
        // The switch would have made the same fixtures again, and the world looks for a new fixture's
        // contacts first thing in its next step.
        body->getWorld()->m_flags |= PhWorld::e_newFixture;
    }
}

bool Actor::defaultShapeChanged() const {
    // Outside mode 0 the answer is always yes, which forces the switch and with it, in mode 1, the
    // setting of the mask list.
    if (physicsMode != 0) {
        return true;
    }
    const FixtureDefList* s = defaultAnim ? shapesOf(shapeMap, *defaultAnim) : nullptr;
    const PhFixture* f = body ? body->getFixtureList() : nullptr;
    if (!f) {
        // A body without fixtures needs a rebuild only if the default animation has shapes to give
        // it.
        return s && !s->empty();
    }
    // Only the case of one definition is compared in detail. Missing, empty or multiple
    // definitions count as changed.
    if (!s || s->empty() || s->size() > 1 || !(*s)[0]) {
        return true;
    }
    const PhFixtureDef& d = *(*s)[0];
    if (f->groupID != d.groupID || f->isSensor() != d.isSensor) {
        return true;
    }
    return !sameShape(f->getShape(), d.shape);
}

bool Actor::isAnimationPlaying() const {
    // Needs an animation on show, as do the three frame methods after it: currAnimation is used
    // without a test.
    return !currAnimation->isFinished();
}

int Actor::getCurrentFrame() const {
    return currAnimation->getCurrentFrame();
}

void Actor::setCurrentFrame(int frame) {
    currAnimation->setFrame(frame);
}

int Actor::getNumFrames() const {
    return currAnimation->getNumFrames();
}

// --- The step ---

inline void Actor::moveAndAnimate(double elapsed, bool advance) {
    if (paused) {
        return;
    }
    if (physicsMode != 0) {
        // The body takes care of gravity in mode 0, so only mode 1 adds it here, and not for HUD
        // actors. A gravity of 10 over an elapsed 16 adds 0.16 to the speed.
        if (physicsMode == 1 && !ignoreGravity && !isHUD && engine) {
            xSpeed += elapsed * engine->gravityX * 0.001;
            ySpeed += elapsed * engine->gravityY * 0.001;
        }
        if (xSpeed != 0 || ySpeed != 0) {
            recomputeCol();
            // For an elapsed time equal to STEP_SIZE the factor is 0.1, so a speed of 30 moves the
            // actor by 3.
            const double factor = elapsed * (10.0 / Engine::STEP_SIZE) * 0.01;
            moveActorBy(xSpeed * factor, ySpeed * factor, false);
        }
        if (rSpeed != 0) {
            realAngle += rSpeed * elapsed * 0.001;
        }
        // Applied after the turn, so any spin picked up since the last step is undone before it is
        // drawn.
        if (fixedRotation) {
            realAngle = 0;
            rSpeed = 0;
        }
    } else if (body) {
        // The body is the source in this mode: its position is converted to pixels and its angle
        // to degrees, overwriting the real fields.
        realX = body->getPosition().x * Engine::physicsScale;
        realY = body->getPosition().y * Engine::physicsScale;
        recomputeCol();
        realAngle = body->getAngle() * DEG;
    }
    // Comparing with the last step also catches changes made by methods that do not set
    // updateMatrix themselves, such as rotate. The flag is only raised here, never lowered.
    if (realX != lastX || realY != lastY || realAngle != lastAngle || realScaleX != lastScale.x ||
        realScaleY != lastScale.y) {
        updateMatrix = true;
    }
    lastX = realX;
    lastY = realY;
    lastAngle = realAngle;
    lastScale = {realScaleX, realScaleY};
    // A caller can move the actor without advancing its animation by passing advance as false.
    if (advance && currAnimation) {
        currAnimation->update(elapsed);
    }
}

void Actor::innerUpdate(double elapsed, bool hudCheck) {
    // With hudCheck set, HUD and always simulated actors are passed over; without it they are
    // updated like the others.
    if (paused || isCamera || dying || dead || destroyed || (hudCheck && (isHUD || alwaysSimulate))) {
        return;
    }
    // A listener may destroy this actor or let go of it: held for the step.
    const std::shared_ptr<platform::display::DisplayObject> hold = weak_from_this().lock();
    // Unwatched, the mouse state stays where it is: a listener added later is told of the mouse from there.
    if (const runtime::Array* watching = mouseOverListeners.ifArray(); watching && !watching->empty()) {
        updateMouse();
    }
    // Without contacts or events the handling has nothing to do: most actors then skip the look-up of
    // their listeners.
    if (physicsMode == 0 && (contactCount > 0 || collisionsCount > 0) && someoneListensForCollisions()) {
        // Runs before the motion, on the contacts already recorded in touching.
        handleCollisions();
    }
    if (destroyed) {
        return;
    }
    moveAndAnimate(elapsed, true);
    // The simple mode's events, made by the masks' collision during the motion.
    if (physicsMode == 1) {
        if (someoneListensForCollisions()) {
            handleCollisionsSimple();
        }
        // Runs even when nobody listens, since entries marked for removal would otherwise pile up.
        disposeRemovedCollisionInfo();
    }
    if (destroyed) {
        return;
    }
    if (physicsMode != 2) {
        Engine::dispatchKept(updateCall, elapsed, whenUpdatedListeners, "invokeListeners2");
    }
    if (destroyed) {
        return;
    }
    // The screen test is skipped when neither this actor nor its group or type is watched.
    // lastScreenState and lastSceneState then keep their old values.
    bool positionWatched = positionListenerCount > 0;
    if (!positionWatched && engine && engine->typeGroupPositionListeners &&
        !engine->typeGroupPositionListeners->empty()) {
        const auto& table = *engine->typeGroupPositionListeners;
        // One table serves groups and types: GROUP_OFFSET shifts the group keys, so group 3 and
        // type 3 do not share an entry.
        positionWatched = table.count(groupID + GROUP_OFFSET) > 0 || table.count(typeID) > 0;
    }
    if (positionWatched) {
        checkScreenState();
    }
    if (label && !destroyed) {
        label->setAlpha(alpha());
    }
}

bool Actor::someoneListensForCollisions() const {
    // The actor's own count is the cheapest test; only without it are the engine's entries for the
    // type and the group looked up.
    if (collisionListenerCount > 0) {
        return true;
    }
    if (!engine || !engine->collisionListeners) {
        return false;
    }
    const auto& table = *engine->collisionListeners;
    return table.count(typeID) > 0 || table.count(groupID + GROUP_OFFSET) > 0;
}

void Actor::updateMouse() {
    // Listeners hear 1 on entry, 3 on a press, 4 while the button is held, 5 on release and -1 on
    // leaving; 2 and 0 are set silently. Entering with a press gives 1 and then 3 in one step, and
    // the next step passes through a silent 2 to 4. After leaving, -1 falls to 0 one step later.
    if (isMouseOver()) {
        if (mouseState < 1) {
            mouseState = 1;
            Engine::invokeListeners2(mouseOverListeners, mouseState);
        } else {
            mouseState = 2;
        }
        if (Input::mousePressed) {
            mouseState = 3;
            Engine::invokeListeners2(mouseOverListeners, mouseState);
        } else if (Input::mouseDown) {
            mouseState = 4;
            Engine::invokeListeners2(mouseOverListeners, mouseState);
        }
        if (Input::mouseReleased) {
            mouseState = 5;
            Engine::invokeListeners2(mouseOverListeners, mouseState);
        }
    } else if (mouseState > 0) {
        mouseState = -1;
        Engine::invokeListeners2(mouseOverListeners, mouseState);
    } else if (mouseState == -1) {
        mouseState = 0;
    }
}

void Actor::handleCollisions() {
    contactsToEvents();
    deliverEvents();
}

void Actor::contactsToEvents() {
    if (contactCount <= 0) {
        return;
    }
    // Each touch either refreshes its event or gets a new one. A refresh changes only the points:
    // the sides and kinds stay as they were found when the event was made.
    PhWorldManifold& manifold = sharedManifold();
    // Nothing called from here reaches outside code, so the list stays as it is while it is walked.
    for (Touch& touch : touching) {
        PhContact* c = touch.contact;
        // A contact with a sensor has no points and leaves the shared manifold as the last contact left it.
        const bool hasPoints = c->getManifold().m_pointCount > 0;
        if (hasPoints) {
            c->getWorldManifold(manifold);
        }
        // The key lies apart from what the refresh reads: read only for an event still to be found or made.
        const int k = touch.event ? -1 : c->key;
        if (!touch.event) {
            // The touch remembers the event by a bare pointer. It stays good because removeContact
            // takes the event out of the table and drops the touch in the same call.
            if (CollisionPtr* known = collisions.find(k)) {
                touch.event = known->get();
            }
        }
        if (touch.event) {
            actor::Collision::PointList& points = *touch.event->points;
            std::size_t j = 0;
            // A point with a zero coordinate is an unused slot and is skipped. Known points are
            // overwritten in place, and j counts those still in use.
            for (const PhVec2& p : manifold.m_points) {
                if (!hasPoints || p.x == 0 || p.y == 0) {
                    continue;
                }
                if (j < points.size()) {
                    actor::CollisionPoint& point = *points[j];
                    point.x = p.x;
                    point.y = p.y;
                    point.normalX = manifold.m_normal.x;
                    point.normalY = manifold.m_normal.y;
                } else {
                    points.push_back(
                        actor::CollisionPoint::get(p.x, p.y, manifold.m_normal.x, manifold.m_normal.y));
                }
                ++j;
            }
            // Surplus points go back to the pool: with two stored and one live, j is 1 and the
            // second is freed.
            while (points.size() > j) {
                actor::CollisionPoint::free(std::move(points.back()));
                points.pop_back();
            }
            continue;
        }
        PhFixture* fixtureA = c->getFixtureA();
        PhFixture* fixtureB = c->getFixtureB();
        auto* a = dynamic_cast<Actor*>(fixtureA->getUserData());
        auto* b = dynamic_cast<Actor*>(fixtureB->getUserData());
        // The contact may name this actor on either side, so the event is filled from this actor's
        // point of view while actorA and actorB keep the contact's order.
        const bool thisIsA = a == this;
        Actor* other = thisIsA ? b : a;
        PhFixture* thisShape = thisIsA ? fixtureA : fixtureB;
        PhFixture* otherShape = thisIsA ? fixtureB : fixtureA;
        // From the pool, as blank as a new event. A pooled event's points may still be shared with a
        // mirror somebody keeps: this contact's points then go into a list of its own.
        CollisionPtr e = actor::Collision::get();
        e->groupA = e->groupB = 0;
        if (e->points.use_count() != 1) {
            e->points = std::make_shared<actor::Collision::PointList>();
        }
        e->otherActor = other;
        e->otherShape = otherShape;
        e->thisActor = this;
        e->thisShape = thisShape;
        e->actorA = a;
        e->actorB = b;
        // The table owns the event; touch.event is only a shortcut that spares the look-up in
        // later steps.
        collisions.set(k, e);
        touch.event = e.get();
        ++collisionsCount;
        // Flags named for this side describe the other actor, and those named for the other side
        // describe this one. They are only ever switched on, so running this once per point does
        // no harm.
        auto setKinds = [&] {
            if (other) {
                e->thisCollidedWithActor |= other->groupID != groups::REGIONS &&
                                            other->groupID != groups::TERRAIN && !other->isTerrainRegion;
                e->thisCollidedWithTerrain |= other->isTerrainRegion;
                e->thisCollidedWithTile |= other->groupID == groups::TERRAIN;
            }
            e->otherCollidedWithActor |=
                groupID != groups::REGIONS && groupID != groups::TERRAIN && !isTerrainRegion;
            e->otherCollidedWithTerrain |= isTerrainRegion;
            e->otherCollidedWithTile |= groupID == groups::TERRAIN;
            e->thisCollidedWithSensor |= otherShape->isSensor();
            e->otherCollidedWithSensor |= thisShape->isSensor();
        };
        // A contact without points has no usable normal, so only the kinds are set and no side is
        // marked.
        if (!hasPoints) {
            setKinds();
            continue;
        }
        const double nx = manifold.m_normal.x;
        const double ny = manifold.m_normal.y;
        // The normal points from A to B: a side is seen with the signs of A's body, reversed for B's.
        const double sideThis = body == fixtureA->getBody() ? 1 : -1;
        const double sideOther = other && other->body == fixtureA->getBody() ? 1 : -1;
        for (const PhVec2& p : manifold.m_points) {
            // When this actor's own shape is a sensor no points or sides are recorded, though the
            // kinds still are.
            const bool record = p.x != 0 && p.y != 0 && !thisShape->isSensor();
            if (record) {
                e->points->push_back(actor::CollisionPoint::get(p.x, p.y, nx, ny));
                // With a normal of (0, 1) and this actor as A, ny * 1 is positive and
                // thisFromBottom is set. The other body is B, so ny * -1 is negative and
                // otherFromTop is set.
                e->thisFromBottom |= ny * sideThis > 0;
                e->thisFromTop |= ny * sideThis < 0;
                e->thisFromLeft |= nx * sideThis < 0;
                e->thisFromRight |= nx * sideThis > 0;
                e->otherFromBottom |= ny * sideOther > 0;
                e->otherFromTop |= ny * sideOther < 0;
                e->otherFromLeft |= nx * sideOther < 0;
                e->otherFromRight |= nx * sideOther > 0;
            }
            if (record || thisShape->isSensor()) {
                setKinds();
            }
        }
    }
}

void Actor::deliverEvents() {
    if (collisionsCount <= 0) {
        return;
    }
    // The kept arguments, or for a delivery nested in one of their calls, arguments of its own. They hold
    // the event for the calls (a listener may end the contact), and the list (a listener may replace it).
    std::optional<ListenerCall> nested;
    ListenerCall& call = collisionCall.busy ? nested.emplace() : collisionCall;
    const ListenerCall::Running running(call);
    for (auto item : collisions) {
        actor::Collision* e = item.value.get();
        Actor* other = e->otherActor;
        // Both sides have to take part: one actor with handlesCollisions off silences the pair,
        // and an event without another actor is skipped.
        if (!e->thisActor || !other || !e->thisActor->handlesCollisions || !other->handlesCollisions) {
            continue;
        }
        // The kept argument is replaced only when it holds a different event, which spares a new
        // value for repeated deliveries.
        if (call.args[0].ifObject() != e) {
            call.args[0] = Dynamic(item.value);
        }
        // Held for the calls: a listener may destroy the other actor.
        const std::shared_ptr<platform::display::DisplayObject> holdOther = other->weak_from_this().lock();
        lastCollided = other;
        if (call.args[1].ifArray() != collisionListeners.ifArray()) {
            call.args[1] = collisionListeners;
        }
        // The actor's own listeners hear the event first; the engine gets it afterwards, if the
        // contact outlived them.
        Engine::dispatch(call.args[1], call.args.data(), 1, "invokeListeners2");
        // A contact ended by a listener (a destroyed actor ends all of its contacts) may have taken its
        // fixtures with it: the event is then not dispatched further.
        // The walk keeps the entry where it is, and taking it out of the table empties it.
        if (destroyed || item.value.get() != e) {
            releaseEnded(call.args[0], e);
            if (destroyed) {
                return;
            }
            continue;
        }
        if (engine) {
            engine->handleCollision(*this, item.value);
        }
        // Tested again because the engine's handling can also end the contact or destroy this
        // actor.
        if (destroyed || item.value.get() != e) {
            releaseEnded(call.args[0], e);
        }
        if (destroyed) {
            return;
        }
    }
}

void Actor::handleCollisionsSimple() {
    if (collisionsCount < 1) {
        return;
    }
    for (auto item : simpleCollisions) {
        // The copy keeps the event alive while listeners run, even if one of them takes it out of
        // the table.
        const CollisionPtr e = item.value;
        if (e->remove) {
            continue;
        }
        lastCollided = e->otherActor;
        Engine::invokeListeners2(collisionListeners, Dynamic(e));
        if (destroyed) {
            return;
        }
        if (engine) {
            engine->handleCollision(*this, e);
        }
    }
}

void Actor::disposeRemovedCollisionInfo() {
    if (collisionsCount < 1) {
        return;
    }
    int m = -1;
    for (auto item : simpleCollisions) {
        if (item.value->remove) {
            simpleCollisions.remove(item.key);
        } else {
            m = std::max(m, item.key);
        }
    }
    // The count becomes the highest remaining key plus one, not the number of entries: with keys 0
    // and 2 left it is 3, and with none left it is 0.
    collisionsCount = m + 1;
}

void Actor::internalUpdate(double elapsed, bool advance) {
    // Moves the actor without delivering events or calling update listeners, and without the tests
    // innerUpdate makes first, apart from the one for paused.
    moveAndAnimate(elapsed, advance);
}

void Actor::checkScreenState() {
    const bool onScreen = isOnScreen();
    const bool inScene = onScreen || isInScene();
    // Only changes are reported as true: off screen last time and on screen now gives
    // enteredScreen, while staying on screen gives neither flag. The stored states are renewed
    // after the listeners have run.
    const bool enteredScreen = onScreen && !lastScreenState;
    const bool exitedScreen = !onScreen && lastScreenState;
    const bool enteredScene = inScene && !lastSceneState;
    const bool exitedScene = !inScene && lastSceneState;
    Engine::invokeListeners5(positionListeners, enteredScreen, exitedScreen, enteredScene, exitedScene);
    if (engine && engine->typeGroupPositionListeners) {
        const auto& table = *engine->typeGroupPositionListeners;
        // The group's listeners are called before the type's, and a key without an entry is
        // skipped.
        for (const int key : {groupID + GROUP_OFFSET, typeID}) {
            const auto it = table.find(key);
            if (it != table.end()) {
                Engine::invokeListeners6(it->second, asValue(), enteredScreen, exitedScreen, enteredScene,
                                         exitedScene);
            }
        }
    }
    lastScreenState = onScreen;
    lastSceneState = inScene;
}

bool Actor::isOnScreen() const {
    // In mode 0 an actor without an active body counts as absent, wherever its coordinates lie.
    if (physicsMode == 0 && (!body || !body->isActive())) {
        return false;
    }
    const double x = getX(true);
    const double y = getY(true);
    // The camera is brought to unscaled units first. A camera at 200 with SCALE 2 gives 100; with
    // a screen 320 wide and no padding, an actor is visible while its right edge reaches 100 and
    // its left edge is below 420.
    const double cx = Engine::cameraX / Engine::SCALE;
    const double cy = Engine::cameraY / Engine::SCALE;
    return x + cacheWidth >= cx - Engine::paddingLeft && y + cacheHeight >= cy - Engine::paddingTop &&
           x < cx + Engine::screenWidth + Engine::paddingRight &&
           y < cy + Engine::screenHeight + Engine::paddingBottom;
}

bool Actor::isInScene() const {
    if (physicsMode == 0 && (!body || !body->isActive())) {
        return false;
    }
    const double x = getX(true);
    const double y = getY(true);
    // Touching the scene's edge from the left or the top still counts as inside, whereas starting
    // exactly at its width or height does not.
    return x + cacheWidth >= 0 && y + cacheHeight >= 0 && x < Engine::sceneWidth && y < Engine::sceneHeight;
}

void Actor::addContact(PhContact* contact) {
    if (destroyed) {
        return;
    }
    // The contact goes into the table for look-ups by key and into the list that the step walks.
    // Its event stays null until contactsToEvents finds or makes one.
    contacts.set(contact->key, contact);
    touching.push_back({contact, nullptr});
    ++contactCount;
}

void Actor::forgetTouch(const PhContact* contact) {
    // Matched by the contact's address rather than its key, and only the first match is erased.
    // The other touches keep their order.
    for (auto it = touching.begin(); it != touching.end(); ++it) {
        if (it->contact == contact) {
            touching.erase(it);
            return;
        }
    }
}

void Actor::removeContact(PhContact* contact) {
    const int k = contact->key;
    if (CollisionPtr* event = collisions.find(k)) {
        // Holds the event while it leaves the table, since its points and its use count are still
        // needed afterwards.
        CollisionPtr held = *event;
        collisions.remove(k);
        --collisionsCount;
        freePoints(*held);
        // The kept call arguments let go of the event now rather than at the next delivery.
        if (!collisionCall.busy &&
            collisionCall.args[0].ifObject() == static_cast<runtime::Object*>(held.get())) {
            collisionCall.args[0] = Dynamic();
        }
        // Back to the pool unless a listener kept it.
        if (held.use_count() == 1) {
            actor::Collision::recycle(std::move(held));
        }
    }
    // The count falls only when an entry was really there, so a second end of the same contact
    // does not lower it twice.
    if (contacts.remove(k)) {
        --contactCount;
    }
    // Also without an entry in the table: the list never keeps an event the table let go of.
    forgetTouch(contact);
}

void Actor::addRegionContact(PhContact* contact) {
    if (!destroyed) {
        // Stored by key, so reporting the same contact again just overwrites its entry.
        regionContacts[contact->key] = contact;
    }
}

void Actor::removeRegionContact(PhContact* contact) {
    regionContacts.erase(contact->key);
}

// --- Placement ---

double Actor::getX(bool round) const {
    double result;
    // Returns the left edge. Fields and ordinary bodies subtract the half width and the origin
    // offset: a position of 100, a half width of 16 and an offset of 4 give 80. Regions subtract
    // half the cached width only.
    if (Engine::NO_PHYSICS || physicsMode != 0 || !body) {
        result = realX - halfWidth() - currOffset.x;
    } else if (region || isTerrainRegion) {
        result = Engine::toPixelUnits(body->getPosition().x) - cacheWidth * 0.5;
    } else {
        result = body->getPosition().x * Engine::physicsScale - halfWidth() - currOffset.x;
    }
    return round ? rounded(result) : result;
}

double Actor::getY(bool round) const {
    double result;
    // Works like getX on the other axis and returns the top edge.
    if (Engine::NO_PHYSICS || physicsMode != 0 || !body) {
        result = realY - halfHeight() - currOffset.y;
    } else if (region || isTerrainRegion) {
        result = Engine::toPixelUnits(body->getPosition().y) - cacheHeight * 0.5;
    } else {
        result = body->getPosition().y * Engine::physicsScale - halfHeight() - currOffset.y;
    }
    return round ? rounded(result) : result;
}

void Actor::setXY(double x, double y, bool resetSpeed, bool noCollision) {
    if (physicsMode == 2) {
        realX = halfWidth() + x + currOffset.x;
        realY = halfHeight() + y + currOffset.y;
        recomputeCol();
    } else if (physicsMode == 1) {
        // The wanted corner is turned into a distance from the present position: for x = 50 with a
        // half width of 16, no offset and realX at 60, the move is 6.
        moveActorBy(halfWidth() + x + currOffset.x - realX, halfHeight() + y + currOffset.y - realY,
                    noCollision || !continuousCollision, false);
        if (colX == 0 && colY == 0) {
            recomputeCol();
        }
    } else if (body) {
        body->setPosition(bodyPositionFor(x, y));
        if (resetSpeed) {
            body->setLinearVelocity(zero);
        }
    }
    // With snapOnSet the drawn position is taken from the real fields at once instead of being
    // approached by smoothAxis.
    if (snapOnSet) {
        drawX = realX;
        drawY = realY;
    }
    updateMatrix = true;
}

const PhVec2& Actor::bodyPositionFor(double x, double y) {
    // For regions x and y name the centre, although getX returns their left edge. The result
    // refers to dummy, so it has to be used before another method writes to that vector.
    const bool centred = region || isTerrainRegion;
    dummy.x = toPhysical(centred ? x : halfWidth() + x + currOffset.x);
    dummy.y = toPhysical(centred ? y : halfHeight() + y + currOffset.y);
    return dummy;
}

void Actor::setPooledXY(double x, double y) {
    if (!physicsBody()) {
        setXY(x, y, false, true);
        return;
    }
    // The proxies stay where they are until the body is deactivated: taken out there first, they would
    // leave the broad phase's boxes stretched to the pool's corner, which makes every later query slower.
    body->setPositionFast(bodyPositionFor(x, y));
    if (snapOnSet) {
        drawX = realX;
        drawY = realY;
    }
    updateMatrix = true;
}

void Actor::resetReal(double x, double y) {
    // Writes the fields only; a body, if there is one, stays where it is.
    realX = x;
    realY = y;
    recomputeCol();
}

void Actor::setAngle(double angle, bool inRadians) {
    // The fields keep degrees and the body keeps radians, so the angle is converted on its way to
    // whichever holds it.
    if (physicsMode != 0) {
        realAngle = inRadians ? angle * DEG : angle;
    } else if (body) {
        body->setAngle(inRadians ? angle : angle * RAD);
    }
    updateMatrix = true;
}

void Actor::setOriginPoint(int x, int y) {
    const bool rigid = physicsBody();
    PhVec2 own(toPhysical(realX), toPhysical(realY));
    // p is the body's own position vector, or a local copy made from the real fields. The
    // arithmetic below therefore works for both, in physical units.
    PhVec2& p = rigid ? body->getPosition() : own;
    const platform::geom::Point old = currOffset;
    const double theta = rigid ? body->getAngle() : realAngle * RAD;
    const int deg = runtime::Numbers::toInt(theta * DEG);
    // The offset is measured from the middle of the picture: an origin of 20 in a width of 32
    // gives 20 - 16 = 4.
    const int ox = runtime::Numbers::toInt(x - cacheWidth * 0.5);
    const int oy = runtime::Numbers::toInt(y - cacheHeight * 0.5);
    const bool offsetChanged = ox != runtime::Numbers::toInt(old.x) || oy != runtime::Numbers::toInt(old.y);
    if (offsetChanged && deg != 0) {
        // Keep the rotated picture in place: move the rotation point by the difference of where the old and
        // the new origin put the top-left corner, to whole pixels.
        const double a1 = std::atan2(-old.y, -old.x);
        const double r1 = std::sqrt(old.x * old.x + old.y * old.y);
        const double A = rounded(std::cos(a1 + theta) * r1 + currOrigin.x);
        const double B = rounded(std::sin(a1 + theta) * r1 + currOrigin.y);
        // The same rotation as for the old origin, written with an angle and a length: the
        // reversed offset is turned by theta and added to the new origin.
        const double a2 = std::atan2(-static_cast<double>(oy), -static_cast<double>(ox));
        const double r2 = std::sqrt(static_cast<double>(ox) * ox + static_cast<double>(oy) * oy);
        const double E = rounded(std::cos(a2 + theta) * r2 + x);
        const double F = rounded(std::sin(a2 + theta) * r2 + y);
        // Take a 32 by 32 picture turned by 90 degrees whose origin goes from (16, 16) to (20,
        // 16). A, B are 16, 16 and E, F are 20, 12, so p moves by (-4, 4). The plain offset added
        // below is (4, 0), which makes (0, 4): the new offset turned by 90 degrees.
        p.x += toPhysical(A - E);
        p.y += toPhysical(B - F);
    }
    currOrigin = {static_cast<double>(x), static_cast<double>(y)};
    currOffset = {static_cast<double>(ox), static_cast<double>(oy)};
    p.x += toPhysical(ox - old.x);
    p.y += toPhysical(oy - old.y);
    if (rigid) {
        // p is the vector that setPosition is about to write, so it is given a copy. The call is
        // still needed so that the body itself carries out the move.
        const PhVec2 moved = p;
        body->setPosition(moved);
    } else {
        realX = Engine::toPixelUnits(p.x);
        realY = Engine::toPixelUnits(p.y);
    }
    resetOrigin = true;
}

// --- Drawing matrix, tween callbacks and body scaling ---

void Actor::smoothAxis(double real, double& drawn, double& distance) const {
    // With moveMultiplier 0.5, minMove 1 and maxMove 100, a distance of 10 moves 5, one of 1.5
    // moves the minimum of 1, and one of 0.5 or 150 goes straight to the real position. The
    // minimum step cannot overshoot, as it is used only when the distance is larger.
    distance = real - drawn;
    const double step = moveMultiplier * distance;
    if (distance > minMove) {
        if (step > minMove) {
            drawn = distance > maxMove ? real : drawn + step;
        } else {
            drawn += minMove;
        }
    } else if (distance < -minMove) {
        if (step < -minMove) {
            drawn = distance < -maxMove ? real : drawn + step;
        } else {
            drawn -= minMove;
        }
    } else {
        drawn = real;
    }
}

void Actor::updateDrawingMatrix(bool force) {
    if (paused && !force) {
        return;
    }
    if (smoothMove) {
        // The first drawing starts at the real position, so the actor does not glide in from
        // wherever drawX and drawY stood.
        if (!firstMove) {
            drawX = realX;
            drawY = realY;
            firstMove = true;
        }
        smoothAxis(realX, drawX, moveXDistance);
        smoothAxis(realY, drawY, moveYDistance);
    } else if (physicsMode != 0 || !body) {
        drawX = realX;
        drawY = realY;
    } else {
        // Read from the body rather than from realX, which is only as fresh as the last
        // moveAndAnimate.
        drawX = body->getPosition().x * Engine::physicsScale;
        drawY = body->getPosition().y * Engine::physicsScale;
    }
    // The turning point relative to the middle of the picture, in scaled pixels: an origin of 20
    // in a width of 32 at SCALE 2 gives 8.
    transformPoint = {Engine::SCALE * (currOrigin.x - cacheWidth * 0.5),
                      Engine::SCALE * (currOrigin.y - cacheHeight * 0.5)};
    // The order matters: the origin is moved to zero, scaled and turned there, and only then
    // carried to its place. Moving first would swing the actor around the wrong point.
    transformMatrix.identity();
    transformMatrix.translate(-transformPoint.x, -transformPoint.y);
    transformMatrix.scale(realScaleX, realScaleY);
    if (realAngle != 0) {
        transformMatrix.rotate(realAngle * RAD);
    }
    // Rounding comes before the scale, so 10.4 at SCALE 2 is drawn at 20 instead of 20.8.
    if (Config::pixelsnap) {
        transformMatrix.translate(rounded(drawX) * Engine::SCALE, rounded(drawY) * Engine::SCALE);
    } else {
        transformMatrix.translate(drawX * Engine::SCALE, drawY * Engine::SCALE);
    }
    setTransformMatrix(transformMatrix);
}

void Actor::updateTweenXY() {
    const double x = tweenProps->xy->value1();
    const double y = tweenProps->xy->value2();
    if (physicsMode != 0) {
        // The tween gives a corner position, so the actor moves by the difference from its present
        // corner.
        moveActorBy(x - getX(false), y - getY(false), false);
        updateMatrix = true;
    } else {
        setXY(x, y);
    }
    if (tweenProps->xy->finished()) {
        recomputeCol();
    }
}

void Actor::updateTweenAngle() {
    const double value = tweenProps->angle->value();
    if (physicsMode != 0) {
        realAngle = value;
    } else if (body) {
        body->setAngle(value * RAD);
    }
    updateMatrix = true;
}

void Actor::updateTweenAlpha() {
    setAlpha(tweenProps->alpha->value());
}

void Actor::updateTweenScaleXY() {
    realScaleX = tweenProps->realScaleXY->value1();
    realScaleY = tweenProps->realScaleXY->value2();
    updateBodyScale();
}

void Actor::updateBodyScale() {
    // A zero scale is kept out because scaleBody stores the scale and divides by it the next time.
    // Static bodies are never rescaled.
    if (autoScale && physicsBody() && bodyDef && bodyDef->type != PhBody::ph_staticBody && realScaleX != 0 &&
        realScaleY != 0) {
        scaleBody(realScaleX, realScaleY);
    }
}

void Actor::scaleBody(double scaleX, double scaleY) {
    if (!body) {
        return;
    }
    // Copied first, so that every fixture is scaled about the same centre. The scale asked for is
    // absolute and the shapes already carry bodyScale, so going from 2 to 3 multiplies by 1.5.
    const PhVec2 c = body->getLocalCenter();
    const double bx = bodyScale.x;
    const double by = bodyScale.y;
    for (PhFixture* fixture = body->getFixtureList(); fixture; fixture = fixture->getNext()) {
        if (auto* circle = dynamic_cast<PhCircleShape*>(fixture->getShape())) {
            const PhVec2& p = circle->getLocalPosition();
            const double rx = scaleX / bx;
            const double ry = scaleY / by;
            // Both ratios move the circle's centre, but only the horizontal one changes its
            // radius, since a circle cannot be stretched along one axis.
            circle->setLocalPosition(PhVec2(c.x + (p.x - c.x) * rx, c.y + (p.y - c.y) * ry));
            circle->setRadius(circle->getRadius() * std::abs(rx));
        } else if (auto* polygon = dynamic_cast<PhPolygonShape*>(fixture->getShape())) {
            // An axis is mirrored only when its sign differs from the scale already applied; the
            // sizes are therefore worked out without signs.
            const bool flipX = (scaleX < 0 && bx > 0) || (scaleX > 0 && bx < 0);
            const bool flipY = (scaleY < 0 && by > 0) || (scaleY > 0 && by < 0);
            std::vector<PhVec2>& vertices = scratchVertices();
            vertices.clear();
            for (int i = 0; i < polygon->getVertexCount(); ++i) {
                const PhVec2& v = polygon->getVertices()[static_cast<std::size_t>(i)];
                double wx = (v.x - c.x) * std::abs(scaleX) / std::abs(bx);
                double wy = (v.y - c.y) * std::abs(scaleY) / std::abs(by);
                if (flipX) {
                    wx = -wx;
                }
                if (flipY) {
                    wy = -wy;
                }
                vertices.emplace_back(c.x + wx, c.y + wy);
            }
            // One mirrored axis turns the winding round: reverse it back.
            if (flipX != flipY) {
                std::reverse(vertices.begin(), vertices.end());
            }
            polygon->setAsVector(vertices);
        }
    }
    // Stored after the loop, because each fixture has to be scaled from the same old value.
    bodyScale = {scaleX, scaleY};
}

// --- Identity, position, velocity and forces ---

int Actor::getGroupID() const {
    return physicsBody() ? body->groupID : groupID;
}

double Actor::getPhysicsWidth() const {
    return cacheWidth / Engine::physicsScale;
}

double Actor::getPhysicsHeight() const {
    return cacheHeight / Engine::physicsScale;
}

double Actor::getXCenter() const {
    if (physicsBody()) {
        // A body's centre of mass is converted and rounded to whole pixels, while the simple modes
        // return the field unrounded.
        return rounded(Engine::toPixelUnits(body->getWorldCenter().x) - currOffset.x);
    }
    return realX - currOffset.x;
}

double Actor::getYCenter() const {
    if (physicsBody()) {
        return rounded(Engine::toPixelUnits(body->getWorldCenter().y) - currOffset.y);
    }
    return realY - currOffset.y;
}

double Actor::getScreenX() const {
    // A HUD actor's coordinates are already those of the screen. For others the camera is taken
    // off: x = 150 with the camera at 200 and SCALE 2 gives 50.
    return isHUD ? getX(true) : getX(true) - Engine::cameraX / Engine::SCALE;
}

double Actor::getScreenY() const {
    return isHUD ? getY(true) : getY(true) - Engine::cameraY / Engine::SCALE;
}

void Actor::setX(double x, bool resetSpeed, bool noCollision) {
    if (physicsMode == 2) {
        realX = halfWidth() + x + currOffset.x;
        recomputeCol();
    } else if (physicsMode == 1) {
        // The other axis gets a distance of 0, so only x changes.
        moveActorBy(halfWidth() + x + currOffset.x - realX, 0, noCollision || !continuousCollision, false);
    } else if (body) {
        // A region takes x as its centre, other actors as their left edge. The body's present y is
        // put back unchanged, as setPosition needs both coordinates.
        const double t = region || isTerrainRegion ? x : x + halfWidth() + currOffset.x;
        dummy.x = toPhysical(t);
        dummy.y = body->getPosition().y;
        body->setPosition(dummy);
        if (resetSpeed) {
            body->setLinearVelocity(zero);
        }
    }
    if (snapOnSet) {
        drawX = realX;
        drawY = realY;
    }
    updateMatrix = true;
}

void Actor::setY(double y, bool resetSpeed, bool noCollision) {
    if (physicsMode == 2) {
        realY = halfHeight() + y + currOffset.y;
        recomputeCol();
    } else if (physicsMode == 1) {
        moveActorBy(0, halfHeight() + y + currOffset.y - realY, noCollision || !continuousCollision, false);
    } else if (body) {
        const double t = region || isTerrainRegion ? y : y + halfHeight() + currOffset.y;
        // The body's present x is kept, so that only the vertical position changes.
        dummy.x = body->getPosition().x;
        dummy.y = toPhysical(t);
        body->setPosition(dummy);
        if (resetSpeed) {
            body->setLinearVelocity(zero);
        }
    }
    if (snapOnSet) {
        drawX = realX;
        drawY = realY;
    }
    updateMatrix = true;
}

void Actor::setScreenX(double x) {
    // The reverse of getScreenX: the camera is added back unless the actor belongs to the HUD.
    setX(isHUD ? x : x + Engine::cameraX / Engine::SCALE);
}

void Actor::setScreenY(double y) {
    setY(isHUD ? y : y + Engine::cameraY / Engine::SCALE);
}

void Actor::setLocation(double x, double y) {
    // Writing the fields first means that in mode 1 the move inside setXY covers only the half
    // size and the origin offset, not the way from the old place.
    realX = x;
    realY = y;
    setXY(x, y, false, true);
}

void Actor::follow(Actor* target) {
    if (!target) {
        return;
    }
    if (physicsMode != 0) {
        // Brings this actor's own position to the target's centre. In mode 0 both actors need a
        // body, otherwise nothing happens.
        moveActorBy(target->getXCenter() - realX, target->getYCenter() - realY, true, false);
    } else if (body && target->body) {
        body->setPosition(target->body->getWorldCenter());
    }
}

void Actor::followWithOffset(Actor* target, int offsetX, int offsetY) {
    // The target must not be null here, whereas follow accepts that and returns. The offsets are
    // pixels and are converted for a body.
    if (physicsMode != 0) {
        moveActorBy(target->getXCenter() + offsetX - realX, target->getYCenter() + offsetY - realY, true,
                    false);
    } else if (body && target->body) {
        const PhVec2& centre = target->body->getWorldCenter();
        const PhVec2 p(centre.x + toPhysical(offsetX), centre.y + toPhysical(offsetY));
        body->setPosition(p);
    }
}

double Actor::getXVelocity() const {
    // A mode 0 actor without a body reports a speed of 0.
    return physicsMode == 0 ? (body ? body->getLinearVelocity().x : 0) : xSpeed;
}

double Actor::getYVelocity() const {
    return physicsMode == 0 ? (body ? body->getLinearVelocity().y : 0) : ySpeed;
}

void Actor::writeLinearVelocity(int axis, double value) {
    if (!body) {
        return;
    }
    // The body's own vector: the component changes even where setLinearVelocity refuses (a static body).
    PhVec2& v = body->getLinearVelocity();
    (axis == 0 ? v.x : v.y) = value;
    // v is the body's own vector, so the setter is given a copy rather than a reference to what it
    // writes. The body is then woken so that the new speed takes effect.
    const PhVec2 copy = v;
    body->setLinearVelocity(copy);
    body->setAwake(true);
}

void Actor::setXVelocity(double v) {
    if (physicsMode == 0) {
        writeLinearVelocity(0, v);
    } else {
        xSpeed = v;
    }
}

void Actor::setYVelocity(double v) {
    if (physicsMode == 0) {
        writeLinearVelocity(1, v);
    } else {
        ySpeed = v;
    }
}

void Actor::setVelocity(double angle, double speed) {
    // The angle is in degrees: 90 with a speed of 5 gives about 0 across and 5 along y.
    const double a = angle * RAD;
    setXVelocity(std::cos(a) * speed);
    setYVelocity(std::sin(a) * speed);
}

void Actor::accelerateX(double dv) {
    if (physicsMode == 0) {
        // The present speed is read and the sum written back, so without a body both steps have no
        // effect.
        writeLinearVelocity(0, getXVelocity() + dv);
    } else {
        xSpeed += dv;
    }
}

void Actor::accelerateY(double dv) {
    if (physicsMode == 0) {
        writeLinearVelocity(1, getYVelocity() + dv);
    } else {
        ySpeed += dv;
    }
}

void Actor::accelerate(double angle, double speed) {
    const double a = angle * RAD;
    accelerateX(std::cos(a) * speed);
    accelerateY(std::sin(a) * speed);
}

double Actor::getAngle() const {
    // The result is in radians in every mode, although realAngle holds degrees.
    if (physicsMode == 0) {
        return body ? body->getAngle() : 0;
    }
    return realAngle * RAD;
}

double Actor::getAngleInDegrees() const {
    if (physicsMode == 0) {
        return body ? body->getAngle() * DEG : 0;
    }
    return realAngle;
}

void Actor::rotate(double angle, bool inRadians) {
    if (physicsMode != 0) {
        // updateMatrix is not set here; moveAndAnimate raises it when it finds the angle changed.
        realAngle += inRadians ? angle * DEG : angle;
    } else if (body) {
        body->setAngle(getAngle() + (inRadians ? angle : angle * RAD));
    }
}

double Actor::getAngularVelocity() const {
    if (physicsMode == 0) {
        return body ? body->getAngularVelocity() : 0;
    }
    return rSpeed * RAD;
}

void Actor::setAngularVelocity(double omega) {
    if (physicsMode != 0) {
        // Callers use radians, while rSpeed is kept in degrees because moveAndAnimate adds it to
        // realAngle.
        rSpeed = omega * DEG;
    } else if (body) {
        body->setAngularVelocity(omega);
        body->setAwake(true);
    }
}

void Actor::changeAngularVelocity(double omega) {
    if (physicsMode != 0) {
        rSpeed += omega * DEG;
    } else if (body) {
        body->setAngularVelocity(body->getAngularVelocity() + omega);
        body->setAwake(true);
    }
}

void Actor::push(double dirX, double dirY, double magnitude) {
    if (physicsMode != 0) {
        setDummyToDirection(dirX, dirY, magnitude);
        // The simple modes have no mass, so a push is a small change of speed: direction (3, 4)
        // with magnitude 100 becomes (60, 80) and adds 0.6 and 0.8.
        accelerateX(dummy.x * 0.01);
        accelerateY(dummy.y * 0.01);
    } else if (body && (dirX != 0 || dirY != 0)) {
        setDummyToDirection(dirX, dirY, magnitude);
        // Applied at the centre of mass, so the force does not turn the body. The zero direction
        // was ruled out above, as it has no unit vector.
        body->applyForce(dummy, body->getWorldCenter());
    }
}

// The scratch vector as the unit direction scaled by the magnitude, shared by the forces and impulses.
void Actor::setDummyToDirection(double dirX, double dirY, double magnitude) {
    // The setters for body positions use the same vector, so the result must be consumed before
    // one of them runs.
    dummy.set(dirX, dirY);
    dummy.normalize();
    dummy.x *= magnitude;
    dummy.y *= magnitude;
}

void Actor::pushInDirection(double angle, double speed) {
    // Turns degrees into a unit direction, so the second argument alone sets the strength of the
    // push.
    const double a = angle * RAD;
    push(std::cos(a), std::sin(a), speed);
}

void Actor::applyImpulse(double dirX, double dirY, double magnitude) {
    if (physicsMode != 0) {
        // Unlike push, the whole magnitude goes into the speed: direction (3, 4) with magnitude 10
        // adds 6 and 8.
        setDummyToDirection(dirX, dirY, magnitude);
        accelerateX(dummy.x);
        accelerateY(dummy.y);
    } else if (body && (dirX != 0 || dirY != 0)) {
        setDummyToDirection(dirX, dirY, magnitude);
        body->applyImpulse(dummy, body->getWorldCenter());
    }
}

void Actor::applyImpulseInDirection(double angle, double speed) {
    const double a = angle * RAD;
    applyImpulse(std::cos(a), std::sin(a), speed);
}

void Actor::applyTorque(double torque) {
    if (physicsMode != 0) {
        // With fixedRotation the torque is ignored, as moveAndAnimate would reset rSpeed in its
        // next run anyway.
        if (!fixedRotation) {
            rSpeed -= torque;
        }
    } else if (body) {
        body->applyTorque(torque);
        body->setAwake(true);
    }
}

} // namespace com::vantrel::models
