// Actor creation, the actor registry and the pools of recycled actors.
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/actor/Sprite.h"
#include "com/vantrel/models/scene/ActorInstance.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContactEdge.h"
#include "platform/app/Lib.h"
#include "runtime/Error.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>

namespace com::vantrel {

using models::Actor;
using models::actor::ActorType;
using runtime::Dynamic;

namespace {

// An instance with this elementID asks createActor for the next free ID; an instance with another
// elementID raises nextID to that value if it is lower.
constexpr int NEW_ID = 100000000;
constexpr double PARKED_AT = 1000000;

void noteLastCreated(const Engine::ActorPtr& actor) {
    behavior::Script::lastCreatedActor = actor;
}

bool inPhysics(const Actor& actor) {
    return actor.physicsMode == 0 && actor.body;
}

// Matches by address and removes at most one entry; an absent actor leaves the list as it was. The
// list may hold the last reference, so a caller that still needs the actor must hold one of its
// own.
void eraseFirst(Engine::ActorList& list, const Actor* actor) {
    const auto found =
        std::find_if(list.begin(), list.end(), [actor](const auto& a) { return a.get() == actor; });
    if (found != list.end()) {
        list.erase(found);
    }
}

models::scene::Layer* actorLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer) {
    return dynamic_cast<models::scene::Layer*>(layer.get());
}

void traceNullType() {
    runtime::trace("Tried to create actor with null or invalid type.");
}

// The creation listeners of the actor's type, then of its group.
void tellCreated(Engine& engine, const Engine::ActorPtr& actor) {
    const Engine::ObjectListenerMap* created = engine.whenTypeGroupCreatedListeners.get();
    const Dynamic self = Engine::actorArgument(*actor);
    const Dynamic typeList = Engine::listenersUnder(created, actor->type);
    if (!typeList.isNull()) {
        Engine::invokeListeners2(typeList, self);
    }
    const Dynamic groupList = Engine::listenersUnder(created, actor->getGroup());
    if (!groupList.isNull()) {
        Engine::invokeListeners2(groupList, self);
    }
}

} // namespace

Dynamic Engine::actorArgument(const Actor& actor) {
    return actor.asValue();
}

// A missing table, a null key and an unregistered key all give a null Dynamic, so callers need a
// single isNull() test before invoking.
Dynamic Engine::listenersUnder(const ObjectListenerMap* table, const std::shared_ptr<runtime::Object>& key) {
    if (!table || !key) {
        return {};
    }
    const auto found = table->find(key);
    return found == table->end() ? Dynamic() : found->second;
}

