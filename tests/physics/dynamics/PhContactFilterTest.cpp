/*
 * Checks that a table of groups decides which fixtures may collide, first by asking the filter
 * directly and then through a stepped world. The set-up installs the table before a test makes
 * fixtures, because creating one checks its group against the rows. The direct queries need no
 * step; the last two tests run the world and judge by where a body lands or which contacts exist.
 * The table belongs to the class and not to a world, so a test that replaces it relies on the next
 * set-up to restore it.
 */
#include "physics/dynamics/PhContactFilter.h"

#include "physics/dynamics/DynamicsTestSupport.h"

#include <stdexcept>

namespace physics::dynamics::test {
namespace {

class PhContactFilterTest : public WorldTest {
protected:
    // Group 0 collides with 1 only; 2 with 3 only; row 3 is one column short of group 3.
    void SetUp() override {
        WorldTest::SetUp();
        PhContactFilter::setCollisionMap({{false, true, false, false},
                                          {true, false, false, false},
                                          {false, false, false, true},
                                          {false, false, true}});
    }
    // The position is left at its default, so bodies made here lie on top of each other. The
    // direct queries do not depend on that, but the test of changed groups needs the overlap.
    PhFixture* fixtureIn(int bodyGroup, int fixtureGroup) {
        PhBodyDef def;
        def.type = PhBody::ph_dynamicBody;
        def.groupID = bodyGroup;
        PhBody* b = world->createBody(def);
        collision::shapes::PhPolygonShape shape;
        shape.setAsBox(0.5, 0.5);
        PhFixtureDef fd;
        fd.shape = &shape;
        fd.groupID = fixtureGroup;
        return b->createFixture(fd);
    }
};

TEST_F(PhContactFilterTest, GroupRules) {
    struct Case {
        int groupA, groupB;
        bool collide;
    } cases[] = {
        {-1, 0, false}, {0, -1, false}, {-1, -2, false}, // -1 collides with nothing
        {-2, -2, true}, {-2, 0, true},  {3, -2, true},   {-2, 1, false}, {1, -2, false}, {0, 1, true},
        {1, 0, true},   {0, 0, false},  {2, 3, true},    {0, 3, false},  {3, 3, false}, // past the end of row
                                                                                        // 3
    };
    const PhContactFilter& filter = PhContactFilter::ph_defaultFilter;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.groupA) + " with " + std::to_string(c.groupB));
        // Body group 2 shows that -2 is not replaced by the body's group: row 2 refuses group 0,
        // yet -2 with 0 must collide.
        PhFixture* a = fixtureIn(c.groupA == -1 ? 0 : 2, c.groupA);
        PhFixture* b = fixtureIn(2, c.groupB);
        EXPECT_EQ(filter.shouldCollide(a, b), c.collide);
    }
}

TEST_F(PhContactFilterTest, AFixtureOfGroupMinus1000TakesItsBodysGroup) {
    const PhContactFilter& filter = PhContactFilter::ph_defaultFilter;
    // The bodies supply the groups: 0 with 1 is true in the table, while 1 with 1 on the next line
    // is false.
    EXPECT_TRUE(filter.shouldCollide(fixtureIn(0, -1000), fixtureIn(2, 1)));
    EXPECT_FALSE(filter.shouldCollide(fixtureIn(1, -1000), fixtureIn(2, 1)));
    EXPECT_TRUE(filter.rayCollide(nullptr, fixtureIn(2, 3)));
    EXPECT_FALSE(filter.rayCollide(fixtureIn(0, 0), fixtureIn(2, 0)));
}

TEST_F(PhContactFilterTest, GroupsOutsideTheTableAreRefusedWithAClearError) {
    // 4 is the first index past the four rows, 7 lies further out, and -3 is negative without
    // being one of the special values -1, -2 and -1000.
    for (int group : {4, 7, -3}) {
        SCOPED_TRACE(group);
        try {
            fixtureIn(2, group);
            FAIL() << "a fixture of a group without a row was made";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("collision group " + std::to_string(group)),
                      std::string::npos);
        }
        // Now the fixture defers to its body, so the bad number is the body's. The throw may come
        // from making the body or the fixture; either passes.
        EXPECT_THROW(fixtureIn(group, -1000), std::invalid_argument);
    }
}

