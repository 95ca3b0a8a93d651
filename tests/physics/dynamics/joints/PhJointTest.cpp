/*
 * Checks how joints are linked: into the world's list and, through one edge for each of their two
 * bodies, into the lists of those bodies. hinge creates a joint and jointsOf reads a body's list
 * back while checking its links, so the tests can compare whole lists in order, newest first.
 * Destroying joints or bodies must undo exactly these links. A destroyed joint can still be read
 * until the next step, which the walk over the world's list relies on. Two more tests cover what a
 * joint takes from its definition and when its creation and destruction mark contacts.
 */
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhContactEdge.h"
#include "physics/dynamics/joints/JointTestSupport.h"
#include "physics/dynamics/joints/PhJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "runtime/Error.h"

#include <set>
#include <string>
#include <vector>

namespace physics::dynamics::joints::test {
namespace {

class PhJointLinkTest : public JointWorldTest {
protected:
    PhJoint* hinge(PhBody* a, PhBody* b, bool collideConnected = false) {
        PhRevoluteJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        def.collideConnected = collideConnected;
        return create<PhRevoluteJoint>(def);
    }
    // The joints of the body's edge list, checking that each edge is the joint's own edge for the body.
    static std::vector<PhJoint*> jointsOf(PhBody* b) {
        std::vector<PhJoint*> joints;
        const PhJointEdge* prev = nullptr;
        for (PhJointEdge* e = b->getJointList(); e; e = e->next) {
            EXPECT_EQ(e->prev, prev);
            // The edges are members of the joint, one for each body, so the list must hold their
            // very addresses. Comparing pointers would reveal a copy or the edge of the other
            // body.
            const PhJointEdge* own = e->joint->getBodyA() == b ? &e->joint->m_edgeA : &e->joint->m_edgeB;
            EXPECT_EQ(e, own);
            EXPECT_EQ(e->other, e->joint->getBodyA() == b ? e->joint->getBodyB() : e->joint->getBodyA());
            joints.push_back(e->joint);
            prev = e;
        }
        return joints;
    }
};

TEST_F(PhJointLinkTest, ADefinitionWhoseBodiesAreTheSameFailsTheAssertion) {
    PhBody* b = dynamicCircle(0, 0);
    for (PhBody* both : {b, static_cast<PhBody*>(nullptr)}) {
        SCOPED_TRACE(both ? "one body twice" : "no bodies");
        PhRevoluteJointDef def;
        def.bodyA = both;
        def.bodyB = both;
        try {
            // The constructor itself makes the check, with neither the world nor the factory
            // involved.
            PhRevoluteJoint joint(def);
            FAIL() << "no assertion";
        } catch (const runtime::TextError& e) {
            EXPECT_STREQ(e.what(), "Assertion Failed");
        }
    }
}

TEST_F(PhJointLinkTest, TheJointTakesTheDefinitionsSettingsButNotItsSceneIDs) {
    PhRevoluteJointDef def;
    def.bodyA = staticBody();
    def.bodyB = dynamicCircle(1, 0);
    def.collideConnected = true;
    // Stored as std::string on purpose: std::any_cast asks for the exact type, and a bare literal
    // would be kept as a const char*.
    def.userData = std::string("hinge");
    def.ID = 7;
    def.actor1 = 3;
    def.actor2 = -1;
    auto* j = create<PhRevoluteJoint>(def);
    // The definition's ID of 7 is not carried over; the joint starts with 0.
    EXPECT_EQ(j->ID, 0);
    EXPECT_EQ(j->getType(), PhJoint::e_revoluteJoint);
    EXPECT_EQ(j->getBodyA(), def.bodyA);
    EXPECT_EQ(j->getBodyB(), def.bodyB);
    EXPECT_TRUE(j->m_collideConnected);
    EXPECT_EQ(std::any_cast<std::string>(j->getUserData()), "hinge");
    // The user data may change its type, here from a string to an int.
    j->setUserData(4);
    EXPECT_EQ(std::any_cast<int>(j->getUserData()), 4);
}

TEST_F(PhJointLinkTest, TheNewestJointHeadsTheWorldsListAndBothBodiesLists) {
    PhBody* a = dynamicCircle(0, 0);
    PhBody* b = dynamicCircle(1, 0);
    PhJoint* first = hinge(a, b);
    PhJoint* second = hinge(a, b);
    EXPECT_EQ(world->getJointList(), second);
    EXPECT_EQ(second->getNext(), first);
    // The former head has to point back to the new one, or removing a joint later would break the
    // list.
    EXPECT_EQ(first->m_prev, second);
    EXPECT_EQ(world->getJointCount(), 2);
    EXPECT_EQ(jointsOf(a), (std::vector<PhJoint*>{second, first}));
    EXPECT_EQ(jointsOf(b), (std::vector<PhJoint*>{second, first}));
}

TEST_F(PhJointLinkTest, DestroyingEveryJointWhileWalkingTheListVisitsEachOnce) {
    PhBody* a = dynamicCircle(0, 0);
    PhBody* b = dynamicCircle(1, 0);
    PhBody* c = dynamicCircle(2, 0);
    // The joints share bodies in several ways, and a and b are joined twice, so the edge lists
    // also lose entries while others remain.
    std::set<PhJoint*> made = {hinge(a, b), hinge(b, c), hinge(a, c), hinge(a, b)};
    std::vector<PhJoint*> visited;
    PhJoint* j = world->getJointList();
    while (j) {
        visited.push_back(j);
        world->destroyJoint(j);
        // A destroyed joint stays a valid object with its own links.
        j = j->getNext();
    }
    // Equal sets show that no joint was missed, and equal sizes that none was visited twice.
    EXPECT_EQ(std::set<PhJoint*>(visited.begin(), visited.end()), made);
    EXPECT_EQ(visited.size(), made.size());
    EXPECT_EQ(world->getJointList(), nullptr);
    EXPECT_EQ(world->getJointCount(), 0);
    for (PhBody* x : {a, b, c}) {
        EXPECT_EQ(x->getJointList(), nullptr);
    }
    // One step after the destruction must run with no joint left in the world.
    run(1);
}

TEST_F(PhJointLinkTest, DestroyingABodyDestroysEachOfItsJointsOnce) {
    PhBody* hub = dynamicCircle(0, 0);
    PhBody* a = dynamicCircle(1, 0);
    PhBody* b = dynamicCircle(2, 0);
    PhBody* c = dynamicCircle(3, 0);
    // Four of the six joints touch the hub, as body A or as body B and twice together with c. The
    // two kept ones are made in between, so the removals have to close gaps around them.
    hinge(hub, a);
    PhJoint* keptBA = hinge(b, a);
    hinge(b, hub);
    hinge(hub, c);
    hinge(c, hub);
    PhJoint* keptCB = hinge(c, b);
    world->destroyBody(hub);
    EXPECT_EQ(world->getJointCount(), 2);
    EXPECT_EQ(worldJointCount(), 2);
    // The two survivors keep their order: the later one still leads the list and the earlier one
    // ends it.
    EXPECT_EQ(world->getJointList(), keptCB);
    EXPECT_EQ(keptCB->getNext(), keptBA);
    EXPECT_EQ(keptBA->getNext(), nullptr);
    EXPECT_EQ(jointsOf(a), (std::vector<PhJoint*>{keptBA}));
    EXPECT_EQ(jointsOf(b), (std::vector<PhJoint*>{keptCB, keptBA}));
    EXPECT_EQ(jointsOf(c), (std::vector<PhJoint*>{keptCB}));
    // Stepping on must neither remove the kept joints nor count a destroyed one again.
    run(3);
    EXPECT_EQ(world->getJointCount(), 2);
}

TEST_F(PhJointLinkTest, AJointThatForbidsCollisionRefiltersTheContactsOfItsBodies) {
    for (bool collideConnected : {false, true}) {
        SCOPED_TRACE(collideConnected ? "collide connected" : "no collision");
        // Each round gets its own world, so no contact or flag of the round before is left.
        world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
        PhBody* a = dynamicBox(0, 0);
        PhBody* b = dynamicBox(0.5, 0);
        // The unit boxes stand 0.5 apart and overlap by half. The contact between them exists only
        // after a step.
        run(1);
        ASSERT_NE(b->getContactList(), nullptr);
        contacts::PhContact* contact = b->getContactList()->contact;
        PhJoint* j = hinge(a, b, collideConnected);
        EXPECT_EQ((contact->m_flags & contacts::PhContact::e_filterFlag) != 0, !collideConnected);
        // The flag is cleared by hand so that the next check sees only what destroyJoint sets. No
        // step runs in between, which keeps the contact pointer valid.
        contact->m_flags &= ~contacts::PhContact::e_filterFlag;
        world->destroyJoint(j);
        EXPECT_EQ((contact->m_flags & contacts::PhContact::e_filterFlag) != 0, !collideConnected);
    }
}

} // namespace
} // namespace physics::dynamics::joints::test
