/*
 * Pins down simple-mode collisions: how masks are made, how a trial at a position finds other
 * actors, and how moves use trials to stop, store events and enter regions. A move tries its
 * destination first and walks there in steps only when that is blocked or a sweep is asked for.
 * Each stored event is linked to a counterpart in the other actor's table, and marked events stay
 * until disposeRemovedCollisionInfo drops them. Trials and realX use the origin, here the actor's
 * centre, while colX and colY are the box's top-left corner. Loops remove their actors so that no
 * case meets an earlier one's.
 */
#include "SimpleCollisionSupport.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/collision/Mask.h"
#include "com/vantrel/utils/Utils.h"
#include "runtime/Dynamic.h"

#include <gtest/gtest.h>
#include <sstream>
#include <utility>

using namespace test;
using com::vantrel::models::actor::Collision;
using com::vantrel::models::collision::Mask;
using com::vantrel::models::collision::Masklist;
using runtime::Dynamic;

namespace {

// The kinds differ in what shape() returns: a bare mask for the plain actor, a list of copied
// boxes for mode 1, and a bare mask again for mode 2, whose entry in maskMap exists but is empty.
// Terrain uses the grid itself and takes its size from it.
TEST_F(SimpleCollisionTest, MasksAreSetUpByMode) {
    auto bare = plain(0);
    ASSERT_NE(bare->HITBOX, nullptr);
    EXPECT_EQ(bare->shape(), bare->HITBOX);
    EXPECT_EQ(bare->HITBOX->parent, bare.get());
    EXPECT_EQ(bare->HITBOX->className(), Mask::CLASS);
    EXPECT_FALSE(bare->terrain);

    // Kept in a variable to compare addresses. A mask has a single parent and group, so one box
    // could not serve two actors at once.
    auto shared = rect(10, 10);
    auto mover = simple(0, 0, 10, 10, movers, {shared});
    auto* list = dynamic_cast<Masklist*>(mover->shape().get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(mover->HITBOX, mover->shape());
    EXPECT_EQ(list->parent, mover.get());
    ASSERT_EQ(list->count(), 1);
    EXPECT_NE(list->getMask(0), shared) << "each actor tests its own copy";
    EXPECT_EQ(list->getMask(0)->groupID, movers);
    EXPECT_EQ(list->getMask(0)->parent, mover.get());
    // The groups to test come from the model's entry for the movers, in the same order.
    EXPECT_EQ(list->collideTypes, (std::vector<int>{walls, terrainGroup, -2}));

    auto minimal = simple(0, 0, 10, 10, movers, {}, 2);
    ASSERT_EQ(minimal->maskMap.count("a"), 1u);
    EXPECT_EQ(minimal->maskMap["a"]->count(), 0);
    EXPECT_EQ(minimal->shape(), minimal->HITBOX);
    EXPECT_EQ(minimal->HITBOX->className(), Mask::CLASS) << "the minimal mode keeps its mask";

    auto grid = std::make_shared<Grid>(64, 32, 16, 16);
    auto ground = terrain(grid);
    EXPECT_TRUE(ground->terrain);
    EXPECT_EQ(ground->shape(), grid);
    EXPECT_EQ(grid->parent, ground.get());
    EXPECT_EQ(ground->cacheWidth, 64);
    EXPECT_EQ(ground->cacheHeight, 32);
    EXPECT_EQ(ground->getBody(), nullptr);
}

TEST_F(SimpleCollisionTest, TheShapePropertyDetachesTheOldMask) {
    auto actor = plain(1);
    auto old = actor->shape();
    auto box = rect(4, 4);
    // A mask points back at its actor through parent. Replacing the shape clears that pointer in
    // the old mask, also when the new shape is null, so a discarded mask never goes on naming the
    // actor.
    actor->setShape(box);
    EXPECT_EQ(old->parent, nullptr);
    EXPECT_EQ(box->parent, actor.get());
    actor->setShape(nullptr);
    EXPECT_EQ(box->parent, nullptr);
    EXPECT_EQ(actor->shape(), nullptr);
}

TEST_F(SimpleCollisionTest, TrialsFindTouchingActorsAndPutTheActorBack) {
    auto a = simple(0, 0, 10, 10);
    auto b = simple(20, 0, 10, 10, walls);
    auto c = simple(30, 0, 10, 10, walls);
    // At origin x 22 (box 17..27) a overlaps b only.
    EXPECT_EQ(a->collide(walls, 22, 5), b.get());
    // Only the position is put back after a trial. The mask that was hit stays in colMask, where
    // filling an event finds it.
    EXPECT_EQ(a->colMask, b->shape().get());
    EXPECT_EQ(a->realX, 5);
    EXPECT_EQ(a->colX, 0);
    EXPECT_EQ(a->collideWith(c.get(), 22, 5), nullptr);
    EXPECT_EQ(a->collideWith(b.get(), 22, 5), b.get());
    std::vector<Actor*> into;
    // At origin x 30 the box is 25..35, which overlaps b at 20..30 and c at 30..40.
    a->collideInto(walls, 30, 5, into);
    EXPECT_EQ(into, (std::vector<Actor*>{b.get(), c.get()}));
    a->collideInto(walls, 30, 5, into);
    EXPECT_EQ(into.size(), 2u) << "nobody is added twice";
    EXPECT_EQ(a->collide(movers, 5, 5), nullptr) << "never the actor itself";

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {{"recycled", [&] { b->recycled = true; }},
                          {"not collidable", [&] { b->collidable = false; }}};
    // Each change alone must hide b from both kinds of trial. Both flags are restored at the end
    // so that the next case tests only its own change.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.change();
        EXPECT_EQ(a->collide(walls, 22, 5), nullptr);
        into.clear();
        a->collideInto(walls, 22, 5, into);
        EXPECT_TRUE(into.empty());
        b->recycled = false;
        b->collidable = true;
    }
    EXPECT_EQ(a->collide(12345, 22, 5), nullptr) << "a group the engine does not know";
}

TEST_F(SimpleCollisionTest, BoxesSharingAnEdgeTouchWhenNoMaskDecides) {
    auto a = simple(0, 0, 10, 10);
    auto b = simple(20, 0, 10, 10, walls);
    // With both shapes gone only the boxes are compared, and there equal edges count as touching:
    // at 15 the right edge is 20 and meets b, at 14.5 it is 19.5 and misses.
    a->setShape(nullptr);
    b->setShape(nullptr);
    // At origin x 15 a's box is 10..20: its right edge is b's left edge.
    std::vector<Actor*> into;
    a->collideInto(walls, 15, 5, into);
    EXPECT_EQ(into, (std::vector<Actor*>{b.get()}));
    EXPECT_EQ(a->collideWith(b.get(), 15, 5), b.get());
    EXPECT_EQ(a->collide(walls, 15, 5), b.get());
    EXPECT_EQ(a->collideWith(b.get(), 14.5, 5), nullptr);
}

TEST_F(SimpleCollisionTest, CollideTypesReportsOnlyActorsNewToTheList) {
    auto a = simple(0, 0, 10, 10);
    auto b = simple(20, 0, 10, 10, walls);
    EXPECT_EQ(a->collideTypes({}, 22, 5), nullptr);
    EXPECT_EQ(a->collideTypes({-2}, 22, 5), nullptr);
    EXPECT_TRUE(a->collidedList.empty());
    // The empty group -2 comes first and does not end the search. The result is an actor newly put
    // into collidedList, so null can mean that nothing is touched or that what is touched was
    // listed before.
    EXPECT_EQ(a->collideTypes({-2, walls}, 22, 5), b.get());
    EXPECT_EQ(a->collideTypes({walls}, 22, 5), nullptr) << "already in the list";
    EXPECT_EQ(a->collidedList.size(), 1u);
}

TEST_F(SimpleCollisionTest, APairFoundAgainReplacesItsEventAndRefillsTheSameCounterpart) {
    auto a = simple(0, 0, 10, 10);
    auto wall = simple(12, -20, 10, 50, walls);
    a->moveActorBy(5, 0, false);
    ASSERT_EQ(a->collisionsCount, 1);
    // Holding the event keeps it from being refilled in place and its address from being used
    // again, so comparing it with the second one is meaningful. The counterpart is held as well,
    // yet it is the same object after the second move.
    const auto first = a->simpleCollisions.get(0);
    const auto mirror = wall->simpleCollisions.get(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(first->linkedCollision.lock(), mirror);
    EXPECT_EQ(mirror->thisActor, wall.get());
    // The sides are opposite: a moves right and is hit on its right, the wall on its left.
    EXPECT_TRUE(mirror->thisFromLeft);
    EXPECT_TRUE(first->thisFromRight);
    a->moveActorBy(5, 0, false);
    EXPECT_EQ(a->collisionsCount, 1);
    const auto second = a->simpleCollisions.get(0);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->remove);
    EXPECT_EQ(wall->simpleCollisions.get(0), mirror);
    EXPECT_EQ(second->linkedCollision.lock(), mirror);
    EXPECT_EQ(mirror->linkedCollision.lock(), second);
    EXPECT_FALSE(mirror->remove);
    // A move away marks both; the clean-up drops them.
    a->moveActorBy(-5, 0, false);
    EXPECT_TRUE(second->remove);
    EXPECT_TRUE(mirror->remove);
    a->disposeRemovedCollisionInfo();
    wall->disposeRemovedCollisionInfo();
    EXPECT_EQ(a->collisionsCount, 0);
    EXPECT_EQ(wall->collisionsCount, 0);
}

// An event that only its table holds is refilled in place; one held elsewhere is replaced from the pool.
// Both must leave the same events behind, here after a side hit and then a top hit of the same pair, and
// against terrain, where the top hit is an event of its own.
TEST_F(SimpleCollisionTest, ARefilledEventEqualsAReplacedOne) {
    // Parties and masks by name, since each run makes its own.
    std::vector<std::pair<const void*, const char*>> names;
    // Addresses differ between runs, so known ones are written as a letter. An unknown pointer
    // gives "?" and null gives "-", which keeps a wrong party distinct from an absent one.
    const auto name = [&](const void* p) {
        for (const auto& [known, text] : names) {
            if (known == p) {
                return text;
            }
        }
        return p ? "?" : "-";
    };
    const auto describe = [&](const Collision& e) {
        std::ostringstream out;
        out << e.thisFromTop << e.thisFromLeft << e.thisFromBottom << e.thisFromRight << e.otherFromTop
            << e.otherFromLeft << e.otherFromBottom << e.otherFromRight << e.thisCollidedWithActor
            << e.thisCollidedWithTile << e.thisCollidedWithSensor << e.otherCollidedWithActor
            << e.otherCollidedWithTile << e.otherCollidedWithSensor << e.solidCollision << e.remove
            << e.useBounds << " " << name(e.thisActor) << name(e.otherActor) << name(e.actorA)
            << name(e.actorB) << " " << name(e.maskA) << name(e.maskB) << " " << e.groupA << " " << e.groupB
            << " " << e.bounds.x << "," << e.bounds.y << "," << e.bounds.width << "," << e.bounds.height;
        return out.str();
    };
    // The events of both parties after each move, and whether each is linked to the other's.
    const auto run = [&](bool hold, bool onTerrain) {
        // Both runs make the same moves and differ only in hold, so any difference between their
        // logs comes from refilling against replacing.
        std::vector<std::string> seen;
        auto a = simple(0, 0, 10, 10);
        std::shared_ptr<Actor> obstacle;
        if (onTerrain) {
            obstacle = cornerTerrain();
        } else {
            obstacle = simple(12, 12, 20, 20, walls);
        }
        // Filled once the actors exist and before the first record; until then their pointers
        // would be written as "?".
        names = {
            {a.get(), "a"}, {obstacle.get(), "o"}, {a->shape().get(), "A"}, {obstacle->shape().get(), "O"}};
        std::vector<std::shared_ptr<Collision>> held;
        const auto record = [&] {
            for (Actor* party : {a.get(), obstacle.get()}) {
                for (auto item : party->simpleCollisions) {
                    // A second owner is all it takes: the next hit of this pair can then no longer
                    // refill the event and has to take another.
                    if (hold) {
                        held.push_back(item.value);
                    }
                    // Counts as linked only when the other event points back to this very one; an
                    // expired link reads as alone.
                    const auto linked = item.value->linkedCollision.lock();
                    seen.push_back(
                        describe(*item.value) +
                        (linked && linked->linkedCollision.lock() == item.value ? " linked" : " alone"));
                }
            }
        };
        // Against the wall at 12..32 the move down is free, and the move right would take the box
        // from 0..10 to 6..16 at y 6..16. That is a side hit, which leaves the box at x 2..12. The
        // next move right hits the same side again.
        a->moveActorBy(0, 6, false);
        a->moveActorBy(6, 0, false);
        record();
        a->moveActorBy(6, 0, false);
        record();
        // Origin (16, 4) puts the box at 11..21 by -1..9, above the wall's top at 12. Moving 6
        // down would give y 5..15, so the pair that last met at the side now meets at the top.
        a->resetReal(16, 4);
        a->moveActorBy(0, 6, false);
        record();
        a->moveActorBy(0, 6, false);
        record();
        a->destroy();
        obstacle->destroy();
        engine->getGroup(movers)->removeChild(a.get());
        engine->getGroup(obstacle->groupID)->removeChild(obstacle.get());
        return seen;
    };
    for (const bool onTerrain : {false, true}) {
        SCOPED_TRACE(onTerrain ? "terrain" : "wall");
        const std::vector<std::string> replaced = run(true, onTerrain);
        // Guards the comparison below: two empty logs would be equal as well. Against the wall,
        // four records of two parties with an event each make 8.
        ASSERT_GE(replaced.size(), 8u);
        EXPECT_EQ(run(false, onTerrain), replaced);
    }
}

// A stored event is refilled in one pass of its own; it must hold what fillCollisionInfo gives a fresh
// event for the same pair, sides and masks, whatever decides the sides and the solidity.
TEST_F(SimpleCollisionTest, AStoredEventIsWhatAFreshFillGives) {
    // Pointers can be printed as they are here, because both events describe the same actors
    // within one scene.
    const auto describe = [](const Collision& e) {
        std::ostringstream out;
        out << e.thisFromTop << e.thisFromLeft << e.thisFromBottom << e.thisFromRight << e.otherFromTop
            << e.otherFromLeft << e.otherFromBottom << e.otherFromRight << e.thisCollidedWithActor
            << e.thisCollidedWithTile << e.thisCollidedWithSensor << e.thisCollidedWithTerrain
            << e.otherCollidedWithActor << e.otherCollidedWithTile << e.otherCollidedWithSensor
            << e.otherCollidedWithTerrain << e.solidCollision << e.remove << e.useBounds << " " << e.thisActor
            << " " << e.otherActor << " " << e.actorA << " " << e.actorB << " " << e.thisShape << " "
            << e.otherShape << " " << e.maskA << " " << e.maskB << " " << e.groupA << " " << e.groupB << " "
            << e.bounds.x << "," << e.bounds.y << "," << e.bounds.width << "," << e.bounds.height;
        return out.str();
    };
    struct Case {
        const char* name;
        // The obstacle: a wall at the x given (10 wide, 50 high from y -20), else the terrain's cells.
        bool onTerrain;
        // Read only for a wall; the terrain cases leave it at 0.
        double wallX;
        bool solidWall;
        // Null adds no response, so the solidity of the masks decides.
        const char* response;
        double dx;
        double dy;
    };
    // Each destination overlaps its obstacle. Moving 5 right gives 5..15 against 12..22, moving 15
    // left gives -15..-5 against -22..-12, and moving 8 towards the terrain gives 8..18 against
    // cells that begin at 16.
    const Case cases[] = {
        {"wall to the right", false, 12, true, nullptr, 5, 0},
        {"wall to the left", false, -22, true, nullptr, -15, 0},
        {"sensor wall", false, 12, false, nullptr, 5, 0},
        {"sensor response", false, 12, true, "sensor", 5, 0},
        {"solid response to a sensor", false, 12, false, "solid", 5, 0},
        {"terrain beside", true, 0, true, nullptr, 8, 0},
        {"terrain below", true, 0, true, nullptr, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.response) {
            Collision::addResponse(movers, walls, c.response);
        }
        auto a = simple(0, 0, 10, 10);
        std::shared_ptr<Actor> obstacle;
        if (c.onTerrain) {
            obstacle = cornerTerrain();
        } else {
            obstacle = simple(c.wallX, -20, 10, 50, walls, {rect(10, 50, 0, 0, c.solidWall)});
        }
        a->moveActorBy(c.dx, c.dy, false);
        ASSERT_GE(a->collisionsCount, 1);
        int compared = 0;
        for (auto item : a->simpleCollisions) {
            const Collision& stored = *item.value;
            // The axis of the event's step: the vertical sides stand after a move along y.
            const bool alongY = stored.thisFromTop || stored.thisFromBottom;
            Collision fresh;
            // The fill takes the other party's mask from colMask, where a trial would have left
            // it. Later trials may have changed it, so it is set again for each stored event.
            a->colMask = stored.maskB;
            // The last two arguments are the direction of the step, one axis at a time, as a sign:
            // a move of -15 along x is passed as -1, 0.
            a->fillCollisionInfo(fresh, stored.otherActor, alongY ? 0 : (c.dx > 0 ? 1 : -1),
                                 alongY ? (c.dy > 0 ? 1 : -1) : 0);
            EXPECT_EQ(describe(stored), describe(fresh));
            ++compared;
        }
        // Makes sure that the loop has seen as many events as the actor counts, so that none goes
        // uncompared.
        EXPECT_EQ(compared, a->collisionsCount);
        a->destroy();
        obstacle->destroy();
        engine->getGroup(movers)->removeChild(a.get());
        engine->getGroup(obstacle->groupID)->removeChild(obstacle.get());
        // The responses are static, so a rule left here would still decide between movers and
        // walls in the next case.
        Collision::collisionResponses.clear();
    }
}

TEST_F(SimpleCollisionTest, ADestroyedActorsCounterpartsAreDropped) {
    auto a = simple(0, 0, 10, 10);
    auto wall = simple(12, -20, 10, 50, walls);
    a->moveActorBy(5, 0, false);
    const auto mirror = wall->simpleCollisions.get(0);
    ASSERT_NE(mirror, nullptr);
    // Destroying a marks the event in the wall's table but does not take it out; that happens in
    // the wall's own clean-up.
    a->destroy();
    EXPECT_TRUE(mirror->remove);
    wall->disposeRemovedCollisionInfo();
    EXPECT_EQ(wall->collisionsCount, 0);
}

TEST_F(SimpleCollisionTest, TerrainKeepsOneEventPerAxis) {
    auto grid = std::make_shared<Grid>(64, 64, 16, 16);
    grid->setTile(1, 0);
    grid->setTile(0, 1);
    auto ground = terrain(grid);
    auto a = simple(0, 0, 10, 10);
    // The box would go from 0..10 to 8..18 and meets the cell that begins at 16, so it stops at
    // 6..16, origin 11. It then lies wholly above the cell (0, 1), and the move down stops at y 6
    // in the same way.
    a->moveActorBy(8, 0, false);
    EXPECT_EQ(a->realX, 11) << "stopped flush at the cell's left edge";
    a->moveActorBy(0, 8, false);
    EXPECT_EQ(a->realY, 11);
    EXPECT_EQ(a->collisionsCount, 2);
    // Both hits are between the same two actors, yet the second does not overwrite the first, so
    // the side and the floor can be read at the same time. The terrain holds a counterpart for
    // each.
    const auto side = a->simpleCollisions.get(0);
    const auto top = a->simpleCollisions.get(1);
    ASSERT_NE(side, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(side->thisFromRight);
    EXPECT_TRUE(top->thisFromBottom);
    EXPECT_TRUE(top->thisCollidedWithTile);
    EXPECT_EQ(top->bounds.y, 16);
    EXPECT_EQ(top->groupA, movers);
    EXPECT_EQ(ground->collisionsCount, 2);
}

TEST_F(SimpleCollisionTest, SensorsAreStoredButStopNobody) {
    auto a = simple(0, 0, 10, 10);
    auto sensor = simple(12, 0, 10, 10, walls, {rect(10, 10, 0, 0, false)});
    // Puts the sensor into collidedList, from which getAllCollisionInfo makes the events. That
    // call returns null although an event is stored, so its null tells only that nothing solid was
    // met.
    ASSERT_EQ(a->collideTypes({walls}, 10, 5), sensor.get());
    EXPECT_EQ(a->getAllCollisionInfo(1, 0), nullptr);
    EXPECT_EQ(a->collisionsCount, 1);
    EXPECT_EQ(sensor->collisionsCount, 1);
    const auto event = a->simpleCollisions.get(0);
    EXPECT_FALSE(event->solidCollision);
    EXPECT_TRUE(event->thisCollidedWithSensor);
    EXPECT_TRUE(sensor->simpleCollisions.get(0)->otherCollidedWithSensor);
    // The mover passes through.
    a->moveActorBy(30, 0, false, true);
    EXPECT_EQ(a->realX, 35);
}

TEST_F(SimpleCollisionTest, AResponseBetweenGroupsDecidesSolidity) {
    // The wall's mask is solid in both halves of the test, so only the response can let the mover
    // in.
    Collision::addResponse(movers, walls, "sensor");
    auto a = simple(0, 0, 10, 10);
    auto wall = simple(12, -20, 10, 50, walls);
    a->moveActorBy(5, 0, false);
    EXPECT_EQ(a->realX, 10);
    EXPECT_TRUE(a->simpleCollisions.get(0)->thisCollidedWithSensor);
    Collision::addResponse(movers, walls, "solid");
    // The mover now stands inside the wall, 5..15 against 12..22. Asking for 5 more to the right
    // ends 3 px to the left of where it was, because the stop puts it flush with the wall's edge:
    // 12 - 5 = 7.
    a->moveActorBy(5, 0, false);
    EXPECT_EQ(a->realX, 7) << "back against the wall";
}

// Moves against a wall whose left edge is at x 12, from a 10-px actor at x 0 (origin 5).
TEST_F(SimpleCollisionTest, MovesStopFlushAgainstTheFirstSolidObstacle) {
    struct Case {
        const char* name;
        double dx, dy;
        // Asks for the walk even when the destination is free.
        bool sweep;
        double x, y;
    };
    // The wall covers 12..13. Moving 2.5 would end at 2.5..12.5 and is blocked. Moving 20 ends at
    // 20..30, beyond the wall, and without a sweep nothing in between is tested.
    const Case cases[] = {
        {"blocked destination walks to the wall", 2.5, 0, false, 7, 5},
        {"walk from the start", 40, 0, true, 7, 5},
        {"free destination jumps the thin wall", 20, 0, false, 25, 5},
        {"leftwards is free", -2.5, 0, false, 2.5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = simple(0, 0, 10, 10);
        auto wall = simple(12, -20, 1, 50, walls);
        // Shows what a stop does to the speed: it is zeroed along the blocked axis, while a free
        // move leaves it at 3.
        a->xSpeed = 3;
        a->moveActorBy(c.dx, c.dy, false, c.sweep);
        EXPECT_EQ(a->realX, c.x);
        EXPECT_EQ(a->realY, c.y);
        EXPECT_EQ(a->colX, c.x - 5);
        // Origin 7 is the flush position, as 7 + 5 = 12, and no free case ends there.
        const bool stopped = c.x == 7;
        EXPECT_EQ(a->xSpeed, stopped ? 0 : 3);
        if (stopped) {
            EXPECT_EQ(a->colX + a->cacheWidth, 12) << "the right edge is at the wall";
        }
        a->destroy();
        wall->destroy();
        engine->getGroup(movers)->removeChild(a.get());
        engine->getGroup(walls)->removeChild(wall.get());
    }
}

// Moves among several walls of one group, so that the walk meets only those near its path: at negative
// coordinates, leftwards, with an actor larger than the gaps, and from a tile grid with empty cells.
TEST_F(SimpleCollisionTest, MovesMeetTheObstacleOnTheirPathAmongMany) {
    struct Case {
        const char* name;
        double x, y; // top-left corner
        int w, h;
        double dx, dy;
        double colX, colY; // where the box ends
    };
    // Going left, the box stops at -40, the right edge of the wall at -45. Going right, it stops
    // where its own right edge reaches -45. The large actor's destination, -129.5..-29.5, covers
    // the walls at -80 and -45, and it must stop at the first on its way: -80 - 100 = -180.
    const Case cases[] = {
        {"leftwards at negative x", -30, -3, 10, 10, -12.5, 0, -40, -3},
        {"rightwards at negative x", -70, -3, 10, 10, 22.5, 0, -55, -3},
        {"a large actor", -200, -40, 100, 90, 70.5, 0, -180, -40},
        {"down onto a cell past empty ones", 200, -5, 10, 10, 0, 20.5, 200, 6},
        {"a free path between walls", -38, -3, 10, 10, 0, 9.5, -38, 6.5},
    };
    auto grid = std::make_shared<Grid>(320, 64, 16, 16);
    // Column 12 of row 1 covers x 192..208 and y 16..32, so a 10-px box coming down at x 200 rests
    // at y 6.
    grid->setTile(12, 1);
    auto ground = terrain(grid);
    std::vector<std::shared_ptr<Actor>> wallsMade;
    for (double left : {-80.0, -45.0, -20.0, 40.0}) {
        wallsMade.push_back(simple(left, -60, 5, 200, walls));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = simple(c.x, c.y, c.w, c.h);
        a->moveActorBy(c.dx, c.dy, false);
        EXPECT_EQ(a->colX, c.colX);
        EXPECT_EQ(a->colY, c.colY);
        // Only the mover goes; the walls and the terrain serve all cases.
        a->destroy();
        engine->getGroup(movers)->removeChild(a.get());
    }
}

TEST_F(SimpleCollisionTest, ADiagonalMoveResolvesXFirst) {
    auto a = simple(0, 0, 10, 10);
    auto block = simple(12, 12, 10, 10, walls);
    // The order shows in the result. With x first, 5..15 is free because the box is still above
    // the block, and then y stops at 7. With y first, the box would sink beside the block and x
    // would stop instead, giving origin (7, 10).
    a->moveActorBy(5, 5, false);
    EXPECT_EQ(a->realX, 10);
    EXPECT_EQ(a->realY, 7);
    EXPECT_EQ(a->ySpeed, 0);
    EXPECT_EQ(a->colY + a->cacheHeight, 12);
}

TEST_F(SimpleCollisionTest, MovesWithoutCollisionPassThrough) {
    auto a = simple(0, 0, 10, 10);
    auto wall = simple(12, -20, 10, 50, walls);
    a->moveActorTo(35, 5);
    EXPECT_EQ(a->realX, 35) << "the default moves test nothing";
    a->moveActorTo(5, 5);
    // The next move does ask for collision, so it is this flag alone that lets it through the
    // wall.
    a->collidable = false;
    a->moveActorBy(30, 0, false);
    EXPECT_EQ(a->realX, 35);
    a->collidable = true;
    a->moveActorTo(5, 5);
    // The actor is already at the target, so the distance is 0 and there is no direction to take;
    // the position must come out unchanged.
    a->moveActorTowards(5, 5, 10, false);
    EXPECT_EQ(a->realX, 5);
    // Three pixels towards 105 would be origin 8 with the right edge at 13, past the wall's edge
    // at 12.
    a->moveActorTowards(105, 5, 3, false);
    EXPECT_EQ(a->realX, 7);
    a->setXY(30, 0);
    EXPECT_EQ(a->realX, 35) << "without continuous collision setXY moves through";
    a->moveActorTo(5, 5);
    a->continuousCollision = true;
    // setXY takes the top-left corner, so 15 asks for origin 20.
    a->setXY(15, 0);
    EXPECT_EQ(a->realX, 7) << "stopped at the wall on the way";
}

TEST_F(SimpleCollisionTest, AWalkTooLongForItsStepsEndsAtItsDestination) {
    auto a = simple(0, 0, 10, 10);
    // At 9007199254740992 a double plus 1 is the same double, so a walk in one-pixel steps would
    // stop advancing and never arrive. The move must still return, and end exactly at the sum that
    // double arithmetic gives.
    for (const double distance : {9007199254740992.0, -1e300}) {
        a->moveActorTo(5, 5);
        a->moveActorBy(distance, 0, false, true);
        EXPECT_EQ(a->realX, 5 + distance);
    }
}

// A region that records who entered it.
class RecordingRegion : public com::vantrel::models::Region {
public:
    // Only notes the pointer, which does not own the actor. A walk finds the region at each step
    // inside it, so one actor may be noted several times.
    void addActor(physics::dynamics::PhActor* actor) override { entered.push_back(actor); }
    std::vector<physics::dynamics::PhActor*> entered;
};

// A region of 5 x 50 at x 12, from y -20, in the regions' group.
std::shared_ptr<RecordingRegion> stripRegion(Engine& engine) {
    auto region = std::make_shared<RecordingRegion>();
    region->region = true;
    // The region is not made by Actor::create, so the box that trials compare is set by hand, and
    // the shape and HITBOX below as well. Its mask is not solid and carries group -2, which the
    // movers test.
    region->colX = 12;
    region->colY = -20;
    region->cacheWidth = 5;
    region->cacheHeight = 50;
    auto area = std::make_shared<com::vantrel::models::collision::Hitbox>(5, 50, 0, 0, false, -2);
    region->setShape(area);
    region->HITBOX = area;
    engine.getGroup(-2)->addChild(region);
    return region;
}

TEST_F(SimpleCollisionTest, OnlyTheWalkEntersRegions) {
    auto region = stripRegion(*engine);
    auto a = simple(0, 0, 10, 10);
    // A trial finds the region, 3..13 against 12..17, but does not enter it: entered is still
    // empty further down.
    EXPECT_EQ(a->collide(-2, 8, 5), region.get());
    a->moveActorBy(30, 0, false);
    EXPECT_TRUE(region->entered.empty()) << "the free destination was taken at once";
    a->resetReal(5, 5);
    a->moveActorBy(30, 0, false, true);
    EXPECT_FALSE(region->entered.empty());
    EXPECT_EQ(region->entered.front(), a.get());
    EXPECT_EQ(a->realX, 35) << "a region stops nobody";
    // Within a pixel too, only the walk enters: a move whose destination is free passes by.
    region->entered.clear();
    // The destination 2.3..12.3 does overlap the region from 12 on. It counts as free all the
    // same, because nothing solid is there, so no walk follows.
    a->resetReal(6.5, 5);
    a->moveActorBy(0.8, 0, false);
    EXPECT_TRUE(region->entered.empty());
    EXPECT_DOUBLE_EQ(a->realX, 7.3);
    engine->getGroup(-2)->removeChild(region.get());
}

TEST_F(SimpleCollisionTest, MovesWithinAPixelStopAtTheWallAsLongerOnes) {
    auto a = simple(0, 0, 10, 10);
    auto wall = simple(12, -20, 1, 50, walls);
    a->moveActorBy(0.75, 0, false);
    EXPECT_EQ(a->realX, 5.75) << "free";
    EXPECT_EQ(a->collisionsCount, 0);
    // From 5.75 this would put the right edge at 12.25, so the actor stops with it at 12.
    a->moveActorBy(1.5, 0, false);
    EXPECT_EQ(a->realX, 7);
    a->xSpeed = 3;
    // Each of these moves starts flush and is blocked at once. The pair keeps a single live event
    // however often it is hit, and the speed is set again each time to see it zeroed.
    for (const double d : {0.25, 1.0, 0.5}) {
        SCOPED_TRACE(d);
        a->moveActorBy(d, 0, false);
        EXPECT_EQ(a->realX, 7) << "still flush";
        EXPECT_EQ(a->xSpeed, 0);
        EXPECT_EQ(a->collisionsCount, 1);
        ASSERT_NE(a->simpleCollisions.get(0), nullptr);
        EXPECT_TRUE(a->simpleCollisions.get(0)->thisFromRight);
        EXPECT_FALSE(a->simpleCollisions.get(0)->remove);
        a->xSpeed = 3;
    }
    a->moveActorBy(-0.5, 0, false);
    EXPECT_EQ(a->realX, 6.5) << "away from the wall";
}

TEST_F(SimpleCollisionTest, SetXAsksForTheWholePixelStepAndTheCentreIsUnrounded) {
    auto a = simple(0, 0, 15, 10);
    a->resetReal(20, 5);
    // Half the width is 7.5, but setX counts it as 7, so corner 10 means origin 17 and a step of
    // -3. With 7.5 the step would be -2.5 and the actor would end at 17.5.
    a->setX(10);
    EXPECT_EQ(a->realX, 17) << "7 + 10 - 20 = -3";
    a->resetReal(12.5, 5);
    EXPECT_EQ(a->getXCenter(), 12.5);
}

TEST_F(SimpleCollisionTest, TheListenerHearsTheEventOfAMoveIntoAWall) {
    auto a = simple(0, 0, 10, 10);
    auto wall = simple(12, -20, 10, 50, walls);
    std::vector<std::shared_ptr<Collision>> heard;
    // The count is a field of its own, so it is raised by hand along with adding to the list.
    a->collisionListenerCount = 1;
    a->collisionListeners.push(Dynamic::newFunction([&](runtime::Args args) -> Dynamic {
        heard.push_back(args[0].objectAs<Collision>());
        return {};
    }));
    a->xSpeed = 100;
    // A single update moves the actor, stores the event and calls the listener, so the stop at the
    // wall is heard in the same update.
    a->innerUpdate(10, false);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]->otherActor, wall.get());
    EXPECT_TRUE(heard[0]->thisFromRight);
    EXPECT_TRUE(heard[0]->solidCollision);
    EXPECT_EQ(Actor::lastCollided, wall.get());
    EXPECT_EQ(a->xSpeed, 0);
    EXPECT_EQ(a->colX + a->cacheWidth, 12);
    // Without a move the event stands and is heard again; a move away drops it unheard.
    a->innerUpdate(10, false);
    EXPECT_EQ(heard.size(), 2u);
    a->xSpeed = -100;
    a->innerUpdate(10, false);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(a->collisionsCount, 0);
}

// A blocked move tests its destination and then its walk's first step: the masks keep what the
// destination's test wrote where the step's test writes nothing, and the step's writes last. Here the two
// points meet different members of a wall, or different cells of a grid of 1-px tiles.
TEST_F(SimpleCollisionTest, ABlockedMoveLeavesTheMasksAsItsDestinationAndThenItsFirstStep) {
    {
        SCOPED_TRACE("a wall of two members");
        auto a = simple(0, 0, 10, 10);
        // Members in order: [11, 12) meets only the destination's box (2..12), [10, 11) the step's (1..11).
        auto wall = simple(10, 0, 2, 10, walls, {rect(1, 10, 1, 0), rect(1, 10, 0, 0)});
        auto* list = dynamic_cast<Masklist*>(wall->shape().get());
        ASSERT_NE(list, nullptr);
        auto far = list->getMask(0);
        auto near = list->getMask(1);
        // The actor is flush from the start, so both the destination and the first step are
        // blocked and it stays where it is; only what the masks remember shows which trials ran.
        a->moveActorBy(1.5, 0, false);
        EXPECT_EQ(a->colX, 0) << "flush at the near member";
        // The step's box does not reach this member, so what the destination's trial wrote here
        // stands. The list is written by both trials and therefore shows the later one.
        EXPECT_EQ(far->lastCheckedMask, far.get()) << "the destination's test";
        EXPECT_EQ(far->lastBounds, (platform::geom::Rectangle{11, 0, 1, 10}));
        EXPECT_EQ(list->lastCheckedMask, near.get()) << "the step's test, last";
        EXPECT_EQ(list->lastBounds, (platform::geom::Rectangle{10, 0, 1, 10}));
        a->destroy();
        wall->destroy();
        engine->getGroup(movers)->removeChild(a.get());
        engine->getGroup(walls)->removeChild(wall.get());
    }
    {
        SCOPED_TRACE("a grid of 1-px tiles");
        auto grid = std::make_shared<Grid>(64, 32, 1, 1);
        // Columns 10 to 19 are solid, so the filled part ends at x 20, where the actor's left edge
        // stands.
        grid->setRect(10, 0, 10, 32);
        auto ground = terrain(grid);
        auto a = simple(20, 5, 10, 10);
        // Leftwards by 1.5: the destination's box starts in column 18, the step's in column 19.
        a->moveActorBy(-1.5, 0, false);
        EXPECT_EQ(a->colX, 20);
        EXPECT_EQ(grid->lastBounds, (platform::geom::Rectangle{19, 5, 1, 1}));
        // The rectangle is shared scratch space, so it must be read before another trial writes to
        // it.
        EXPECT_EQ(com::vantrel::utils::Utils::rect()->x, 19) << "the scratch rectangle of the last test";
        EXPECT_EQ(com::vantrel::utils::Utils::rect()->y, 5);
        const auto* list = dynamic_cast<Masklist*>(a->shape().get());
        ASSERT_NE(list, nullptr);
        // The mover's own masks remember the group they were last tested against, in the list as
        // well as in its member.
        EXPECT_EQ(list->getMask(0)->lastColID, terrainGroup);
        EXPECT_EQ(list->lastColID, terrainGroup);
    }
}

// A region that, when an actor enters it, puts a wall elsewhere or moves another actor with collision.
class MovingRegion : public com::vantrel::models::Region {
public:
    void addActor(physics::dynamics::PhActor*) override {
        // Runs again at each step inside the region, which changes nothing, since the wall is put
        // at the same x each time.
        if (wall) {
            wall->resetReal(x, wall->realY);
        }
        // Only at the first entry: the walk finds the region at each step inside it.
        if (Actor* once = std::exchange(mover, nullptr)) {
            once->moveActorBy(1, 0, false);
        }
    }
    // Neither pointer owns its actor; the test has to keep both alive while the region may be
    // entered.
    Actor* wall = nullptr;
    double x = 0;
    Actor* mover = nullptr;
};

// A move takes what it may meet, and how its masks meet theirs, as the scene stands when it starts: the next
// move sees a wall's rectangle where it is then, and a region entered on the way, whose code may move
// things, leaves the rest of the move to look at the scene as it is.
TEST_F(SimpleCollisionTest, AMoveMeetsTheSceneAsItStandsThen) {
    {
        SCOPED_TRACE("a wall's rectangle moved between two moves");
        auto a = simple(0, 0, 10, 10);
        auto wall = simple(12, -20, 4, 50, walls);
        a->moveActorBy(1.5, 0, false);
        EXPECT_EQ(a->realX, 6.5) << "the wall stands 2 px off";
        auto* list = dynamic_cast<Masklist*>(wall->shape().get());
        ASSERT_NE(list, nullptr);
        auto member = std::dynamic_pointer_cast<Hitbox>(list->getMask(0));
        ASSERT_NE(member, nullptr);
        // Shifts the 4-px rectangle to 9..13 while the wall actor itself stays at 12, so a move
        // that relied on what the previous one had worked out would miss the change. The mover at
        // 1.5..11.5 already overlaps it and ends 2.5 px further left.
        member->setX(-3);
        a->xSpeed = 3;
        a->moveActorBy(1.5, 0, false);
        EXPECT_EQ(a->colX + a->cacheWidth, 9) << "flush against the rectangle where it is now";
        EXPECT_EQ(a->xSpeed, 0);
        a->destroy();
        wall->destroy();
        engine->getGroup(movers)->removeChild(a.get());
        engine->getGroup(walls)->removeChild(wall.get());
    }
    // A region in the path from x 11 to 13.
    auto region = std::make_shared<MovingRegion>();
    region->region = true;
    region->colX = 11;
    region->colY = -20;
    region->cacheWidth = 2;
    region->cacheHeight = 50;
    auto area = rect(2, 50, 0, 0, false, -2);
    region->setShape(area);
    region->HITBOX = area;
    engine->getGroup(-2)->addChild(region);
    {
        SCOPED_TRACE("a wall moved into the path by the region");
        auto a = simple(0, 0, 10, 10);
        auto wall = simple(100, -20, 4, 50, walls);
        region->wall = wall.get();
        // This is an origin: less half the width of 4, it puts the wall's left edge at 14.
        region->x = 16;
        a->xSpeed = 3;
        // The sweep is needed because only a walk enters regions. When the move starts the wall is
        // at 100, far from the path, so a walk that kept to the obstacles found at the start would
        // run on to 8..18.
        a->moveActorBy(8, 0, false, true);
        EXPECT_EQ(wall->colX, 14) << "moved as the actor entered the region";
        EXPECT_EQ(a->colX + a->cacheWidth, 14) << "stopped at the wall where it stands now";
        EXPECT_EQ(a->xSpeed, 0);
        // Cleared before the wall is destroyed, since the next block enters the same region again.
        region->wall = nullptr;
        a->destroy();
        wall->destroy();
        engine->getGroup(movers)->removeChild(a.get());
        engine->getGroup(walls)->removeChild(wall.get());
    }
    {
        SCOPED_TRACE("another actor moved by the region");
        auto a = simple(0, 0, 10, 10);
        auto wall = simple(16, -20, 4, 50, walls);
        // Of the walls' group, which meets only the movers.
        auto other = simple(200, 200, 10, 10, walls);
        region->mover = other.get();
        a->xSpeed = 3;
        // The other actor's move runs in the middle of this walk and tests the movers, not the
        // walls. If the walk went on with what that inner move had gathered, it would miss the
        // wall at 16 and end at 8..18.
        a->moveActorBy(8, 0, false, true);
        EXPECT_EQ(other->colX, 201) << "moved freely";
        EXPECT_EQ(a->colX + a->cacheWidth, 16) << "the rest of the walk still meets its own groups";
        EXPECT_EQ(a->xSpeed, 0);
    }
    engine->getGroup(-2)->removeChild(region.get());
}

// An event from the pool serves the next pair as a new one would, with that pair's groups and not those of
// the pair it served before, also where no mask of the mover gives them.
TEST_F(SimpleCollisionTest, APooledEventShowsOnlyItsOwnPair) {
    struct Case {
        const char* name;
        // Makes the second pair and moves the mover into it; gives the mover and the other party.
        std::function<std::pair<std::shared_ptr<Actor>, std::shared_ptr<Actor>>()> meet;
        // The groups that the second event must show; 0 where no group is filled in.
        int groupA;
        int groupB;
    };
    const Case cases[] = {
        {"a mover without a mask",
         [&] {
             auto mover = simple(0, 0, 10, 10);
             auto wall = simple(12, -20, 10, 50, walls);
             // With both shapes gone only the boxes meet, so no mask supplies a group. The event
             // must then read 0 and not the movers' group that the first pair left in it.
             mover->setShape(nullptr);
             wall->setShape(nullptr);
             mover->moveActorBy(5, 0, false);
             return std::make_pair(mover, wall);
         },
         0, 0},
        {"a region entered",
         [&] {
             auto region = stripRegion(*engine);
             auto mover = simple(0, 0, 10, 10);
             // Origin 12 gives the box 7..17 over the region at 12..17. The trial fills
             // collidedList and the next call makes the event from it, without any move.
             mover->collideInto(-2, 12, 5, mover->collidedList);
             mover->getAllCollisionInfo(1, 0);
             return std::make_pair(mover, std::shared_ptr<Actor>(region));
         },
         0, 0},
        {"terrain",
         [&] {
             auto ground = cornerTerrain();
             auto mover = simple(0, 0, 10, 10);
             mover->moveActorBy(8, 0, false);
             return std::make_pair(mover, ground);
         },
         movers, terrainGroup},
    };
    const auto leave = [&](const std::shared_ptr<Actor>& actor) {
        actor->destroy();
        engine->getGroup(actor->groupID)->removeChild(actor.get());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first pair: the mover's mask against a wall gives the groups.
        auto a = simple(0, 0, 10, 10);
        auto wall = simple(12, -20, 10, 50, walls);
        a->moveActorBy(5, 0, false);
        std::shared_ptr<Collision> event = a->simpleCollisions.get(0);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->groupA, movers);
        EXPECT_NE(event->groupB, 0);
        // Marks the events, after which both tables drop theirs. Links between events do not own,
        // so the test is then the only owner, as the use count confirms before the event goes back
        // to the pool.
        a->clearCollisionInfoList();
        a->disposeRemovedCollisionInfo();
        wall->disposeRemovedCollisionInfo();
        leave(a);
        leave(wall);
        ASSERT_EQ(event.use_count(), 1);
        // Given back as the dispatch gives back a mirror it took.
        Collision::recycle(event);
        const auto [mover, other] = c.meet();
        ASSERT_GE(mover->collisionsCount, 1);
        const std::shared_ptr<Collision> second = mover->simpleCollisions.get(0);
        // Without this the group checks would prove nothing, as a newly made event would pass them
        // too.
        ASSERT_EQ(second, event) << "the pooled event serves";
        EXPECT_EQ(second->groupA, c.groupA);
        EXPECT_EQ(second->groupB, c.groupB);
        leave(mover);
        leave(other);
    }
}

} // namespace
