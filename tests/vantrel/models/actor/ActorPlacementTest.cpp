/*
 * Checks where actors stand, turn, move and are drawn, once for simple-mode actors, whose state is
 * in plain numbers such as realX, and once for actors with a physics body. Each test builds an
 * actor through a helper, changes it by a setter or a direct field write, and compares the
 * resulting fields or body values. Exact comparisons pin rounding and conversion constants on
 * purpose; near comparisons are kept for accumulated arithmetic. The camera and the pixel-snap
 * setting are static, so a test that changes them puts them back before it ends.
 */
#include "ActorTestSupport.h"
#include "com/vantrel/Config.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace test;

namespace {

using ActorPlacement = ActorTest;

// A simple-mode actor of the given size at the rotation point (x, y).
std::shared_ptr<Actor> simpleAt(ActorTest& host, std::vector<std::shared_ptr<Actor>>& made, Engine* engine,
                                double width, double x, double y = 0) {
    (void)host;
    auto actor = Actor::create(engine, 90, 3, 0.0, 0.0, -1, width, width, nullptr, nullptr, nullptr, nullptr,
                               false, false, false, false, Actor::ShapeArg{}, true, false, 1);
    // The placement checks depend on this size: half of it separates the rotation point from the
    // top-left corner.
    actor->cacheWidth = actor->cacheHeight = width;
    actor->resetReal(x, y);
    made.push_back(actor);
    return actor;
}

TEST_F(ActorPlacement, TopLeftAndAngles) {
    // Half of an odd size is cut to whole pixels: 5 gives 2, so 10.5 - 2 = 8.5, which rounds up to
    // 9. The exact half, 2.5, would give 8.
    EXPECT_EQ(simpleAt(*this, made, engine, 5, 10.5)->getX(true), 9);
    auto sixteen = simpleAt(*this, made, engine, 16, 0);
    sixteen->setXY(0, 0);
    EXPECT_EQ(sixteen->realX, 8);
    auto fifteen = simpleAt(*this, made, engine, 15, 0);
    fifteen->setXY(0, 0);
    // The cut half again, now from the corner to the rotation point: 15 gives 7, not 7.5.
    EXPECT_EQ(fifteen->realX, 7);
    fifteen->setAngle(M_PI);
    // Without a second argument the angle is in radians. The result is a little over 180 because
    // the factor is 57.29577951308402, not the closest double to 180/pi; a more precise constant
    // would break this exact check.
    EXPECT_EQ(fifteen->realAngle, 180.00000000000534);
    fifteen->setAngle(90, false);
    EXPECT_EQ(fifteen->realAngle, 90);
    // Rounding takes halves up, below zero too.
    auto half = simpleAt(*this, made, engine, 0, -2.5);
    EXPECT_EQ(half->getX(true), -2);
}

TEST_F(ActorPlacement, OriginPointsKeepThePicture) {
    auto flat = simpleAt(*this, made, engine, 20, 50, 50);
    // The corner is at 50 - 10 = 40. Moving the origin onto it moves the rotation point there too,
    // while getX and getY keep reporting 40.
    flat->setOriginPoint(0, 0);
    EXPECT_EQ(flat->getX(), 40);
    EXPECT_EQ(flat->getY(), 40);
    EXPECT_EQ(flat->realX, 40);

    // At an angle the rotation point is moved by where the old and the new origin put the turned top-left
    // corner, each rounded to whole pixels with halves up. From the second origin on the old one is off the
    // centre, so both corners count; rounding down, up, towards zero, not at all, or the difference of the
    // corners instead of each corner, gives other pixels in at least one row.
    const struct {
        double angle;
        std::vector<std::pair<int, int>> origins; // set in turn
        double x, y;
    } cases[] = {
        {60, {{0, 0}}, 44, 26},
        {30, {{0, 0}, {17, 3}}, 50, 37},
        {300, {{0, 0}, {17, 3}}, 37, 30},
        {-40, {{0, 0}, {5, 5}}, 33, 39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        auto turned = simpleAt(*this, made, engine, 20, 50, 50);
        // Written straight to the field, so the angle is exactly the one in the table, without a
        // conversion.
        turned->realAngle = c.angle;
        for (const auto& [x, y] : c.origins) {
            turned->setOriginPoint(x, y);
        }
        EXPECT_EQ(turned->realX, c.x);
        EXPECT_EQ(turned->realY, c.y);
    }
}

TEST_F(ActorPlacement, Operations) {
    // A region's x is its centre.
    auto region = plain();
    region->region = true;
    region->setX(33);
    EXPECT_EQ(region->body->getPosition().x, Engine::toPhysicalUnits(33));

    auto moving = plain();
    moving->snapOnSet = true;
    moving->realX = 4;
    moving->body->setLinearVelocity(PhVec2(1, 1));
    moving->body->setAngularVelocity(2);
    moving->setX(50, true);
    // The snap copies the position held before the move: realX was 4 when setX was called, so
    // drawX is 4, not 50.
    EXPECT_EQ(moving->drawX, 4);
    EXPECT_EQ(moving->body->getLinearVelocity().x, 0);
    // Only the linear velocity is cleared by the second argument; the spin goes on.
    EXPECT_EQ(moving->body->getAngularVelocity(), 2);

    auto centred = plain();
    centred->body->setPosition(PhVec2(1.25, 1.25));
    // Ten pixels make one physical unit, so 1.25 is 12.5 pixels, rounded up to 13.
    EXPECT_EQ(centred->getXCenter(), 13);
    auto hud = simpleAt(*this, made, engine, 10, 25);
    hud->isHUD = true;
    // The camera position is held in scaled pixels. The actor's corner is at 25 - 5 = 20; a
    // heads-up actor ignores the camera, any other gets 20 - 40 = -20.
    Engine::cameraX = 40 * Engine::SCALE;
    EXPECT_EQ(hud->getScreenX(), 20);
    hud->isHUD = false;
    EXPECT_EQ(hud->getScreenX(), -20);
    Engine::cameraX = 0;

    auto simple = simpleAt(*this, made, engine, 10, 0);
    simple->rotate(1);
    EXPECT_EQ(simple->realAngle, 57.29577951308402);
    simple->setAngularVelocity(1);
    EXPECT_EQ(simple->rSpeed, 57.29577951308402);
    EXPECT_EQ(simple->getAngularVelocity(), 1);
    // A direction of zero length has to be ignored, since normalising it would divide by zero and
    // leave NaN in the speed.
    simple->push(0, 0, 5);
    EXPECT_EQ(simple->xSpeed, 0);
    simple->push(3, 4, 100);
    // The direction (3, 4) is normalised to (0.6, 0.8), multiplied by the force 100 and then by
    // 0.01.
    EXPECT_NEAR(simple->xSpeed, 0.6, 1e-15);
    EXPECT_NEAR(simple->ySpeed, 0.8, 1e-15);
    simple->applyImpulse(3, 4, 100);
    // An impulse lacks that 0.01 and adds to the present speed: 0.6 + 0.6 * 100 = 60.6.
    EXPECT_NEAR(simple->xSpeed, 60.6, 1e-12);
    EXPECT_NEAR(simple->ySpeed, 80.8, 1e-12);
    simple->applyTorque(2);
    // Torque counts against the spin, so a positive value lowers rSpeed.
    EXPECT_EQ(simple->rSpeed, 57.29577951308402 - 2);
    simple->fixedRotation = true;
    simple->applyTorque(2);
    EXPECT_EQ(simple->rSpeed, 57.29577951308402 - 2);
    simple->setVelocity(90, 10);
    EXPECT_NE(simple->xSpeed, 0);
    // The cosine of 90 degrees misses zero by more than double rounding alone would, because the
    // degree-to-radian factor is itself inexact. The check keeps that factor.
    EXPECT_NEAR(simple->xSpeed, 4.6e-13, 1e-13);

    auto still = plain();
    const double wx = still->body->getWorldCenter().x;
    still->push(0, 0, 5);
    EXPECT_EQ(still->body->getWorldCenter().x, wx);

    auto leader = plain();
    auto follower = plain();
    leader->body->setPosition(PhVec2(3, 4));
    // Repeated calls must settle on one place: 5 pixels, or 0.5 units, beside the leader's centre,
    // without adding up.
    for (int i = 0; i < 3; ++i) {
        follower->followWithOffset(leader.get(), 5, 0);
    }
    EXPECT_DOUBLE_EQ(follower->body->getPosition().x, leader->body->getWorldCenter().x + 0.5);
    EXPECT_DOUBLE_EQ(follower->body->getPosition().y, leader->body->getWorldCenter().y);
    // The leader must not move, which it would if the offset were added into its own vector.
    EXPECT_EQ(leader->body->getPosition().x, 3);
}

using ActorDrawing = ActorTest;

TEST_F(ActorDrawing, SmoothMotionAndPixelSnap) {
    auto actor = simpleAt(*this, made, engine, 0, 0);
    actor->paused = true;
    actor->realX = 7;
    actor->updateDrawingMatrix();
    // A paused actor keeps its old drawing position although realX has moved on.
    EXPECT_EQ(actor->drawX, 0);
    actor->paused = false;

    actor->realX = 0;
    actor->smoothMove = true;
    actor->updateDrawingMatrix();
    actor->realX = 10;
    std::vector<double> steps;
    double last = actor->drawX;
    for (int i = 0; i < 4; ++i) {
        actor->updateDrawingMatrix();
        steps.push_back(actor->drawX - last);
        last = actor->drawX;
    }
    // The steps fit a rule of 0.33 of the gap, but at least 3 and no more than what is left: 10
    // gives 3.3, 6.7 and 3.7 give 3 each, and the last 0.7 is taken whole.
    EXPECT_NEAR(steps[0], 3.3, 1e-12);
    EXPECT_NEAR(steps[1], 3, 1e-12);
    EXPECT_NEAR(steps[2], 3, 1e-12);
    EXPECT_NEAR(steps[3], 0.7, 1e-12);

    const bool snap = com::vantrel::Config::pixelsnap;
    com::vantrel::Config::pixelsnap = true;
    actor->smoothMove = false;
    for (const double x : {2.5, -2.5}) {
        actor->realX = x;
        actor->updateDrawingMatrix();
        // Halves round up before the scale is applied, so 2.5 becomes 3 and -2.5 becomes -2.
        EXPECT_EQ(actor->transformMatrix.tx, (x > 0 ? 3 : -2) * Engine::SCALE);
    }
    com::vantrel::Config::pixelsnap = snap;
}

// Copies the vertices, so a result stays valid after the body is scaled again. The body needs at
// least one fixture, and the first in its list must be a polygon.
std::vector<PhVec2> verticesOf(const PhBody* body) {
    const auto* poly = dynamic_cast<const PhPolygonShape*>(body->getFixtureList()->getShape());
    return {poly->getVertices().begin(), poly->getVertices().begin() + poly->getVertexCount()};
}

TEST_F(ActorDrawing, BodyScaling) {
    auto grown = plain();
    const auto first = verticesOf(grown->body);
    grown->scaleBody(2, 2);
    EXPECT_DOUBLE_EQ(verticesOf(grown->body)[2].x, first[2].x * 2);
    // The scale is absolute, not multiplied onto the last one: after (2, 2), a call with (1, 1)
    // gives the first shape back.
    grown->scaleBody(1, 1);
    const auto back = verticesOf(grown->body);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_DOUBLE_EQ(back[i].x, first[i].x);
        EXPECT_DOUBLE_EQ(back[i].y, first[i].y);
    }
    // One mirrored axis reverses the vertex order, to keep the winding; both do not.
    grown->scaleBody(-1, 1);
    EXPECT_DOUBLE_EQ(verticesOf(grown->body)[0].x, -first[3].x);
    EXPECT_DOUBLE_EQ(verticesOf(grown->body)[0].y, first[3].y);
    auto both = plain();
    both->scaleBody(-1, -1);
    EXPECT_DOUBLE_EQ(verticesOf(both->body)[0].x, -first[0].x);
    EXPECT_DOUBLE_EQ(verticesOf(both->body)[0].y, -first[0].y);

    struct Row {
        const char* name;
        bool stationary;
        bool autoScale;
        double scale;
    };
    // Three reasons to leave the shape alone. The scale in y is 2 in each row, so a skipped guard
    // would alter the vertices.
    for (const Row& row : {Row{"static", true, true, 2}, Row{"no autoScale", false, false, 2},
                           Row{"a zero scale", false, true, 0}}) {
        SCOPED_TRACE(row.name);
        auto actor = plain(0, {}, row.stationary);
        actor->autoScale = row.autoScale;
        actor->realScaleX = row.scale;
        actor->realScaleY = 2;
        actor->updateBodyScale();
        EXPECT_DOUBLE_EQ(verticesOf(actor->body)[2].x, first[2].x);
    }
}

TEST(ActorShapes, BoxesAndShapeScaling) {
    auto box = Actor::createBox(20, 10);
    // The box takes full sizes in pixels but stores half sizes in physical units: 20 / 2 / 10 = 1.
    // Vertex 2 is the corner where both are positive.
    EXPECT_DOUBLE_EQ(box->getVertices()[2].x, 1);
    EXPECT_DOUBLE_EQ(box->getVertices()[2].y, 0.5);
    const auto before = box->getVertices();
    Actor::scaleShape(*box, PhVec2(0, 0), 1);
    EXPECT_EQ(box->getVertices()[2].x, before[2].x);
    Actor::scaleShape(*box, PhVec2(1, 0), 2);
    // Scaling runs about the given point: vertex 0 has x = -1, which is -2 from the point at 1, so
    // doubling gives 1 - 4 = -3.
    EXPECT_DOUBLE_EQ(box->getVertices()[0].x, -3);
    PhCircleShape circle;
    circle.setRadius(1);
    circle.setLocalPosition(PhVec2(2, 3));
    Actor::scaleShape(circle, PhVec2(0, 0), 3);
    EXPECT_EQ(circle.getRadius(), 3);
    // A circle grows in place; its centre is not moved away from the scaling point as a polygon's
    // vertices are.
    EXPECT_EQ(circle.getLocalPosition().x, 2);
    EXPECT_EQ(circle.getLocalPosition().y, 3);
}

} // namespace
