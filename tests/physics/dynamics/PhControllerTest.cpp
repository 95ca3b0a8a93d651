/*
 * Checks the links between controllers and bodies, which sit in two lists at once: the
 * controller's list of bodies and the body's list of controllers, each with its own count. Adding
 * and removing must change both sides together. The last test has the world step a controller.
 */
#include "physics/dynamics/controllers/PhController.h"

#include "physics/dynamics/DynamicsTestSupport.h"

namespace physics::dynamics::test {
namespace {

class PhControllerTest : public WorldTest {};

TEST_F(PhControllerTest, LinksGoIntoBothListsNewestFirst) {
    controllers::PhController c;
    PhBody* b1 = body(PhBody::ph_dynamicBody, 0, 0);
    PhBody* b2 = body(PhBody::ph_dynamicBody, 0, 0);
    c.addBody(b1);
    c.addBody(b2);
    ASSERT_NE(c.getBodyList(), nullptr);
    EXPECT_EQ(c.getBodyList()->body, b2);
    EXPECT_EQ(c.getBodyList()->nextBody->body, b1);
    EXPECT_EQ(c.m_bodyCount, 2);
    EXPECT_EQ(b1->m_controllerCount, 1);
    EXPECT_EQ(b2->getControllerList()->controller, &c);
}

TEST_F(PhControllerTest, ABodyOfTwoControllersLeavesOneOfThem) {
    controllers::PhController first, second;
    PhBody* b = body(PhBody::ph_dynamicBody, 0, 0);
    first.addBody(b);
    second.addBody(b);
    EXPECT_EQ(b->getControllerList()->controller, &second);
    // The newest link is at the head, so this unlinks the head and must bring first back to the
    // front.
    second.removeBody(b);
    EXPECT_EQ(b->getControllerList()->controller, &first);
    EXPECT_EQ(b->m_controllerCount, 1);
    second.removeBody(b); // not linked any more: nothing changes
    EXPECT_EQ(b->m_controllerCount, 1);
    EXPECT_EQ(second.m_bodyCount, 0);
}

TEST_F(PhControllerTest, ClearUnlinksEveryBody) {
    controllers::PhController c;
    PhBody* bodies[3] = {body(PhBody::ph_dynamicBody, 0, 0), body(PhBody::ph_dynamicBody, 0, 0),
                         body(PhBody::ph_dynamicBody, 0, 0)};
    for (PhBody* b : bodies) {
        c.addBody(b);
    }
    c.clear();
    EXPECT_EQ(c.getBodyList(), nullptr);
    EXPECT_EQ(c.m_bodyCount, 0);
    for (PhBody* b : bodies) {
        EXPECT_EQ(b->m_controllerCount, 0);
        EXPECT_EQ(b->getControllerList(), nullptr);
    }
}

TEST_F(PhControllerTest, TheWorldStepsItsControllers) {
    struct Counting : controllers::PhController {
        int steps = 0;
        void step(const PhTimeStep&) override { ++steps; }
    } c;
    world->addController(&c);
    run(3);
    EXPECT_EQ(c.steps, 3);
    // c is a local and dies with the test body, while the world belongs to the fixture and lives
    // longer, so c has to leave the world first.
    world->removeController(&c);
}

} // namespace
} // namespace physics::dynamics::test
