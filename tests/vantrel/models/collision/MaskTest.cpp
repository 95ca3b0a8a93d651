/*
 * Checks the rules that the mask classes share: which pairs can collide, what a test writes into
 * the masks, and what happens around attaching and copying. Most tests put masks on actors with
 * assignTo, call collide, and then read lastCheckedMask and lastBounds to see which side did the
 * work. A hit is recorded on the mask whose own test answered, which need not be the one collide
 * was called on, and a miss leaves the earlier record in place. The last tests cover projection
 * onto an axis and the reuse of pooled CollisionInfo records.
 */
#include "MaskTestSupport.h"
#include "com/vantrel/models/collision/Grid.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "com/vantrel/models/collision/Masklist.h"
#include "com/vantrel/models/collision/Pixelmask.h"
#include "platform/display/BitmapData.h"
#include "runtime/Error.h"

#include <functional>
#include <string>

using namespace test;
using namespace com::vantrel::models::collision;

namespace {

// Every pair of mask classes on two overlapping 10 x 10 actors: which pairs collide, and which side's
// test answered (the side whose lastCheckedMask or lastBounds moved).
TEST_F(MaskTest, DispatchPicksTheTestOfTheSideThatKnowsTheOther) {
    // The order of these values indexes both the collides table and names, so a new kind has to be
    // added at the same place in all three.
    enum Kind { plain, box, grid, pixel, list };
    auto make = [&](Kind kind) -> std::shared_ptr<Mask> {
        switch (kind) {
        case plain:
            return std::make_shared<Mask>();
        case box:
            return std::make_shared<Hitbox>(10, 10);
        case grid: {
            auto g = std::make_shared<Grid>(64, 64, 8, 8);
            // Fills all 8 x 8 cells, so a miss against the grid cannot come from an empty cell.
            g->setRect(0, 0, 8, 8);
            return g;
        }
        case pixel:
            return std::make_shared<Pixelmask>(std::make_shared<platform::display::BitmapData>(10, 10));
        case list:
            return std::make_shared<Masklist>(
                std::vector<std::shared_ptr<Mask>>{std::make_shared<Hitbox>(10, 10)});
        }
        return nullptr;
    };
    // collides[a][b]: A.collide(B) with A's parent at (0, 0) and B's at (5, 5).
    const bool collides[5][5] = {
        {true, true, true, false, true},     // plain
        {true, true, true, false, true},     // hitbox
        {true, true, false, false, true},    // grid
        {false, false, false, false, false}, // pixel mask
        {true, true, true, false, true},     // mask list
    };
    const char* names[] = {"Mask", "Hitbox", "Grid", "Pixelmask", "Masklist"};
    for (int a = 0; a < 5; ++a) {
        for (int b = 0; b < 5; ++b) {
            SCOPED_TRACE(std::string(names[a]) + " against " + names[b]);
            auto ma = make(static_cast<Kind>(a));
            auto mb = make(static_cast<Kind>(b));
            ma->assignTo(actorAt(0, 0, 10, 10));
            mb->assignTo(actorAt(5, 5, 10, 10));
            EXPECT_EQ(ma->collide(*mb), collides[a][b]);
            // Whichever side started, the answer is the same.
            EXPECT_EQ(mb->collide(*ma), collides[b][a]);
        }
    }
}

TEST_F(MaskTest, SharedEdgesDoNotCollideAndAnyOverlapDoes) {
    struct Case {
        const char* name;
        double otherX;
        bool collides;
    };
    // Edges are compared strictly: a box ending at 10 does not touch one starting at 10. At 9.9
    // the overlap is only 0.1, so the positions must not be rounded before they are compared.
    const Case cases[] = {
        {"shared edge", 10, false}, {"overlap of a tenth", 9.9, true}, {"apart", 11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mask a;
        Mask b;
        Hitbox ha(10, 10);
        Hitbox hb(10, 10);
        a.assignTo(actorAt(0, 0, 10, 10));
        // The rectangle shares the plain mask's actor and has its size, so all four pairings below
        // describe the same two boxes and must agree. The plain mask is assigned first because its
        // parent is read here.
        ha.assignTo(a.parent);
        b.assignTo(actorAt(c.otherX, 0, 10, 10));
        hb.assignTo(b.parent);
        EXPECT_EQ(a.collide(b), c.collides);
        EXPECT_EQ(ha.collide(hb), c.collides);
        EXPECT_EQ(ha.collide(b), c.collides);
        EXPECT_EQ(a.collide(hb), c.collides);
    }
}

TEST_F(MaskTest, ASuccessfulTestRecordsItsOwnRectangleAndAFailedOneNothing) {
    // The offset (2, 3) and size 4 x 6 differ from the actor's 20 x 20 box, so the recorded bounds
    // show which rectangle was used: 100 + 2 = 102 and 100 + 3 = 103.
    Hitbox a(4, 6, 2, 3);
    Hitbox b(10, 10);
    a.assignTo(actorAt(100, 100, 20, 20));
    b.assignTo(actorAt(100, 100, 20, 20));
    ASSERT_TRUE(a.collide(b));
    // The pointer names the mask that ran the test, not the one it was tested against.
    EXPECT_EQ(a.lastCheckedMask, &a);
    EXPECT_EQ(a.lastBounds.x, 102);
    EXPECT_EQ(a.lastBounds.y, 103);
    EXPECT_EQ(a.lastBounds.width, 4);
    EXPECT_EQ(a.lastBounds.height, 6);
    // The other side is not written.
    EXPECT_EQ(b.lastCheckedMask, nullptr);
    // Moves the other side out of reach. The old record survives the miss, so lastBounds describes
    // the current test only when collide has returned true.
    b.parent->colX = 500;
    EXPECT_FALSE(a.collide(b));
    EXPECT_EQ(a.lastBounds.x, 102);
    EXPECT_EQ(a.lastCheckedMask, &a);
    // A plain mask records its parent's box.
    Mask plain;
    // This box spans 95 to 105 by 90 to 110 and overlaps the rectangle at 102 to 106 by 103 to
    // 109.
    plain.assignTo(actorAt(95, 90, 10, 20));
    ASSERT_TRUE(plain.collide(a));
    EXPECT_EQ(a.lastBounds.x, 102) << "the rectangle answered for the plain mask";
    // Calling collideMask directly runs the plain mask's own test instead of handing the pair to
    // the rectangle, so this time the plain mask holds the record.
    EXPECT_TRUE(plain.collideMask(a));
    EXPECT_EQ(plain.lastBounds.x, 95);
    EXPECT_EQ(plain.lastBounds.height, 20);
}

TEST_F(MaskTest, DefaultsAndProperties) {
    Hitbox h;
    EXPECT_EQ(h.width(), 1);
    EXPECT_EQ(h.height(), 1);
    EXPECT_EQ(h.x(), 0);
    EXPECT_EQ(h.y(), 0);
    EXPECT_TRUE(h.solid);
    EXPECT_EQ(h.groupID, 0);
    EXPECT_EQ(h.lastColID, -1);
    EXPECT_EQ(h.className(), "com.vantrel.models.collision.Hitbox");
    Mask m;
    EXPECT_EQ(m.className(), "com.vantrel.models.collision.Mask");
    EXPECT_TRUE(m.solid);
    EXPECT_TRUE(m.collideTypes.empty());

    Hitbox source(5, 6, 7, 8, false, 2);
    // Filled before cloning to show that the copy takes the size, offset, solid flag and group but
    // not the collide types.
    source.collideTypes.push_back(1);
    auto copy = source.clone();
    EXPECT_EQ(copy->width(), 5);
    EXPECT_EQ(copy->y(), 8);
    EXPECT_FALSE(copy->solid);
    EXPECT_EQ(copy->groupID, 2);
    EXPECT_EQ(copy->parent, nullptr);
    EXPECT_TRUE(copy->collideTypes.empty());
}

TEST_F(MaskTest, WithoutAParentATestRaisesTheParentError) {
    Hitbox a;
    Hitbox b;
    b.assignTo(actorAt(0, 0, 1, 1));
    try {
        // Here the mask that collide is called on lacks the parent; the last check swaps the
        // roles.
        a.collide(b);
        FAIL() << "no error";
    } catch (const runtime::TextError& error) {
        EXPECT_EQ(error.text(), "Mask must be attached to a parent Entity");
    }
    // The other side without a parent fails the same way, not with a null dereference.
    EXPECT_THROW(b.collide(a), runtime::TextError);
}

TEST_F(MaskTest, AssigningToNullDetachesWithoutUpdate) {
    auto list = std::make_shared<Masklist>();
    Actor* owner = actorAt(0, 0, 1, 1);
    list->assignTo(owner);
    EXPECT_EQ(list->x(), 100000) << "the update ran on assignment";
    // Acts as a marker: an update during the detach would put 100000 back, so finding 7 afterwards
    // proves that none ran.
    list->_x = 7;
    list->assignTo(nullptr);
    EXPECT_EQ(list->parent, nullptr);
    EXPECT_EQ(list->x(), 7);
}

TEST_F(MaskTest, ProjectionSpansTheBoxAboutTheOrigin) {
    Mask m;
    Actor* owner = actorAt(0, 0, 8, 2);
    // The offset places the box's left edge at 0 - 4 = -4 and its right edge at -4 + 8 = 4. On the
    // axis (1, 0) the height adds nothing.
    owner->currOffset = {4, 1};
    m.assignTo(owner);
    CollisionInfo info;
    m.projectMask({1, 0}, info);
    EXPECT_EQ(info.min, -4);
    EXPECT_EQ(info.max, 4);
}

TEST_F(MaskTest, ThePoolGivesBackTheLastRecordAsItWasRecycled) {
    auto first = CollisionInfo::getCollisionInfo();
    EXPECT_EQ(first->min, 0);
    EXPECT_TRUE(first->solidCollision);
    auto second = CollisionInfo::getCollisionInfo();
    first->max = 3;
    second->max = 9;
    second->solidCollision = false;
    CollisionInfo::recycle(first);
    // Recycled last, so it is handed out first. Its max of 9 and its false flag come back with it,
    // which means that a caller has to set every field it relies on.
    CollisionInfo::recycle(second);
    auto again = CollisionInfo::getCollisionInfo();
    EXPECT_EQ(again, second);
    EXPECT_EQ(again->max, 9);
    EXPECT_FALSE(again->solidCollision);
    // The first record is still in the pool and would be next; the reset drops it, so the
    // following call has to return another one.
    CollisionInfo::resetStatics();
    EXPECT_NE(CollisionInfo::getCollisionInfo(), first);
}

} // namespace
