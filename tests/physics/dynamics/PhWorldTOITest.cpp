#include "physics/dynamics/DynamicsTestSupport.h"

namespace physics::dynamics::test {
namespace {

class PhWorldTOITest : public WorldTest {
protected:
    // A thin static wall at x = 5 and a small fast body heading into it, 150 m/s: 1.5 m a step.
    PhBody* shootAtWall() {
        world->getGravity().setZero();
        box(body(PhBody::ph_staticBody, 5, 0), 0.05, 2, 0);
        PhBody* bullet = body(PhBody::ph_dynamicBody, 0, 0);
        circle(bullet, 0.1);
        bullet->setLinearVelocity(PhVec2(150, 0));
        return bullet;
    }
};

TEST_F(PhWorldTOITest, WithoutContinuousPhysicsAFastBodyPassesAThinWall) {
    PhBody* bullet = shootAtWall();
    run(10);
    EXPECT_GT(bullet->getPosition().x, 6);
}

TEST_F(PhWorldTOITest, WithContinuousPhysicsItDoesNot) {
    PhWorld::setContinuousPhysics(true);
    PhBody* bullet = shootAtWall();
    run(10);
    EXPECT_LT(bullet->getPosition().x, 5);
}

TEST_F(PhWorldTOITest, AStepWithoutTimeRunsNoImpactPass) {
    PhWorld::setContinuousPhysics(true);
    PhBody* bullet = shootAtWall();
    bullet->m_sweep.t0 = 0.5;
    world->step(0, 3, 3);
    EXPECT_EQ(bullet->m_sweep.t0, 0.5); // the pass would have set every t0 to 0
    run(1);
    EXPECT_EQ(bullet->m_sweep.t0, 0);
}

} // namespace
} // namespace physics::dynamics::test