// Builds one actor from its instance and enters it in the pool list, its group, allActors and
// actorsOfType. It neither starts the scripts nor tells the creation listeners: createActorOfType
// does both once this returns, when the actor can already be found by its ID.
Engine::ActorPtr Engine::createActor(const models::scene::ActorInstance& instance) {
    const std::shared_ptr<ActorType>& type = instance.actorType;
    if (!type) {
        traceNullType();
        return nullptr;
    }
    std::shared_ptr<models::actor::Sprite> sprite;
    // An ID without a resource gives an actor with a null sprite, while a resource of another kind
    // throws before any of the engine's lists has been touched.
    if (const std::shared_ptr<models::Resource> resource = Data::get()->resources.get(type->spriteID)) {
        sprite = std::dynamic_pointer_cast<models::actor::Sprite>(resource);
        if (!sprite) {
            throw runtime::TextError("Invalid Cast: resource " + std::to_string(type->spriteID) +
                                     " is not a sprite");
        }
    }
    const std::shared_ptr<physics::dynamics::PhBodyDef> bodyDef = NO_PHYSICS ? nullptr : type->bodyDef;
    ActorPtr actor =
        Actor::create(this, instance.elementID, instance.groupID, static_cast<double>(instance.x),
                      static_cast<double>(instance.y), instance.layerID, -1.0, -1.0, sprite,
                      instance.behaviorValues, type, bodyDef, false, false, false, false, Actor::ShapeArg{},
                      type->autoScale, type->ignoreGravity, type->physicsMode);
    const auto halfCache = [&actor] {
        return platform::geom::Point{static_cast<double>(utils::detail::truncToInt(actor->cacheWidth / 2)),
                                     static_cast<double>(utils::detail::truncToInt(actor->cacheHeight / 2))};
    };
    if (instance.angle != 0) {
        if (actor->currOffset.x != 0 || actor->currOffset.y != 0) {
            // Turned about the centre, whatever the origin.
            const int ox = utils::detail::truncToInt(actor->currOrigin.x);
            const int oy = utils::detail::truncToInt(actor->currOrigin.y);
            const platform::geom::Point centre = halfCache();
            actor->setOriginPoint(static_cast<int>(centre.x), static_cast<int>(centre.y));
            actor->setAngle(instance.angle, false);
            actor->setOriginPoint(ox, oy);
        } else {
            actor->setAngle(instance.angle, false);
        }
    }
    if (instance.scaleX != 1 || instance.scaleY != 1) {
        const platform::geom::Point c = halfCache();
        const platform::geom::Point o = actor->currOrigin;
        if (o.x != c.x || o.y != c.y) {
            // Scaling about the origin must leave the actor where the scene placed it.
            const double dx = (o.x - c.x) * instance.scaleX - actor->currOffset.x;
            const double dy = (o.y - c.y) * instance.scaleY - actor->currOffset.y;
            // The offset is turned by the actor's angle before it is added to the position. With
            // o.x 0, c.x 16, scaleX 2 and currOffset.x -16, dx is -32 + 16 = -16, so at angle 0
            // the actor's x falls by 16.
            const double a = instance.angle * Actor::RAD;
            const double x = actor->getX() + std::cos(a) * dx - std::sin(a) * dy;
            const double y = actor->getY() + std::sin(a) * dx + std::cos(a) * dy;
            actor->setX(x);
            actor->setY(y);
        }
        actor->growTo(instance.scaleX, instance.scaleY, 0, nullptr);
    }
    actor->setName(type->name);
    // Every actor built here enters the list while still in play; its recycled flag tells whether
    // it may be reused. Recycling and reuse then change the flag and leave the list alone.
    recycledActorsOfType[type->ID].push_back(actor);
    if (type->physicsMode != 2) {
        if (const auto group = groups.find(instance.groupID); group != groups.end() && group->second) {
            group->second->addChild(actor);
        }
    }
    // A new actor takes the next ID, while a placed one lifts nextID to at least its own. With
    // nextID at 7, a placed actor 12 sets it to 12 and the next new one gets 13. This must precede
    // the registration below, which uses the ID as its key.
    if (instance.elementID == NEW_ID) {
        actor->ID = ++nextID;
    } else {
        nextID = std::max(nextID, instance.elementID);
    }
    allActors.set(actor->ID, actor);
    actor->internalUpdate(0, false);
    actor->updateDrawingMatrix();
    if (type->ID != -1) {
        actorsOfType[type->ID].push_back(actor);
    }
    noteLastCreated(actor);
    return actor;
}

Engine::ActorPtr Engine::createActorOfType(const std::shared_ptr<ActorType>& type, double x, double y,
                                           int layerID) {
    if (!type) {
        traceNullType();
        return nullptr;
    }
    models::scene::ActorInstance instance(NEW_ID, utils::detail::truncToInt(x), utils::detail::truncToInt(y),
                                          1, 1, layerID, -1, 0, type->groupID, type->ID, nullptr, false);
    // A type the registry does not hold is still the caller's type.
    if (!instance.actorType) {
        instance.actorType = type;
    }
    ActorPtr actor = createActor(instance);
    // Runs after createActor so that the scripts find their actor registered; the listeners come
    // last and receive an actor whose scripts have been initialised.
    actor->initScripts();
    tellCreated(*this, actor);
    return actor;
}

