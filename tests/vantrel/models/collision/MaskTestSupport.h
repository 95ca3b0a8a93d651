/*
 * Gives the collision tests known shared state: CollisionInfo's statics are reset before and after
 * each test, and the matrix set here is dropped again at the end.
 */
#pragma once

#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/collision/CollisionInfo.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace test {

// Bare actors placed by their collision box, and a collision matrix in which groups 0 to 3 all collide.
class MaskTest : public ::testing::Test {
protected:
    using Actor = com::vantrel::models::Actor;
    using GameModel = com::vantrel::models::GameModel;

    void SetUp() override {
        // Four rows of four. A test with other needs replaces the whole matrix, and TearDown drops
        // the replacement too.
        GameModel::collisionMap = std::make_shared<GameModel::CollisionMap>(4, std::vector<bool>(4, true));
        com::vantrel::models::collision::CollisionInfo::resetStatics();
    }
    void TearDown() override {
        GameModel::collisionMap = nullptr;
        com::vantrel::models::collision::CollisionInfo::resetStatics();
    }
    // The returned pointer is borrowed: the fixture's list owns the actor and keeps it alive until
    // the test object is destroyed.
    Actor* actorAt(double x, double y, double w, double h, int group = 0) {
        auto actor = std::make_shared<Actor>();
        actor->colX = x;
        actor->colY = y;
        actor->cacheWidth = w;
        actor->cacheHeight = h;
        actor->groupID = group;
        actors.push_back(actor);
        return actor.get();
    }

    std::vector<std::shared_ptr<Actor>> actors;
};

} // namespace test
