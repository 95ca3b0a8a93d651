/*
 * Checks terrain actors built from physics shapes: their size and fixtures, placement, collision
 * events, resizing and their contact with regions. A fixture class makes terrains and small movers
 * in the base class's engine and destroys the terrains before that engine is torn down. Shapes and
 * body positions are in physics units of 10 pixels, while sizes and locations of actors are in
 * pixels, so the expectations convert between the two. Tests about contact have to run step()
 * before they look at results.
 */
#include "com/vantrel/models/Terrain.h"

#include "actor/ActorTestSupport.h"
#include "com/vantrel/models/Region.h"
#include "physics/collision/shapes/PhEdgeShape.h"

#include <gtest/gtest.h>

using namespace test;
using com::vantrel::models::Region;
using com::vantrel::models::Terrain;
using com::vantrel::models::actor::Collision;
using runtime::Dynamic;

namespace {

// The corners run left-top, right-top, right-bottom, left-bottom, in physics units: boxAt(-1, -1,
// 1, 1) is a box of 20 x 20 pixels around the body's origin.
std::shared_ptr<PhPolygonShape> boxAt(double left, double top, double right, double bottom) {
    auto shape = std::make_shared<PhPolygonShape>();
    const std::vector<PhVec2> corners = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    shape->setAsArray(corners);
    return shape;
}

class TerrainTest : public ActorTest {
protected:
    // Terrains go first, while the engine they were made with is still up. A terrain that a test
    // has already destroyed is destroyed again here, so destroy() has to bear a second call.
    void TearDown() override {
        for (const auto& t : terrains) {
            t->destroy();
        }
        terrains.clear();
        ActorTest::TearDown();
    }
    // The terrain is kept in the list so that TearDown destroys it even when an assertion ends the
    // test early.
    std::shared_ptr<Terrain> terrainOf(const Terrain::ShapeList& shapes, int group = 1, double x = 0,
                                       double y = 0) {
        auto t = std::make_shared<Terrain>(engine, x, y, shapes, group);
        terrains.push_back(t);
        return t;
    }
    // A dynamic 20 x 20 actor free of gravity, its centre at (x, y) pixels.
    std::shared_ptr<Actor> mover(double x, double y) {
        auto actor = plain(0, Actor::ShapeArg{Actor::ShapePtr(boxAt(-1, -1, 1, 1))});
        actor->body->setIgnoreGravity(true);
        actor->body->setPosition(PhVec2(x / 10, y / 10));
        return actor;
    }