// Reuses the first actor of the type that is flagged recycled, or creates one when there is none.
// A reused actor keeps its ID and is brought back step by step: registration, flags, behaviours,
// place, body, look and layer, then scripts and listeners as for a new actor.
Engine::ActorPtr Engine::getRecycledActorOfTypeOnLayer(const std::shared_ptr<ActorType>& type, double x,
                                                       double y, int layerID) {
    // The type's ID is read below: a failed type lookup stops here.
    if (!type) {
        traceNullType();
        return nullptr;
    }
    const ActorList& pool = recycledActorsOfType[type->ID];
    const auto found = std::find_if(pool.begin(), pool.end(), [](const ActorPtr& a) { return a->recycled; });
    if (found == pool.end()) {
        return createActorOfType(type, x, y, layerID);
    }
    // A copy: the behaviours' initialisation may create actors of this type and grow the pool.
    const ActorPtr actor = *found;
    actor->createTime = platform::app::Lib::getTimer();
    allActors.set(actor->ID, actor);
    actor->dead = actor->dying = actor->recycled = actor->killLeaveScreen = false;
    actor->restoreDefaultAnimation();
    if (actor->customizedBehaviors) {
        actor->customizedBehaviors = false;
        // The type's own behaviours replace the placed actor's customised ones.
        actor->behaviors = std::make_shared<behavior::BehaviorManager>();
        // Passes false so the scripts are not initialised yet; actor->initScripts() below does it
        // for both branches, after the actor has been placed.
        initBehaviors(*actor->behaviors, type->behaviorValues, actor, this, false);
    } else {
        actor->enableAllBehaviors();
    }
    // Emptied in place: a reused actor allocates nothing.
    if (actor->registry) {
        actor->registry->clear();
    } else {
        actor->registry = std::make_shared<runtime::Map>();
    }
    actor->enableActorDrawing();
    actor->setXY(x, y, false, true);
    // Placed before it joins the broad phase: its proxies are made where it stands, never at the pool.
    if (inPhysics(*actor)) {
        actor->body->setActive(true);
        actor->body->setAwake(true);
        actor->body->getWorld()->unparkBody(actor->body);
    }
    if (actor->physicsMode == 0) {
        actor->colX = x;
        actor->colY = y;
    }
    // recycleActor makes no call to reset the angle or the gravity setting, so it is done here;
    // otherwise the actor could start turned as it was in its former life.
    actor->setAngle(0);
    actor->setIgnoreGravity(actor->defaultGravity);
    actor->setAlpha(1);
    actor->realScaleX = actor->realScaleY = 1;
    if (actor->bodyDef) {
        actor->continuousCollision = actor->bodyDef->bullet;
    }
    actor->updateDrawingMatrix();
    if (models::scene::Layer* layer = actorLayer(getLayerById(layerID))) {
        moveActorToLayer(actor, *layer);
    }
    actor->initScripts();
    tellCreated(*this, actor);
    return actor;
}

Engine::ActorPtr Engine::getRecycledActorOfType(const std::shared_ptr<ActorType>& type, double x, double y,
                                                int layerOrder) {
    if (!type) {
        traceNullType();
        return nullptr;
    }
    const std::shared_ptr<models::scene::Layer> layer = getLayerByOrder(layerOrder);
    ActorPtr actor = getRecycledActorOfTypeOnLayer(type, x, y, layer ? layer->ID : -1);
    // pause() went over allActors before this actor was in it, so an actor that appears while the
    // engine is paused has to be paused on its own, or it would stay unpaused among the others.
    if (paused && actor) {
        actor->updateDrawingMatrix();
        actor->pause();
    }
    return actor;
}

// An actor waiting in the pool is not registered: recycleActor removes its ID and the reuse path
// enters the same one again.
Engine::ActorPtr Engine::getActor(int actorID) const {
    return allActors.get(actorID);
}

// Takes an actor out of play but keeps the object for reuse. Order matters: the death listeners
// are told before the actor is moved away, contacts end before its own listeners are removed, and
// it leaves allActors last. A null actor or one already recycled is ignored, so a repeated call
// does not report the death again.
void Engine::recycleActor(const ActorPtr& actor) {
    if (!actor || actor->recycled) {
        return;
    }
    actor->tellDeathListeners();
    actor->unanchorFromScreen();
    // Without a change to the body.
    actor->makeSometimesSimulate(false);
    actor->firstMove = false;
    actor->setPooledXY(PARKED_AT, PARKED_AT);
    actor->colX = actor->colY = PARKED_AT;
    actor->recycled = true;
    actor->killLeaveScreen = false;
    actor->lastScreenState = false;
    actor->cancelTweens();
    actor->clearFilters();
    actor->resetBlendMode();
    actor->setAlpha(1);
    actor->realScaleX = actor->realScaleY = 1;
    // Before the body leaves the broad phase: the proxies the rebuild makes and drops shape the tree, which
    // decides the order later overlaps are found in.
    actor->switchToDefaultAnimation();
    actor->disableActorDrawing();
    actor->removeAttachedImages();
    physics::dynamics::PhBody* body = inPhysics(*actor) ? actor->body : nullptr;
    if (body) {
        // The other actors and the regions see every contact end.
        for (physics::dynamics::contacts::PhContactEdge* edge = body->getContactList(); edge;) {
            // Read before the callback, so the walk does not need this edge afterwards.
            physics::dynamics::contacts::PhContactEdge* next = edge->next;
            physics::dynamics::PhContactListener::ph_defaultListener.endContact(edge->contact);
            edge = next;
        }
    }
    actor->removeAllListeners();
    actor->resetListeners();
    removeActorFromLayer(actor, actor->layer);
    if (body) {
        body->setActive(false);
        body->setAwake(false);
        if (actor->type && actor->type->bodyDef) {
            body->setBullet(actor->type->bodyDef->bullet);
        }
        // Out of the world's list, kept for the actor's next life.
        body->getWorld()->parkBody(body);
    }
    actor->keepDefaultAnimation();
    actor->xSpeed = actor->ySpeed = actor->rSpeed = 0;
    actor->continuousCollision = false;
    // A task pass holding one of these must not run it either. During a pass they are only ended, and the
    // pass takes them out: erasing those before its index would move the next task under it unrun.
    if (m_taskPassDepth > 0) {
        for (const std::shared_ptr<behavior::TimedTask>& task : tasks) {
            if (task->actor == actor) {
                task->done = true;
            }
        }
    } else {
        std::erase_if(tasks, [&actor](const std::shared_ptr<behavior::TimedTask>& task) {
            if (task->actor == actor) {
                task->done = true;
                return true;
            }
            return false;
        });
    }
    allActors.remove(actor->ID);
}

