/*
 * Lets scripts create, recycle and find actors and set physics values, mostly by passing the call
 * to the shared engine. Without an engine, creation gives null and the lookups that need one give
 * null or an empty list; actor types come from Data instead. The three creation methods also store
 * their result in lastCreatedActor, so a failed call replaces the earlier actor with null.
 * Continuous collision combines one switch on PhWorld with a bullet flag on a body, and the two
 * terrain methods work on both.
 */
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/scene/layers/RegularLayer.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhWorld.h"

namespace com::vantrel::behavior {

using models::Actor;
using models::actor::ActorType;
using physics::common::math::PhVec2;
using physics::dynamics::PhWorld;

// Backs the reference getGravity returns when there is no world; the next such call overwrites it,
// and writing to it changes no gravity.
physics::common::math::PhVec2 Script::dummyVec;

// --- Creation and recycling ---

Script::ActorPtr Script::createRecycledActor(const std::shared_ptr<ActorType>& type, double x, double y,
                                             int layerOrder) {
    lastCreatedActor = engine ? engine->getRecycledActorOfType(type, x, y, layerOrder) : nullptr;
    // An actor made while the game is paused has missed the pause the others got, so it is paused
    // here.
    if (lastCreatedActor && Engine::paused) {
        lastCreatedActor->pause();
    }
    return lastCreatedActor;
}

Script::ActorPtr Script::createRecycledActorOnLayer(const std::shared_ptr<ActorType>& type, double x,
                                                    double y, const LayerPtr& layer) {
    lastCreatedActor =
        engine && layer ? engine->getRecycledActorOfTypeOnLayer(type, x, y, layer->ID) : nullptr;
    return lastCreatedActor;
}

Script::ActorPtr Script::createActor(const std::shared_ptr<ActorType>& type, double x, double y,
                                     int layerID) {
    lastCreatedActor = engine ? engine->createActorOfType(type, x, y, layerID) : nullptr;
    return lastCreatedActor;
}

void Script::recycleActor(const ActorPtr& actor) {
    if (engine) {
        engine->recycleActor(actor);
    }
}

void Script::createActorInNextScene(const std::shared_ptr<ActorType>& type, double x, double y, int layerID) {
    if (engine) {
        engine->createActorInNextScene(type, x, y, layerID);
    }
}

// --- Lookups ---

std::shared_ptr<ActorType> Script::getActorType(int actorTypeID) {
    // The cast turns a resource of another kind into null, so callers must test the result even
    // for an ID that exists.
    return std::dynamic_pointer_cast<ActorType>(Data::get()->resources.get(actorTypeID));
}

std::shared_ptr<ActorType> Script::getActorTypeByName(const std::string& typeName) {
    return std::dynamic_pointer_cast<ActorType>(Data::get()->resourceMap.get(typeName));
}

std::vector<std::shared_ptr<ActorType>> Script::getAllActorTypes() {
    return Data::get()->getAllActorTypes();
}

const Engine::ActorList& Script::getActorsOfType(const std::shared_ptr<ActorType>& type) {
    // Static because the method returns a reference; a local empty list would be gone by the time
    // the caller read it.
    static const Engine::ActorList none;
    return engine ? engine->getActorsOfType(type) : none;
}

Script::ActorPtr Script::getActor(int actorID) {
    return engine ? engine->getActor(actorID) : nullptr;
}

std::shared_ptr<models::actor::Group> Script::getActorGroup(int groupID) {
    return engine ? engine->getGroup(groupID) : nullptr;
}

// --- Physics values ---

void Script::setGravity(double x, double y) {
    if (!engine) {
        return;
    }
    // The engine's own fields are set even without a world, since getGravity reads them back in
    // that case.
    engine->gravityX = x;
    engine->gravityY = y;
    if (engine->world) {
        engine->world->setGravity(PhVec2(x, y));
    }
}

physics::common::math::PhVec2& Script::getGravity() {
    if (engine && engine->world) {
        return engine->world->getGravity();
    }
    dummyVec = engine ? PhVec2(engine->gravityX, engine->gravityY) : PhVec2(0, 0);
    return dummyVec;
}

void Script::enableContinuousCollisions() {
    PhWorld::setContinuousPhysics(true);
}

double Script::toPhysicalUnits(double value) {
    return Engine::toPhysicalUnits(value);
}

double Script::toPixelUnits(double value) {
    return Engine::toPixelUnits(value);
}

void Script::makeActorNotPassThroughTerrain(const ActorPtr& actor) {
    // Without the physics engine there is no bullet flag to set, so the wish is kept on the actor,
    // and only for physicsMode 1.
    if (Engine::NO_PHYSICS) {
        if (actor && actor->physicsMode == 1) {
            actor->continuousCollision = true;
        }
        return;
    }
    PhWorld::setContinuousPhysics(true);
    if (actor && actor->physicsMode == 0 && actor->body) {
        actor->body->setBullet(true);
    }
}

void Script::makeActorPassThroughTerrain(const ActorPtr& actor) {
    if (Engine::NO_PHYSICS) {
        if (actor && actor->physicsMode == 1) {
            actor->continuousCollision = false;
        }
        return;
    }
    if (!actor || actor->physicsMode != 0 || !actor->body) {
        return;
    }
    // The flag has to be cleared before the scan, or this actor would itself count as still
    // asking. With two bullet actors, the first call finds the other one and returns; the second
    // finds none and reaches the switch below.
    actor->body->setBullet(false);
    // Continuous handling stays on while any actor still asks for it.
    if (engine) {
        for (auto item : engine->allActors) {
            if (item.value && item.value->body && item.value->body->isBullet()) {
                return;
            }
        }
    }
    PhWorld::setContinuousPhysics(false);
}

} // namespace com::vantrel::behavior
