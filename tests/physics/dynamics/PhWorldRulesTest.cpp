/*
 * Runs short simulations and checks which bodies a step moves, activates or puts to sleep. The
 * common set-up gives the world a rectangle from (0, 0) to (8, 14), and the tests place 1 by 1
 * metre bodies inside it, on its edge or well outside. They then step the world and read position,
 * active and awake state, proxies and contacts. Changes made by the rectangle show only after a
 * step, while setActive drops a body's contacts at once. A step lasts 0.01 s and y grows
 * downwards, so a body that gravity moves gains y.
 */
#include "physics/dynamics/DynamicsTestSupport.h"

namespace physics::dynamics::test {
namespace {

// The engine's own rules of the step: gravity-free, paused and always-active bodies and the activation
// rectangle around the camera.
class PhWorldRulesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        collision::PhAABB screen;
        screen.lowerBound.set(0, 0);
        screen.upperBound.set(8, 14);
        world->setScreenBounds(screen);
    }
    // A body with the owner's extent box of 1 by 1 metre from its origin.
    PhBody* extentBox(int type, double x, double y, bool active = true) {
        PhBodyDef def;
        def.type = type;
        def.position.set(x, y);
        def.active = active;
        PhBody* b = world->createBody(def);
        box(b, 0.5, 0.5);
        // The extent starts half a metre before the body's position and is one metre wide,
        // matching the fixture's half widths of 0.5. With x = -0.5 it spans -1 to 0, so its right
        // side meets the rectangle's left side; with x = -0.6 it ends at -0.1 and misses.
        b->origin.set(-0.5, -0.5);
        b->size.set(1, 1);
        return b;
    }
};

TEST_F(PhWorldRulesTest, ABodyThatIgnoresGravityStaysButForcesStillMoveIt) {
    PhBody* still = extentBox(PhBody::ph_dynamicBody, 2, 2);
    still->setIgnoreGravity(true);
    PhBody* falling = extentBox(PhBody::ph_dynamicBody, 5, 2);
    run(10);
    // Exact comparison is possible because no velocity was ever added, so there is nothing to
    // round.
    EXPECT_EQ(still->getPosition(), PhVec2(2, 2));
    EXPECT_EQ(still->getLinearVelocity(), PhVec2(0, 0));
    EXPECT_GT(falling->getPosition().y, 2);

    // Acting at the centre of mass, the force pushes without turning the body.
    still->applyForce(PhVec2(1, 0), still->getWorldCenter());
    run(1);
    // A force of 1 over 0.01 s adds 0.01 times the inverse mass to x; y stays 0 because gravity is
    // still ignored.
    EXPECT_EQ(still->getLinearVelocity(), PhVec2(0.01 * still->m_invMass * 1, 0));
}

TEST_F(PhWorldRulesTest, APausedBodyIsNeverSeededButJoinsAnotherBodysIsland) {
    PhBody* paused = extentBox(PhBody::ph_dynamicBody, 2, 2);
    paused->setPaused(true);
    run(10);
    EXPECT_EQ(paused->getPosition(), PhVec2(2, 2));

    // A moving body pushes it: they share an island seeded by the moving one.
    PhBody* pusher = extentBox(PhBody::ph_dynamicBody, 1.0, 2);
    // Both bodies ignore gravity, so the push is the only thing that can move the paused one.
    // Their facing sides already meet at x = 1.5.
    pusher->setIgnoreGravity(true);
    paused->setIgnoreGravity(true);
    pusher->setLinearVelocity(PhVec2(1, 0));
    run(20);
    EXPECT_GT(paused->getPosition().x, 2);
}

TEST_F(PhWorldRulesTest, AnInactiveBodyTouchingTheRectangleIsActivatedAndIntegratedInTheSameStep) {
    // Its right side lies exactly on the rectangle's left side: touching counts.
    PhBody* b = extentBox(PhBody::ph_dynamicBody, -0.5, 5, false);
    // Put to sleep as well, so that being awake after the step can only come from the activation.
    b->setAwake(false);
    EXPECT_EQ(world->getProxyCount(), 0);
    run(1);
    EXPECT_TRUE(b->isActive());
    EXPECT_TRUE(b->isAwake());
    // Having fallen already, the body was activated before the step integrated its bodies, not
    // after.
    EXPECT_GT(b->getPosition().y, 5);
    EXPECT_EQ(world->getProxyCount(), 1);

    PhBody* far = extentBox(PhBody::ph_dynamicBody, -0.6, 5, false);
    run(1);
    EXPECT_FALSE(far->isActive());
}

TEST_F(PhWorldRulesTest, ABodyThatLeftTheRectangleSleepsAndLosesItsProxiesAndContacts) {
    FakeActor a, b;
    PhBody* leaving = extentBox(PhBody::ph_dynamicBody, 20, 5);
    leaving->getFixtureList()->SetUserData(&a);
    // One metre below the leaving body, it shares the side at y = 5.5 and so gives that body a
    // contact to lose.
    PhBody* partner = extentBox(PhBody::ph_staticBody, 20, 6);
    partner->getFixtureList()->SetUserData(&b);
    leaving->setLinearVelocity(PhVec2(3, 0));
    run(1);
    EXPECT_FALSE(leaving->isActive());
    // Put to sleep first; the end of its touching contact then wakes it again, as destroying a contact does.
    EXPECT_EQ(leaving->getLinearVelocity(), PhVec2(0, 0));
    EXPECT_EQ(leaving->getPosition(), PhVec2(20, 5)); // not integrated in that step
    EXPECT_EQ(leaving->getContactList(), nullptr);
    // A static body outside keeps its proxy.
    EXPECT_TRUE(partner->isActive());
    // The one proxy left is the partner's.
    EXPECT_EQ(world->getProxyCount(), 1);
}

