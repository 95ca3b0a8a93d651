/*
 * Draws small worlds through the debug draw into a recording graphics object and compares the call
 * strings. World coordinates come out multiplied by the draw scale of 10, so a body at (1, 2)
 * appears at 10 20. The exact lists compared here rely on the record starting afresh with the
 * clear of each draw.
 */
#include "physics/dynamics/PhDebugDraw.h"

#include "physics/dynamics/DynamicsTestSupport.h"

#include <algorithm>

namespace physics::dynamics::test {
namespace {

class PhDebugDrawTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world->getGravity().setZero();
        // As the engine sets it up at asset scale 1.
        draw.setSprite(&graphics);
        draw.setLineThickness(3);
        draw.setDrawScale(10);
        draw.setFillAlpha(0);
        draw.setFlags(PhDebugDraw::e_jointBit | PhDebugDraw::e_shapeBit);
        world->setDebugDraw(&draw);
    }
    std::vector<std::string> styles() const {
        std::vector<std::string> out;
        for (const std::string& call : graphics.calls) {
            if (call.rfind("lineStyle", 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }
    RecordingGraphics graphics;
    PhDebugDraw draw;
};

TEST_F(PhDebugDrawTest, ShapesAreColouredByTheirBodysState) {
    // The rows also fix which state wins: an inactive static body does not get the static colour,
    // and a sleeping kinematic one does not get the grey of a sleeping dynamic one.
    struct Case {
        const char* name;
        int type;
        bool awake, active;
        const char* style;
    } cases[] = {
        {"awake dynamic", PhBody::ph_dynamicBody, true, true, "lineStyle 3 E5B2B2 1"},
        {"sleeping dynamic", PhBody::ph_dynamicBody, false, true, "lineStyle 3 999999 1"},
        {"static", PhBody::ph_staticBody, true, true, "lineStyle 3 7FE57F 1"},
        {"inactive static", PhBody::ph_staticBody, true, false, "lineStyle 3 7F7F4C 1"},
        {"sleeping kinematic", PhBody::ph_kinematicBody, false, true, "lineStyle 3 7F7FE5 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world keeps the bodies of earlier rows out of the drawing. It needs the debug
        // draw again, since SetUp gave it to the old world.
        world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
        world->setDebugDraw(&draw);
        PhBody* b = body(c.type, 1, 2);
        box(b, 0.5, 0.5);
        b->setAwake(c.awake);
        b->setActive(c.active);
        world->drawDebugData();
        EXPECT_EQ(styles(), std::vector<std::string>{c.style});
    }
}

// Half-widths of 0.5 around (1, 2) span 0.5 to 1.5 and 1.5 to 2.5, drawn as 5 to 15 and 15 to 25.
// The fill is still begun, with alpha 0.
TEST_F(PhDebugDrawTest, APolygonIsOutlinedWithoutVisibleFill) {
    box(body(PhBody::ph_dynamicBody, 1, 2), 0.5, 0.5);
    world->drawDebugData();
    const std::vector<std::string> expected = {
        "clear",        "lineStyle 3 E5B2B2 1", "moveTo 5 15", "beginFill E5B2B2 0", "lineTo 5 15",
        "lineTo 15 15", "lineTo 15 25",         "lineTo 5 25", "lineTo 5 15",        "endFill"};
    EXPECT_EQ(graphics.calls, expected);
}

TEST_F(PhDebugDrawTest, ACircleShowsItsRadiusAlongTheBodysRotatedAxis) {
    PhBody* b = body(PhBody::ph_dynamicBody, 1, 2);
    circle(b, 0.5);
    // A quarter turn points the body's x axis along y, so the radius ends at (1, 2 + 0.5), drawn
    // as 10 25.
    b->setAngle(1.5707963267948966);
    world->drawDebugData();
    ASSERT_EQ(graphics.calls.size(), 8u);
    EXPECT_EQ(graphics.calls[2], "moveTo 0 0");
    EXPECT_EQ(graphics.calls[4], "drawCircle 10 20 5");
    EXPECT_EQ(graphics.calls[6], "moveTo 10 20");
    EXPECT_EQ(graphics.calls[7], "lineTo 10 25");
}

// The first segment runs from the ground body to 10 20; the second starts and ends there, and is
// drawn although it has no length.
TEST_F(PhDebugDrawTest, AJointToTheGroundBodyDrawsTwoSegments) {
    draw.setFlags(PhDebugDraw::e_jointBit);
    PhBody* b = body(PhBody::ph_dynamicBody, 1, 2);
    joint(world->getGroundBody(), b);
    world->drawDebugData();
    const std::vector<std::string> expected = {"clear",        "lineStyle 3 7FCCCC 1", "moveTo 0 0",
                                               "lineTo 10 20", "lineStyle 3 7FCCCC 1", "moveTo 10 20",
                                               "lineTo 10 20"};
    EXPECT_EQ(graphics.calls, expected);
}

TEST_F(PhDebugDrawTest, BoxesTakeTheColourDrawnLast) {
    dynamicBox(0, 0);
    dynamicBox(0.5, 0);
    run(1);
    draw.setFlags(PhDebugDraw::e_aabbBit);
    world->drawDebugData();
    EXPECT_EQ(styles(), (std::vector<std::string>{"lineStyle 3 0 1", "lineStyle 3 0 1"}));
    // The overlapping pair adds a third line, drawn before the two boxes, which then share its
    // colour.
    draw.setFlags(PhDebugDraw::e_aabbBit | PhDebugDraw::e_pairBit);
    world->drawDebugData();
    EXPECT_EQ(styles(), std::vector<std::string>(3, "lineStyle 3 4CE5E5 1"));
}

TEST_F(PhDebugDrawTest, NoFlagsLeaveTheGraphicsCleared) {
    dynamicBox(0, 0);
    draw.setFlags(0);
    world->drawDebugData();
    EXPECT_EQ(graphics.calls, std::vector<std::string>{"clear"});
    draw.appendFlags(PhDebugDraw::e_centerOfMassBit);
    // The shape bit is not set here, and clearing it must leave the other bits alone. The two
    // centres of mass counted below are the box's and that of the world's own ground body.
    draw.clearFlags(PhDebugDraw::e_shapeBit);
    EXPECT_EQ(draw.getFlags(), PhDebugDraw::e_centerOfMassBit);
    world->drawDebugData();
    EXPECT_EQ(std::count(graphics.calls.begin(), graphics.calls.end(), "lineStyle 3 FF0000 1"),
              2); // two bodies
}

} // namespace
} // namespace physics::dynamics::test
