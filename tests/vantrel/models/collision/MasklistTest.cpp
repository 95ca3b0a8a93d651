/*
 * Checks how a Masklist derives its state from its members and how it decides a collision. Members
 * are mostly hitboxes from box(), owned by actors of the fixture, and a change in a member is
 * followed through its list pointer up to the bounds of the enclosing list. The collision tests
 * fix the matrix first and then read back what the list recorded about its last hit. The removal
 * tests pin down index wrapping and the order of the members left over.
 */
#include "com/vantrel/models/collision/Masklist.h"

#include "MaskTestSupport.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "runtime/Error.h"

#include <string>

using namespace test;
using namespace com::vantrel::models::collision;

namespace {

using MaskPtr = std::shared_ptr<Mask>;

// Takes position before size, while the Hitbox constructor wants size first, so the arguments
// change places here.
MaskPtr box(int x, int y, int w, int h, bool solid = true, int group = 0) {
    return std::make_shared<Hitbox>(w, h, x, y, solid, group);
}

void expectBounds(const Hitbox& h, int x, int y, int w, int height) {
    EXPECT_EQ(h.x(), x);
    EXPECT_EQ(h.y(), y);
    EXPECT_EQ(h.width(), w);
    EXPECT_EQ(h.height(), height);
}

TEST_F(MaskTest, AListBoundsItsMembers) {
    Actor* owner = actorAt(0, 0, 30, 30);
    struct Case {
        const char* name;
        std::vector<MaskPtr> members;
        int x, y, w, h;
    };
    // The first pair spans 0 to 25 both ways, since the far edges are 20 + 5 and 5 + 20. In the
    // second case the member ends at -10, yet the expected width of 20 reaches to the origin.
    const Case cases[] = {
        {"two members", {box(0, 0, 10, 10), box(20, 5, 5, 20)}, 0, 0, 25, 25},
        {"one member left of the origin", {box(-20, 0, 10, 10)}, -20, 0, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Masklist list(c.members, owner);
        expectBounds(list, c.x, c.y, c.w, c.h);
        for (const MaskPtr& m : c.members) {
            EXPECT_EQ(m->list, &list);
            EXPECT_EQ(m->parent, owner);
        }
    }
    // Before any update a default list is a unit box. Once assigned without members it has x at
    // 100000 and its far edge at 0, hence a width of 0 - 100000.
    Masklist empty;
    expectBounds(empty, 0, 0, 1, 1);
    empty.assignTo(owner);
    expectBounds(empty, 100000, 100000, -100000, -100000);
}

TEST_F(MaskTest, AChangedMemberUpdatesTheBoundsAndAnUnchangedOneRunsNoUpdate) {
    Actor* owner = actorAt(0, 0, 30, 30);
    auto member = std::make_shared<Hitbox>(10, 10);
    Masklist list({member}, owner);
    // The list's bounds are overwritten only by an update.
    list._width = 77;
    EXPECT_EQ(member->setX(0), 0);
    EXPECT_EQ(list.width(), 77);
    EXPECT_EQ(member->setX(5), 5);
    expectBounds(list, 5, 0, 10, 10);
    // A change travels up through nested lists.
    auto inner = std::make_shared<Masklist>(std::vector<MaskPtr>{member}, owner);
    Masklist outer({inner}, owner);
    // Building inner took member over from the first list, so the new width goes to inner and from
    // there to outer.
    member->setWidth(20);
    expectBounds(outer, 5, 0, 20, 10);
}

TEST_F(MaskTest, AMemberWithoutARectangleMakesTheUpdateFail) {
    Masklist list;
    EXPECT_THROW(list.add(std::make_shared<Mask>()), runtime::TextError);
}

TEST_F(MaskTest, SolidityGroupsAndCollideTypesComeFromTheMembers) {
    Actor* owner = actorAt(0, 0, 30, 30, 2);
    Masklist list({}, owner);
    EXPECT_FALSE(list.solid);
    list.add(box(0, 0, 5, 5, false));
    EXPECT_FALSE(list.solid);
    // Group -1000 asks for the parent's group: adding the member to a list whose actor has group 2
    // rewrites its groupID to 2.
    auto byParent = box(0, 0, 5, 5, true, -1000);
    list.add(byParent);
    EXPECT_TRUE(list.solid);
    EXPECT_EQ(byParent->groupID, 2);
    list.removeAll();
    EXPECT_TRUE(list.solid) << "removals keep the flag";
    EXPECT_EQ(list.count(), 0);
    // removeAll cuts the link to the list but leaves the parent, whereas remove() clears both.
    EXPECT_EQ(byParent->list, nullptr);
    EXPECT_EQ(byParent->parent, owner);
}

TEST_F(MaskTest, TheMatrixDecidesWhichMembersAreTested) {
    // Group 1 collides only with group 2; groups 5 and -3 have no row.
    GameModel::collisionMap = std::make_shared<GameModel::CollisionMap>(
        GameModel::CollisionMap{{false, false, false}, {false, false, true}, {false, true, false}});
    struct Case {
        const char* name;
        int memberGroup;
        int otherGroup;
        bool collides;
    };
    const Case cases[] = {
        {"allowed pair", 1, 2, true},
        {"pair not allowed", 1, 1, false},
        {"column past the row", 1, 9, false},
        {"regions skip the matrix", 0, -2, true},
        {"member group without a row", 5, 2, false},
        {"negative member group", -3, 2, false},
        {"member taking the parent's group", -1000, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes overlap from 5 to 10 on both axes in each case, so the groups alone decide.
        // The list's actor has group 1, which the -1000 member takes over.
        Masklist list({box(0, 0, 10, 10, true, c.memberGroup)}, actorAt(0, 0, 10, 10, 1));
        Hitbox other(10, 10, 0, 0, true, c.otherGroup);
        other.assignTo(actorAt(5, 5, 10, 10));
        EXPECT_EQ(list.collide(other), c.collides);
        if (c.collides) {
            EXPECT_EQ(list.lastColID, c.otherGroup);
            EXPECT_EQ(list.lastCheckedMask, list.getMask(0).get());
            EXPECT_EQ(list.lastBounds.x, 0);
            EXPECT_EQ(list.lastBounds.width, 10);
        }
    }
}

TEST_F(MaskTest, TwoListsTestEveryPairWithoutTheMatrix) {
    GameModel::collisionMap = nullptr;
    Actor* a = actorAt(0, 0, 40, 10);
    Actor* b = actorAt(0, 0, 40, 10);
    // The one overlapping pair is the left member at 20 to 25 and hit at 22 to 27. So right
    // records hit as its own mask and 2, the group of that left member, as the other side.
    Masklist left({box(0, 0, 5, 5, true, 1), box(20, 0, 5, 5, true, 2)}, a);
    auto hit = box(22, 0, 5, 5);
    Masklist right({box(30, 0, 5, 5), hit}, b);
    EXPECT_TRUE(left.collideMasklist(right));
    EXPECT_EQ(right.lastCheckedMask, hit.get());
    EXPECT_EQ(right.lastColID, 2);
    Masklist none1({}, a);
    Masklist none2({}, b);
    EXPECT_FALSE(none1.collideMasklist(none2));
    EXPECT_FALSE(none1.collide(none2));
}

TEST_F(MaskTest, RemovalsAndIndexing) {
    Actor* owner = actorAt(0, 0, 30, 30);
    auto a = box(0, 0, 1, 1);
    auto b = box(1, 0, 1, 1);
    auto c = box(2, 0, 1, 1);
    struct Case {
        const char* name;
        int index;
        std::vector<MaskPtr> left;
    };
    // Indexes are taken modulo the count, so 4 means 4 % 3 = 1, while -1 keeps its negative
    // remainder and matches no member. removeAt leaves the remaining members in reverse order,
    // even when it removes none; remove() keeps their order.
    const Case cases[] = {
        {"second", 1, {c, a}},
        {"wrapped", 4, {c, a}},
        {"negative remainder removes nothing", -1, {c, b, a}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Masklist list({a, b, c}, owner);
        list.removeAt(k.index);
        EXPECT_EQ(list._masks, k.left);
        EXPECT_EQ(list.count(), static_cast<int>(k.left.size()));
    }
    Masklist list({a, b, c}, owner);
    EXPECT_EQ(list.getMask(-1), nullptr);
    EXPECT_EQ(list.getMask(3), a);
    EXPECT_EQ(list.getMask(), a);
    list.remove(b);
    EXPECT_EQ(list._masks, (std::vector<MaskPtr>{a, c}));
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(b->list, nullptr);
    expectBounds(list, 0, 0, 3, 1);
    list.remove(b);
    EXPECT_EQ(list.count(), 2);

    // With no members the count of 0 becomes the divisor, so both indexed calls throw.
    Masklist empty;
    for (int i = 0; i < 2; ++i) {
        try {
            // The cast makes both branches of the conditional void, which is needed because
            // removeAt returns nothing.
            i == 0 ? empty.removeAt(0) : static_cast<void>(empty.getMask(0));
            ADD_FAILURE() << "no error";
        } catch (const runtime::TextError& error) {
            EXPECT_EQ(error.text(), "Mod by 0 Error.");
        }
    }
}

} // namespace
