/*
 * Gives the actor tests a running engine and short ways to build what they need: fixture
 * definitions go into an animation, the animation into a sprite, and the sprite into an actor with
 * a body. Sizes of animations and places of actors are in scene pixels, while shapes use physics
 * units, 10 pixels each. Every actor made by the helpers is also listed in made, which TearDown
 * destroys before the engine goes. Tests move time on by hand, with step() for the world and the
 * actors' own update calls after it.
 */
#pragma once

#include "../../EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/Animation.h"
#include "com/vantrel/models/actor/Collision.h"
#include "com/vantrel/models/actor/CollisionPoint.h"
#include "com/vantrel/models/actor/Sprite.h"
#include "physics/collision/PhAABB.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "platform/display/BitmapData.h"

#include <memory>
#include <vector>

namespace test {

using com::vantrel::Engine;
using com::vantrel::models::Actor;
using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhPolygonShape;
using physics::common::math::PhVec2;
using physics::dynamics::PhBody;
using physics::dynamics::PhBodyDef;
using physics::dynamics::PhFixture;
using physics::dynamics::PhFixtureDef;

// A started engine with a physics world whose groups 0 to 9 all collide, but for the camera's group 2,
// and helpers that make small sprites with shapes.
class ActorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before start(), which reads the data; a derived fixture overrides it to start
        // on another scene.
        writeData();
        start();
        // Group 2 is the scene camera's, which meets nothing.
        std::vector<std::vector<bool>> meets(10, std::vector<bool>(10, true));
        for (int other = 0; other < 10; ++other) {
            // Both the row and the column are cleared, so the map gives the same answer whichever
            // group is asked first.
            meets[2][other] = meets[other][2] = false;
        }
        physics::dynamics::PhContactFilter::setCollisionMap(meets);
        // The tests place actors anywhere and step the world alone, so the activation area, which the
        // frame loop keeps around the screen, covers everything here.
        engine->world->setScreenBounds(physics::collision::PhAABB(PhVec2(-1e6, -1e6), PhVec2(1e6, 1e6)));
        // The pools are static and outlive a test, so leftovers would upset the tests that count
        // pooled events and points.
        com::vantrel::models::actor::Collision::resetStatics();
        com::vantrel::models::actor::CollisionPoint::resetStatics();
    }
    void TearDown() override {
        for (const auto& actor : made) {
            // Has to happen while the engine and its world still exist. An actor that a test has
            // already destroyed but left in made is destroyed a second time here, so destroy()
            // must bear repeating.
            actor->destroy();
        }
        made.clear();
        com::vantrel::models::actor::Collision::resetStatics();
        EngineTest::TearDown();
    }

    // Writes the data the engine starts on, by default the plain scene.
    virtual void writeData() {}

    // A fixture definition kept alive with its shape.
    std::shared_ptr<PhFixtureDef> fixture(std::shared_ptr<physics::collision::shapes::PhShape> shape,
                                          bool sensor = false, int group = 3, double density = 1) {
        shapes.push_back(shape);
        auto def = std::make_shared<PhFixtureDef>();
        // The definition holds only a plain pointer; the shapes list is what owns the shape.
        def->shape = shape.get();
        def->isSensor = sensor;
        def->groupID = group;
        def->density = density;
        return def;
    }
    std::shared_ptr<PhFixtureDef> circle(double radius, double x = 0, double y = 0, bool sensor = false,
                                         int group = 3) {
        auto shape = std::make_shared<PhCircleShape>();
        shape->setRadius(radius);
        shape->setLocalPosition(PhVec2(x, y));
        return fixture(shape, sensor, group);
    }
    // Takes half extents in physics units: box(1, 1) is 2 by 2 units and so just fills an
    // animation of 20 by 20 pixels.
    std::shared_ptr<PhFixtureDef> box(double hx, double hy, bool sensor = false, int group = 3) {
        auto shape = std::make_shared<PhPolygonShape>();
        shape->setAsBox(hx, hy);
        return fixture(shape, sensor, group);
    }

    // An animation of w x h scene pixels (frames of that size at the engine's scale) with the shapes.
    std::shared_ptr<com::vantrel::models::actor::Animation>
    animation(com::vantrel::models::actor::Sprite& owner, int id, const std::string& name, int w, int h,
              std::vector<std::shared_ptr<PhFixtureDef>> defs, std::vector<int> durations = {100},
              bool originAtCentre = true) {
        com::vantrel::models::actor::Animation::PhysicsShapes physicsShapes;
        for (std::size_t i = 0; i < defs.size(); ++i) {
            // The shapes are keyed 0, 1, 2 and so on, in the order given.
            physicsShapes.set(static_cast<int>(i), defs[i]);
        }
        // The number of durations sets the number of frames: {100, 100} makes two frames in a
        // single row, on a sheet twice as wide as w.
        const int frames = static_cast<int>(durations.size());
        auto anim = std::make_shared<com::vantrel::models::actor::Animation>(
            id, name, nullptr, com::vantrel::models::actor::Animation::SimpleShapes{},
            std::move(physicsShapes), true, false, w * frames, h, originAtCentre ? w / 2.0 : 0,
            originAtCentre ? h / 2.0 : 0, durations, frames, frames, 1);
        // A plain pointer back to the sprite, so the sprite has to outlive the animation.
        anim->parent = &owner;
        // The frames are replaced by blank bitmaps of the right size, so no image has to be
        // loaded.
        anim->frames.clear();
        for (int i = 0; i < frames; ++i) {
            anim->frames.push_back(std::make_shared<platform::display::BitmapData>(
                static_cast<int>(w * Engine::SCALE), static_cast<int>(h * Engine::SCALE)));
        }
        owner.animations.set(id, anim);
        return anim;
    }
    std::shared_ptr<com::vantrel::models::actor::Sprite> sprite(int defaultAnimation = 0) {
        // The default animation's ID should match one added with animation(), as the actor starts
        // on it.
        return std::make_shared<com::vantrel::models::actor::Sprite>(1, 0, "S", defaultAnimation, true);
    }

    // A rigid-body actor of group 3 from a body definition and a sprite.
    std::shared_ptr<Actor> actorWith(const std::shared_ptr<com::vantrel::models::actor::Sprite>& s, double x,
                                     double y, int bodyType = PhBody::ph_dynamicBody, int group = 3,
                                     int id = -1) {
        auto def = std::make_shared<PhBodyDef>();
        def->type = bodyType;
        def->mass = 1;
        def->aMass = 1;
        // A negative id takes the next free number. An explicit one does not advance nextID, so it
        // is up to the test to avoid a clash.
        auto actor = Actor::create(engine, id < 0 ? nextID++ : id, group, x, y, -1, 32.0, 32.0, s, nullptr,
                                   nullptr, def);
        made.push_back(actor);
        return actor;
    }
    // An actor with neither sprite nor body definition. physicsMode is handed on as the last
    // argument, and shape is moved from.
    std::shared_ptr<Actor> plain(int physicsMode = 0, Actor::ShapeArg shape = {}, bool stationary = false) {
        auto actor =
            Actor::create(engine, nextID++, 3, 0.0, 0.0, -1, 32.0, 32.0, nullptr, nullptr, nullptr, nullptr,
                          false, stationary, false, false, std::move(shape), true, false, physicsMode);
        made.push_back(actor);
        return actor;
    }
    void step() {
        // One step of 0.01 with 3 velocity and 3 position iterations.
        engine->world->step(0.01, 3, 3);
        // The engine's frame loop is not running here, so the collected pairs are dropped by hand
        // and do not build up from step to step.
        engine->collisionPairs.clear();
    }

    std::vector<std::shared_ptr<physics::collision::shapes::PhShape>> shapes;
    // A second owner beside the test's own pointers: a test that wants its actors gone early must
    // clear this too.
    std::vector<std::shared_ptr<Actor>> made;
    int nextID = 1;
};

// Walks the body's linked list; a null body counts as having no fixtures.
inline int fixtureCount(const PhBody* body) {
    int n = 0;
    for (const PhFixture* f = body ? body->getFixtureList() : nullptr; f; f = f->getNext()) {
        ++n;
    }
    return n;
}

} // namespace test
