/*
 * Checks what switchAnimation does to an actor's frame, its fixtures and its contacts. A test
 * fills a sprite with animations, builds an actor from it, switches and then inspects the body.
 * Where a rebuild is in question, the head of the fixture list is kept from before the switch and
 * compared afterwards. That old pointer is compared but not dereferenced, since a rebuild may have
 * destroyed its fixture.
 */
#include "ActorTestSupport.h"
#include "com/vantrel/graphics/BitmapAnimation.h"

#include <gtest/gtest.h>

using namespace test;

namespace {

using ActorAnimation = ActorTest;

TEST_F(ActorAnimation, SwitchingToTheCurrentAnimationNeedsForce) {
    auto s = sprite(0);
    animation(*s, 0, "walk", 10, 10, {circle(0.5)}, {10, 10});
    auto actor = actorWith(s, 0, 0);
    // Passing 11 gets beyond the first duration of 10, so the actor stands on frame 1 and a
    // restart at frame 0 can be told from no change.
    actor->internalUpdate(11, true);
    ASSERT_EQ(actor->getCurrentFrame(), 1);
    const PhFixture* before = actor->body->getFixtureList();
    actor->switchAnimation("walk");
    EXPECT_EQ(actor->getCurrentFrame(), 1);
    EXPECT_EQ(actor->body->getFixtureList(), before);
    // Force restarts the animation and replaces the fixtures even though the shapes are the same.
    actor->switchAnimation("walk", true);
    EXPECT_EQ(actor->getCurrentFrame(), 0);
    EXPECT_NE(actor->body->getFixtureList(), before);
    // Unknown names leave the actor as it is.
    actor->switchAnimation("swim");
    EXPECT_EQ(actor->getAnimation(), "walk");
}

TEST_F(ActorAnimation, TheSameShapesRuleDecidesTheRebuild) {
    struct Row {
        const char* name;
        std::vector<std::shared_ptr<PhFixtureDef>> second;
        bool rebuilt;
    };
    // Calling the lambda anew for each list means the identical row compares two separately built
    // lists.
    const auto first = [&] { return std::vector{circle(0.5, 0.1, 0.2)}; };
    const std::vector<Row> rows = {
        {"one identical circle", first(), false},
        {"another radius", {circle(0.6, 0.1, 0.2)}, true},
        {"another centre", {circle(0.5, 0.2, 0.2)}, true},
        {"a sensor", {circle(0.5, 0.1, 0.2, true)}, true},
        {"another group", {circle(0.5, 0.1, 0.2, false, 4)}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto s = sprite(0);
        animation(*s, 0, "a", 10, 10, first());
        animation(*s, 1, "b", 10, 10, row.second);
        auto actor = actorWith(s, 0, 0);
        const PhFixture* before = actor->body->getFixtureList();
        actor->switchAnimation("b");
        EXPECT_EQ(actor->body->getFixtureList() != before, row.rebuilt);
    }
    // Two shapes each always rebuild; two empty lists rebuild to no fixtures.
    auto s = sprite(0);
    animation(*s, 0, "two", 10, 10, {circle(0.5), circle(0.2)});
    animation(*s, 1, "twoToo", 10, 10, {circle(0.5), circle(0.2)});
    animation(*s, 2, "none", 10, 10, {});
    animation(*s, 3, "noneToo", 10, 10, {});
    auto actor = actorWith(s, 0, 0);
    const PhFixture* before = actor->body->getFixtureList();
    actor->switchAnimation("twoToo");
    EXPECT_NE(actor->body->getFixtureList(), before);
    EXPECT_EQ(fixtureCount(actor->body), 2);
    actor->switchAnimation("none");
    // Going from no shapes to no shapes leaves no list head to compare, so the fixture count is
    // checked instead.
    actor->switchAnimation("noneToo");
    EXPECT_EQ(fixtureCount(actor->body), 0);
}

TEST_F(ActorAnimation, ARebuildEndsTheContactsAndForgetsTheEvents) {
    auto s = sprite(0);
    animation(*s, 0, "a", 20, 20, {box(1, 1)});
    animation(*s, 1, "b", 20, 20, {box(1.2, 1.2)});
    auto a = actorWith(s, 0, 0);
    // The boxes reach 1 m to either side and the actors stand 10 pixels, or 1 m, apart, so they
    // overlap.
    auto b = actorWith(s, 10, 0);
    a->collisionListenerCount = 1;
    step();
    a->innerUpdate(10, false);
    ASSERT_EQ(a->contactCount, 1);
    ASSERT_EQ(a->collisionsCount, 1);
    a->switchAnimation("b");
    EXPECT_EQ(a->contactCount, 0);
    EXPECT_EQ(a->collisionsCount, 0);
    // The other actor did not switch, yet its count must drop too, because a contact is counted on
    // both sides.
    EXPECT_EQ(b->contactCount, 0);
    EXPECT_TRUE(a->collisions.isEmpty());
}

// At 10 pixels to the metre the 20 x 10 image is 2 x 1 m, so shapes move by (1, 0.5). The circle
// at (0.1, 0) lands on (1.1, 0.5), and the box corner (-0.5, -0.5) on (0.5, 0).
TEST_F(ActorAnimation, AnOriginAtTheCornerShiftsTheShapesToTheCentre) {
    auto s = sprite(0);
    animation(*s, 0, "a", 20, 10, {box(0.5, 0.5), circle(0.3, 0.1, 0)}, {100}, false);
    auto actor = actorWith(s, 0, 0);
    // Polygons and circles move by half the image, in metres; the list order of fixtures is newest first.
    const PhFixture* circleFixture = actor->body->getFixtureList();
    const auto* c = dynamic_cast<const PhCircleShape*>(circleFixture->getShape());
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->getLocalPosition().x, 1.1);
    EXPECT_DOUBLE_EQ(c->getLocalPosition().y, 0.5);
    const auto* p = dynamic_cast<const PhPolygonShape*>(circleFixture->getNext()->getShape());
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->getVertices()[0].x, 0.5);
    EXPECT_DOUBLE_EQ(p->getVertices()[0].y, 0);
    EXPECT_DOUBLE_EQ(p->getVertices()[2].x, 1.5);
    EXPECT_DOUBLE_EQ(p->getVertices()[2].y, 1);
}

TEST_F(ActorAnimation, AScaledActorScalesRebuiltFixturesAtOnce) {
    auto s = sprite(0);
    animation(*s, 0, "a", 10, 10, {circle(0.5)});
    animation(*s, 1, "b", 10, 10, {circle(0.4)});
    auto actor = actorWith(s, 0, 0);
    // The scale is written straight to the fields, so it is the rebuild that must apply it: radius
    // 0.4 times 2 gives 0.8.
    actor->realScaleX = 2;
    actor->realScaleY = 2;
    actor->switchAnimation("b");
    const auto* c = dynamic_cast<const PhCircleShape*>(actor->body->getFixtureList()->getShape());
    EXPECT_DOUBLE_EQ(c->getRadius(), 0.8);
    EXPECT_EQ(actor->bodyScale.x, 2);
}

} // namespace
