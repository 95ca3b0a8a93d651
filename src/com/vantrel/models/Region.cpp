/*
 * Keeps track of the actors inside an area and tells listeners about entries and exits during the
 * update, not at the moment of contact. addActor and removeActor change containedActors at once
 * and queue the actor in justAdded or justRemoved; innerUpdate then empties both queues. Without
 * physics it first compares hitboxes to find who has left. The constructor and setRegionSize build
 * the sensor fixtures through the helpers in area, which take physics units, while the region's
 * own sizes stay in scene pixels.
 */
#include "com/vantrel/models/Region.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/collision/Mask.h"
#include "physics/collision/PhAABB.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhTransform.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"

#include <algorithm>
#include <cmath>

namespace com::vantrel::models {

using physics::collision::PhAABB;
using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhPolygonShape;
using physics::collision::shapes::PhShape;
using physics::common::math::PhTransform;
using physics::dynamics::PhBody;
using physics::dynamics::PhFixture;
using physics::dynamics::PhFixtureDef;
using runtime::Dynamic;

namespace {

// With physics off, an empty list or a null first shape, the base class gets an empty argument
// instead of a null shape pointer.
Actor::ShapeArg firstShape(const Region::ShapeList& shapes) {
    if (Engine::NO_PHYSICS || shapes.empty() || !shapes.front()) {
        return {};
    }
    return shapes.front();
}

platform::geom::Rectangle boundsOrEmpty(const std::optional<platform::geom::Rectangle>& bounds) {
    return bounds ? *bounds : platform::geom::Rectangle{};
}

// The actor kept alive until its report; null for one that no shared owner holds.
std::shared_ptr<Actor> held(physics::dynamics::PhActor* party) {
    auto* actor = dynamic_cast<Actor*>(party);
    if (!actor || actor->ID == -1) {
        return nullptr;
    }
    // Locking the actor's own weak pointer joins the existing owners. Making a new shared_ptr from
    // the raw pointer would start a second count and delete the actor twice.
    return std::static_pointer_cast<Actor>(actor->weak_from_this().lock());
}

Dynamic actorValue(const std::shared_ptr<Actor>& actor) {
    return actor ? actor->asValue() : Dynamic();
}

} // namespace

// --- Construction ---

Region::Region(Engine* engine, double x, double y, const ShapeList& shapes,
               std::optional<platform::geom::Rectangle> bounds)
    : Actor(engine, -1, -2, x, y, -1, Engine::NO_PHYSICS ? boundsOrEmpty(bounds).width : 1,
            Engine::NO_PHYSICS ? boundsOrEmpty(bounds).height : 1, nullptr, nullptr, nullptr, nullptr, false,
            false, false, false, firstShape(shapes), Engine::NO_PHYSICS) {
    init();
    alwaysSimulate = true;
    region = true;
    isTerrainRegion = false;
    solid = false;
    setName("Region");
    simpleBounds = bounds;
    copy = shapes.empty() ? nullptr : shapes.front();
    if (Engine::NO_PHYSICS) {
        const platform::geom::Rectangle box = boundsOrEmpty(bounds);
        // Adding 0.5 before floor rounds halves up, so a width of 32.5 becomes 33; abs lets bounds
        // with a negative size through as positive ones.
        regionWidth = originalWidth = cacheWidth = std::floor(std::abs(box.width) + 0.5);
        regionHeight = originalHeight = cacheHeight = std::floor(std::abs(box.height) + 0.5);
        currOffset = {-cacheWidth * 0.5, -cacheHeight * 0.5};
        realX = x;
        realY = y;
        // The offset is half the size, negated, so an even width cancels out and colX equals x.
        // With a width of 33 the offset is -16.5 and the floor gives 16, so colX is x + 0.5.
        colX = x - std::floor(cacheWidth * 0.5) - currOffset.x;
        colY = y - std::floor(cacheHeight * 0.5) - currOffset.y;
        return;
    }
    // Asleep and free of gravity: the body only moves when the region is placed.
    if (body) {
        body->setSleepingAllowed(true);
        body->setAwake(false);
        body->setIgnoreGravity(true);
    }
    if (const auto* circle = dynamic_cast<const PhCircleShape*>(copy.get())) {
        // The circle's fixture is the one the actor's set-up made.
        isCircle = true;
        regionWidth = originalWidth = cacheWidth = Engine::toPixelUnits(circle->getRadius() * 2);
        regionHeight = originalHeight = cacheHeight = regionWidth;
    } else if (dynamic_cast<const PhPolygonShape*>(copy.get())) {
        // Every shape gets a sensor fixture, the first one a second, equal one.
        PhFixtureDef def;
        def.userData = this;
        def.density = 0.1;
        def.friction = 1;
        def.restitution = 0;
        // Sensors report contact without pushing back, so actors can pass through the area.
        def.isSensor = true;
        def.groupID = groups::INHERIT;
        const auto [w, h] = area::addShapeFixtures(body, shapes, def);
        regionWidth = originalWidth = cacheWidth = w;
        regionHeight = originalHeight = cacheHeight = h;
    }
}

// --- Membership ---

bool Region::containsActor(const Actor* actor) const {
    return actor && containedActors.exists(actor->ID);
}

void Region::addActor(physics::dynamics::PhActor* party) {
    std::shared_ptr<Actor> actor = held(party);
    if (!actor || containedActors.exists(actor->ID)) {
        return;
    }
    // Membership changes now, so containsActor is true before the listeners have heard of the
    // entry.
    containedActors.set(actor->ID, actor->ID);
    // Back before its exit was reported: neither is.
    const auto left = std::find(justRemoved.begin(), justRemoved.end(), actor);
    if (left != justRemoved.end()) {
        justRemoved.erase(left);
        return;
    }
    justAdded.push_back(std::move(actor));
}

void Region::removeActor(physics::dynamics::PhActor* party) {
    std::shared_ptr<Actor> actor = held(party);
    // An exit already waiting is not queued twice. Nothing is left to remove in that case, because
    // addActor takes an actor out of justRemoved whenever it puts it back into containedActors. An
    // entry still waiting in justAdded is left there, so both events are reported.
    if (!actor || std::find(justRemoved.begin(), justRemoved.end(), actor) != justRemoved.end()) {
        return;
    }
    containedActors.remove(actor->ID);
    justRemoved.push_back(std::move(actor));
}

// --- The step ---

void Region::innerUpdate(double, bool) {
    clearCollisionInfoList();
    // Must come before the two deliveries, so that exits found here are reported in this same
    // update.
    if (Engine::NO_PHYSICS) {
        findLeavers();
    }
    deliver(justAdded, whenActorEntersListeners);
    deliver(justRemoved, whenActorExitsListeners);
    if (mouseOverListeners.length() > 0) {
        updateMouse();
    }
}

void Region::findLeavers() {
    for (auto item : containedActors) {
        // Looked up by ID because containedActors holds no pointers that could keep an actor
        // alive. If the region or the actor has no hitbox, nothing can be compared and the actor
        // stays inside.
        const std::shared_ptr<Actor> actor = engine ? engine->allActors.get(item.key) : nullptr;
        if (!actor) {
            containedActors.remove(item.key);
        } else if (HITBOX && actor->HITBOX && !HITBOX->collide(*actor->HITBOX)) {
            removeActor(actor.get());
        }
    }
}

void Region::deliver(std::vector<std::shared_ptr<Actor>>& pending, const Dynamic& listeners) {
    while (!pending.empty()) {
        // The actor is taken off the queue before the listeners run. A listener may therefore
        // cause further entries or exits: no iterator is held across the call, and additions to
        // this queue are delivered by the same loop.
        std::shared_ptr<Actor> actor = std::move(pending.back());
        pending.pop_back();
        Engine::invokeListeners2(listeners, actorValue(std::move(actor)));
    }
}

void Region::destroy() {
    Actor::destroy();
    for (const Dynamic* list : {&whenActorEntersListeners, &whenActorExitsListeners}) {
        if (runtime::Array* items = list->ifArray()) {
            items->clear();
        }
    }
    justAdded.clear();
    justRemoved.clear();
    containedActors.clear();
}

bool Region::isMouseOver() {
    // Camera and mouse are added in screen pixels, then divided by the scale to reach scene
    // pixels: a camera at 100, a mouse at 60 and a scale of 2 give 80.
    const double mx = (Engine::cameraX + Input::mouseX) / Engine::SCALE;
    const double my = (Engine::cameraY + Input::mouseY) / Engine::SCALE;
    const double x = getX();
    const double y = getY();
    // The left and top edges belong to the region, the right and bottom ones do not, so a pointer
    // on the border of two adjoining regions is over one of them.
    return x <= mx && y <= my && mx < x + regionWidth && my < y + regionHeight;
}

// --- Placement and size ---

void Region::follow(Actor* actor) {
    if (!actor) {
        return;
    }
    setX(actor->realX + actor->cacheWidth * 0.5);
    setY(actor->realY + actor->cacheHeight * 0.5);
}

void Region::setLocation(double x, double y) {
    // setX takes the centre: a corner at 10 and a width of 40 give 30.
    setX(x + regionWidth * 0.5);
    setY(y + regionHeight * 0.5);
}

void Region::setRegionSize(double w, double h) {
    const double oldW = regionWidth;
    const double oldH = regionHeight;
    const double pw = Engine::toPhysicalUnits(w);
    const double ph = Engine::toPhysicalUnits(h);
    // The fixture definition's own material: only the shape, the owner, the sensor flag and the group.
    PhFixtureDef def;
    def.userData = this;
    def.isSensor = true;
    def.groupID = groups::INHERIT;
    if (area::replaceFixtures(*this, isCircle, pw, ph, def)) {
        regionWidth = cacheWidth = Engine::toPixelUnits(pw);
        regionHeight = cacheHeight = Engine::toPixelUnits(ph);
    }
    // The centre stays put while the fixtures change, so the corner moves by half the growth and
    // has to be brought back. Growing from 40 to 60 around a centre of 30 moves the corner from 10
    // to 0; adding 10 restores it, and setLocation puts the centre at 40. If no fixture was
    // replaced, the differences are 0.
    setLocation(getX() + (regionWidth - oldW) * 0.5, getY() + (regionHeight - oldH) * 0.5);
}

// --- Shared with terrain ---

namespace area {

std::pair<double, double> addShapeFixtures(PhBody* body, const Region::ShapeList& shapes, PhFixtureDef base) {
    // Measuring with the identity transform leaves the body's position and angle out of the size.
    PhTransform identity;
    identity.setIdentity();
    PhAABB box;
    bool first = true;
    double lowX = 0;
    double lowY = 0;
    double highX = 0;
    double highY = 0;
    for (const Actor::ShapePtr& shape : shapes) {
        if (!shape) {
            continue;
        }
        if (body) {
            base.shape = shape.get();
            body->createFixture(base);
        }
        shape->computeAABB(box, identity);
        // The first shape sets the limits instead of being merged with the zeros above, which
        // would stretch the box to the origin: a lone shape from 2 to 5 is 3 wide, not 5. With no
        // usable shape the zeros remain and the size is 0 x 0.
        lowX = first ? box.lowerBound.x : std::min(lowX, box.lowerBound.x);
        lowY = first ? box.lowerBound.y : std::min(lowY, box.lowerBound.y);
        highX = first ? box.upperBound.x : std::max(highX, box.upperBound.x);
        highY = first ? box.upperBound.y : std::max(highY, box.upperBound.y);
        first = false;
    }
    return {std::floor(Engine::toPixelUnits(std::abs(highX - lowX)) + 0.5),
            std::floor(Engine::toPixelUnits(std::abs(highY - lowY)) + 0.5)};
}

bool replaceFixtures(Actor& actor, bool isCircle, double w, double h, PhFixtureDef def) {
    PhBody* body = actor.body;
    if (!body || !body->getFixtureList()) {
        return false;
    }
    PhCircleShape circle(w * 0.5);
    PhPolygonShape box;
    box.setAsBox(w * 0.5, h * 0.5);
    def.shape = isCircle ? static_cast<const PhShape*>(&circle) : &box;
    // Destroys the head of the list until none is left. A head that does not change means the call
    // was refused, and without the test below this loop would never end.
    while (PhFixture* fixture = body->getFixtureList()) {
        body->DestroyFixture(fixture);
        if (body->getFixtureList() == fixture) {
            return false; // the world is locked: nothing was destroyed
        }
    }
    body->createFixture(def);
    return true;
}

} // namespace area

} // namespace com::vantrel::models
