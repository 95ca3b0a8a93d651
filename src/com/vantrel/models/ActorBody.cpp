/*
 * Reads and changes the physical side of an actor: rotation lock, gravity, friction, mass,
 * damping, off-screen simulation and extra shapes. When physicsMode is not 0, the rotation and
 * gravity settings live in the actor's own fields; otherwise the body holds them. Calls guarded by
 * physicsBody() use `body` straight after it, so a true result must mean that the body exists. New
 * shapes are converted to physical units, turned into fixtures by createFixture and then marked as
 * belonging to the actor.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"

namespace com::vantrel::models {

using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhPolygonShape;
using physics::collision::shapes::PhShape;
using physics::common::math::PhVec2;
using physics::dynamics::PhFixture;
using physics::dynamics::PhFixtureDef;

// --- Body properties ---

void Actor::enableRotation() {
    // The field is written in the non-zero modes and the body in mode 0, so `fixedRotation` does
    // not follow the body's setting in mode 0.
    if (physicsMode != 0) {
        fixedRotation = false;
    } else if (body) {
        body->setFixedRotation(false);
    }
}

void Actor::disableRotation() {
    if (physicsMode != 0) {
        fixedRotation = true;
    } else if (body) {
        body->setFixedRotation(true);
    }
}

void Actor::setIgnoreGravity(bool flag) {
    // The field is written in every mode, while ignoresGravity reads it in the non-zero modes and
    // asks the body in mode 0.
    ignoreGravity = flag;
    if (physicsBody()) {
        body->setIgnoreGravity(flag);
    }
}

bool Actor::ignoresGravity() const {
    if (physicsMode != 0) {
        return ignoreGravity;
    }
    return body && body->isIgnoringGravity();
}

double Actor::getFriction() const {
    // Speaks for a single fixture, even when the body has several. A result of 0 can also mean
    // that there is no fixture.
    const PhFixture* last = getLastCreatedFixture();
    return last ? last->getFriction() : 0;
}

double Actor::getBounciness() const {
    const PhFixture* last = getLastCreatedFixture();
    return last ? last->getRestitution() : 0;
}

void Actor::setFriction(double value) {
    if (physicsBody()) {
        body->setFriction(value);
    }
}

void Actor::setBounciness(double value) {
    if (physicsBody()) {
        body->setBounciness(value);
    }
}

double Actor::getMass() const {
    return physicsMode == 0 && md ? md->mass : 0;
}

double Actor::getAngularMass() const {
    return physicsMode == 0 && md ? md->I : 0;
}

void Actor::setMass(double value) {
    if (physicsBody() && md) {
        // Changing `md` alone would make getMass report a value the body had not received. The
        // whole record is handed over, so the angular mass in `md` goes with it.
        md->mass = value;
        body->setMassData(*md);
    }
}

void Actor::setAngularMass(double value) {
    if (physicsBody() && md) {
        md->I = value;
        body->setMassData(*md);
    }
}

double Actor::getLinearDamping() const {
    return physicsBody() ? body->getLinearDamping() : 0;
}

double Actor::getAngularDamping() const {
    return physicsBody() ? body->getAngularDamping() : 0;
}

void Actor::setLinearDamping(double value) {
    if (physicsBody()) {
        body->setLinearDamping(value);
    }
}

void Actor::setAngularDamping(double value) {
    if (physicsBody()) {
        body->setAngularDamping(value);
    }
}

// --- Off-screen simulation ---

void Actor::makeAlwaysSimulate(bool alterBody) {
    // The flag decides first: after a call with alterBody false, a second call with true returns
    // here and leaves the body untouched.
    if (alwaysSimulate) {
        return;
    }
    if (alterBody && physicsBody()) {
        body->setAlwaysActive(true);
        body->setActive(true);
    }
    alwaysSimulate = true;
}

void Actor::makeSometimesSimulate(bool alterBody) {
    if (!alwaysSimulate) {
        return;
    }
    // Off at once; the world's screen bounds wake the body again when it lies inside them.
    if (alterBody && physicsBody()) {
        body->setAlwaysActive(false);
        body->setActive(false);
    }
    alwaysSimulate = false;
}

// --- Run-time shapes ---

PhFixture* Actor::createFixture(const PhShape& shape) {
    if (!body) {
        return nullptr;
    }
    PhFixtureDef def;
    // The definition borrows the caller's shape. The callers here pass locals, so the pointer is
    // good for the length of this call.
    def.shape = &shape;
    if (bodyDef) {
        // The density is a tenth of the defined mass: a mass of 5 gives 0.5. Without a bodyDef,
        // the defaults of PhFixtureDef stand.
        def.density = bodyDef->mass * 0.1;
        def.friction = bodyDef->friction;
        def.restitution = bodyDef->bounciness;
    }
    return body->createFixture(def);
}

namespace {

// The fixture belongs to the actor, so that its contacts reach it; a locked world made none.
void own(PhFixture* fixture, Actor& actor) {
    if (fixture) {
        fixture->SetUserData(&actor);
    }
}

} // namespace

void Actor::addRectangularShape(double x, double y, double w, double h) {
    if (!physicsBody()) {
        return;
    }
    // x and y count from the actor's top-left corner, while the shape is placed about its middle:
    // with a half width of 16 and no offset, x = 0 becomes -16 before conversion.
    const double x0 = Engine::toPhysicalUnits(x - halfWidth() - currOffset.x);
    const double y0 = Engine::toPhysicalUnits(y - halfHeight() - currOffset.y);
    const double cw = Engine::toPhysicalUnits(w);
    const double ch = Engine::toPhysicalUnits(h);
    // The corners run round the edge in order. A negative w or h on its own would reverse that
    // direction.
    const PhVec2 vertices[] = {{x0, y0}, {x0 + cw, y0}, {x0 + cw, y0 + ch}, {x0, y0 + ch}};
    PhPolygonShape box;
    box.setAsArray(vertices);
    own(createFixture(box), *this);
}

void Actor::addCircularShape(double x, double y, double r) {
    if (!physicsBody()) {
        return;
    }
    PhCircleShape circle;
    circle.setRadius(Engine::toPhysicalUnits(r));
    // The centre is converted as given, without the half-size and offset shift that rectangles and
    // vertices get.
    circle.setLocalPosition(PhVec2(Engine::toPhysicalUnits(x), Engine::toPhysicalUnits(y)));
    own(createFixture(circle), *this);
}

void Actor::addVertex(std::vector<PhVec2>& vertices, double x, double y) const {
    vertices.emplace_back(Engine::toPhysicalUnits(x - halfWidth() - currOffset.x),
                          Engine::toPhysicalUnits(y - halfHeight() - currOffset.y));
}

void Actor::addPolygonalShape(const std::vector<PhVec2>& vertices) {
    if (!physicsBody()) {
        return;
    }
    PhPolygonShape polygon;
    // The points are taken as they are, so they must already be in physical units and shifted, as
    // addVertex leaves them.
    polygon.setAsArray(vertices);
    own(createFixture(polygon), *this);
}

PhFixture* Actor::getLastCreatedFixture() const {
    // Takes the head of the body's fixture list, which is what getFriction and getBounciness
    // report on.
    return physicsBody() ? body->getFixtureList() : nullptr;
}

} // namespace com::vantrel::models
