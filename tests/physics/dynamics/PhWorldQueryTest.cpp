/*
 * Covers the world's box, shape, point and ray queries against two static boxes at x = 0 and x =
 * 3. Most queries share one callback that appends each reported fixture to a list and asks for
 * more. The list is not emptied by a query, so a test clears it before reusing it after a hit.
 * Other callbacks stop early, to show that their return value controls the search.
 */
#include "physics/dynamics/DynamicsTestSupport.h"

namespace physics::dynamics::test {
namespace {

class PhWorldQueryTest : public WorldTest {
protected:
    // The boxes reach from -0.5 to 0.5 and from 2.5 to 3.5 on x, which the query coordinates below
    // rely on.
    void SetUp() override {
        WorldTest::SetUp();
        world->getGravity().setZero();
        left = box(body(PhBody::ph_staticBody, 0, 0), 0.5, 0.5, 0);
        right = box(body(PhBody::ph_staticBody, 3, 0), 0.5, 0.5, 0);
    }
    std::vector<PhFixture*> found;
    PhWorld::QueryCallbackFunction collect = [this](PhFixture* f) {
        found.push_back(f);
        return true;
    };
    PhFixture* left = nullptr;
    PhFixture* right = nullptr;
};

TEST_F(PhWorldQueryTest, BoxQueriesReportFatBoxesShapeAndPointQueriesTheShapes) {
    collision::PhAABB aabb;
    aabb.lowerBound.set(0.55, -0.1); // inside the fat box (0.605), outside the shape (0.505)
    aabb.upperBound.set(0.58, 0.1);
    world->queryAABB(collect, aabb);
    EXPECT_EQ(found, std::vector<PhFixture*>{left});

    found.clear();
    collision::shapes::PhPolygonShape probe;
    probe.setAsBox(0.01, 0.01);
    common::math::PhTransform at;
    // The probe covers x from 0.555 to 0.575, inside the fat box but clear of the shape, so a hit
    // here would mean the exact test was skipped.
    at.position.set(0.565, 0);
    at.R.setIdentity();
    world->queryShape(collect, probe, &at);
    EXPECT_TRUE(found.empty());
    world->queryPoint(collect, PhVec2(0.565, 0));
    EXPECT_TRUE(found.empty());

    world->queryPoint(collect, PhVec2(3.2, 0.1));
    EXPECT_EQ(found, std::vector<PhFixture*>{right});
    found.clear();
    world->queryShape(collect, probe); // at the origin, unrotated
    EXPECT_EQ(found, std::vector<PhFixture*>{left});
}

TEST_F(PhWorldQueryTest, AQueryStopsWhenTheCallbackSaysStop) {
    int calls = 0;
    collision::PhAABB all;
    all.lowerBound.set(-10, -10);
    all.upperBound.set(10, 10);
    world->queryAABB(
        [&calls](PhFixture*) {
            ++calls;
            return false;
        },
        all);
    EXPECT_EQ(calls, 1);
    // The same box with a callback that goes on finds both fixtures, so the single call above was
    // an early stop.
    world->queryAABB(collect, all);
    EXPECT_EQ(found.size(), 2u); // the ground body has no fixture
}

TEST_F(PhWorldQueryTest, RayCastsReportHitsAndStopOnZero) {
    const std::vector<PhFixture*> both = world->rayCastAll(PhVec2(-5, 0), PhVec2(5, 0));
    // Each once, in the tree's traversal order, not by distance: the later proxy is the second child of
    // the root, which the cast visits first.
    EXPECT_EQ(both, (std::vector<PhFixture*>{right, left}));
    EXPECT_TRUE(world->rayCastAll(PhVec2(-5, 5), PhVec2(5, 5)).empty());
    EXPECT_EQ(world->rayCastOne(PhVec2(-5, 5), PhVec2(5, 5)), nullptr);
    // The nearest hit wins even though the cast visits right first: left's face is about 0.45
    // along the segment, right's about 0.75.
    EXPECT_EQ(world->rayCastOne(PhVec2(-5, 0), PhVec2(5, 0)), left);
    // A segment that ends before the surface does not reach the fixture.
    EXPECT_TRUE(world->rayCastAll(PhVec2(-5, 0), PhVec2(-0.6, 0)).empty());

    int hits = 0;
    PhVec2 point;
    PhVec2 normal;
    double fraction = -1;
    world->rayCast(
        [&](PhFixture*, const PhVec2& p, const PhVec2& n, double f) {
            ++hits;
            point = p;
            normal = n;
            fraction = f;
            return 0.0;
        },
        PhVec2(-5, 0), PhVec2(5, 0));
    // Two fixtures lie on the segment, so without the zero the callback could run again.
    EXPECT_EQ(hits, 1);
    EXPECT_NEAR(point.y, 0, 1e-12);
    EXPECT_EQ(std::abs(normal.x), 1);
    // The fraction runs from 0 at the start to 1 at the end; 0.75 would give 0.25 * -5 + 0.75 * 5
    // = 2.5.
    EXPECT_NEAR((1 - fraction) * -5 + fraction * 5, point.x, 1e-12);
}

} // namespace
} // namespace physics::dynamics::test