TEST_F(PhWorldRulesTest, ALoneBodyOutsideTheRectangleIsPutToSleep) {
    // With no neighbour there is no contact whose end could wake it again, so here the sleeping
    // state can be checked too.
    PhBody* lone = extentBox(PhBody::ph_dynamicBody, 20, 5);
    lone->setLinearVelocity(PhVec2(3, 0));
    run(1);
    EXPECT_FALSE(lone->isActive());
    EXPECT_FALSE(lone->isAwake());
    EXPECT_EQ(lone->getPosition(), PhVec2(20, 5));
    // Further steps apply neither the old velocity nor gravity to it.
    run(5);
    EXPECT_EQ(lone->getPosition(), PhVec2(20, 5));
}

TEST_F(PhWorldRulesTest, AlwaysActiveBodiesIgnoreTheRectangle) {
    PhBody* outside = extentBox(PhBody::ph_dynamicBody, 20, 5);
    outside->setAlwaysActive(true);
    // This one lies inside the rectangle and would be activated without the flag. The flag takes a
    // body out of the rule in both directions: it is not switched off outside, nor switched on
    // inside.
    PhBody* inactive = extentBox(PhBody::ph_dynamicBody, 4, 5, false);
    inactive->setAlwaysActive(true);
    run(10);
    EXPECT_TRUE(outside->isActive());
    EXPECT_GT(outside->getPosition().y, 5);
    EXPECT_FALSE(inactive->isActive());
    EXPECT_EQ(inactive->getPosition(), PhVec2(4, 5));
}

TEST_F(PhWorldRulesTest, ASleepingBodyIsNeitherWokenNorDeactivated) {
    PhBody* asleep = extentBox(PhBody::ph_dynamicBody, 20, 5);
    // Asleep before the step, it keeps its active state although x = 20 is far beyond the right
    // side at 8.
    asleep->setAwake(false);
    run(1);
    EXPECT_TRUE(asleep->isActive());
    EXPECT_FALSE(asleep->isAwake());
    PhBody* inside = extentBox(PhBody::ph_dynamicBody, 4, 5);
    inside->setAwake(false);
    run(1);
    EXPECT_FALSE(inside->isAwake()); // only inactive bodies are woken by the rectangle
}

TEST_F(PhWorldRulesTest, TheRectangleIsRewrittenInPlace) {
    PhBody* b = extentBox(PhBody::ph_dynamicBody, 20, 5, false);
    // The pointer leads to the world's own rectangle, so writing through it moves the region
    // without another call to setScreenBounds. The new x range of 15 to 23 covers the body at 20,
    // which 0 to 8 did not.
    collision::PhAABB* screen = world->getScreenBounds();
    ASSERT_NE(screen, nullptr);
    screen->lowerBound.set(15, 0);
    screen->upperBound.set(23, 14);
    run(1);
    EXPECT_TRUE(b->isActive());
}

TEST_F(PhWorldRulesTest, WithoutARectangleNoBodyIsActivatedOrDeactivated) {
    // Replaces the world from the set-up with one that was never given bounds. It has to happen
    // before any body is made, since extentBox creates them in the current world.
    world = std::make_unique<PhWorld>(PhVec2(0, 10), false);
    EXPECT_EQ(world->getScreenBounds(), nullptr);
    PhBody* far = extentBox(PhBody::ph_dynamicBody, 500, 5);
    PhBody* inactive = extentBox(PhBody::ph_dynamicBody, 0, 0, false);
    run(1);
    EXPECT_TRUE(far->isActive());
    EXPECT_GT(far->getPosition().y, 5);
    EXPECT_FALSE(inactive->isActive());
}

TEST_F(PhWorldRulesTest, ActivatingFindsTheContactsAtTheEndOfTheSameSolve) {
    FakeActor actor;
    // Its upper side is at 6.49 and the other body's lower side at 6.5, an overlap of 0.01.
    extentBox(PhBody::ph_staticBody, 4, 6.99);
    PhBody* b = extentBox(PhBody::ph_dynamicBody, 4, 6, false);
    b->getFixtureList()->SetUserData(&actor);
    b->setActive(true);
    EXPECT_EQ(b->getContactList(), nullptr); // not at once
    run(1);
    EXPECT_NE(b->getContactList(), nullptr);
    b->setActive(true); // the current state: nothing changes
    EXPECT_NE(b->getContactList(), nullptr);
    // The first step ended by creating the contact; the actor's count is read after a second step
    // has had the chance to process it.
    run(1);
    ASSERT_EQ(actor.contactCount, 1);
    // No step is needed here: deactivating ends the contact and tells the actor within the call.
    b->setActive(false);
    EXPECT_EQ(actor.contactCount, 0);
    EXPECT_EQ(b->getContactList(), nullptr);
}

} // namespace
} // namespace physics::dynamics::test
