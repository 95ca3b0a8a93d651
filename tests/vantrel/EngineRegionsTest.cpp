/*
 * Checks how the engine numbers, places, finds and removes regions and terrain regions, whether
 * they come from direct calls or from a scene's definitions. With physics on, a region is a body
 * in the world, and its position in metres is multiplied by 10 to compare it with the pixels asked
 * for. With physics off, a region has bounds and no body and sits in the group with ID -2 instead.
 * Both kinds take one above their highest ID when none is given, but they treat a taken ID
 * differently: regions keep both entries, terrain regions replace the earlier one.
 */
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/Terrain.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/scene/RegionDef.h"
#include "com/vantrel/models/scene/TerrainDef.h"
#include "models/actor/ActorTestSupport.h"

#include <gtest/gtest.h>

using namespace test;
using com::vantrel::models::Region;
using com::vantrel::models::Scene;
using com::vantrel::models::Terrain;
using com::vantrel::models::scene::RegionDef;
using com::vantrel::models::scene::ShapeList;
using com::vantrel::models::scene::TerrainDef;

namespace {

class EngineRegions : public ActorTest {
protected:
    // The flag is static, so a test that turns physics off would hand that on to the next one. It
    // is reset before the base fixture tears down.
    void TearDown() override {
        Engine::NO_PHYSICS = false;
        ActorTest::TearDown();
    }
    // Registers a region without shapes straight through addRegion, past the create calls. The ID
    // passed is only a request: addRegion replaces -1 with the next free number, so callers read
    // the ID from the result.
    std::shared_ptr<Region> bareRegion(int id) {
        auto r = std::make_shared<Region>(engine, 0, 0, Region::ShapeList{});
        r->ID = id;
        engine->addRegion(r);
        return r;
    }
    // A box of w x h pixels centred on the origin, as the scene's definitions hold it.
    static std::shared_ptr<ShapeList> boxOf(double w, double h) {
        auto box = std::make_shared<PhPolygonShape>();
        // setAsBox takes half the width and height in metres, hence the division by 2 x 10: a box
        // of 20 x 10 px becomes half extents of 1 and 0.5.
        box->setAsBox(w / 20, h / 20);
        return std::make_shared<ShapeList>(ShapeList{box});
    }
    void sceneHolds(std::vector<std::shared_ptr<RegionDef>> regions,
                    std::vector<std::shared_ptr<TerrainDef>> terrain) {
        engine->scene->regions = std::make_shared<Scene::RegionTable>();
        for (std::size_t i = 0; i < regions.size(); ++i) {
            // The key is the place in the list and not the definition's own ID, so a test can tell
            // that the loaded region takes its ID from the definition.
            engine->scene->regions->set(static_cast<int>(i), regions[i]);
        }
        engine->scene->terrainRegions = std::make_shared<Scene::TerrainTable>();
        for (std::size_t i = 0; i < terrain.size(); ++i) {
            engine->scene->terrainRegions->set(static_cast<int>(i), terrain[i]);
        }
    }
    int regionsGroupSize() const { return static_cast<int>(engine->getGroup(-2)->list.size()); }
};

TEST_F(EngineRegions, RegionIDs) {
    EXPECT_EQ(engine->nextRegionID(), 0);
    for (const int id : {0, 3, 7}) {
        bareRegion(id);
    }
    EXPECT_EQ(engine->nextRegionID(), 8);
    engine->removeRegion(7);
    // With 7 gone the highest ID is 3, so the next one is 4; the gaps at 1 and 2 are not filled.
    EXPECT_EQ(engine->nextRegionID(), 4);
    EXPECT_EQ(engine->getRegion(7), nullptr);
    // An ID not given yet becomes the next free one.
    auto fresh = bareRegion(-1);
    EXPECT_EQ(fresh->ID, 4);
    EXPECT_EQ(engine->getRegion(4), fresh);
    // A taken ID makes a second entry; look-ups find the earlier region.
    auto first = engine->getRegion(3);
    auto twin = bareRegion(3);
    EXPECT_EQ(engine->getRegions().size(), 4);
    EXPECT_EQ(engine->getRegion(3), first);
    EXPECT_NE(twin, first);
}

TEST_F(EngineRegions, UnknownIDsChangeNothingAndTrace) {
    bareRegion(2);
    auto terrain = engine->createBoxTerrainRegion(0, 0, 10, 10);
    const int bodies = engine->world->getBodyCount();
    // Lines traced while setting up are dropped, so those found below come from the two removals.
    traces->clear();
    engine->removeRegion(9);
    engine->removeTerrainRegion(9);
    EXPECT_EQ(engine->getRegions().size(), 1);
    EXPECT_EQ(engine->getTerrainRegions().size(), 1u);
    EXPECT_EQ(engine->world->getBodyCount(), bodies);
    EXPECT_TRUE(traces->contains("Region 9 does not exist."));
    EXPECT_TRUE(traces->contains("Terrain region 9 does not exist."));
    EXPECT_EQ(engine->getTerrainRegion(9), nullptr);
}

TEST_F(EngineRegions, BoxAndCircleRegionsArePlacedByTheirCorner) {
    struct Row {
        const char* name;
        std::function<std::shared_ptr<Region>()> make;
        double centre[2];
        double size[2];
    };
    // Box and circle are given by their top left corner: 10 + 30/2 = 25 and 20 + 40/2 = 40 for the
    // box, and the radius 5 for both centres of the circle. A shape is centred on the point itself
    // unless the last argument is true, which shifts it by half its size: 10 + 8/2 = 14 and 20 +
    // 6/2 = 23.
    const std::vector<Row> rows = {
        {"box", [this] { return engine->createBoxRegion(10, 20, 30, 40); }, {25, 40}, {30, 40}},
        {"circle", [this] { return engine->createCircularRegion(0, 0, 5); }, {5, 5}, {10, 10}},
        {"shape without offset",
         [this] { return engine->createRegion(10, 20, Actor::createBox(8, 6)); },
         {10, 20},
         {8, 6}},
        {"shape with offset",
         [this] { return engine->createRegion(10, 20, Actor::createBox(8, 6), true); },
         {14, 23},
         {8, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto r = row.make();
        EXPECT_DOUBLE_EQ(r->body->getPosition().x * 10, row.centre[0]);
        EXPECT_DOUBLE_EQ(r->body->getPosition().y * 10, row.centre[1]);
        EXPECT_DOUBLE_EQ(r->getWidth(), row.size[0]);
        EXPECT_DOUBLE_EQ(r->getHeight(), row.size[1]);
        EXPECT_EQ(engine->getRegion(r->ID), r);
    }
    // With physics on, the regions stay out of the group.
    EXPECT_EQ(regionsGroupSize(), 0);
}

TEST_F(EngineRegions, WithoutPhysicsRegionsAreBoundsInTheRegionsGroup) {
    Engine::NO_PHYSICS = true;
    auto box = engine->createBoxRegion(10, 20, 30, 40);
    auto circle = engine->createCircularRegion(0, 0, 5);
    EXPECT_EQ(box->body, nullptr);
    EXPECT_EQ(circle->simpleBounds->width, 10);
    EXPECT_EQ(circle->simpleBounds->height, 10);
    EXPECT_EQ(circle->simpleBounds->x, 0);
    EXPECT_EQ(box->simpleBounds->height, 40);
    // Without a body the region is placed by its corner, 10, and not by its centre, 25.
    EXPECT_EQ(box->realX, 10);
    EXPECT_EQ(regionsGroupSize(), 2);
    engine->removeRegion(box->ID);
    ASSERT_EQ(regionsGroupSize(), 1);
    EXPECT_EQ(engine->getGroup(-2)->list[0], circle);
    EXPECT_TRUE(box->destroyed);
}

TEST_F(EngineRegions, IsInRegionAsksARegisteredRegion) {
    auto r = engine->createBoxRegion(0, 0, 40, 40);
    auto actor = plain();
    r->addActor(actor.get());
    traces->clear();
    EXPECT_TRUE(engine->isInRegion(actor.get(), r.get()));
    // A null actor is answered with a plain false and no trace; the trace is kept for an unknown
    // region.
    EXPECT_FALSE(engine->isInRegion(nullptr, r.get()));
    EXPECT_TRUE(traces->lines().empty());
    // r still holds the object, so the answer below depends on whether the region is registered
    // and not on whether it still exists.
    engine->removeRegion(r->ID);
    EXPECT_FALSE(engine->isInRegion(actor.get(), r.get()));
    EXPECT_TRUE(traces->contains("Region does not exist."));
    traces->clear();
    EXPECT_FALSE(engine->isInRegion(actor.get(), nullptr));
    EXPECT_TRUE(traces->contains("Region does not exist."));
}

TEST_F(EngineRegions, RemovingARegionDestroysIt) {
    auto r = engine->createBoxRegion(0, 0, 40, 40);
    const int bodies = engine->world->getBodyCount();
    engine->removeRegion(r->ID);
    EXPECT_TRUE(r->destroyed);
    EXPECT_EQ(r->body, nullptr);
    EXPECT_EQ(engine->world->getBodyCount(), bodies - 1);
    EXPECT_TRUE(engine->getRegions().isEmpty());
}

TEST_F(EngineRegions, TerrainRegions) {
    EXPECT_EQ(engine->nextTerrainRegionID(), 0);
    auto box = engine->createBoxTerrainRegion(10, 20, 30, 40);
    EXPECT_EQ(box->ID, 0);
    EXPECT_EQ(box->groupID, 1);
    EXPECT_DOUBLE_EQ(box->body->getPosition().x * 10, 25);
    EXPECT_DOUBLE_EQ(box->body->getPosition().y * 10, 40);
    auto circle = engine->createCircularTerrainRegion(0, 0, 5, 4);
    EXPECT_EQ(circle->ID, 1);
    EXPECT_EQ(circle->body->groupID, 4);
    EXPECT_TRUE(circle->isCircle);
    EXPECT_DOUBLE_EQ(circle->body->getPosition().x * 10, 5);
    EXPECT_EQ(engine->getTerrainRegion(1), circle);
    // Region and terrain-region IDs are separate number spaces.
    EXPECT_EQ(engine->nextRegionID(), 0);
    // A taken ID is replaced; the earlier one is neither destroyed nor told.
    auto other = std::make_shared<Terrain>(engine, 0, 0, Terrain::ShapeList{Actor::createBox(4, 4)}, 1);
    other->ID = 1;
    engine->addTerrainRegion(other);
    EXPECT_EQ(engine->getTerrainRegion(1), other);
    EXPECT_FALSE(circle->destroyed);
    // The table no longer leads to this region, so removeTerrainRegion cannot reach it; whoever
    // holds it has to destroy it.
    circle->destroy();
    auto unnamed = std::make_shared<Terrain>(engine, 0, 0, Terrain::ShapeList{Actor::createBox(4, 4)}, 1);
    engine->addTerrainRegion(unnamed);
    EXPECT_EQ(unnamed->ID, 2);
    const int bodies = engine->world->getBodyCount();
    engine->removeTerrainRegion(0);
    EXPECT_TRUE(box->destroyed);
    EXPECT_EQ(engine->world->getBodyCount(), bodies - 1);
    EXPECT_EQ(engine->getTerrainRegion(0), nullptr);
    // IDs 1 and 2 are left, so the next is 3 although 0 is free again.
    EXPECT_EQ(engine->nextTerrainRegionID(), 3);
}

TEST_F(EngineRegions, TheScenesRegionsAreMadeInDataOrder) {
    // This region must vanish with the load. If it stayed, reef, whose ID is -1, would become 10
    // instead of 4.
    bareRegion(9);
    // Region corners are in pixels, while terrain corners are in metres. pond measures 20 x 10 px
    // at (10, 20), so its centre is (20, 25). The order matters for -1: reef follows pond's 3 and
    // becomes 4, and sand follows rock's 5 and becomes 6.
    sceneHolds({std::make_shared<RegionDef>(boxOf(20, 10), 3, "pond", 10, 20),
                std::make_shared<RegionDef>(boxOf(4, 4), -1, "reef", 0, 0)},
               {std::make_shared<TerrainDef>(boxOf(20, 10), 5, "rock", 2.5, 1, 4, 0x808080),
                std::make_shared<TerrainDef>(boxOf(4, 4), -1, "sand", 0, 0)});
    engine->loadRegions();
    // The earlier table is gone; the data's IDs are kept and -1 takes the next free one.
    ASSERT_EQ(engine->getRegions().size(), 2);
    auto pond = engine->getRegion(3);
    ASSERT_NE(pond, nullptr);
    EXPECT_EQ(pond->name(), "pond");
    EXPECT_DOUBLE_EQ(pond->body->getPosition().x * 10, 20);
    EXPECT_DOUBLE_EQ(pond->body->getPosition().y * 10, 25);
    EXPECT_EQ(engine->getRegion(4)->name(), "reef");
    engine->loadTerrainRegions();
    ASSERT_EQ(engine->getTerrainRegions().size(), 2u);
    auto rock = engine->getTerrainRegion(5);
    EXPECT_EQ(rock->name(), "rock");
    EXPECT_EQ(rock->body->groupID, 4);
    EXPECT_EQ(rock->getFillColor(), 0x808080);
    // The corner (2.5, 1) m with a size of 20 x 10 px puts the centre at (35, 15).
    EXPECT_DOUBLE_EQ(rock->body->getPosition().x * 10, 35);
    EXPECT_DOUBLE_EQ(rock->body->getPosition().y * 10, 15);
    EXPECT_EQ(engine->getTerrainRegion(6)->name(), "sand");
}

TEST_F(EngineRegions, WithoutPhysicsTheScenesRegionsKeepTheirBoundsAndThereIsNoTerrain) {
    Engine::NO_PHYSICS = true;
    // The definition has no shapes, so the region's width of 16 can only come from the rectangle.
    sceneHolds({std::make_shared<RegionDef>(std::make_shared<ShapeList>(), 2, "pond", 30, 40, 0,
                                            platform::geom::Rectangle{0, 0, 16, 16})},
               {std::make_shared<TerrainDef>(boxOf(20, 10), 5, "rock", 2.5, 1)});
    engine->loadRegions();
    engine->loadTerrainRegions();
    auto pond = engine->getRegion(2);
    ASSERT_NE(pond, nullptr);
    EXPECT_EQ(pond->body, nullptr);
    EXPECT_EQ(pond->regionWidth, 16);
    EXPECT_EQ(pond->realX, 30);
    EXPECT_EQ(regionsGroupSize(), 1);
    EXPECT_TRUE(engine->getTerrainRegions().empty());
}

TEST_F(EngineRegions, TheUpdateReportsAfterThePhysicsStep) {
    auto r = engine->createBoxRegion(0, 0, 40, 40);
    std::vector<std::string> log;
    r->whenActorEntersListeners.push(recorder(log, "enter"));
    auto actor = plain(0, Actor::ShapeArg{Actor::ShapePtr(Actor::createBox(10, 10))});
    // Gravity would move the actor during the step. At (2, 2) m, which is (20, 20) px, it rests in
    // the middle of the 40 x 40 region.
    actor->body->setIgnoreGravity(true);
    actor->body->setPosition(PhVec2(2, 2));
    EXPECT_FALSE(r->containsActor(actor.get()));
    // Moving the body alone reports nothing. One update both steps the physics and passes the new
    // contact on, so the actor is inside and the listener has run once by the time it returns.
    engine->update(10);
    EXPECT_TRUE(r->containsActor(actor.get()));
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