TEST_F(PhContactFilterTest, TheFilterKeepsApartWhatTheTableKeepsApart) {
    // Group 0 falls through group 0 and lands on group 1.
    PhBodyDef groundDef;
    groundDef.position.set(0, 0);
    groundDef.groupID = 1;
    PhBody* ground1 = world->createBody(groundDef);
    box(ground1, 20, 0.5, 0)->groupID = -1000;
    PhBodyDef shelfDef;
    shelfDef.position.set(0, -3);
    shelfDef.groupID = 0;
    PhBody* shelf = world->createBody(shelfDef);
    box(shelf, 20, 0.5, 0)->groupID = -1000;

    PhBodyDef def;
    def.type = PhBody::ph_dynamicBody;
    // y grows downwards, so the faller starts above the shelf at -3 and must pass it to reach the
    // ground at 0.
    def.position.set(0, -5);
    def.groupID = 0;
    PhBody* faller = world->createBody(def);
    collision::shapes::PhPolygonShape shape;
    shape.setAsBox(0.5, 0.5);
    PhFixtureDef fd;
    fd.shape = &shape;
    fd.density = 1;
    fd.groupID = -1000;
    faller->createFixture(fd);
    run(300);
    // The ground's top is at -0.5 and the box reaches 0.5 below its centre, which gives -1. Caught
    // by the shelf, it would rest near -4 instead.
    EXPECT_NEAR(faller->getPosition().y, -1.0, 0.01);
    EXPECT_EQ(contactsOf(shelf), 0);
}

// The pair search reads the groups and the table afresh: a change of a fixture's group, of a body's or
// of the table between steps decides which of the moving, overlapping fixtures meet next.
TEST_F(PhContactFilterTest, GroupsAndTableChangedBetweenStepsDecideTheNextContacts) {
    world->getGravity().setZero();
    // Row 0 refuses the groups 3, 0 and 2 that the other fixtures start with, so none of them may
    // meet this one at first.
    PhFixture* a = fixtureIn(0, 0);
    PhFixture* byBody = fixtureIn(3, -1000);
    PhFixture* byFixture = fixtureIn(2, 0);
    PhFixture* byTable = fixtureIn(2, 2);
    for (PhFixture* f : {a, byBody, byFixture, byTable}) {
        // As sensors the overlapping boxes do not push each other apart, and one shared velocity
        // keeps them together while their proxies move.
        f->setSensor(true);
        f->getBody()->setLinearVelocity(PhVec2(50, 0));
    }
    const auto meet = [&](const PhFixture* other) {
        // A contact may hold the two fixtures in either order, so both are compared.
        for (auto* c = world->getContactList(); c; c = c->getNext()) {
            if ((c->getFixtureA() == a && c->getFixtureB() == other) ||
                (c->getFixtureA() == other && c->getFixtureB() == a)) {
                return true;
            }
        }
        return false;
    };
    run(2);
    EXPECT_FALSE(meet(byBody));
    EXPECT_FALSE(meet(byFixture));
    EXPECT_FALSE(meet(byTable));

    // Each fixture becomes acceptable to group 0 by a different route: its body's group, its own
    // group, or the new true entry in row 0, column 2. A failure below thus tells which one was
    // not reread.
    byBody->getBody()->groupID = 1;
    byFixture->groupID = 1;
    PhContactFilter::setCollisionMap({{false, true, true, false},
                                      {true, false, false, false},
                                      {true, false, false, false},
                                      {false, false, false, false}});
    run(4); // each proxy leaves its fat box within these
    EXPECT_TRUE(meet(byBody));
    EXPECT_TRUE(meet(byFixture));
    EXPECT_TRUE(meet(byTable));
}

} // namespace
} // namespace physics::dynamics::test
