#include "physics/dynamics/contacts/PhContactSolver.h"

#include "physics/dynamics/DynamicsTestSupport.h"
#include "runtime/Error.h"

#include <cmath>
#include <random>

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

// However deep the overlap, one position iteration corrects each contact point by at most 0.2 m:
// C = baumgarte * (separation + slop), clamped to [-0.2, 0]. A circle's point lies under its centre, so the
// whole correction lifts it; a box's two corners each share theirs between lift and turn, by the box's
// mass and inertia (1 + m r^2 / I = 2.5), and the two turns cancel.
TEST_F(PhContactSolverTest, APositionIterationMovesEachPointByAtMostTwentyCentimetres) {
    const struct {
        const char* name;
        bool box;          // a box 2 m wide (two points) instead of a circle (one)
        double separation; // of the skins
        double baumgarte;
        double lifted;
    } cases[] = {
        {"a shallow circle: a fifth of the overlap past the slop", false, -0.5, 0.2, 0.2 * 0.495},
        {"a deep circle", false, -1.5, 0.2, 0.2},
        {"a circle at the time-of-impact factor", false, -0.8, 0.75, 0.2},
        {"a deep box, at each of its points", true, -1.5, 0.2, 2 * 0.2 / 2.5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        world = std::make_unique<PhWorld>(PhVec2(0, 10), false);
        ground(5, 20, 5.5); // its top at y = -0.5, thick enough that the overlap is through the top
        PhBody* b = nullptr;
        if (k.box) {
            b = dynamicBox(0, -0.5 - 1 - 0.01 - k.separation, 1, 1);
        } else {
            b = body(PhBody::ph_dynamicBody, 0, -0.5 - 2 - 0.005 - k.separation);
            circle(b, 2);
        }
        world->step(0, 3, 3);
        PhContact* c = world->getContactList();
        ASSERT_NE(c, nullptr);
        solver.initialize(stepOf(true), &c, 1);
        ASSERT_EQ(solver.m_constraints[0].pointCount, k.box ? 2 : 1);
        const PhVec2 at = b->getPosition();
        EXPECT_FALSE(solver.solvePositionConstraints(k.baumgarte));
        EXPECT_NEAR(at.y - b->getPosition().y, k.lifted, 1e-12);
        EXPECT_EQ(b->getPosition().x, at.x);
        EXPECT_NEAR(b->getAngle(), 0, 1e-12);
    }
}

// The friction of a one-point contact, a circle on the ground: without turning it slides and slows by
// mu * g until it stops; free to turn, a solid disc ends rolling at two thirds of its speed, turned by the
// friction's torque; without friction it keeps its speed and does not turn.
TEST_F(PhContactSolverTest, AOnePointContactSlowsBySlidingFriction) {
    const struct {
        const char* name;
        double friction;
        bool fixedRotation;
        double seconds;
        double speed; // from 5 m/s
    } cases[] = {
        {"sliding", 0.5, true, 0.5, 5 - 0.5 * 10 * 0.5},
        {"sliding to a stop", 0.5, true, 1.5, 0},
        {"rolling", 0.5, false, 1, 5 * 2.0 / 3},
        {"without friction", 0, false, 1, 5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        world = std::make_unique<PhWorld>(PhVec2(0, 10), false);
        PhBody* floor = ground();
        PhBody* ball = body(PhBody::ph_dynamicBody, 0, -0.5 - 0.5 - 0.005 + 0.001);
        circle(ball, 0.5)->setFriction(k.friction);
        floor->getFixtureList()->setFriction(k.friction);
        ball->setFixedRotation(k.fixedRotation);
        ball->setLinearVelocity(PhVec2(5, 0));
        run(static_cast<int>(k.seconds * 100));
        PhContact* c = world->getContactList();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->isTouching());
        ASSERT_EQ(c->getManifold().m_pointCount, 1);
        EXPECT_NEAR(ball->getLinearVelocity().x, k.speed, 0.02);
        EXPECT_NEAR(ball->getLinearVelocity().y, 0, 1e-9);
        if (k.fixedRotation || k.friction == 0) {
            EXPECT_EQ(ball->getAngularVelocity(), 0);
        } else {
            // Rolling: the point on the ground stands still.
            EXPECT_NEAR(ball->getAngularVelocity() * 0.5, ball->getLinearVelocity().x, 0.01);
        }
    }
}

TEST_F(PhContactSolverTest, AContactWithoutPointsIsRefused) {
    PhContact* c = boxAtSeparation(-0.001);
    c->getManifold().m_pointCount = 0;
    EXPECT_THROW(solver.initialize(stepOf(true), &c, 1), runtime::TextError);
}

// The normal impulses a step leaves solve the contact's complementarity problem: each point's impulse is
// at least zero, its separating speed past the bias at least zero, and one of the two is zero. The block
// matrix is the one the bodies' masses and arms give, as the set-up builds it, so random velocities,
// masses, arms, impulses and biases reach each of the block solver's four cases, which are counted.
TEST_F(PhContactSolverTest, TheNormalImpulsesSolveTheComplementarityProblem) {
    std::mt19937_64 random(58);
    const auto uniform = [&](double low, double high) {
        return low + (high - low) * (static_cast<double>(random() >> 11) * 0x1p-53);
    };
    const auto cross = [](const PhVec2& a, const PhVec2& b) { return a.x * b.y - a.y * b.x; };
    PhBody* const a = dynamicBox(0, 0);
    PhBody* const b = dynamicBox(0, 0);
    // Two-point solves by the impulses they leave: both, the first alone, the second alone, none.
    int outcomes[4] = {};
    for (int trial = 0; trial < 3000; ++trial) {
        SCOPED_TRACE(trial);
        const int points = 1 + (trial % 4 != 0);
        for (PhBody* body : {a, b}) {
            body->m_linearVelocity.set(uniform(-3, 3), uniform(-3, 3));
            body->m_angularVelocity = uniform(-3, 3);
            body->m_invMass = uniform(0.1, 2);
            body->m_invI = uniform(0.1, 4);
        }
        contacts::PhContactConstraint c;
        c.bodyA = a;
        c.bodyB = b;
        const double angle = uniform(-3.2, 3.2);
        c.normal.set(std::cos(angle), std::sin(angle));
        c.friction = uniform(0, 1);
        c.pointCount = points;
        double rnA[2];
        double rnB[2];
        for (int j = 0; j < points; ++j) {
            contacts::PhContactConstraintPoint& p = c.points[j];
            p.rA.set(uniform(-1, 1), uniform(-1, 1));
            p.rB.set(uniform(-1, 1), uniform(-1, 1));
            p.normalImpulse = uniform(0, 2);
            p.tangentImpulse = uniform(-1, 1);
            p.tangentMass = uniform(0.2, 2);
            p.velocityBias = trial % 3 == 0 ? 0 : uniform(0, 2);
            rnA[j] = cross(p.rA, c.normal);
            rnB[j] = cross(p.rB, c.normal);
        }
        const auto k = [&](int i, int j) {
            return a->m_invMass + b->m_invMass + a->m_invI * rnA[i] * rnA[j] + b->m_invI * rnB[i] * rnB[j];
        };
        for (int j = 0; j < points; ++j) {
            c.points[j].normalMass = 1 / k(j, j);
        }
        if (points == 2) {
            if (100 * (k(0, 0) * k(1, 1) - k(0, 1) * k(0, 1)) <= k(0, 0) * k(0, 0)) {
                continue; // the set-up solves such a pair as one point
            }
            c.K.col1.set(k(0, 0), k(0, 1));
            c.K.col2.set(k(0, 1), k(1, 1));
            c.K.getInverse(c.normalMass);
        }
        PhContactSolver::solveConstraint(c);
        for (int j = 0; j < points; ++j) {
            const contacts::PhContactConstraintPoint& p = c.points[j];
            const PhVec2 dv =
                b->m_linearVelocity + PhVec2(-b->m_angularVelocity * p.rB.y, b->m_angularVelocity * p.rB.x) -
                a->m_linearVelocity - PhVec2(-a->m_angularVelocity * p.rA.y, a->m_angularVelocity * p.rA.x);
            const double speed = dv.x * c.normal.x + dv.y * c.normal.y - p.velocityBias;
            EXPECT_GE(p.normalImpulse, 0) << "point " << j;
            EXPECT_GE(speed, -1e-9) << "point " << j;
            EXPECT_TRUE(p.normalImpulse == 0 || std::abs(speed) < 1e-9) << "point " << j << ": " << speed;
        }
        if (points == 2) {
            const bool first = c.points[0].normalImpulse > 0;
            const bool second = c.points[1].normalImpulse > 0;
            outcomes[first ? (second ? 0 : 1) : (second ? 2 : 3)] += 1;
        }
    }
    for (const int n : outcomes) {
        EXPECT_GT(n, 20);
    }
}

} // namespace
} // namespace physics::dynamics::test
