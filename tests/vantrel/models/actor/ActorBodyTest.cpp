/*
 * Checks how an actor hands its material, rotation, off-screen simulation and run-time shapes to
 * its physics body, and what the same calls do in the simple modes. Tables pair a call with the
 * values expected after it, and rows run on new actors so that settings do not carry over. The
 * rigid-body actors with a known material come from one helper, while plain(1) supplies the simple
 * ones. Lengths go in as pixels and are read back from the shapes in metres, 10 pixels to the
 * metre.
 */
#include "ActorTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace test;

namespace {

using ActorBody = ActorTest;

// A 20 x 20 rigid-body actor whose body definition carries a material: friction 0.7, bounciness 0.3,
// mass 2 and angular mass 3.
std::shared_ptr<Actor> material(Engine* engine, std::vector<std::shared_ptr<Actor>>& made) {
    auto def = std::make_shared<PhBodyDef>();
    def->type = PhBody::ph_dynamicBody;
    def->friction = 0.7;
    def->bounciness = 0.3;
    def->mass = 2;
    def->aMass = 3;
    auto actor = Actor::create(engine, 50, 3, 0.0, 0.0, -1, 20.0, 20.0, nullptr, nullptr, nullptr, def);
    // There is no sprite to supply a size, so the cached one is set by hand. Shape coordinates are
    // measured from the corner it gives: half of 20 pixels puts the top-left at (-1, -1) m.
    actor->cacheWidth = actor->cacheHeight = 20;
    made.push_back(actor);
    return actor;
}

TEST_F(ActorBody, PropertiesReadZeroAndSetNothingInTheSimpleModes) {
    // The setter runs on a simple and on a rigid-body actor; the last two fields are what the
    // getter must return for them.
    struct Row {
        const char* name;
        std::function<void(Actor&)> set;
        std::function<double(const Actor&)> get;
        double simple;
        double physics;
    };
    const Row rows[] = {
        {"mass", [](Actor& a) { a.setMass(5); }, [](const Actor& a) { return a.getMass(); }, 0, 5},
        {"angular mass", [](Actor& a) { a.setAngularMass(4); },
         [](const Actor& a) { return a.getAngularMass(); }, 0, 4},
        {"friction", [](Actor& a) { a.setFriction(0.5); }, [](const Actor& a) { return a.getFriction(); }, 0,
         0.5},
        {"bounciness", [](Actor& a) { a.setBounciness(0.25); },
         [](const Actor& a) { return a.getBounciness(); }, 0, 0.25},
        {"linear damping", [](Actor& a) { a.setLinearDamping(0.5); },
         [](const Actor& a) { return a.getLinearDamping(); }, 0, 0.5},
        {"angular damping", [](Actor& a) { a.setAngularDamping(1.5); },
         [](const Actor& a) { return a.getAngularDamping(); }, 0, 1.5},
        // The flag is the actor's own in the simple modes.
        {"gravity", [](Actor& a) { a.setIgnoreGravity(true); },
         [](const Actor& a) { return a.ignoresGravity(); }, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto simple = plain(1);
        row.set(*simple);
        EXPECT_EQ(row.get(*simple), row.simple);
        auto physics = material(engine, made);
        row.set(*physics);
        EXPECT_DOUBLE_EQ(row.get(*physics), row.physics);
    }

    // The body gets the mass the actor keeps; the getters read the actor's record.
    auto physics = material(engine, made);
    EXPECT_EQ(physics->getMass(), 2);
    EXPECT_EQ(physics->getAngularMass(), 3);
    // The setter has to update both places: the actor's record, which getMass reads, and the body,
    // which is checked here.
    physics->setMass(6);
    EXPECT_DOUBLE_EQ(physics->body->getMass(), 6);

    // Rotation: the simple modes keep the flag, physics sets the body's and leaves the flag alone.
    auto simple = plain(1);
    simple->disableRotation();
    EXPECT_TRUE(simple->fixedRotation);
    simple->enableRotation();
    EXPECT_FALSE(simple->fixedRotation);
    // Cleared first so that the later check shows disableRotation changed the body and not this
    // flag.
    physics->fixedRotation = false;
    physics->disableRotation();
    EXPECT_TRUE(physics->body->isFixedRotation());
    EXPECT_FALSE(physics->fixedRotation);
    physics->enableRotation();
    EXPECT_FALSE(physics->body->isFixedRotation());
}

TEST_F(ActorBody, OffScreenSimulationChangesTheBodyOnlyOnAChange) {
    // The three results are separate: the actor's own flag, the body's always-active setting, and
    // whether the body is active now.
    struct Row {
        const char* name;
        std::function<void(Actor&)> calls;
        bool alwaysSimulate;
        bool alwaysActive;
        bool active;
    };
    const Row rows[] = {
        {"always", [](Actor& a) { a.makeAlwaysSimulate(); }, true, true, true},
        {"always without the body", [](Actor& a) { a.makeAlwaysSimulate(false); }, true, false, true},
        {"a second always does nothing",
         [](Actor& a) {
             a.makeAlwaysSimulate(false);
             // The actor is already marked by the call above, so this one returns early and the
             // body does not become always active, although the default argument would ask for it.
             a.makeAlwaysSimulate();
         },
         true, false, true},
        {"sometimes without always does nothing", [](Actor& a) { a.makeSometimesSimulate(); }, false, false,
         true},
        {"always then sometimes",
         [](Actor& a) {
             a.makeAlwaysSimulate();
             // Leaving the always state also deactivates the body. Without a preceding always
             // call, as in the row above, the body stays active.
             a.makeSometimesSimulate();
         },
         false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto actor = plain();
        row.calls(*actor);
        EXPECT_EQ(actor->alwaysSimulates(), row.alwaysSimulate);
        EXPECT_EQ(actor->body->isAlwaysActive(), row.alwaysActive);
        EXPECT_EQ(actor->body->isActive(), row.active);
    }
    // The simple modes keep only the flag.
    auto simple = plain(1);
    simple->makeAlwaysSimulate();
    EXPECT_TRUE(simple->alwaysSimulates());
}

TEST_F(ActorBody, RunTimeShapesTakeTheMaterialAndTheActorsCorner) {
    auto actor = material(engine, made);
    const int before = fixtureCount(actor->body);

    // Position (0, 0) is the actor's top-left, (-1, -1) m, and 10 pixels are 1 m, so the box runs
    // from -1 to 0 on both axes.
    actor->addRectangularShape(0, 0, 10, 10);
    PhFixture* box = actor->getLastCreatedFixture();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(fixtureCount(actor->body), before + 1);
    const auto& polygon = static_cast<const PhPolygonShape&>(*box->getShape());
    ASSERT_EQ(polygon.getVertexCount(), 4);
    // Vertex order matters to the comparison: it starts at the top-left and goes along x first.
    const PhVec2 corners[] = {{-1, -1}, {0, -1}, {0, 0}, {-1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(polygon.getVertices()[i].x, corners[i].x) << i;
        EXPECT_DOUBLE_EQ(polygon.getVertices()[i].y, corners[i].y) << i;
    }
    EXPECT_EQ(box->groupID, 3);
    EXPECT_DOUBLE_EQ(box->getDensity(), 0.2);
    EXPECT_EQ(box->getUserData(), actor.get());
    EXPECT_FALSE(box->isSensor());
    // The getter reads the newest fixture here, so a box made without the material would change
    // the actor's friction.
    EXPECT_DOUBLE_EQ(actor->getFriction(), 0.7) << "the new box is the first fixture";
    EXPECT_DOUBLE_EQ(actor->getBounciness(), 0.3);
    EXPECT_EQ(actor->getMass(), 2) << "the actor's record, not the body's recomputed mass";

    // A circle is placed from the body origin, not the top-left.
    actor->addCircularShape(0, 0, 5);
    const auto& circle = static_cast<const PhCircleShape&>(*actor->getLastCreatedFixture()->getShape());
    // A radius of 5 pixels becomes 0.5 m, and (0, 0) stays at the body's origin, unlike the box
    // above.
    EXPECT_DOUBLE_EQ(circle.getRadius(), 0.5);
    EXPECT_EQ(circle.getLocalPosition().x, 0);
    EXPECT_EQ(circle.getLocalPosition().y, 0);

    // Vertices from the top-left make a polygon; createFixture leaves the user data unset.
    std::vector<PhVec2> vertices;
    actor->addVertex(vertices, 0, 0);
    // 20 pixels are 2 m, less the 1 m to the corner, which gives (1, -1).
    actor->addVertex(vertices, 20, 0);
    actor->addVertex(vertices, 20, 20);
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_DOUBLE_EQ(vertices[1].x, 1);
    EXPECT_DOUBLE_EQ(vertices[1].y, -1);
    actor->addPolygonalShape(vertices);
    EXPECT_EQ(actor->getLastCreatedFixture()->getUserData(), actor.get());
    PhCircleShape loose;
    loose.setRadius(1);
    // Calling createFixture directly still applies the material, but code that finds the actor
    // through a fixture's user data gets null from this one.
    PhFixture* bare = actor->createFixture(loose);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getUserData(), nullptr);
    EXPECT_DOUBLE_EQ(bare->getFriction(), 0.7);

    // The simple modes add no shapes, but addVertex works in any mode.
    auto simple = plain(1);
    // The size is needed even without shapes, because addVertex works out the corner from it: 0
    // minus half of 20 pixels is -1 m.
    simple->cacheWidth = simple->cacheHeight = 20;
    simple->addRectangularShape(0, 0, 10, 10);
    simple->addCircularShape(0, 0, 5);
    EXPECT_EQ(simple->getLastCreatedFixture(), nullptr);
    EXPECT_EQ(simple->getFriction(), 0);
    std::vector<PhVec2> simpleVertices;
    simple->addVertex(simpleVertices, 0, 0);
    EXPECT_DOUBLE_EQ(simpleVertices.at(0).x, -1);
    // Without a body there is nothing to add to.
    Actor bodiless;
    // A default-constructed actor has no body, and the null result tells the caller that no
    // fixture was made.
    EXPECT_EQ(bodiless.createFixture(loose), nullptr);
}

} // namespace
