/*
 * Covers the collision event as an object and the responses set between groups. The first tests
 * take events and points from their static pools, give them back and mirror an event for the other
 * party without any engine, so they reset the pools themselves. The response tests run overlapping
 * actors through a world step and look at whether they are pushed apart. The last one checks the
 * blank event that the utilities hold.
 */
#include "ActorTestSupport.h"
#include "com/vantrel/models/actor/Group.h"

#include <gtest/gtest.h>

using namespace test;
using com::vantrel::models::actor::Collision;
using com::vantrel::models::actor::CollisionPoint;
using com::vantrel::models::actor::Group;

namespace {

TEST(CollisionPool, GetRecycleClearAndSwitch) {
    Collision::resetStatics();
    CollisionPoint::resetStatics();
    auto blank = Collision::get();
    EXPECT_TRUE(blank->points->empty());
    EXPECT_FALSE(blank->thisFromTop || blank->otherCollidedWithSensor || blank->useBounds || blank->remove);
    EXPECT_EQ(blank->thisActor, nullptr);
    EXPECT_EQ(blank->groupA, 0);

    blank->groupA = 4;
    blank->groupB = 6;
    blank->thisFromTop = true;
    // Put in to see what recycling does with points that are still in the list.
    blank->points->push_back(CollisionPoint::get(1, 1, 0, 1));
    Collision::recycle(blank);
    // Recycling does not return the points to their own pool, so whoever ends a contact has to
    // free them first.
    EXPECT_TRUE(CollisionPoint::freedCollisionPoints.empty());
    auto again = Collision::get();
    // The static recycle pools the event even though the test still holds it, so the next get
    // hands out the same object.
    EXPECT_EQ(again, blank);
    EXPECT_FALSE(again->thisFromTop);
    EXPECT_TRUE(again->points->empty());
    // The flags and the points are blanked but the group numbers stay, so a user of a pooled event
    // must not take them for zero.
    EXPECT_EQ(again->groupA, 4);
    EXPECT_EQ(again->groupB, 6);

    // The member form, and the static one for callers that hold the event, give the same mirror.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "member");
        auto e = std::make_shared<Collision>();
        e->thisFromTop = true;
        e->otherFromBottom = true;
        auto mirror = std::make_shared<Collision>();
        if (held) {
            Collision::switchData(e, mirror);
        } else {
            EXPECT_EQ(e->switchData(mirror), mirror);
        }
        EXPECT_TRUE(mirror->thisFromBottom);
        EXPECT_TRUE(mirror->otherFromTop);
        EXPECT_FALSE(mirror->thisFromTop);
        // Both events point at one list of points, so a change made through either is seen by
        // both.
        EXPECT_EQ(mirror->points, e->points);
        // The links between the two are weak, so the pair does not keep itself alive.
        EXPECT_EQ(e->linkedCollision.lock(), mirror);
        EXPECT_EQ(mirror->linkedCollision.lock(), e);
        // A null target is allowed: the member form returns null, and the existing link stays as
        // it was.
        EXPECT_EQ(e->switchData(nullptr), nullptr);
        Collision::switchData(e, nullptr);
        EXPECT_EQ(e->linkedCollision.lock(), mirror);
    }

    auto p = CollisionPoint::get(5, 5, 5, 5);
    CollisionPoint::free(p);
    auto q = CollisionPoint::get(1, 2, 0, -1);
    // The same object comes back with all four values overwritten, so nobody may go on using a
    // point after freeing it.
    EXPECT_EQ(q, p);
    EXPECT_EQ(q->x, 1);
    EXPECT_EQ(q->y, 2);
    EXPECT_EQ(q->normalX, 0);
    EXPECT_EQ(q->normalY, -1);
}

