/*
 * Checks the sheets that belong to single shot types: the random frame, the burst into shrapnel,
 * the extra sensor shapes, and what a sheet keeps or resets when its actor is used again. Shots
 * are made in a running scene, and the results are read from the live actors and from the fixtures
 * of their physics bodies. The reuse tests recycle an actor and ask for a new one of the same
 * type, which must hand back the same object. That makes leftovers of the first use visible, such
 * as a shape added twice or a counter that was not reset.
 */
#include "PlayerTestHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "scripts/GameRules.h"

#include <algorithm>

namespace playertest {
namespace {

using com::vantrel::behavior::Script;
using physics::dynamics::PhFixture;

class PlayerShotsTest : public PlayerGame {
protected:
    // The exclusions come before startRun, since that call starts the engine.
    void SetUp() override {
        PlayerGame::SetUp();
        leaveOut({"scripts.ActorEvents_9", "scripts.ActorEvents_98", "scripts.ActorEvents_27"});
        startRun();
    }
    // Walks the body's linked list from its head. The order matters to callers: a shape added by a
    // sheet comes before the default one.
    std::vector<PhFixture*> fixtures(const ActorPtr& actor) const {
        std::vector<PhFixture*> all;
        for (PhFixture* f = actor->getBody()->getFixtureList(); f; f = f->getNext()) {
            all.push_back(f);
        }
        return all;
    }
    // Goes through the recycling call, so an actor recycled earlier can come back; the reuse tests
    // compare the pointers to make sure it did.
    ActorPtr recycledOne(const std::string& type, double x, double y) {
        return Script::createRecycledActorOnLayer(Script::getActorTypeByName(type), x, y,
                                                  engine->getLayerById(0));
    }
};

TEST_F(PlayerShotsTest, ASoundShotShowsARandomFrame) {
    // The frame is drawn during creation, so the roll is queued first. An empty queue afterwards
    // shows that the roll was really used.
    queueRolls({2});
    const auto shot = create("SoundShot", 30, 60);
    EXPECT_EQ(shot->getCurrentFrame(), 2);
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(PlayerShotsTest, AnExplosiveShotBurstsIntoEightPiecesOnScreenOnly) {
    const auto shot = create("ExplosiveShot", 30, 60);
    shot->setYVelocity(0);
    // The middle and size are read before the recycling, because the burst happens there and its
    // pieces are placed from them.
    const double cx = shot->getXCenter();
    const double cy = shot->getYCenter();
    const double w = shot->getWidth();
    const double h = shot->getHeight();
    Script::recycleActor(shot);
    struct Piece {
        std::string animation;
        double x, y, vx, vy;
    };
    // Listed in the order in which the pieces are made. Each starts 2 px left of and above a point
    // on the shot's outline: "w" uses the left edge at middle height. Diagonal pieces get 7 on
    // both axes, so they fly faster than straight ones.
    const std::vector<Piece> table = {
        {"w", cx - w / 2 - 2, cy - 2, -7, 0}, {"nw", cx - w / 2 - 2, cy - h / 2 - 2, -7, -7},
        {"n", cx - 2, cy - h / 2 - 2, 0, -7}, {"ne", cx + w / 2 - 2, cy - h / 2 - 2, 7, -7},
        {"e", cx + w / 2 - 2, cy - 2, 7, 0},  {"se", cx + w / 2 - 2, cy + h / 2 - 2, 7, 7},
        {"s", cx - 2, cy + h / 2 - 2, 0, 7},  {"sw", cx - w / 2 - 2, cy + h / 2 - 2, -7, 7},
    };
    const auto pieces = liveOfType("Shrapnel");
    ASSERT_EQ(pieces.size(), 8u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(table[i].animation);
        EXPECT_EQ(pieces[i]->getAnimation(), table[i].animation);
        EXPECT_NEAR(pieces[i]->getX(), table[i].x, 1e-6);
        EXPECT_NEAR(pieces[i]->getY(), table[i].y, 1e-6);
        EXPECT_NEAR(pieces[i]->getXVelocity(), table[i].vx, 1e-6);
        EXPECT_NEAR(pieces[i]->getYVelocity(), table[i].vy, 1e-6);
    }
    // Off screen, or with the sheet disabled: none.
    const auto away = create("ExplosiveShot", 30, -80);
    step();
    Script::recycleActor(away);
    const auto quiet = create("ExplosiveShot", 30, 60);
    quiet->disableBehavior("ActorEvents_80");
    Script::recycleActor(quiet);
    // Still the eight pieces of the first burst: neither the shot above the screen nor the one
    // with its sheet disabled added more.
    EXPECT_EQ(liveOfType("Shrapnel").size(), 8u);
}

TEST_F(PlayerShotsTest, TheWhirlpoolBlastCatchesWithASensorCircle) {
    const auto blast = create("WhirlpoolBlast", 30, 60);
    const auto all = fixtures(blast);
    ASSERT_EQ(all.size(), 2u);
    // Searches by shape type, so the check does not depend on the place of the circle in the list.
    const auto circle = std::find_if(all.begin(), all.end(), [](PhFixture* f) {
        return dynamic_cast<physics::collision::shapes::PhCircleShape*>(f->getShape()) != nullptr;
    });
    ASSERT_NE(circle, all.end());
    EXPECT_TRUE((*circle)->isSensor());
    // The search above already proved the type with a dynamic_cast, so the static_cast is valid
    // here.
    const auto* shape = static_cast<physics::collision::shapes::PhCircleShape*>((*circle)->getShape());
    EXPECT_NEAR(Script::toPixelUnits(shape->getRadius()), 9, 1e-6);
    EXPECT_NEAR(Script::toPixelUnits(shape->getLocalPosition().x), 0, 1e-6);
    EXPECT_NEAR(Script::toPixelUnits(shape->getLocalPosition().y), -1, 1e-6);
    // In contact, an enemy is caught without being pushed.
    const auto enemy = create("Clammer", 31, 62);
    blast->setYVelocity(0);
    enemy->setXVelocity(0);
    enemy->setYVelocity(0);
    step(2);
    EXPECT_TRUE(value(enemy, "Enemy", "_whirled").asBool());
}

TEST_F(PlayerShotsTest, AReusedPierceWaveHasOneSensorBox) {
    const auto wave = recycledOne("PierceWave", 30, 60);
    // The second pass sees the same wave after recycling. A box added again on reuse would make
    // three fixtures.
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        const auto all = fixtures(wave);
        ASSERT_EQ(all.size(), 2u);
        // The added box, first in the list, reports overlaps only.
        EXPECT_TRUE(all.front()->isSensor());
        const auto* box = dynamic_cast<physics::collision::shapes::PhPolygonShape*>(all.front()->getShape());
        ASSERT_NE(box, nullptr);
        // 17 x 6, its corner 2 left of and 2 below the wave's own (16 x 6, centred on the body).
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (int i = 0; i < box->getVertexCount(); ++i) {
            const auto& v = box->getVertices()[static_cast<std::size_t>(i)];
            left = std::min(left, Script::toPixelUnits(v.x));
            right = std::max(right, Script::toPixelUnits(v.x));
            top = std::min(top, Script::toPixelUnits(v.y));
            bottom = std::max(bottom, Script::toPixelUnits(v.y));
        }
        // The wave's own 16 x 6 box starts at (-8, -3) from the body's middle. Moved by (-2, 2)
        // the added one starts at (-10, -1), and 17 x 6 more ends it at (7, 5).
        EXPECT_NEAR(left, -10, 1e-6);
        EXPECT_NEAR(right, 7, 1e-6);
        EXPECT_NEAR(top, -1, 1e-6);
        EXPECT_NEAR(bottom, 5, 1e-6);
        // The sheet's count starts again, whether the sheet is new or kept.
        EXPECT_EQ(value(wave, "ActorEvents_25", "_ach").asFloat(), 0);
        // A count left at 5 would fail the check for 0 in the second pass.
        setValue(wave, "ActorEvents_25", "_ach", 5);
        Script::recycleActor(wave);
        step();
        EXPECT_EQ(recycledOne("PierceWave", 30, 60), wave);
    }
}

TEST_F(PlayerShotsTest, AReusedShotSheetKeepsItsScriptAndStartsAfresh) {
    struct Row {
        const char* type;
        const char* sheet;
        // Null for a sheet without a field to check; its row then tests the script and the shapes
        // alone.
        const char* field;
        std::size_t fixtures;
    };
    for (const Row& row :
         {Row{"PierceWave", "ActorEvents_25", "_ach", 2}, Row{"Shrapnel", "ActorEvents_86", "_collision", 1},
          Row{"WhirlpoolBlast", "ActorEvents_73", nullptr, 2}}) {
        SCOPED_TRACE(row.type);
        const auto shot = recycledOne(row.type, 30, 60);
        // Kept as a bare pointer for comparison: the same address after reuse means the script was
        // kept and not built anew.
        const auto* script = shot->behaviors->find(row.sheet)->script.get();
        if (row.field) {
            setValue(shot, row.sheet, row.field, 1);
        }
        Script::recycleActor(shot);
        ASSERT_EQ(recycledOne(row.type, 30, 60), shot);
        EXPECT_EQ(shot->behaviors->find(row.sheet)->script.get(), script);
        if (row.field) {
            // The conversion lets one check serve a numeric counter and a boolean flag, as false
            // also reads as 0.
            EXPECT_EQ(scripts::GameRules::number(value(shot, row.sheet, row.field)), 0);
        }
        // The default shape, after the sensor the sheet adds, and nothing added twice.
        EXPECT_EQ(fixtures(shot).size(), row.fixtures);
        Script::recycleActor(shot);
    }
}

} // namespace
} // namespace playertest
