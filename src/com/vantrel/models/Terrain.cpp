/*
 * Builds an actor whose body carries solid ground fixtures, and keeps its pixel size in step with
 * them. The constructor hands the first shape to Actor, runs init, then adds the polygon fixtures
 * or measures the circle. Later moves and resizes turn a top-left corner into the centre that setX
 * and setY take, so sizes must be right before a location is set.
 */
#include "com/vantrel/models/Terrain.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Region.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixtureDef.h"

namespace com::vantrel::models {

using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhPolygonShape;
using physics::dynamics::PhFixtureDef;

Terrain::Terrain(Engine* engine, double x, double y, const ShapeList& shapes, int groupID, int fillColor)
    : Actor(engine, -1, groupID, x, y, -1, 1, 1, nullptr, nullptr, nullptr, nullptr, false, true, false,
            false, shapes.empty() || !shapes.front() ? ShapeArg{} : ShapeArg{shapes.front()}) {
    init();
    this->fillColor = fillColor;
    alwaysSimulate = true;
    region = false;
    isTerrainRegion = true;
    copy = shapes.empty() ? nullptr : shapes.front();
    if (body) {
        body->setSleepingAllowed(true);
        body->setAwake(false);
        body->setIgnoreGravity(true);
    }
    if (dynamic_cast<const PhPolygonShape*>(copy.get())) {
        // The first shape gets a second fixture beside the one of the actor's set-up.
        const auto [w, h] = area::addShapeFixtures(body, shapes, solidFixture());
        setSizes(w, h);
        originalWidth = w;
        originalHeight = h;
    } else if (const auto* circle = dynamic_cast<const PhCircleShape*>(copy.get())) {
        isCircle = true;
        // The radius is in physics units, so the doubled value is converted to get the diameter in
        // pixels.
        const double d = Engine::toPixelUnits(2 * circle->getRadius());
        setSizes(d, d);
        originalWidth = originalHeight = d;
    }
}

// Makes a fresh definition at each call, with userData pointing back to this terrain. Construction
// and resizing share it, so friction, density and group survive a new size.
PhFixtureDef Terrain::solidFixture() {
    PhFixtureDef def;
    def.userData = this;
    def.friction = 1;
    def.restitution = 0;
    def.density = 0.1;
    def.isSensor = false;
    def.groupID = groupID;
    return def;
}

// The box of the actor follows the terrain's size, so that getX and getY give its top-left corner, as
// setLocation takes it.
void Terrain::setSizes(double w, double h) {
    regionWidth = cacheWidth = w;
    regionHeight = cacheHeight = h;
}

void Terrain::setLocation(double x, double y) {
    // With a width of 40, a left edge of 100 puts the centre at 120.
    setX(x + regionWidth / 2);
    setY(y + regionHeight / 2);
}

void Terrain::follow(Actor* actor) {
    if (!actor) {
        return;
    }
    // Uses the followed actor's box, so the terrain's own size plays no part.
    setX(actor->realX + actor->cacheWidth / 2);
    setY(actor->realY + actor->cacheHeight / 2);
}

void Terrain::setRegionSize(double w, double h) {
    const double oldW = regionWidth;
    const double oldH = regionHeight;
    const double pw = Engine::toPhysicalUnits(w);
    const double ph = Engine::toPhysicalUnits(h);
    // A resized terrain stays solid ground of its group.
    if (area::replaceFixtures(*this, isCircle, pw, ph, solidFixture())) {
        setSizes(Engine::toPixelUnits(pw), Engine::toPixelUnits(ph));
    }
    // getX already uses the new size here. Growing from 40 to 60 wide around a centre of 120 moves
    // the left edge from 100 to 90; adding 20 / 2 gives 100 again, and the centre becomes 130. If
    // the fixtures were not replaced, the sizes are unchanged and the correction is 0.
    setLocation(getX() + (regionWidth - oldW) / 2, getY() + (regionHeight - oldH) / 2);
}

} // namespace com::vantrel::models