// Removes an actor for good, where recycleActor keeps it. The actor leaves allActors, its layer
// and its group before destroy() runs, and its type's list after it. The caller's reference must
// stay valid to the end, since the actor is still read after destroy().
void Engine::removeActor(const ActorPtr& actor) {
    if (!actor) {
        return;
    }
    allActors.remove(actor->ID);
    removeActorFromLayer(actor, actor->layer);
    if (const std::shared_ptr<models::actor::Group> group = getGroup(actor->getGroupID())) {
        group->removeChild(actor.get());
    }
    actor->destroy();
    if (actor->type && actor->typeID != -1) {
        if (const auto list = actorsOfType.find(actor->typeID); list != actorsOfType.end()) {
            eraseFirst(list->second, actor.get());
        }
    }
}

// Destroys the actors waiting for reuse in every type's list and leaves those in play. They are
// copied out first because erasing from the pool while walking it would invalidate the iterators,
// and the copies keep each actor alive while removeActor works on it.
void Engine::optimizePool() {
    for (auto& [typeID, pool] : recycledActorsOfType) {
        ActorList parked;
        std::copy_if(pool.begin(), pool.end(), std::back_inserter(parked),
                     [](const ActorPtr& a) { return a->recycled; });
        for (const ActorPtr& actor : parked) {
            eraseFirst(pool, actor.get());
            removeActor(actor);
        }
    }
}

// Returns a reference to the engine's own list, which changes as actors are created or removed, so
// copy it before a loop that may do either. recycleActor does not take actors out, so the list can
// hold pooled ones. A null type, or one without a list, gives a shared empty list.
const Engine::ActorList& Engine::getActorsOfType(const std::shared_ptr<ActorType>& type) {
    static const ActorList none;
    if (!type) {
        runtime::trace("Error: getActorsOfType was passed a null type");
        return none;
    }
    const auto found = actorsOfType.find(type->ID);
    return found == actorsOfType.end() ? none : found->second;
}

// The list is the engine's own and holds actors in play beside recycled ones. It is looked up with
// find, so asking about an unused type gives null and adds no empty entry.
Engine::ActorList* Engine::getRecycledActorsOfType(const std::shared_ptr<ActorType>& type) {
    if (!type) {
        return nullptr;
    }
    const auto found = recycledActorsOfType.find(type->ID);
    return found == recycledActorsOfType.end() ? nullptr : &found->second;
}

// Does nothing unless the layer is the actor's current one. Leaving the HUD layer also gives the
// body back the actor's own alwaysSimulate setting; actor->layer becomes null when the container
// did hold the actor.
void Engine::removeActorFromLayer(const ActorPtr& actor, models::scene::Layer* layer) {
    if (!actor || !layer || layer != actor->layer) {
        return;
    }
    if (layer == hudLayer.get()) {
        if (inPhysics(*actor)) {
            actor->body->setAlwaysActive(actor->alwaysSimulate);
        }
        actor->isHUD = false;
        actor->cachedLayer = nullptr;
    }
    // By the child, not its index: reading an index would close the holes earlier removals left.
    if (layer->actorContainer && layer->actorContainer->removeChild(actor.get())) {
        actor->layer = nullptr;
    }
}

void Engine::setOffscreenTolerance(int top, int left, int bottom, int right) {
    paddingTop = top;
    paddingLeft = left;
    paddingBottom = bottom;
    paddingRight = right;
}

} // namespace com::vantrel
