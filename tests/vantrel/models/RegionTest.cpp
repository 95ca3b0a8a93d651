/*
 * Exercises a region from its construction out of physics shapes, through placing and resizing, to
 * the reports of actors entering and leaving, mouse states and destruction. The fixture builds
 * regions and movable actors and attaches listeners that write signed actor IDs into one shared
 * log. Tests put actors in or out by direct calls or by letting the world's contacts do it, then
 * run an update, because entries and exits wait in the region until then, and compare the log.
 * Body positions and shapes are in units of 10 pixels, while locations and sizes are in pixels.
 */
#include "com/vantrel/models/Region.h"

#include "actor/ActorTestSupport.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/models/collision/Mask.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhContactEdge.h"

#include <gtest/gtest.h>

using namespace test;
using com::vantrel::Input;
using com::vantrel::models::Region;
using runtime::Dynamic;

namespace {

// Coordinates are physics units relative to the body's origin, so boxAt(-1, -0.5, 1, 0.5) is a box
// of 20 x 10 pixels centred on the body. The corners go round the box in order, starting at (left,
// top).
std::shared_ptr<PhPolygonShape> boxAt(double left, double top, double right, double bottom) {
    auto shape = std::make_shared<PhPolygonShape>();
    const std::vector<PhVec2> corners = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    shape->setAsArray(corners);
    return shape;
}

std::shared_ptr<PhCircleShape> circleOf(double radius) {
    return std::make_shared<PhCircleShape>(radius);
}

class RegionTest : public ActorTest {
protected:
    // Regions go before the base class tears down, as they were built on its engine. Some tests
    // have already destroyed their region, so destroy() has to bear a second call. NO_PHYSICS is
    // static and would otherwise carry over into the next test; it is reset after the loop, so the
    // regions are destroyed under the setting the test left.
    void TearDown() override {
        for (const auto& r : regions) {
            r->destroy();
        }
        regions.clear();
        Engine::NO_PHYSICS = false;
        ActorTest::TearDown();
    }

    std::shared_ptr<Region> regionOf(const Region::ShapeList& shapes, double x = 0, double y = 0,
                                     std::optional<platform::geom::Rectangle> bounds = std::nullopt) {
        // The list shares ownership, which keeps the region alive after the test body ends so that
        // TearDown can still destroy it.
        auto r = std::make_shared<Region>(engine, x, y, shapes, bounds);
        regions.push_back(r);
        return r;
    }
    // A region of w x h pixels with its top-left corner at (x, y).
    std::shared_ptr<Region> boxRegion(double x, double y, double w, double h) {
        // Dividing by 20 halves the size and turns pixels into units: 20 x 10 pixels give a box
        // from (-1, -0.5) to (1, 0.5). Since the box is centred on the body, setLocation is what
        // brings its corner to (x, y).
        auto r = regionOf({boxAt(-w / 20, -h / 20, w / 20, h / 20)});
        r->setLocation(x, y);
        return r;
    }
    // Entries and exits as "+ID" and "-ID".
    void listen(Region& r) {
        // Makes one listener per sign. It captures the fixture, so the listener must not be called
        // once the test object is gone. An argument that holds no actor is logged as -100, which
        // can't be mistaken for a real ID in the expected lists.
        auto record = [this](const char* sign) {
            return Dynamic::newFunction([this, sign](runtime::Args args) -> Dynamic {
                const auto actor = Actor::fromValue(args[0]);
                log.push_back(sign + std::to_string(actor ? actor->ID : -100));
                return {};
            });
        };
        r.whenActorEntersListeners.push(record("+"));
        r.whenActorExitsListeners.push(record("-"));
    }
    // A 20 x 20 dynamic actor whose top-left corner is at (x, y).
    std::shared_ptr<Actor> mover(double x, double y) {
        auto actor = plain(0, Actor::ShapeArg{Actor::ShapePtr(boxAt(-1, -1, 1, 1))});
        // With gravity ignored the actor stays where the test puts it while the world steps.
        actor->body->setIgnoreGravity(true);
        // The body sits at the centre of the 20-pixel box, hence the added 10: mover(50, 100) puts
        // it at (6, 11) units, covering pixels 50 to 70 across and 100 to 120 down.
        actor->body->setPosition(PhVec2((x + 10) / 10, (y + 10) / 10));
        return actor;
    }

