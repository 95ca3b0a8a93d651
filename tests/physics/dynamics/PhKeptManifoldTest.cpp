#include "physics/collision/PhCollision.h"
#include "physics/common/PhSettings.h"
#include "physics/dynamics/DynamicsTestSupport.h"

#include <functional>
#include <vector>

namespace physics::dynamics::test {
namespace {

using collision::shapes::PhCircleShape;
using collision::shapes::PhPolygonShape;

// A resting contact keeps its manifold while neither body moves; a shape changed in place (as actors
// scale their bodies) must still give the manifold of the new shape.
struct ShapeChange {
    const char* name;
    double halfHeight; // of the ground as first built, around its centre (0, 2)
    std::function<std::unique_ptr<collision::shapes::PhShape>()> ground;
    std::function<void(collision::shapes::PhShape&)> change;
};

std::unique_ptr<PhPolygonShape> groundBox(double hy) {
    auto box = std::make_unique<PhPolygonShape>();
    box->setAsBox(2, hy);
    return box;
}

std::unique_ptr<PhCircleShape> groundCircle(double y) {
    auto circle = std::make_unique<PhCircleShape>(1.0);
    circle->setLocalPosition(PhVec2(0, y));
    return circle;
}

const ShapeChange changes[] = {
    {"setAsBox", 0.5, [] { return groundBox(0.5); },
     [](collision::shapes::PhShape& s) { static_cast<PhPolygonShape&>(s).setAsBox(2, 0.6); }},
    {"setAsArray", 0.5, [] { return groundBox(0.5); },
     [](collision::shapes::PhShape& s) {
         const PhVec2 vertices[] = {{-2, -0.6}, {2, -0.6}, {2, 0.6}, {-2, 0.6}};
         static_cast<PhPolygonShape&>(s).setAsArray(vertices);
     }},
    {"set", 0.5, [] { return groundBox(0.5); },
     [](collision::shapes::PhShape& s) { s.set(*groundBox(0.6)); }},
    {"setLocalPosition", 1.0, [] { return groundCircle(0); },
     [](collision::shapes::PhShape& s) { static_cast<PhCircleShape&>(s).setLocalPosition(PhVec2(0, -0.1)); }},
    {"getLocalPosition", 1.0, [] { return groundCircle(0); },
     [](collision::shapes::PhShape& s) { static_cast<PhCircleShape&>(s).getLocalPosition().y = -0.1; }},
};

// The manifold evaluate gives now, from the contact's shapes and its bodies' transforms.
collision::PhManifold freshManifold(const contacts::PhContact& contact) {
    using collision::PhCollision;
    using collision::shapes::PhShape;
    const PhShape& a = *contact.getFixtureA()->getShape();
    const PhShape& b = *contact.getFixtureB()->getShape();
    const auto& xfA = contact.getFixtureA()->getBody()->getTransform();
    const auto& xfB = contact.getFixtureB()->getBody()->getTransform();
    collision::PhManifold m;
    if (a.getType() == PhShape::e_polygonShape && b.getType() == PhShape::e_polygonShape) {
        PhCollision::collidePolygons(m, static_cast<const PhPolygonShape&>(a), xfA,
                                     static_cast<const PhPolygonShape&>(b), xfB);
    } else if (a.getType() == PhShape::e_circleShape && b.getType() == PhShape::e_circleShape) {
        PhCollision::collideCircles(m, static_cast<const PhCircleShape&>(a), xfA,
                                    static_cast<const PhCircleShape&>(b), xfB);
    } else {
        PhCollision::collidePolygonAndCircle(m, static_cast<const PhPolygonShape&>(a), xfA,
                                             static_cast<const PhCircleShape&>(b), xfB);
    }
    return m;
}

void expectSameGeometry(const collision::PhManifold& got, const collision::PhManifold& want) {
    ASSERT_EQ(got.m_pointCount, want.m_pointCount);
    if (got.m_pointCount == 0) {
        return; // nothing else counts
    }
    EXPECT_EQ(got.m_type, want.m_type);
    EXPECT_EQ(got.m_localPoint, want.m_localPoint);
    EXPECT_EQ(got.m_localPlaneNormal, want.m_localPlaneNormal);
    for (int i = 0; i < got.m_pointCount; ++i) {
        EXPECT_EQ(got.m_points[i].m_localPoint, want.m_points[i].m_localPoint) << "point " << i;
        EXPECT_EQ(got.m_points[i].m_id.get_key(), want.m_points[i].m_id.get_key()) << "point " << i;
    }
}

class PhKeptManifoldTest : public WorldTest {
protected:
    // A static ground at (0, 2) with a box resting on its top and a circle on its bottom, just near
    // enough to touch and not so near that a solver moves them; no gravity. Gives the ground's fixture.
    PhFixture* scene(const collision::shapes::PhShape& groundShape, double halfHeight) {
        world->getGravity().setZero();
        PhBodyDef def;
        def.type = PhBody::ph_staticBody;
        def.position.set(0, 2);
        PhFixtureDef fixture;
        fixture.shape = &groundShape;
        PhFixture* groundFixture = world->createBody(def)->createFixture(fixture);

        // A box's skin and a polygon ground's add up to two slops; circles have none, and their boxes
        // meet only when the circles overlap.
        const double slop = common::PhSettings::ph_linearSlop;
        const bool polygonGround = groundShape.getType() == collision::shapes::PhShape::e_polygonShape;
        PhPolygonShape box;
        box.setAsBox(0.25, 0.25);
        PhCircleShape circle(0.25);
        const std::pair<double, const collision::shapes::PhShape*> pieces[] = {
            {2 - halfHeight - 0.25 - (polygonGround ? 1.5 : 0.5) * slop, &box},
            {2 + halfHeight + 0.25 + (polygonGround ? 0.5 : -0.5) * slop, &circle}};
        for (const auto& [y, shape] : pieces) {
            def.type = PhBody::ph_dynamicBody;
            def.position.set(0, y);
            fixture.shape = shape;
            fixture.density = 1;
            world->createBody(def)->createFixture(fixture);
        }
        return groundFixture;
    }
};

TEST_F(PhKeptManifoldTest, AShapeChangedInPlaceUnderRestingBodiesGivesTheNewShapesManifold) {
    for (const ShapeChange& c : changes) {
        SCOPED_TRACE(c.name);
        SetUp();
        PhFixture* ground = scene(*c.ground(), c.halfHeight);
        run(5);
        int touching = 0;
        for (const contacts::PhContact* contact = world->getContactList(); contact;
             contact = contact->getNext()) {
            touching += contact->isTouching() ? 1 : 0;
            EXPECT_EQ(contact->getFixtureA()->getBody()->getLinearVelocity(), PhVec2(0, 0));
            EXPECT_EQ(contact->getFixtureB()->getBody()->getLinearVelocity(), PhVec2(0, 0));
        }
        EXPECT_EQ(touching, 2) << "both bodies touch the ground";

        c.change(*ground->getShape());
        for (contacts::PhContact* contact = world->getContactList(); contact; contact = contact->getNext()) {
            contact->update(PhContactListener::ph_defaultListener);
            expectSameGeometry(contact->getManifold(), freshManifold(*contact));
        }
        TearDown();
    }
}

} // namespace
} // namespace physics::dynamics::test
