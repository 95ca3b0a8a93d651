#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhSettings.h"
#include "physics/dynamics/DynamicsTestSupport.h"

#include <cmath>

namespace physics::dynamics::test {
namespace {

using common::PhSettings;

class PhWorldScenarioTest : public WorldTest {};

TEST_F(PhWorldScenarioTest, ABoxFallsAndComesToRestOnTheGround) {
    ground(0, 20, 0.5); // top face at y = -0.5 (y grows downwards, with gravity)
    PhBody* b = dynamicBox(0, -5);
    run(200);
    // Resting on the ground: sunk by at most the slop, still, unrotated.
    EXPECT_NEAR(b->getPosition().y, -1.0, PhSettings::ph_linearSlop);
    EXPECT_NEAR(b->getPosition().x, 0, 1e-9);
    EXPECT_NEAR(b->getAngle(), 0, 1e-9);
    EXPECT_LT(std::abs(b->getLinearVelocity().y), 1e-3);
    // The world never sleeps: the box stays awake.
    EXPECT_TRUE(b->isAwake());
}

TEST_F(PhWorldScenarioTest, InAWorldThatMaySleepTheRestingBoxFallsAsleep) {
    world = std::make_unique<PhWorld>(PhVec2(0, 10), true);
    ground(0, 20, 0.5);
    PhBody* b = dynamicBox(0, -5);
    int stepsAwake = 0;
    for (int i = 0; i < 1000 && b->isAwake(); ++i) {
        run(1);
        ++stepsAwake;
    }
    EXPECT_FALSE(b->isAwake());
    EXPECT_LT(stepsAwake, 1000);
    const PhVec2 rest = b->getPosition();
    run(50);
    EXPECT_EQ(b->getPosition(), rest);
    EXPECT_EQ(b->getLinearVelocity(), PhVec2(0, 0));
}

// 20 rows of unit boxes, 210 in all, stepped as the engine steps its world, at its usual gravity. The boxes
// start where they rest: their skins (ph_polygonRadius together) overlap by ph_linearSlop, so a 0.005 gap
// shows between them; rows are 0.02 apart sideways, so neighbours in a row do not touch. The stack first
// squeezes and recovers by a few millimetres; a falling stack moves by decimetres.
TEST_F(PhWorldScenarioTest, ATwentyRowPyramidStands) {
    ground(0, 40, 0.5);
    std::vector<PhBody*> boxes;
    std::vector<PhVec2> placed;
    const int rows = 20;
    const double gap = 2 * 0.005 - PhSettings::ph_linearSlop; // two skins of 0.005, less the slop
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < rows - row; ++i) {
            const double x = (i - (rows - row - 1) * 0.5) * 1.02;
            const double y = -1.0 - gap - row * (1.0 + gap);
            PhBody* b = dynamicBox(x, y);
            b->getFixtureList()->setFriction(0.6);
            boxes.push_back(b);
            placed.push_back(b->getPosition());
        }
    }
    ASSERT_EQ(boxes.size(), 210u);
    run(500);
    const PhVec2 topAt5s = boxes.back()->getPosition();
    run(500);
    double farthest = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        farthest = std::max(farthest, (boxes[i]->getPosition() - placed[i]).length());
    }
    EXPECT_LE(farthest, 0.05); // after 10 s
    const double topMoved = (boxes.back()->getPosition() - topAt5s).length();
    EXPECT_LT(topMoved, 2 * PhSettings::ph_linearSlop); // over the last 5 s
}

} // namespace
} // namespace physics::dynamics::test
