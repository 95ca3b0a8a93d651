#include "physics/dynamics/contacts/PhContactSolver.h"

#include "physics/dynamics/DynamicsTestSupport.h"
#include "runtime/Error.h"

namespace physics::dynamics::test {
namespace {

using contacts::PhContact;
using contacts::PhContactSolver;

class PhContactSolverTest : public WorldTest {
protected:
    // A box whose skin overlaps the ground's by -separation, with its contact updated but not solved.
    PhContact* boxAtSeparation(double separation) {
        groundBody = ground();
        const double gap = separation + 0.01; // the two skins of 0.005
        boxBody = dynamicBox(0, -1 - gap);
        world->step(0, 3, 3);
        return world->getContactList();
    }
    PhTimeStep stepOf(bool warmStarting) {
        PhTimeStep step;
        step.dt = 0.01;
        step.inv_dt = 100;
        step.dtRatio = 1;
        step.velocityIterations = 3;
        step.positionIterations = 3;
        step.warmStarting = warmStarting;
        return step;
    }
    PhBody* groundBody = nullptr;
    PhBody* boxBody = nullptr;
    PhContactSolver solver;
};

TEST_F(PhContactSolverTest, MaterialsAreMixed) {
    PhContact* c = boxAtSeparation(-0.001);
    ASSERT_NE(c, nullptr);
    c->getFixtureA()->setFriction(0.2);
    c->getFixtureB()->setFriction(0.8);
    c->getFixtureA()->setRestitution(0.1);
    c->getFixtureB()->setRestitution(0.5);
    solver.initialize(stepOf(true), &c, 1);
    EXPECT_DOUBLE_EQ(solver.m_constraints[0].friction, 0.4);
    EXPECT_EQ(solver.m_constraints[0].restitution, 0.5);
    EXPECT_EQ(solver.m_constraints[0].pointCount, 2);
}

TEST_F(PhContactSolverTest, RestitutionBiasOnlyAboveTheVelocityThreshold) {
    PhContact* c = boxAtSeparation(-0.001);
    struct Case {
        double speed, restitution, bias;
    } cases[] = {{0.9, 1, 0}, {2, 0.5, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.speed);
        boxBody->setLinearVelocity(PhVec2(0, k.speed)); // towards the ground
        c->getFixtureA()->setRestitution(k.restitution);
        solver.initialize(stepOf(true), &c, 1);
        EXPECT_NEAR(solver.m_constraints[0].points[0].velocityBias, k.bias, 1e-12);
    }
}

TEST_F(PhContactSolverTest, WithoutWarmStartingTheIterationsStartFromZero) {
    PhContact* c = boxAtSeparation(-0.001);
    run(3);
    ASSERT_GT(c->getManifold().m_points[0].m_normalImpulse, 0);
    solver.initialize(stepOf(false), &c, 1);
    solver.initVelocityConstraints(stepOf(false));
    EXPECT_EQ(solver.m_constraints[0].points[0].normalImpulse, 0);
    EXPECT_EQ(solver.m_constraints[0].points[1].tangentImpulse, 0);
}

TEST_F(PhContactSolverTest, RestingFlatUsesTheBlockSolverWithTwoImpulses) {
    PhContact* c = boxAtSeparation(-0.005);
    run(5);
    const collision::PhManifold& m = c->getManifold();
    ASSERT_EQ(m.m_pointCount, 2);
    EXPECT_GT(m.m_points[0].m_normalImpulse, 0);
    EXPECT_GT(m.m_points[1].m_normalImpulse, 0);
    EXPECT_NEAR(m.m_points[0].m_normalImpulse + m.m_points[1].m_normalImpulse, 0.01 * 10 * 1, 1e-9);
}

TEST_F(PhContactSolverTest, PositionCorrectionSucceedsAboveOneAndAHalfSlops) {
    struct Case {
        double separation;
        bool okay;
    } cases[] = {{-0.007, true}, {-0.008, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.separation);
        world = std::make_unique<PhWorld>(PhVec2(0, 10), false);
        PhContact* c = boxAtSeparation(k.separation);
        solver.initialize(stepOf(true), &c, 1);
        const PhVec2 groundAt = groundBody->getPosition();
        const PhVec2 boxAt = boxBody->getPosition();
        EXPECT_EQ(solver.solvePositionConstraints(0.2), k.okay);
        // Only the dynamic body moves, and only upwards, away from the ground.
        EXPECT_EQ(groundBody->getPosition(), groundAt);
        EXPECT_LT(boxBody->getPosition().y, boxAt.y);
    }
}

TEST_F(PhContactSolverTest, ASlopOfPenetrationIsLeftAlone) {
    PhContact* c = boxAtSeparation(-0.004);
    solver.initialize(stepOf(true), &c, 1);
    const PhVec2 boxAt = boxBody->getPosition();
    EXPECT_TRUE(solver.solvePositionConstraints(0.2));
    EXPECT_EQ(boxBody->getPosition(), boxAt);
}

TEST_F(PhContactSolverTest, AContactWithoutPointsIsRefused) {
    PhContact* c = boxAtSeparation(-0.001);
    c->getManifold().m_pointCount = 0;
    EXPECT_THROW(solver.initialize(stepOf(true), &c, 1), runtime::TextError);
}

} // namespace
} // namespace physics::dynamics::test
