/*
 * Exercises the world's bookkeeping: the lists and counts of bodies, joints, contacts, controllers
 * and proxies, and what happens to them when something is created, destroyed or refused. Most
 * tests build a small scene, step it so that contacts come into being, change one thing and
 * compare the counts and links. Destroyed bodies and joints keep their next link until a later
 * step, which clean-up loops depend on. Other tests cover steps without time, errors thrown inside
 * a step, the vector pool and the reuse of fixtures and shapes.
 */
#include "physics/dynamics/PhWorld.h"

#include "physics/dynamics/DynamicsTestSupport.h"
#include "physics/dynamics/PhDestructionListener.h"
#include "physics/dynamics/controllers/PhController.h"
#include "runtime/Error.h"

#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

namespace physics::dynamics::test {
namespace {

class PhWorldTest : public WorldTest {};

// Records the joints and fixtures that go because their body is destroyed. Vectors keep repeats,
// so an object reported twice would show as an extra entry.
struct CountingDestructionListener : PhDestructionListener {
    std::vector<joints::PhJoint*> joints;
    std::vector<PhFixture*> fixtures;
    void sayGoodbyeJoint(joints::PhJoint* joint) override { joints.push_back(joint); }
    void sayGoodbyeFixture(PhFixture* fixture) override { fixtures.push_back(fixture); }
};

TEST_F(PhWorldTest, ANewWorldHoldsOnlyItsGroundBody) {
    EXPECT_EQ(world->getBodyCount(), 1);
    EXPECT_EQ(world->getJointCount(), 0);
    EXPECT_EQ(world->getContactCount(), 0);
    EXPECT_FALSE(world->isLocked());
    ASSERT_EQ(world->getBodyList(), world->getGroundBody());
    EXPECT_EQ(world->getGroundBody()->getType(), PhBody::ph_staticBody);
    // Both switches are static members, shared by every world rather than set for each one.
    EXPECT_FALSE(PhWorld::s_continuousPhysics);
    EXPECT_TRUE(PhWorld::s_warmStarting);
}

TEST_F(PhWorldTest, BodiesAreListedNewestFirst) {
    PhBody* a = body(PhBody::ph_dynamicBody, 0, 0);
    PhBody* b = body(PhBody::ph_dynamicBody, 0, 0);
    EXPECT_EQ(world->getBodyList(), b);
    EXPECT_EQ(b->getNext(), a);
    EXPECT_EQ(a->m_prev, b);
    // The two new bodies and the ground body.
    EXPECT_EQ(world->getBodyCount(), 3);
}

TEST_F(PhWorldTest, CreatingOrDestroyingBodiesDuringTheStepIsRefused) {
    // An actor that misuses its callback: told of a contact while the world is stepping, it tries
    // to create one body and destroy another.
    struct Meddler : FakeActor {
        PhWorld* world = nullptr;
        PhBody* victim = nullptr;
        bool called = false;
        PhBody* made = nullptr;
        void addContact(contacts::PhContact* c) override {
            // The base class still gets the call, so its own record of contacts stays right.
            FakeActor::addContact(c);
            called = true;
            made = world->createBody(PhBodyDef());
            world->destroyBody(victim);
        }
    } meddler;
    meddler.world = world.get();
    ground();
    meddler.victim = dynamicBox(0, -0.99, 0.5, 0.5, &meddler);
    meddler.victim->getFixtureList()->SetUserData(&meddler);
    const int bodies = world->getBodyCount();
    run(1);
    // Without this check the refusals below would also pass if the callback had never run.
    ASSERT_TRUE(meddler.called);
    // A refused creation returns null instead of throwing, and a refused destruction leaves its
    // body untouched.
    EXPECT_EQ(meddler.made, nullptr);
    EXPECT_EQ(world->getBodyCount(), bodies);
    EXPECT_FALSE(meddler.victim->isDestroyed());
}

TEST_F(PhWorldTest, DestroyingABodyRemovesItsJointsContactsAndFixturesOnce) {
    FakeActor actor, floor;
    CountingDestructionListener listener;
    world->setDestructionListener(&listener);
    controllers::PhController controller;
    world->addController(&controller);

    ground(0, 20, 0.5, &floor);
    // The ground's top is at y = -0.5 and the box's lower side at -0.49, so they overlap by 0.01
    // from the start.
    PhBody* b = dynamicBox(0, -0.99, 0.5, 0.5, &actor);
    // A second fixture on the same body gives it a second contact with the ground, so the counts
    // below can tell one removal per contact from one per body.
    circle(b, 0.5, 1, &actor);
    PhBody* other = dynamicBox(5, -0.99);
    joints::PhJoint* j = joint(b, other);
    controller.addBody(b);
    run(2);
    ASSERT_EQ(actor.contactCount, 2);
    ASSERT_EQ(world->getContactCount(), 3); // two with the ground, the other box's one

    world->destroyBody(b);
    // The listener hears of the joint although only the body was destroyed: a joint cannot outlive
    // either of its bodies.
    EXPECT_EQ(listener.joints, std::vector<joints::PhJoint*>{j});
    EXPECT_EQ(listener.fixtures.size(), 2u);
    EXPECT_EQ(world->getJointCount(), 0);
    EXPECT_EQ(other->getJointList(), nullptr);
    // The contact between the other box and the ground is untouched.
    EXPECT_EQ(world->getContactCount(), 1);
    EXPECT_EQ(actor.removedContacts, 2);
    EXPECT_EQ(actor.contactCount, 0);
    EXPECT_EQ(floor.contactCount, 1);
    EXPECT_EQ(controller.m_bodyCount, 0);
    // One for the ground and one for the other box; both proxies of the destroyed body are gone.
    EXPECT_EQ(world->getProxyCount(), 2);
    EXPECT_EQ(b->getFixtureList(), nullptr);
    EXPECT_TRUE(b->isDestroyed());

    // Once destroyed, a second destroy does nothing at all.
    const int bodies = world->getBodyCount();
    world->destroyBody(b);
    EXPECT_EQ(world->getBodyCount(), bodies);
    EXPECT_EQ(listener.fixtures.size(), 2u);
    EXPECT_EQ(actor.removedContacts, 2);
    // The world only links to the controller, which is a local variable here, so the link is taken
    // out before the variable goes out of scope.
    world->removeController(&controller);
}

TEST_F(PhWorldTest, EndingAContactTwiceTellsTheListenerOnce) {
    FakeActor actor, floor;
    ground(0, 20, 0.5, &floor);
    PhBody* b = dynamicBox(0, -0.99, 0.5, 0.5, &actor);
    run(1);
    // A touching contact must exist, or the loop below would have nothing to end.
    ASSERT_EQ(floor.contactCount, 1);
    // The engine ends every contact of an actor it recycles or destroys, then destroys the body.
    for (auto* edge = b->getContactList(); edge; edge = edge->next) {
        // This only reports the end; the contact stays in the body's list, so following edge->next
        // remains valid.
        PhContactListener::ph_defaultListener.endContact(edge->contact);
    }
    // Destroying the body ends the same contact a second time. The counts of 1 show that neither
    // actor is told again.
    world->destroyBody(b);
    EXPECT_EQ(actor.removedContacts, 1);
    EXPECT_EQ(floor.removedContacts, 1);
    EXPECT_EQ(floor.contactCount, 0);
}

TEST_F(PhWorldTest, CleanupWalksOnFromEachDestroyedElement) {
    PhBody* a = dynamicBox(0, 0);
    PhBody* b = dynamicBox(0.5, 0);
    PhBody* c = dynamicBox(1, 0);
    joint(a, b);
    joint(b, c);
    run(1);
    // The engine's scene clean-up: every joint, then every body, by the next link of the one destroyed.
    joints::PhJoint* j = world->getJointList();
    while (j) {
        world->destroyJoint(j);
        // Reading the joint after its destruction works because its memory and next link last
        // until a later step. Clearing the link on destruction would stop this loop after one
        // joint.
        j = j->getNext();
    }
    PhBody* body = world->getBodyList();
    int destroyed = 0;
    while (body) {
        world->destroyBody(body);
        ++destroyed;
        body = body->getNext();
    }
    // The three boxes and the ground body, which is an ordinary member of the list and can be
    // destroyed like the others.
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(world->getBodyCount(), 0);
    EXPECT_EQ(world->getJointCount(), 0);
    EXPECT_EQ(world->getContactCount(), 0);
    EXPECT_EQ(world->getProxyCount(), 0);
    EXPECT_EQ(world->getBodyList(), nullptr);
    // This also steps a world that has no bodies left, not even the ground.
    run(1); // frees what was destroyed
}

TEST_F(PhWorldTest, JointsLinkBothBodiesNewestFirstAndRefilterTheirContacts) {
    PhBody* a = dynamicBox(0, 0);
    PhBody* b = dynamicBox(0.5, 0);
    run(1);
    ASSERT_EQ(contactsOf(a), 1);
    auto* contact = a->getContactList()->contact;
    // Cleared by hand, so that finding the flag set later can only be the work of createJoint.
    contact->m_flags &= ~contacts::PhContact::e_filterFlag;
    // With true the joint lets its two bodies collide, so the contact needs no new filtering. The
    // second joint passes false and has the contact flagged.
    joints::PhJoint* j1 = joint(a, b, true);
    EXPECT_FALSE(contact->m_flags & contacts::PhContact::e_filterFlag);
    joints::PhJoint* j2 = joint(a, b, false);
    EXPECT_TRUE(contact->m_flags & contacts::PhContact::e_filterFlag);
    EXPECT_EQ(world->getJointList(), j2);
    EXPECT_EQ(j2->getNext(), j1);
    // Each body's own edge list is newest first, like the world's joint list.
    EXPECT_EQ(a->getJointList()->joint, j2);
    EXPECT_EQ(a->getJointList()->next->joint, j1);
    EXPECT_EQ(b->getJointList()->other, a);
    // The joint that does not collide connected keeps the bodies apart: the contact goes.
    run(1);
    EXPECT_EQ(contactsOf(a), 0);
    // Both bodies are put to sleep so that the check after destroyJoint shows it wakes the two of
    // them.
    a->setAwake(false);
    b->setAwake(false);
    world->destroyJoint(j2);
    EXPECT_TRUE(a->isAwake() && b->isAwake());
    EXPECT_EQ(a->getJointList()->joint, j1);
    EXPECT_EQ(j2->m_edgeA.prev, nullptr);
    EXPECT_EQ(j2->m_edgeA.next, nullptr);
    world->destroyJoint(j2); // twice: nothing
    EXPECT_EQ(world->getJointCount(), 1);
}

TEST_F(PhWorldTest, JointsWithoutAJointClassOrWithADestroyedBodyAreRefused) {
    PhBody* a = dynamicBox(0, 0);
    PhBody* b = dynamicBox(3, 0);
    joints::PhJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    // A type number without a joint class: the world answers null and adds nothing to its list.
    def.type = 42;
    EXPECT_EQ(world->createJoint(def), nullptr);
    world->destroyBody(b);
    EXPECT_EQ(joint(a, b), nullptr);
    EXPECT_EQ(world->getJointCount(), 0);
    joints::PhJointDef same;
    same.bodyA = a;
    same.bodyB = a;
    // Joining a body to itself is an error thrown by the joint's own constructor, unlike the two
    // cases above, where the world returns null.
    EXPECT_THROW(TestJoint{same}, runtime::TextError);
}

TEST_F(PhWorldTest, ControllersAreLinkedNotOwned) {
    controllers::PhController first, second, foreign;
    world->addController(&first);
    world->addController(&second);
    // Adding a controller also sets its link back to the world.
    EXPECT_EQ(first.getWorld(), world.get());
    world->removeController(&first);
    EXPECT_EQ(world->getControllerList(), &second);
    // The list ran from second to first; removing the tail must leave the remaining controller
    // with no next link.
    EXPECT_EQ(second.getNext(), nullptr);
    EXPECT_EQ(world->m_controllerCount, 1);
    try {
        // createController accepts only a controller that already belongs to this world. This one
        // was never added, so the call throws and the count below stays at 1.
        world->createController(&foreign);
        FAIL() << "a controller of no world was taken";
    } catch (const runtime::TextError& e) {
        EXPECT_EQ(e.text(), "Controller can only be a member of one world");
    }
    EXPECT_EQ(world->m_controllerCount, 1);
    PhBody* b = dynamicBox(0, 0);
    second.addBody(b);
    // Destroying a controller first releases its bodies, so the body's own count falls back to 0.
    // The controller object itself is a local variable and lives on.
    world->destroyController(&second);
    EXPECT_EQ(b->m_controllerCount, 0);
    EXPECT_EQ(world->getControllerList(), nullptr);
}

TEST_F(PhWorldTest, GravityIsTheWorldsOwnVector) {
    PhBody* b = dynamicBox(0, 0);
    // getGravity gives access to the world's own vector, so this write takes effect in the next
    // step.
    world->getGravity().y = 0;
    run(10);
    EXPECT_EQ(b->getPosition(), PhVec2(0, 0));
    world->setGravity(PhVec2(0, 10));
    run(1);
    // Gravity 10 over 0.01 s gives 0.1. Nothing is left over from the ten steps without gravity.
    EXPECT_EQ(b->getLinearVelocity().y, 0.1);
}

TEST_F(PhWorldTest, AStepWithoutTimeMovesNothingAndKeepsTheLastRate) {
    PhBody* b = dynamicBox(0, 0);
    run(1);
    const PhVec2 p = b->getPosition();
    // The box already has a downward velocity after the first step, yet zero time moves it
    // nowhere.
    world->step(0, 3, 3);
    EXPECT_EQ(b->getPosition(), p);
    // The rate 1 / 0.01 = 100 is kept. Storing a rate for the empty step would spoil the ratio
    // that the next real step computes from it.
    EXPECT_EQ(world->m_inv_dt0, 100);
    world->step(0.02, 3, 3);
    // The new step length times the last rate, 0.02 * 100 = 2: this step is twice as long as the
    // last one that had time.
    EXPECT_EQ(world->m_timestep2.dtRatio, 0.02 * 100);
    EXPECT_EQ(world->m_inv_dt0, 50);
}

TEST_F(PhWorldTest, TheContactCountComesBackAfterAPairParts) {
    dynamicBox(0, 0);
    PhBody* b = dynamicBox(0.5, 0);
    world->getGravity().setZero();
    run(1);
    EXPECT_EQ(world->getContactCount(), 1);
    // Moved away directly; the count is read after the next step, which drops the contact.
    b->setPosition(PhVec2(10, 0));
    run(1);
    EXPECT_EQ(world->getContactCount(), 0);
}

TEST_F(PhWorldTest, APairGetsOneContactWhicheverWayItIsReported) {
    PhBody* a = dynamicBox(0, 0);
    circle(a, 0.5);
    PhBody* b = dynamicBox(0.5, 0);
    world->getGravity().setZero();
    run(1);
    EXPECT_EQ(world->getContactCount(), 2); // both fixtures of a with b; none between a's own fixtures
    PhFixture* fa = a->getFixtureList();
    PhFixture* fb = b->getFixtureList();
    // The same pair in both orders, then two fixtures of one body. None of the three calls may add
    // a contact.
    world->m_contactManager.addPair(fa, fb);
    world->m_contactManager.addPair(fb, fa);
    world->m_contactManager.addPair(fa, fa->getNext());
    EXPECT_EQ(world->getContactCount(), 2);
}

// Every body's contact array holds its contact list's entries in reverse, whatever ends the contacts.
TEST_F(PhWorldTest, EachBodysContactArrayFollowsItsContactList) {
    const auto expectMirrored = [this](const char* when) {
        for (PhBody* b = world->getBodyList(); b; b = b->getNext()) {
            std::vector<std::pair<contacts::PhContact*, PhBody*>> fromList;
            for (auto* e = b->getContactList(); e; e = e->next) {
                // Inserting at the front turns the list round, so it can be compared with the
                // array entry by entry.
                fromList.insert(fromList.begin(), {e->contact, e->other});
            }
            std::vector<std::pair<contacts::PhContact*, PhBody*>> fromArray;
            for (const PhBody::ContactRef& ref : b->m_contactRefs) {
                fromArray.emplace_back(ref.contact, ref.other);
            }
            EXPECT_EQ(fromArray, fromList) << when;
        }
    };
    ground();
    std::vector<PhBody*> boxes;
    for (int i = 0; i < 6; ++i) {
        // Neighbours are 0.9 apart sideways and 0.9 in height, less than the box width of 1, so
        // each box overlaps the next; every other box also rests on the ground.
        boxes.push_back(dynamicBox(i * 0.9 - 2, -1.0 - (i % 2) * 0.9));
    }
    // With two fixtures, this box can appear more than once in a neighbour's entries, so the
    // comparison needs the contact as well as the body.
    circle(boxes[2], 0.6);
    run(5);
    ASSERT_GT(world->getContactCount(), 6);
    expectMirrored("touching");
    boxes[1]->setPosition(PhVec2(30, -5)); // a pair parts in the step's contact pass
    run(2);
    expectMirrored("parted");
    // From here on the contacts end inside the calls themselves. No step runs before each
    // comparison, so the array must already be right when the call returns.
    boxes[2]->DestroyFixture(boxes[2]->getFixtureList());
    expectMirrored("fixture destroyed");
    boxes[3]->setActive(false);
    expectMirrored("body deactivated");
    world->destroyBody(boxes[4]);
    expectMirrored("body destroyed");
    boxes[3]->setActive(true);
    run(3);
    expectMirrored("after more steps");
}

TEST_F(PhWorldTest, AnErrorInsideTheStepLeavesTheWorldUnlocked) {
    PhBody* a = dynamicBox(0, 0);
    PhBody* b = dynamicBox(3, 0);
    world->getGravity().setZero();
    run(1);
    // Emptied only after a good step, so that the next lookup for a new pair is the one that
    // fails.
    PhContactFilter::setCollisionMap({}); // group 3 loses its row
    // 200 m/s for 0.01 s is 2 m: the box goes from x = 3 to 1, where its left side reaches the
    // right side of the other box at 0.5. That new pair makes the world ask the filter.
    b->setLinearVelocity(PhVec2(-200, 0));
    try {
        run(1);
        FAIL() << "the filter read past its table";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("group 3"), std::string::npos);
    }
    // The lock must be released on the way out of the exception too, or every later creation would
    // be refused.
    EXPECT_FALSE(world->isLocked());
    EXPECT_NE(a, nullptr);
}

TEST_F(PhWorldTest, TheVectorPoolStartsAfreshEveryStep) {
    dynamicBox(0, 0);
    ground(2);
    // Moves the pool's index away from 0, so that the 0 below shows the step reset it.
    for (int i = 0; i < 100; ++i) {
        PhVec2::getFromPool();
    }
    run(1);
    EXPECT_EQ(PhVec2::pooli(), 0); // boxes alone draw no temporaries
}

TEST_F(PhWorldTest, ABroadPhaseSwapKeepsEveryProxy) {
    dynamicBox(0, 0);
    dynamicBox(0.5, 0);
    // Inactive and without fixtures, this body has no proxy to carry over.
    body(PhBody::ph_dynamicBody, 9, 9)->setActive(false);
    world->setBroadPhase(std::make_unique<collision::PhDynamicTreeBroadPhase>());
    EXPECT_EQ(world->getProxyCount(), 2);
    // The contact shows that the new broad phase finds pairs, not merely that it holds the
    // proxies.
    run(1);
    EXPECT_EQ(world->getContactCount(), 1);
}

// Destroyed fixtures and shapes are reused after the step; more created in one step than are waiting get new
// ones. Either way each fixture gets a shape of its own, set whole from its definition.
TEST_F(PhWorldTest, FixturesTakeWholeShapesOfTheirOwnFromSparesOrAfresh) {
    using collision::shapes::PhCircleShape;
    using collision::shapes::PhPolygonShape;
    // Leaves one polygon and one circle to be reused, far fewer than the 36 fixtures made below,
    // so both spare and new shapes are used.
    PhBody* gone = dynamicBox(0, 0, 0.5, 0.5);
    circle(gone, 0.25);
    world->destroyBody(gone);
    run(1);

    // An octagon, wider than the box's spare polygon has room for.
    std::vector<PhVec2> octagon;
    // Steps of about an eighth of a turn on a circle of radius 1.
    for (int i = 0; i < 8; ++i) {
        octagon.emplace_back(std::cos(i * 0.785398), std::sin(i * 0.785398));
    }
    PhPolygonShape wide;
    wide.setAsVector(octagon, 8);
    std::vector<PhFixture*> made;
    std::vector<PhBody*> bodies;
    for (int i = 0; i < 12; ++i) {
        PhBody* b = body(PhBody::ph_dynamicBody, i * 3.0, 0);
        bodies.push_back(b);
        PhFixtureDef def;
        def.shape = &wide;
        def.density = 1;
        made.push_back(b->createFixture(def));
        made.push_back(box(b, 0.5 + i * 0.1, 0.5));
        made.push_back(circle(b, 0.1 * (i + 1)));
    }
    // A set of addresses: two fixtures sharing one shape would make it smaller than the list of
    // fixtures.
    std::set<const collision::shapes::PhShape*> shapes;
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(made[i], nullptr);
        shapes.insert(made[i]->getShape());
        // Fixtures were made in the order octagon, box, circle for each body. For example i = 7
        // gives kind 1 and index 2: the third body's box, with a half width of 0.7.
        const int kind = static_cast<int>(i % 3);
        const double index = static_cast<double>(i / 3);
        if (kind == 2) {
            const auto& shape = static_cast<const PhCircleShape&>(*made[i]->getShape());
            EXPECT_EQ(shape.getType(), collision::shapes::PhShape::e_circleShape);
            EXPECT_DOUBLE_EQ(shape.m_radius, 0.1 * (index + 1));
            continue;
        }
        const auto& shape = static_cast<const PhPolygonShape&>(*made[i]->getShape());
        if (kind == 0) {
            ASSERT_EQ(shape.getVertexCount(), 8);
            for (int v = 0; v < 8; ++v) {
                EXPECT_EQ(shape.getVertices()[v].x, wide.getVertices()[v].x);
                EXPECT_EQ(shape.getVertices()[v].y, wide.getVertices()[v].y);
                EXPECT_EQ(shape.getNormals()[v].x, wide.getNormals()[v].x);
            }
        } else {
            ASSERT_EQ(shape.getVertexCount(), 4);
            // Vertex 2 is a corner on the positive x side, so its x is the half width asked for,
            // not one left over from a reused shape.
            EXPECT_DOUBLE_EQ(shape.getVertices()[2].x, 0.5 + index * 0.1);
        }
    }
    EXPECT_EQ(shapes.size(), made.size());
    // Every body must also fall, so the new fixtures work in a running world and not only on
    // inspection.
    run(3);
    for (PhBody* b : bodies) {
        EXPECT_GT(b->getPosition().y, 0);
    }
}

} // namespace
} // namespace physics::dynamics::test