    std::vector<std::shared_ptr<Terrain>> terrains;
};

// The values that make ground out of a fixture: it blocks instead of merely sensing, has full
// friction and does not bounce. The group varies, because the fixture from the actor's set-up
// carries another one than the terrain's own.
void expectSolid(const PhFixture& f, int group) {
    EXPECT_FALSE(f.isSensor());
    EXPECT_EQ(f.getFriction(), 1);
    EXPECT_EQ(f.getRestitution(), 0);
    EXPECT_EQ(f.getDensity(), 0.1);
    EXPECT_EQ(f.groupID, group);
}

TEST_F(TerrainTest, ShapesGiveTheSizeAndTheSolidFixtures) {
    struct Row {
        const char* name;
        Terrain::ShapeList shapes;
        bool circle;
        double size[2];
        int fixtures;
    };
    // Sizes come from the shapes in pixels: boxes from x 0 to 2 and 2 to 5 span 5 units, so 50
    // pixels, and a radius of 0.45 gives 2 * 0.45 * 10 = 9. The two boxes have 3 fixtures, one for
    // each shape and one from the set-up.
    const std::vector<Row> rows = {
        {"two boxes of 20 and 30 px side by side",
         {boxAt(0, 0, 2, 1), boxAt(2, 0, 5, 1)},
         false,
         {50, 10},
         3},
        {"a circle of radius 0.45", {std::make_shared<PhCircleShape>(0.45)}, true, {9, 9}, 1},
        {"a circle of radius 0.455, not rounded",
         {std::make_shared<PhCircleShape>(0.455)},
         true,
         {9.1, 9.1},
         1},
        {"an edge first: no size",
         {std::make_shared<physics::collision::shapes::PhEdgeShape>(PhVec2(0, 0), PhVec2(1, 0)),
          boxAt(0, 0, 1, 1)},
         false,
         {0, 0},
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto t = terrainOf(row.shapes, 4, 30, 40);
        EXPECT_EQ(t->isCircle, row.circle);
        EXPECT_DOUBLE_EQ(t->getWidth(), row.size[0]);
        EXPECT_DOUBLE_EQ(t->getHeight(), row.size[1]);
        EXPECT_DOUBLE_EQ(t->originalWidth, row.size[0]);
        EXPECT_DOUBLE_EQ(t->originalHeight, row.size[1]);
        ASSERT_NE(t->body, nullptr);
        EXPECT_EQ(fixtureCount(t->body), row.fixtures);
        // The newest fixture first; the actor's set-up made the last one, in the body's group.
        int i = 0;
        for (const PhFixture* f = t->body->getFixtureList(); f; f = f->getNext(), ++i) {
            // Picks out the last fixture in the list. In the rows with a single fixture that is
            // also the first, so no fixture of group 4 is expected there.
            expectSolid(*f, i + 1 == row.fixtures ? -1000 : 4);
            EXPECT_EQ(f->getUserData(), t.get());
        }
        EXPECT_EQ(t->body->getType(), PhBody::ph_staticBody);
        EXPECT_EQ(t->body->groupID, 4);
        EXPECT_FALSE(t->body->isAwake());
        EXPECT_TRUE(t->body->isIgnoringGravity());
        // The x of 30 pixels given to the constructor, in physics units.
        EXPECT_EQ(t->body->getPosition().x, 3);
        EXPECT_TRUE(t->isTerrainRegion);
        EXPECT_TRUE(t->isTerrain());
        EXPECT_FALSE(t->isRegion());
        EXPECT_TRUE(t->alwaysSimulate);
        EXPECT_EQ(t->ID, -1);
        EXPECT_EQ(t->getFillColor(), 0);
        EXPECT_EQ(t->copy, row.shapes.front());
    }
}

TEST_F(TerrainTest, PlacementIsByTheCorner) {
    auto t =
        std::make_shared<Terrain>(engine, 0, 0, Terrain::ShapeList{boxAt(-2, -0.4, 2, 0.4)}, 1, 0x336699);
    terrains.push_back(t);
    EXPECT_EQ(t->getFillColor(), 0x336699);
    // The box is 40 x 8 pixels around its origin, so a corner at (10, 20) puts the body at (10 +
    // 20, 20 + 4).
    t->setLocation(10, 20);
    EXPECT_DOUBLE_EQ(t->body->getPosition().x * 10, 30);
    EXPECT_DOUBLE_EQ(t->body->getPosition().y * 10, 24);
    EXPECT_DOUBLE_EQ(t->getX(), 10);
    auto other = plain();
    other->realX = 40;
    other->realY = 50;
    other->cacheWidth = 16;
    other->cacheHeight = 8;
    // Following centres the terrain on the other actor: 40 + 16 / 2 = 48 and 50 + 8 / 2 = 54.
    t->follow(other.get());
    EXPECT_DOUBLE_EQ(t->body->getPosition().x * 10, 48);
    EXPECT_DOUBLE_EQ(t->body->getPosition().y * 10, 54);
}

TEST_F(TerrainTest, TouchingATerrainIsATerrainEvent) {
    struct Row {
        int group;
        bool tile;
    };
    // A terrain in group 1 counts as a tile as well; in group 4 it is terrain but no tile.
    for (const Row row : {Row{1, true}, Row{4, false}}) {
        SCOPED_TRACE(row.group);
        auto t = terrainOf({boxAt(-2, -1, 2, 1)}, row.group, 40, 100);
        // The actor spans y 75 to 95 and the terrain 90 to 110, so they overlap from the start and
        // a single step is enough for a contact.
        auto actor = mover(40, 85);
        std::shared_ptr<Collision> event;
        // The count is a field apart from the list, so a listener pushed by hand needs both set.
        actor->collisionListenerCount = 1;
        actor->collisionListeners.push(Dynamic::newFunction([&event](runtime::Args args) -> Dynamic {
            event = args[0].objectAs<Collision>();
            return {};
        }));
        step();
        actor->innerUpdate(10, false);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->otherActor, t.get());
        EXPECT_TRUE(event->thisCollidedWithTerrain);
        EXPECT_FALSE(event->thisCollidedWithActor);
        EXPECT_EQ(event->thisCollidedWithTile, row.tile);
        // Both go at the end of the pass, since the next row places its pair at the same spot.
        actor->destroy();
        t->destroy();
    }
}

TEST_F(TerrainTest, AResizedTerrainStaysSolidGroundWhereItWas) {
    auto t = terrainOf({boxAt(-2, -0.5, 2, 0.5)}, 4, 0, 0);
    t->setLocation(10, 100);
    // Grows the width from 40 to 60 pixels. The left edge has to stay at 10, so the body's centre
    // must move from x 30 to x 40.
    t->setRegionSize(60, 10);
    EXPECT_DOUBLE_EQ(t->getWidth(), 60);
    EXPECT_DOUBLE_EQ(t->getHeight(), 10);
    EXPECT_DOUBLE_EQ(t->getX(), 10);
    EXPECT_DOUBLE_EQ(t->getY(), 100);
    ASSERT_EQ(fixtureCount(t->body), 1);
    expectSolid(*t->body->getFixtureList(), 4);
    // An actor thrown at it stops on it.
    auto actor = mover(40, 80);
    // Without gravity this push is all that moves the actor. Its half height is 10 pixels and the
    // ground's top is at 100, so it should rest with its centre near 90; the bounds leave room for
    // the solver.
    actor->body->setLinearVelocity(PhVec2(0, 5));
    for (int i = 0; i < 100; ++i) {
        step();
    }
    EXPECT_LT(actor->body->getPosition().y * 10, 91);
    EXPECT_GT(actor->body->getPosition().y * 10, 85);
    t->resetSize();
    EXPECT_DOUBLE_EQ(t->getWidth(), 40);
    EXPECT_DOUBLE_EQ(t->getHeight(), 10);
    EXPECT_DOUBLE_EQ(t->getX(), 10);
    expectSolid(*t->body->getFixtureList(), 4);
    // A circle keeps its width as its diameter.
    auto round = terrainOf({std::make_shared<PhCircleShape>(1)});
    // The new radius is 30 / 2 / 10 = 1.5 units, while the height of 8 is reported as given
    // without shaping the circle.
    round->setRegionSize(30, 8);
    EXPECT_DOUBLE_EQ(round->getHeight(), 8);
    EXPECT_DOUBLE_EQ(round->body->getFixtureList()->getShape()->m_radius, 1.5);
}

TEST_F(TerrainTest, ARegionOverATerrainHoldsNoMembership) {
    // Not group 1: the filter keeps regions and the Terrain group apart altogether.
    auto t = terrainOf({boxAt(-2, -2, 2, 2)}, 4, 40, 60);
    // The region's 20 x 20 box lies wholly within the terrain's 40 x 40 one. Both contact counts
    // rise, so the empty membership below does not come from a missing contact.
    auto r = std::make_shared<Region>(engine, 40, 60, Region::ShapeList{boxAt(-1, -1, 1, 1)});
    r->ID = 5;
    t->ID = 6;
    // Woken, so that the pair's contact is updated.
    r->body->setAwake(true);
    step();
    EXPECT_EQ(r->getContainedActors().size(), 0);
    EXPECT_GT(r->contactCount, 0);
    EXPECT_GT(t->contactCount, 0);
    // The fixture's list holds terrains, so the region has to be destroyed by the test itself.
    r->destroy();
}

} // namespace
