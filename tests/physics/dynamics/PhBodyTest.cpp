/*
 * Tests a body through its life in a world: creation from a definition, mass, type changes, sleep,
 * forces, moves, and the gain and loss of fixtures. Most tests build a small scene with the
 * WorldTest helpers, call the body and read its state directly. Contacts appear only after a step
 * or a setPosition, so tests that need one run the world first. Two rules recur: a dynamic body
 * has a mass of at least 1, and changes asked for during a step are refused.
 */
#include "physics/dynamics/PhBody.h"

#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/dynamics/DynamicsTestSupport.h"
#include "runtime/Error.h"

namespace physics::dynamics::test {
namespace {

using collision::shapes::PhMassData;

class PhBodyTest : public WorldTest {};

TEST_F(PhBodyTest, DefinitionDefaultsAndFlags) {
    const PhBodyDef def;
    EXPECT_EQ(def.type, 0);
    EXPECT_EQ(def.groupID, 3);
    EXPECT_TRUE(def.awake);
    EXPECT_TRUE(def.allowSleep);
    EXPECT_TRUE(def.active);
    EXPECT_EQ(def.inertiaScale, 1.0);
    EXPECT_EQ(def.angle, 0);
    EXPECT_EQ(def.mass, 0);
    EXPECT_EQ(def.aMass, 0);
    EXPECT_FALSE(def.bullet || def.fixedRotation || def.ignoreGravity);

    // The sum is the awake, allowSleep and active bits, the three flags a default definition turns
    // on.
    EXPECT_EQ(world->createBody(def)->m_flags, 2 + 4 + 32);
    PhBodyDef flagged;
    flagged.ignoreGravity = true;
    flagged.bullet = true;
    flagged.awake = false;
    // The 2 is gone because the body starts asleep; 8 and 128 come from bullet and ignoreGravity.
    EXPECT_EQ(world->createBody(flagged)->m_flags, 4 + 8 + 32 + 128);
}

TEST_F(PhBodyTest, MassOfABodyWithoutFixturesDependsOnItsType) {
    struct Case {
        int type;
        // One number serves for the mass and its inverse, which works because both are 0 or both
        // are 1.
        double mass;
    } cases[] = {{PhBody::ph_staticBody, 0}, {PhBody::ph_kinematicBody, 0}, {PhBody::ph_dynamicBody, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PhBody* b = body(c.type, 0, 0);
        EXPECT_EQ(b->getMass(), c.mass);
        EXPECT_EQ(b->m_invMass, c.mass);
        EXPECT_EQ(b->getInertia(), 0);
    }
}

TEST_F(PhBodyTest, ResetMassDataSkipsFixturesWithoutDensity) {
    PhBody* b = body(PhBody::ph_dynamicBody, 0, 0);
    // With density 0 the box adds nothing, so the body keeps the mass 1 of a dynamic body that has
    // no mass of its own.
    box(b, 1, 1, 0);
    EXPECT_EQ(b->getMass(), 1);
    EXPECT_EQ(b->m_invMass, 1);
    EXPECT_EQ(b->getInertia(), 0);
    EXPECT_EQ(b->getLocalCenter(), PhVec2(0, 0));

    // A 2 by 2 box of density 1 centred on (2, 0): mass 4, centre (2, 0), inertia 8/3 about the centre.
    collision::shapes::PhPolygonShape shape;
    shape.setAsOrientedBox(1, 1, PhVec2(2, 0));
    b->createFixture2(shape, 1);
    EXPECT_EQ(b->getMass(), 4);
    // The stored inverse has to change together with the mass, here 1 / 4.
    EXPECT_EQ(b->m_invMass, 0.25);
    EXPECT_DOUBLE_EQ(b->getLocalCenter().x, 2);
    // About its own centre the box has 4 * (2 * 2 + 2 * 2) / 12 = 8 / 3. Taken about the body
    // origin it would be larger by 4 * 2 * 2 = 16.
    EXPECT_NEAR(b->getInertia(), 8.0 / 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(b->getWorldCenter().x, 2);
}

TEST_F(PhBodyTest, FixedRotationAndStaticBodiesHaveNoInertia) {
    PhBody* b = dynamicBox(0, 0);
    EXPECT_GT(b->getInertia(), 0);
    // The inertia has to go at once, without a further call to reset the mass.
    b->setFixedRotation(true);
    EXPECT_EQ(b->getInertia(), 0);
    EXPECT_EQ(b->m_invI, 0);
    PhMassData md;
    md.mass = 3;
    md.I = 5;
    // The mass is taken over, but with fixed rotation the inertia of 5 is dropped.
    b->setMassData(md);
    EXPECT_EQ(b->getMass(), 3);
    EXPECT_EQ(b->getInertia(), 0);

    b->setType(PhBody::ph_staticBody);
    EXPECT_EQ(b->getMass(), 0);
    EXPECT_EQ(b->m_invMass, 0);
}

TEST_F(PhBodyTest, SetMassDataGivesAtLeastMassOneAndIgnoresNonDynamicBodies) {
    PhBody* b = body(PhBody::ph_dynamicBody, 0, 0);
    PhMassData md;
    // A negative mass has to become 1, so that its inverse stays finite and positive.
    md.mass = -2;
    md.I = 0.5;
    b->setMassData(md);
    EXPECT_EQ(b->getMass(), 1);
    EXPECT_EQ(b->getInertia(), 0.5);
    // The inverse of the inertia 0.5.
    EXPECT_EQ(b->m_invI, 2);

    PhBody* k = body(PhBody::ph_kinematicBody, 0, 0);
    md.mass = 5;
    k->setMassData(md);
    EXPECT_EQ(k->getMass(), 0);

    // A NaN is refused with an exception, not raised to 1 as the negative mass was.
    md.mass = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(b->setMassData(md), std::invalid_argument);
}

TEST_F(PhBodyTest, MovingTheCentreOfASpinningBodyKeepsItsPointsVelocity) {
    PhBody* b = body(PhBody::ph_dynamicBody, 0, 0);
    // The velocities have to be set before the mass data, since the correction uses the spin at
    // the moment the centre moves. The old centre is (0, 0), so the shift equals the new centre.
    b->setAngularVelocity(2);
    b->setLinearVelocity(PhVec2(1, 0));
    PhMassData md;
    md.mass = 1;
    md.I = 10;
    md.center.set(0.5, 0.25);
    b->setMassData(md);
    // d = (0.5, 0.25): v.x -= 2 * 0.25, v.y += 2 * 0.5
    EXPECT_EQ(b->getLinearVelocity(), PhVec2(0.5, 1));
}

TEST_F(PhBodyTest, ResetMassDataRefusesANonPositiveInertia) {
    PhBodyDef def;
    def.type = PhBody::ph_dynamicBody;
    def.inertiaScale = 0;
    PhBody* b = world->createBody(def);
    // The fixture has a density, so adding it recomputes the mass, and the scale of 0 turns the
    // box's inertia into 0. The exception therefore comes out of createFixture.
    EXPECT_THROW(box(b, 1, 1, 1), runtime::TextError);
}

TEST_F(PhBodyTest, SetTypeWakesZeroesAndFlagsContactsOnlyOnAChange) {
    ground();
    // The lower face of the box is at y = -0.5, level with the upper face of the ground, which is
    // enough for a contact.
    PhBody* b = dynamicBox(0, -1);
    run(1);
    ASSERT_EQ(contactsOf(b), 1);
    // The flag is cleared and the body put to sleep so that a later change of either can only come
    // from setType.
    b->getContactList()->contact->m_flags &= ~contacts::PhContact::e_filterFlag;
    b->setAwake(false);

    // The body is dynamic already, so the call must do nothing, not even wake it.
    b->setType(PhBody::ph_dynamicBody);
    EXPECT_FALSE(b->isAwake());

    b->setLinearVelocity(PhVec2(3, 4));
    b->setAngularVelocity(1);
    // A real change wakes the body, stops it and marks its contacts to be filtered again under the
    // new type.
    b->setType(PhBody::ph_staticBody);
    EXPECT_TRUE(b->isAwake());
    EXPECT_EQ(b->getLinearVelocity(), PhVec2(0, 0));
    EXPECT_EQ(b->getAngularVelocity(), 0);
    EXPECT_TRUE(b->getContactList()->contact->m_flags & contacts::PhContact::e_filterFlag);
    // Two static bodies do not collide: the next collide drops the flagged contact.
    run(1);
    EXPECT_EQ(contactsOf(b), 0);
}

TEST_F(PhBodyTest, SleepAndWake) {
    PhBody* b = dynamicBox(0, 0);
    b->setLinearVelocity(PhVec2(1, 1));
    b->applyForce(PhVec2(1, 0), PhVec2(0, 0));
    // Falling asleep discards the velocity and the force collected so far, so neither comes back
    // on waking.
    b->setAwake(false);
    EXPECT_FALSE(b->isAwake());
    EXPECT_EQ(b->getLinearVelocity(), PhVec2(0, 0));
    EXPECT_EQ(b->m_force, PhVec2(0, 0));

    // The box has mass 1, so an impulse of 2 gives a velocity of 2; applied at the centre of mass
    // it adds no spin. It also wakes the body.
    b->applyImpulse(PhVec2(2, 0), b->getWorldCenter());
    EXPECT_TRUE(b->isAwake());
    EXPECT_EQ(b->getLinearVelocity(), PhVec2(2, 0));

    b->setAwake(false);
    // A body that may no longer sleep is woken at once, or it would stay asleep against its own
    // setting.
    b->setSleepingAllowed(false);
    EXPECT_TRUE(b->isAwake());
    EXPECT_FALSE(b->isSleepingAllowed());
}

TEST_F(PhBodyTest, ForcesAndVelocitiesFollowTheBodyType) {
    PhBody* k = body(PhBody::ph_kinematicBody, 0, 0);
    // Asleep first, so the test also shows that an ignored force or impulse does not wake the
    // body.
    k->setAwake(false);
    k->applyForce(PhVec2(1, 0), PhVec2(0, 1));
    k->applyImpulse(PhVec2(1, 0), PhVec2(0, 1));
    EXPECT_FALSE(k->isAwake());
    EXPECT_EQ(k->m_force, PhVec2(0, 0));
    // A kinematic body takes a velocity although it ignores forces; the static one below takes
    // neither linear nor angular velocity.
    k->setLinearVelocity(PhVec2(1, 2));
    EXPECT_EQ(k->getLinearVelocity(), PhVec2(1, 2));

    PhBody* s = body(PhBody::ph_staticBody, 0, 0);
    s->setLinearVelocity(PhVec2(1, 2));
    s->setAngularVelocity(3);
    EXPECT_EQ(s->getLinearVelocity(), PhVec2(0, 0));
    EXPECT_EQ(s->getAngularVelocity(), 0);

    PhBody* d = body(PhBody::ph_dynamicBody, 0, 0);
    // At arm (3, 0) from the centre the force (0, 2) gives a torque of 3 * 2 - 0 * 0 = 6, and the
    // next line adds 1.
    d->applyForce(PhVec2(0, 2), PhVec2(3, 0));
    d->applyTorque(1);
    EXPECT_EQ(d->m_force, PhVec2(0, 2));
    EXPECT_EQ(d->m_torque, 7);
}

TEST_F(PhBodyTest, ConversionsAndPooledResults) {
    PhBody* b = body(PhBody::ph_dynamicBody, 1, 2);
    b->setAngle(1.5707963267948966);
    // The quarter turn takes (1, 0) to (0, 1), and the position (1, 2) moves it to (1, 3). The
    // result is kept as a value, so later draws from the pool cannot change it.
    const PhVec2 world1 = b->getWorldPoint(PhVec2(1, 0));
    EXPECT_NEAR(world1.x, 1, 1e-15);
    EXPECT_NEAR(world1.y, 3, 1e-15);

    // This one is bound as a reference into the pool, to show below how long it lasts.
    PhVec2& local = b->getLocalPoint(PhVec2(1, 3));
    EXPECT_NEAR(local.x, 1, 1e-15);
    const PhVec2 kept = world1;
    // As many draws as the pool has slots pass over the one behind local and zero it.
    for (int i = 0; i < PhVec2::poolCapacity; ++i) {
        PhVec2::getFromPool();
    }
    EXPECT_EQ(local, PhVec2(0, 0)); // the slot went to someone else
    EXPECT_EQ(world1, kept);

    b->setAngularVelocity(2);
    b->setLinearVelocity(PhVec2(1, 0));
    // The point lies (0, 1) from the centre, so a spin of 2 adds (-2, 0) to the body's velocity of
    // (1, 0).
    EXPECT_EQ(b->getLinearVelocityFromWorldPoint(PhVec2(1, 3)), PhVec2(1 - 2 * 1.0, 0));
}

TEST_F(PhBodyTest, MovesAreRefusedDuringTheStep) {
    // The contact listener runs inside the locked step: what the body is asked there must not happen.
    struct Mover : FakeActor {
        PhBody* target = nullptr;
        bool called = false;
        PhFixture* made = nullptr;
        bool massRefused = false;
        void addContact(contacts::PhContact* c) override {
            // The base version still records the contact; the guard after it limits the attempts
            // to the first callback.
            FakeActor::addContact(c);
            if (called) {
                return;
            }
            called = true;
            target->setPosition(PhVec2(50, 50));
            target->setPositionFast(PhVec2(50, 50));
            collision::shapes::PhCircleShape shape(1);
            // The two moves and this call are refused quietly, here with a null result, while
            // setMassData below throws.
            made = target->createFixture2(shape, 1);
            try {
                target->setMassData(PhMassData());
            } catch (const runtime::TextError&) {
                massRefused = true;
            }
        }
    } mover;
    ground();
    // The lower face is at y = -0.49, 0.01 inside the ground, so the first step already reports a
    // contact.
    PhBody* b = dynamicBox(0, -0.99, 0.5, 0.5, &mover);
    b->getFixtureList()->SetUserData(&mover);
    mover.target = b;
    run(1);
    ASSERT_TRUE(mover.called);
    EXPECT_EQ(mover.made, nullptr);
    EXPECT_TRUE(mover.massRefused);
    EXPECT_EQ(b->m_fixtureCount, 1);
    // Either of the two moves would have put x at 50.
    EXPECT_LT(b->getPosition().x, 1);
    EXPECT_FALSE(world->isLocked());
}

TEST_F(PhBodyTest, SetPositionMovesProxiesAndFindsContactsAtOnce) {
    PhBody* g = ground();
    PhBody* b = dynamicBox(0, -50);
    run(1);
    EXPECT_EQ(contactsOf(g), 0);
    // The contact has to exist when the call returns, with no step in between.
    b->setPosition(PhVec2(0, -1));
    EXPECT_EQ(contactsOf(g), 1);

    // A copy, taken to show that the fast move changes the position and centre but leaves the
    // fixture's bounds where they were.
    const collision::PhAABB before = b->getFixtureList()->getAABB();
    b->setPositionFast(PhVec2(5, -1));
    EXPECT_EQ(b->getPosition(), PhVec2(5, -1));
    EXPECT_EQ(b->getWorldCenter(), PhVec2(5, -1));
    EXPECT_EQ(b->getFixtureList()->getAABB(), before);
}

TEST_F(PhBodyTest, ShouldCollideByTypeAndJoints) {
    struct Case {
        int typeA, typeB;
        // At least one of the two bodies has to be dynamic, and a joint between them blocks the
        // collision unless collideConnected is set.
        bool joined, collideConnected, expected;
    } cases[] = {
        {PhBody::ph_kinematicBody, PhBody::ph_kinematicBody, false, false, false},
        {PhBody::ph_staticBody, PhBody::ph_kinematicBody, false, false, false},
        {PhBody::ph_staticBody, PhBody::ph_dynamicBody, false, false, true},
        {PhBody::ph_dynamicBody, PhBody::ph_dynamicBody, true, false, false},
        {PhBody::ph_dynamicBody, PhBody::ph_dynamicBody, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        PhBody* a = body(c.typeA, 0, 0);
        PhBody* b = body(c.typeB, 0, 0);
        if (c.joined) {
            joint(a, b, c.collideConnected);
        }
        // Asked from both sides, because the answer must not depend on which body comes first.
        EXPECT_EQ(a->shouldCollide(b), c.expected);
        EXPECT_EQ(b->shouldCollide(a), c.expected);
    }
}

TEST_F(PhBodyTest, SetFrictionAndBouncinessReachEveryFixture) {
    // Without fixtures there is nothing to set, and the call has to cope with the empty list.
    PhBody* empty = body(PhBody::ph_dynamicBody, 0, 0);
    empty->setFriction(0.5);
    PhBody* b = dynamicBox(0, 0);
    circle(b, 1);
    b->setFriction(0.7);
    b->setBounciness(0.3);
    for (PhFixture* f = b->getFixtureList(); f; f = f->getNext()) {
        EXPECT_EQ(f->getFriction(), 0.7);
        EXPECT_EQ(f->getRestitution(), 0.3);
    }
}

TEST_F(PhBodyTest, DestroyFixtureEndsItsContactsAndResetsTheMass) {
    FakeActor actor, floor;
    ground(0, 20, 0.5, &floor);
    PhBody* b = dynamicBox(0, -0.99, 0.5, 0.5, &actor);
    // The circle has the same owner and also reaches the ground, so the actor has two contacts and
    // losing one can be told from losing both.
    PhFixture* extra = circle(b, 0.5, 0, &actor);
    run(2);
    ASSERT_EQ(actor.contactCount, 2);
    // The newest fixture heads the list, so the box, added first, comes after the circle.
    b->DestroyFixture(b->getFixtureList()->getNext()); // the box
    EXPECT_EQ(b->m_fixtureCount, 1);
    EXPECT_EQ(b->getFixtureList(), extra);
    EXPECT_EQ(actor.contactCount, 1);
    EXPECT_EQ(b->getMass(), 1); // only a fixture without density is left
    // One proxy for the ground and one for the circle; the proxy of the box has to go with its
    // fixture.
    EXPECT_EQ(world->getProxyCount(), 2);
}

TEST_F(PhBodyTest, MergeAndSplitMoveFixtures) {
    PhBody* a = dynamicBox(0, 0);
    PhBody* b = dynamicBox(3, 0);
    circle(b, 0.5);
    // The fixtures change their body and b is left empty but still in the world.
    a->merge(b);
    EXPECT_EQ(a->m_fixtureCount, 3);
    EXPECT_EQ(b->m_fixtureCount, 0);
    EXPECT_EQ(b->getFixtureList(), nullptr);
    for (PhFixture* f = a->getFixtureList(); f; f = f->getNext()) {
        EXPECT_EQ(f->getBody(), a);
    }
    // The test picks the circle, the only fixture of type 0, which moves to a new body while the
    // two boxes stay.
    PhBody* c = a->split([](PhFixture* f) { return f->getType() == 0; });
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_fixtureCount, 1);
    EXPECT_EQ(a->m_fixtureCount, 2);
    EXPECT_EQ(c->getFixtureList()->getBody(), c);
    run(1);
    // Three fixtures have to leave three proxies: a move between bodies must neither lose one nor
    // leave an old one behind.
    EXPECT_EQ(world->getProxyCount(), 3);
}

TEST_F(PhBodyTest, ConnectEdgesLinksTheCorner) {
    collision::shapes::PhEdgeShape s1(PhVec2(0, 0), PhVec2(1, 0));
    collision::shapes::PhEdgeShape s2(PhVec2(1, 0), PhVec2(2, 1));
    PhBody* b = body(PhBody::ph_staticBody, 0, 0);
    // The edges meet at (1, 0). The 0 passed in is the direction of s1, and the result is that of
    // s2, atan2(1, 1) or pi / 4.
    const double angle2 = b->connectEdges(s1, s2, 0);
    EXPECT_DOUBLE_EQ(angle2, 0.7853981633974483);
    EXPECT_EQ(s1.getNextEdge(), &s2);
    EXPECT_EQ(s2.getPrevEdge(), &s1);
    EXPECT_TRUE(s1.corner2IsConvex()); // dir1 . normal2 > 0
    EXPECT_TRUE(s2.corner1IsConvex());
}

TEST_F(PhBodyTest, GetDefinitionCopiesTheState) {
    PhBody* b = dynamicBox(1, 2);
    b->setLinearVelocity(PhVec2(3, 4));
    b->setBullet(true);
    const PhBodyDef def = b->getDefinition();
    EXPECT_EQ(def.type, PhBody::ph_dynamicBody);
    EXPECT_EQ(def.position, PhVec2(1, 2));
    EXPECT_EQ(def.linearVelocity, PhVec2(3, 4));
    EXPECT_TRUE(def.bullet);
    // The helper did not set a group, so the default 3 has to come back out of the body.
    EXPECT_EQ(def.groupID, 3);
}

} // namespace
} // namespace physics::dynamics::test