// Every flag of one side lands on its counterpart of the other, and on no other flag of the mirror.
TEST(CollisionPool, SwitchDataMovesEachFlagToItsCounterpart) {
    using Flag = bool Collision::*;
    // A flag added to the event for both sides needs a row here, or its mirroring goes untested.
    const std::vector<std::pair<Flag, Flag>> pairs = {
        {&Collision::thisFromTop, &Collision::otherFromTop},
        {&Collision::thisFromLeft, &Collision::otherFromLeft},
        {&Collision::thisFromBottom, &Collision::otherFromBottom},
        {&Collision::thisFromRight, &Collision::otherFromRight},
        {&Collision::thisCollidedWithActor, &Collision::otherCollidedWithActor},
        {&Collision::thisCollidedWithTile, &Collision::otherCollidedWithTile},
        {&Collision::thisCollidedWithSensor, &Collision::otherCollidedWithSensor},
        {&Collision::thisCollidedWithTerrain, &Collision::otherCollidedWithTerrain},
    };
    std::vector<Flag> all;
    for (const auto& [mine, theirs] : pairs) {
        all.push_back(mine);
        all.push_back(theirs);
    }
    // Looks a flag up in either column, so it works in both directions: thisFromTop gives
    // otherFromTop and the reverse.
    const auto counterpart = [&](Flag flag) {
        for (const auto& [mine, theirs] : pairs) {
            if (flag == mine) {
                return theirs;
            }
            if (flag == theirs) {
                return mine;
            }
        }
        return flag;
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("flag " + std::to_string(i));
        auto e = std::make_shared<Collision>();
        // One flag at a time, so a value that lands on the wrong flag cannot hide behind another.
        // For i = 3 it is otherFromLeft, and only thisFromLeft may be set in the mirror.
        e.get()->*all[i] = true;
        // Every flag of the mirror starts set, so that one left unwritten shows.
        auto mirror = std::make_shared<Collision>();
        for (const Flag flag : all) {
            mirror.get()->*flag = true;
        }
        Collision::switchData(e, mirror);
        for (const Flag flag : all) {
            EXPECT_EQ(mirror.get()->*flag, flag == counterpart(all[i]));
        }
    }
}

using CollisionResponses = ActorTest;

TEST_F(CollisionResponses, SensorPairsPassThroughWhileEventsGoOn) {
    struct Row {
        const char* name;
        int groupA;
        int groupB;
        const char* response;
        bool passes;
    };
    // The response is registered once, for 4 and 6, and must hold in either order. Two actors of
    // group 4 are no such pair and stay solid.
    const std::vector<Row> rows = {
        {"4 and 6", 4, 6, "sensor", true},
        {"6 and 4", 6, 4, "sensor", true},
        {"two of group 4", 4, 4, "sensor", false},
        {"solid", 4, 6, "solid", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Responses are registered statically, so each row starts from a reset.
        Collision::resetStatics();
        Collision::addResponse(runtime::Dynamic(std::make_shared<Group>(4, "Fish")),
                               runtime::Dynamic(std::make_shared<Group>(6, "Shots")), row.response);
        auto s = sprite(0);
        animation(*s, 0, "a", 20, 20, {box(1, 1, false, -1000)});
        auto a = actorWith(s, 100, 100, PhBody::ph_dynamicBody, row.groupA);
        // b starts 10 pixels inside a, deep enough for a solid pair to be pushed apart in a single
        // step.
        auto b = actorWith(s, 110, 100, PhBody::ph_dynamicBody, row.groupB);
        // Raised without adding a listener, as the test needs the contact to be read but not
        // delivered.
        a->collisionListenerCount = 1;
        const double before = a->body->getPosition().x;
        step();
        a->innerUpdate(10, false);
        // Expected in every row: passing through must not cost the contact.
        EXPECT_EQ(a->contactCount, 1);
        // An exact comparison is meant: a pair that passes gets no push at all, so x must not
        // change in the least.
        EXPECT_EQ(a->body->getPosition().x == before, row.passes);
        a->destroy();
        b->destroy();
    }
    Collision::resetStatics();
}

} // namespace

#include "com/vantrel/utils/Utils.h"

namespace {

TEST(CollisionPool, TheUtilitiesKeepABlankEventMadeAnewByAReset) {
    const auto held = com::vantrel::utils::Utils::collision();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->thisActor, nullptr);
    com::vantrel::utils::Utils::resetStatics();
    // Holding the old event keeps its address in use, so a new one cannot look equal by chance.
    EXPECT_NE(com::vantrel::utils::Utils::collision(), held);
}

} // namespace