    std::vector<std::shared_ptr<Region>> regions;
    // Entries and exits go into the same list, so a comparison also checks their order relative to
    // one another.
    std::vector<std::string> log;
};

// --- Construction ---

TEST_F(RegionTest, ShapesGiveTheSizeAndTheSensorFixtures) {
    struct Row {
        const char* name;
        Region::ShapeList shapes;
        bool circle;
        double width;
        double height;
        int fixtures;
    };
    // The first shape gets a second fixture, so one box has 2 and two pieces have 3, while a
    // circle keeps 1. The two pieces span 2.26 x 1 units, which is 22.6 x 10 pixels and rounds to
    // 23 x 10. The circle's radius of 0.455 gives 9.1 pixels with no rounding. An empty list still
    // yields a body with one fixture, but a size of 0.
    const std::vector<Row> rows = {
        {"one box, its first shape twice", {boxAt(-1, -0.5, 1, 0.5)}, false, 20, 10, 2},
        {"two pieces: the box around both, rounded",
         {boxAt(0, 0, 1.04, 1), boxAt(1.04, 0, 2.26, 0.5)},
         false,
         23,
         10,
         3},
        {"a circle: its diameter, not rounded", {circleOf(0.455)}, true, 9.1, 9.1, 1},
        {"no shape: a pixel box and no size", {}, false, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto r = regionOf(row.shapes, 50, 60);
        EXPECT_EQ(r->isCircle, row.circle);
        EXPECT_DOUBLE_EQ(r->regionWidth, row.width);
        EXPECT_DOUBLE_EQ(r->regionHeight, row.height);
        EXPECT_DOUBLE_EQ(r->originalWidth, row.width);
        EXPECT_DOUBLE_EQ(r->cacheHeight, row.height);
        EXPECT_EQ(r->getWidth(), r->regionWidth);
        ASSERT_NE(r->body, nullptr);
        EXPECT_EQ(fixtureCount(r->body), row.fixtures);
        // Contact handling depends on both: a sensor reports overlaps without pushing bodies
        // apart, and the user data leads from a fixture back to its region.
        for (const PhFixture* f = r->body->getFixtureList(); f; f = f->getNext()) {
            EXPECT_TRUE(f->isSensor());
            EXPECT_EQ(f->getUserData(), r.get());
        }
        EXPECT_EQ(r->ID, -1);
        EXPECT_EQ(r->groupID, -2);
        EXPECT_EQ(r->body->groupID, -2);
        EXPECT_TRUE(r->isRegion());
        EXPECT_TRUE(r->alwaysSimulate);
        EXPECT_FALSE(r->solid);
        EXPECT_EQ(r->name(), "Region");
        EXPECT_EQ(r->body->getType(), PhBody::ph_dynamicBody);
        EXPECT_FALSE(r->body->isAwake());
        EXPECT_TRUE(r->body->isIgnoringGravity());
        EXPECT_TRUE(r->body->isFixedRotation());
        // The constructor places the body's origin at the given point, so x = 50 becomes 5 units.
        // This differs from setLocation, which places the corner.
        EXPECT_EQ(r->body->getPosition().x, 5);
        EXPECT_EQ(r->copy, row.shapes.empty() ? nullptr : row.shapes.front());
    }
}

TEST_F(RegionTest, WithoutPhysicsTheBoundsGiveTheSize) {
    Engine::NO_PHYSICS = true;
    // The shape would give 20 x 20, but without a body the size comes from the bounds: 20.5 is
    // rounded to 21, and -9.4 loses its sign and becomes 9.
    auto r = regionOf({boxAt(-1, -1, 1, 1)}, 30, 40, platform::geom::Rectangle{0, 0, 20.5, -9.4});
    EXPECT_EQ(r->body, nullptr);
    EXPECT_EQ(r->regionWidth, 21);
    EXPECT_EQ(r->regionHeight, 9);
    EXPECT_EQ(r->originalWidth, 21);
    EXPECT_EQ(r->currOffset.x, -10.5);
    EXPECT_EQ(r->currOffset.y, -4.5);
    EXPECT_EQ(r->realX, 30);
    // Half of 21 is cut to 10 and half of 9 to 4, while the offsets keep their halves, so colX
    // ends at 30.5 and colY at 40.5 instead of exactly on the position.
    EXPECT_EQ(r->colX, 30 - 10 + 10.5);
    EXPECT_EQ(r->colY, 40 - 4 + 4.5);
    EXPECT_FALSE(r->isCircle);
    EXPECT_TRUE(r->simpleBounds.has_value());
}

// --- Placement and size ---

TEST_F(RegionTest, PlacementIsByTheCorner) {
    auto r = boxRegion(0, 0, 20, 10);
    // The body goes to the corner plus half the size: 7 + 10 = 17 and 3 + 5 = 8 pixels. getX and
    // getY undo that and give the corner again.
    r->setLocation(7, 3);
    EXPECT_DOUBLE_EQ(r->body->getPosition().x * 10, 17);
    EXPECT_DOUBLE_EQ(r->body->getPosition().y * 10, 8);
    EXPECT_DOUBLE_EQ(r->getX(), 7);
    EXPECT_DOUBLE_EQ(r->getY(), 3);
    // follow: the centre on the other's position plus half its box.
    auto other = plain();
    other->realX = 40;
    other->realY = 50;
    other->cacheWidth = 16;
    other->cacheHeight = 8;
    // The target is 40 + 16 / 2 = 48 and 50 + 8 / 2 = 54, taken from the actor's position and
    // cached size, not from its body.
    r->follow(other.get());
    EXPECT_DOUBLE_EQ(r->body->getPosition().x * 10, 48);
    EXPECT_DOUBLE_EQ(r->body->getPosition().y * 10, 54);
}

TEST_F(RegionTest, ResizingKeepsTheCorner) {
    auto box = boxRegion(10, 20, 20, 10);
    // Keeping the corner at (10, 20) means the body has to move: its centre goes from (20, 25) to
    // (30, 35) pixels. The two fixtures of the original box are replaced by a single new one,
    // which must again be a sensor.
    box->setRegionSize(40, 30);
    EXPECT_DOUBLE_EQ(box->regionWidth, 40);
    EXPECT_DOUBLE_EQ(box->cacheHeight, 30);
    EXPECT_DOUBLE_EQ(box->getX(), 10);
    EXPECT_DOUBLE_EQ(box->getY(), 20);
    ASSERT_EQ(fixtureCount(box->body), 1);
    const PhFixture* f = box->body->getFixtureList();
    EXPECT_TRUE(f->isSensor());
    EXPECT_EQ(f->groupID, -1000);
    EXPECT_EQ(f->getDensity(), 0);
    EXPECT_EQ(f->getFriction(), 0.2);
    box->resetSize();
    EXPECT_DOUBLE_EQ(box->regionWidth, 20);
    EXPECT_DOUBLE_EQ(box->getX(), 10);

    auto round = regionOf({circleOf(0.5)});
    // A diameter of 30 pixels is a radius of 15, or 1.5 units.
    round->setRegionDiameter(30);
    EXPECT_DOUBLE_EQ(round->regionWidth, 30);
    EXPECT_DOUBLE_EQ(round->body->getFixtureList()->getShape()->m_radius, 1.5);
    // A circle takes its radius from the width, 20 pixels giving 1 unit. The height of 8 is
    // recorded but doesn't shape the fixture.
    round->setRegionSize(20, 8);
    EXPECT_DOUBLE_EQ(round->regionHeight, 8);
    EXPECT_DOUBLE_EQ(round->body->getFixtureList()->getShape()->m_radius, 1);

    // Without a body only the location is applied again.
    Engine::NO_PHYSICS = true;
    auto simple = regionOf({}, 30, 40, platform::geom::Rectangle{0, 0, 20, 10});
    simple->setRegionSize(50, 50);
    EXPECT_EQ(simple->regionWidth, 20);
}

// --- Entries and exits ---

TEST_F(RegionTest, EntriesAndExitsAreReportedInTheNextUpdate) {
    struct Row {
        const char* name;
        const char* before; // done and reported first
        const char* moves;  // "+a" enters a, "-a" a leaves
        std::vector<std::string> reported;
        const char* inside; // who is contained afterwards
    };
    // The rows show that the two directions don't cancel alike. Leaving after an unreported entry
    // still reports both, so a brief visit isn't lost, whereas returning after an unreported exit
    // wipes that exit and reports nothing. Entries come out before exits, and several of one kind
    // come out in reverse order of arrival.
    const std::vector<Row> rows = {
        {"in and out within one step: both, entry first", "", "+a-a", {"+1", "-1"}, ""},
        {"out and in again: neither", "+a", "-a+a", {}, "a"},
        {"several entries: the last first", "", "+a+b+c", {"+3", "+2", "+1"}, "abc"},
        {"several exits: the last first", "+a+b", "-a-b", {"-2", "-1"}, ""},
        {"an entry twice counts once", "", "+a+a", {"+1"}, "a"},
        {"an exit twice counts once", "+a", "-a-a", {"-1"}, ""},
        {"an exit of an actor never inside is reported", "", "-b", {"-2"}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto r = regionOf({boxAt(-1, -1, 1, 1)}, 500, 500);
        listen(*r);
        // Starting the IDs afresh makes a, b and c the actors 1, 2 and 3 in each row, which the
        // expected strings rely on.
        nextID = 1;
        std::vector<std::shared_ptr<Actor>> actors = {plain(), plain(), plain()};
        const auto apply = [&](const std::string& moves) {
            // Moves are read two characters at a time, a sign and a letter, so "-b" removes
            // actors[1], whose ID is 2. Containment changes at once; the reports wait for
            // innerUpdate.
            for (std::size_t i = 0; i + 1 < moves.size(); i += 2) {
                Actor* actor = actors[static_cast<std::size_t>(moves[i + 1] - 'a')].get();
                if (moves[i] == '+') {
                    r->addActor(actor);
                    EXPECT_TRUE(r->containsActor(actor));
                } else {
                    r->removeActor(actor);
                    EXPECT_FALSE(r->containsActor(actor));
                }
            }
        };
        // The starting state is applied and its reports are flushed and cleared, so the log
        // afterwards holds just what the row's own moves caused.
        apply(row.before);
        r->innerUpdate(10, true);
        log.clear();
        apply(row.moves);
        r->innerUpdate(10, true);
        EXPECT_EQ(log, row.reported);
        for (std::size_t i = 0; i < actors.size(); ++i) {
            const bool expected =
                std::string(row.inside).find(static_cast<char>('a' + i)) != std::string::npos;
            EXPECT_EQ(r->containsActor(actors[i].get()), expected) << "actor " << i;
        }
        // Reported once.
        log.clear();
        r->innerUpdate(10, true);
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(RegionTest, NullActorsAndUnregisteredOnesAreIgnored) {
    auto r = regionOf({boxAt(-1, -1, 1, 1)});
    listen(*r);
    auto stranger = plain();
    // An ID of -1 marks an actor as not registered. Adding it must not make it contained, and
    // removing it must not queue an exit, unlike a registered actor that was never inside.
    stranger->ID = -1;
    r->addActor(nullptr);
    r->addActor(stranger.get());
    r->removeActor(stranger.get());
    r->innerUpdate(10, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(r->getContainedActors().size(), 0);
    EXPECT_FALSE(r->containsActor(nullptr));
}

// Without physics: a simple actor of 10 x 10 pixels with its top-left corner at (x, y), known to the engine.
std::shared_ptr<Actor> simpleAt(std::shared_ptr<Actor> actor, double x, double y) {
    actor->cacheWidth = actor->cacheHeight = 10;
    // resetReal takes the centre, so half of the 10-pixel size is added to the corner.
    actor->resetReal(x + 5, y + 5);
    return actor;
}

// With no world to end contacts, the region has to check its contained actors itself during an
// update. An actor whose mask no longer meets the region's is reported as leaving, and one the
// engine can't find by ID is dropped silently.
TEST_F(RegionTest, WithoutPhysicsActorsWhoseMasksNoLongerMeetLeaveInTheNextUpdate) {
    Engine::NO_PHYSICS = true;
    auto r = engine->createBoxRegion(0, 0, 40, 40);
    ASSERT_NE(r->HITBOX, nullptr);
    EXPECT_EQ(r->HITBOX->groupID, -2);
    EXPECT_FALSE(r->HITBOX->solid);
    listen(*r);
    auto stays = simpleAt(plain(1), 5, 5);
    auto goes = simpleAt(plain(1), 25, 25);
    // Known to the engine at first, then not: dropped without a report.
    auto forgotten = simpleAt(plain(1), 10, 10);
    for (const auto& actor : {stays, goes, forgotten}) {
        engine->allActors.set(actor->ID, actor);
        r->addActor(actor.get());
    }
    r->innerUpdate(10, true);
    EXPECT_EQ(log.size(), 3u);
    log.clear();
    engine->allActors.remove(forgotten->ID);
    // Moved so that the boxes only share an edge: out.
    goes->resetReal(45, 25);
    r->innerUpdate(10, true);
    EXPECT_EQ(log, std::vector<std::string>{"-" + std::to_string(goes->ID)});
    EXPECT_TRUE(r->containsActor(stays.get()));
    EXPECT_FALSE(r->containsActor(goes.get()));
    EXPECT_FALSE(r->containsActor(forgotten.get()));
    for (const auto& actor : {stays, goes}) {
        engine->allActors.remove(actor->ID);
    }
}

TEST_F(RegionTest, DestroyingEmptiesTheRegionsLists) {
    auto r = boxRegion(0, 0, 40, 40);
    listen(*r);
    auto actor = mover(10, 10);
    step();
    ASSERT_TRUE(r->containsActor(actor.get()));
    // The link between actor and region is held on both sides, so destroying the region must also
    // clear the actor's contacts; otherwise the actor would keep entries for a region that no
    // longer exists.
    r->destroy();
    EXPECT_EQ(r->whenActorEntersListeners.length(), 0);
    EXPECT_EQ(r->whenActorExitsListeners.length(), 0);
    EXPECT_TRUE(r->justAdded.empty());
    EXPECT_TRUE(r->justRemoved.empty());
    EXPECT_FALSE(r->containsActor(actor.get()));
    EXPECT_TRUE(actor->regionContacts.empty());
}

TEST_F(RegionTest, TheWorldsContactsMoveActorsInAndOut) {
    auto r = boxRegion(0, 0, 40, 40);
    // The engine updates the region only once it is added, so a single engine->update both steps
    // the world and delivers the reports.
    engine->addRegion(r);
    listen(*r);
    // Inside the screen, where the world keeps bodies active.
    auto actor = mover(50, 100);
    engine->update(10);
    EXPECT_TRUE(log.empty());
    actor->body->setPosition(PhVec2(2, 2));
    engine->update(10);
    EXPECT_EQ(log, std::vector<std::string>{"+" + std::to_string(actor->ID)});
    EXPECT_TRUE(r->containsActor(actor.get()));
    log.clear();
    // This is (60, 110) pixels, the place where the actor started, well clear of the 40 x 40
    // region.
    actor->body->setPosition(PhVec2(6, 11));
    engine->update(10);
    EXPECT_EQ(log, std::vector<std::string>{"-" + std::to_string(actor->ID)});
    EXPECT_FALSE(r->containsActor(actor.get()));
}

TEST_F(RegionTest, AResizeOverAnActorInsideReportsNothing) {
    auto r = boxRegion(0, 0, 40, 40);
    engine->addRegion(r);
    listen(*r);
    auto actor = mover(10, 10);
    engine->update(10);
    log.clear();
    // Replacing the fixtures ends the old contacts, so the actor is out straight away. The next
    // step finds it touching the new fixture and adds it again, which cancels the waiting exit, as
    // in the "out and in again" case above.
    r->setRegionSize(60, 60);
    EXPECT_FALSE(r->containsActor(actor.get()));
    engine->update(10);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(r->containsActor(actor.get()));
}

TEST_F(RegionTest, ARecycledActorLeavesAtItsFirstContactEnd) {
    // The region's box has two fixtures, so the actor touches it twice.
    for (const bool recycled : {false, true}) {
        SCOPED_TRACE(recycled ? "recycled" : "live");
        auto r = boxRegion(0, 0, 40, 40);
        auto actor = mover(10, 10);
        step();
        ASSERT_TRUE(r->containsActor(actor.get()));
        ASSERT_EQ(actor->regionContacts.size(), 2u);
        actor->recycled = recycled;
        // Ends one of the two contacts by hand. A live actor is still held by the other and stays
        // contained; a recycled one is removed at once, without waiting for its remaining contact
        // to end.
        physics::dynamics::PhContactListener::ph_defaultListener.endContact(
            actor->regionContacts.begin()->second);
        EXPECT_EQ(r->containsActor(actor.get()), !recycled);
        actor->recycled = false;
        // Both rounds use the same spot, so this pair must be gone before the next one is created
        // there.
        actor->destroy();
        r->destroy();
    }
}

TEST_F(RegionTest, AnActorWhoseNewShapeStillOverlapsIsAddedAgain) {
    auto s = sprite(0);
    animation(*s, 0, "small", 10, 10, {box(0.5, 0.5)});
    animation(*s, 1, "large", 20, 20, {box(1, 1)});
    auto actor = actorWith(s, 10, 10);
    actor->body->setIgnoreGravity(true);
    auto r = boxRegion(0, 0, 40, 40);
    engine->addRegion(r);
    listen(*r);
    engine->update(10);
    ASSERT_EQ(log.size(), 1u);
    log.clear();
    // The switch swaps the actor's shape while it stands inside the region. Unlike after a region
    // resize, it is contained again before the next step, and the listeners hear of neither an
    // exit nor an entry.
    actor->switchAnimation("large");
    EXPECT_TRUE(r->containsActor(actor.get()));
    engine->update(10);
    EXPECT_TRUE(log.empty());
}

// Follows the mouse state through a full visit, one update per row: 1 on arrival, 2 while resting,
// 3 on the press, 4 while held, 5 on release, -1 on leaving and then 0. States 2 and 0 aren't sent
// to listeners, but 4 is sent again in each update while the button stays down.
TEST_F(RegionTest, MouseStates) {
    auto r = boxRegion(0, 0, 20, 20);
    std::vector<std::string> states;
    Engine::cameraX = Engine::cameraY = 0;
    struct Row {
        double x; // scene pixels
        bool pressed;
        bool down;
        bool released;
    };
    const std::vector<Row> steps = {
        {50, false, false, false}, // away, without listeners: nothing changes
        {5, false, false, false},  // comes over
        {6, false, false, false},  // stays: 2, silent
        {6, true, true, false},    // pressed
        {6, false, true, false},   // held
        {6, false, true, false},   // held
        {6, false, false, true},   // released
        {30, false, false, false}, // leaves
        {30, false, false, false}, // -1 becomes 0, silent
    };
    std::vector<int> seen;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i == 1) {
            r->mouseOverListeners.push(recorder(states, "m"));
        }
        // Input is in screen pixels, so scene positions are multiplied by the scale. With the
        // camera at 0 no further shift is needed.
        Input::mouseX = steps[i].x * Engine::SCALE;
        Input::mouseY = 5 * Engine::SCALE;
        Input::mousePressed = steps[i].pressed;
        Input::mouseDown = steps[i].down;
        Input::mouseReleased = steps[i].released;
        r->innerUpdate(10, true);
        seen.push_back(r->mouseState);
    }
    // These flags are static and would otherwise reach later tests as a pressed or released
    // button.
    Input::mousePressed = Input::mouseDown = Input::mouseReleased = false;
    EXPECT_EQ(states, (std::vector<std::string>{"m:1", "m:3", "m:4", "m:4", "m:5", "m:-1"}));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 4, 5, -1, 0}));
    // The left and top edges are in, the right edge out.
    Input::mouseY = 0;
    Input::mouseX = 0;
    EXPECT_TRUE(r->isMouseOver());
    Input::mouseX = 20 * Engine::SCALE;
    EXPECT_FALSE(r->isMouseOver());
}

} // namespace
