/*
 * Checks how sprite records become Sprite objects, reading each one through the data registry. The
 * helpers build animation and shape records, and readSprite stores them in a sprite of ID 7 and
 * fetches it. An animation keeps two maps under the shape's ID: simpleShapes with boxes in pixels,
 * and physicsShapes with fixtures in physics units. A second sprite needs a new GameFiles first,
 * because the registry keeps what it has read.
 */
#include "com/vantrel/io/SpriteReader.h"

#include "com/vantrel/models/actor/Sprite.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "vantrel/io/DataTestSupport.h"

using namespace datatest;
using com::vantrel::Data;
using com::vantrel::models::actor::Animation;
using com::vantrel::models::actor::Sprite;

namespace {

// A sheet of 100 x 50 in 3 columns and 2 rows gives frames of 33 x 25, the rest of 100 / 3 being
// dropped. Several expected values below depend on these numbers.
Dynamic animation(int id, const char* name, Dynamic shapes = array({}), Dynamic durations = array({})) {
    return map({{"id", id},
                {"name", name},
                {"width", 100},
                {"height", 50},
                {"across", 3},
                {"down", 2},
                {"numFrames", 6},
                {"originX", 4},
                {"originY", 5},
                {"durations", durations},
                {"shapes", shapes}});
}

// Call this before anything else asks for the registry, since a registry already read would not
// see the new file. The width of 999 is there to be ignored, and the default animation is 1, so
// callers supply an animation of that ID. The result is null if the record did not become a
// Sprite.
std::shared_ptr<Sprite> readSprite(GameFiles& files, Dynamic animations) {
    files.resources(array({record("JomSprite", {{"id", 7},
                                                {"name", "Fish"},
                                                {"atlasID", 2},
                                                {"defaultAnimation", 1},
                                                {"readableImages", true},
                                                {"width", 999},
                                                {"animations", animations}})}));
    return std::dynamic_pointer_cast<Sprite>(Data::get()->resources.get(7));
}

// Density, friction and restitution all differ, so a mix-up between them would show. The type name
// is open so that the same points can make a polygon or a wireframe.
Dynamic polygonShape(int id, const char* type, std::initializer_list<std::pair<double, double>> xy) {
    return map({{"id", id},
                {"groupID", 4},
                {"sensor", true},
                {"density", 2.0},
                {"friction", 0.5},
                {"restitution", 0.25},
                {"shape", record(type, {{"points", points(xy)}})}});
}

} // namespace

TEST(SpriteReader, AnimationsDurationsAndTheLaterOfOneID) {
    GameFiles files;
    auto sprite = readSprite(files, array({animation(1, "first", array({}), array({15, 19, 20, -5})),
                                           animation(2, "walk"), animation(1, "later")}));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->defaultAnimation, 1);
    EXPECT_TRUE(sprite->readableImages);
    // Three records but two entries: the second record of ID 1 took the place of the first, along
    // with its durations.
    ASSERT_EQ(sprite->animations.size(), 2);
    auto later = sprite->animations.get(1);
    EXPECT_EQ(later->animName, "later");
    EXPECT_EQ(later->parent, sprite.get());
    EXPECT_EQ(later->originX, 4);
    EXPECT_EQ(later->frameCount, 6);
    // The record's own width does not count: the default animation's frame does.
    EXPECT_EQ(sprite->get_width(), 33);

    files.traced.clear();
    // Constructing this clears the registry while the first set is still alive, so the next read
    // uses the new folder.
    GameFiles again;
    auto timed = readSprite(again, array({animation(1, "first", array({}), array({15, 19, 20, -5, 33}))}));
    // Durations fall to the multiple of 10 below, also for negative ones: 19 becomes 10, 20 stays,
    // and -5 becomes -10 rather than 0.
    EXPECT_EQ(timed->animations.get(1)->durations, (std::vector<int>{10, 10, 20, -10, 30}));
}

TEST(SpriteReader, ShapesBecomeBoxesAndFixtures) {
    // In these cases four points give a box, whether from a polygon or a wireframe, while three,
    // five or a circle give none. The box sits at the first point. In the second case the largest
    // x counts as 0, so -10 to -2 gives a width of 10 and not 8. A wireframe still gets a fixture,
    // but one without a shape.
    const struct {
        const char* name;
        Dynamic shape;
        bool box;
        int boxW, boxH, boxX, boxY;
        bool fixture;
        bool physicsShape;
    } cases[] = {
        {"box at the first point", polygonShape(3, "JomPolygon", {{10, 20}, {0, 20}, {0, 0}, {10, 0}}), true,
         10, 20, 10, 20, true, true},
        {"all x below 0 keep the maximum at 0",
         polygonShape(3, "JomPolygon", {{-10, 0}, {-2, 0}, {-2, 5}, {-10, 5}}), true, 10, 5, -10, 0, true,
         true},
        {"three points", polygonShape(3, "JomPolygon", {{0, 0}, {10, 0}, {10, 10}}), false, 0, 0, 0, 0, true,
         true},
        {"five points", polygonShape(3, "JomPolygon", {{0, 0}, {10, 0}, {12, 5}, {10, 10}, {0, 10}}), false,
         0, 0, 0, 0, true, true},
        {"circle",
         map({{"id", 3},
              {"shape", record("JomCircle", {{"radius", 5}, {"position", map({{"x", 1}, {"y", 2}})}})}}),
         false, 0, 0, 0, 0, true, true},
        {"wireframe of four points", polygonShape(3, "JomWireframe", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
         true, 10, 10, 0, 0, true, false},
        {"no shape record", map({{"id", 3}}), false, 0, 0, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh registry for each case, or every case after the first would see the first sprite
        // again.
        GameFiles files;
        auto sprite = readSprite(files, array({animation(1, "a", array({c.shape}))}));
        ASSERT_NE(sprite, nullptr);
        auto anim = sprite->animations.get(1);
        auto box = anim->simpleShapes.get(3);
        EXPECT_EQ(box != nullptr, c.box);
        // The check above does not stop the test when it fails, so the box is tested again before
        // it is used.
        if (box && c.box) {
            EXPECT_EQ(box->width(), c.boxW);
            EXPECT_EQ(box->height(), c.boxH);
            EXPECT_EQ(box->x(), c.boxX);
            EXPECT_EQ(box->y(), c.boxY);
        }
        auto fixture = anim->physicsShapes.get(3);
        EXPECT_EQ(fixture != nullptr, c.fixture);
        if (fixture) {
            // Code that takes a fixture from this map must allow for a null shape, as the
            // wireframe case shows.
            EXPECT_EQ(fixture->shape != nullptr, c.physicsShape);
        }
    }
}

// The polygon covers one whole frame, so its first vertex gives the offset of the frame's centre
// directly.
TEST(SpriteReader, FixturesTakeTheShapeRecordsValuesOnTheFrame) {
    GameFiles files;
    auto sprite = readSprite(
        files, array({animation(
                   1, "a", array({polygonShape(3, "JomPolygon", {{0, 0}, {33, 0}, {33, 25}, {0, 25}})}))}));
    auto anim = sprite->animations.get(1);
    auto fixture = anim->physicsShapes.get(3);
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->density, 2.0);
    EXPECT_EQ(fixture->friction, 0.5);
    EXPECT_EQ(fixture->restitution, 0.25);
    EXPECT_TRUE(fixture->isSensor);
    EXPECT_EQ(fixture->groupID, 4);
    // The shape record is marked as a sensor, so its box must not be solid.
    EXPECT_FALSE(anim->simpleShapes.get(3)->solid);
    // A 100 x 50 sheet of 3 x 2 frames: frames of 33 x 25, centred by whole pixels (-16, -12).
    auto* polygon = dynamic_cast<const physics::collision::shapes::PhPolygonShape*>(fixture->shape);
    ASSERT_NE(polygon, nullptr);
    // Half of 33 is taken as 16 and half of 25 as 12, so the corner (0, 0) lands at -16 / 10 and
    // -12 / 10. Using the sheet's 100 x 50 here would give -5 and -2.5.
    EXPECT_EQ(polygon->getVertices()[0].x, -1.6);
    EXPECT_EQ(polygon->getVertices()[0].y, -1.2);
}

// Dividing the sheet by 0 columns or rows is impossible, so the frame takes the full 40 x 20.
TEST(SpriteReader, SheetOfNoColumnsIsOneFrameOfTheWholeSheet) {
    GameFiles files;
    auto anim =
        map({{"id", 1},
             {"width", 40},
             {"height", 20},
             {"across", 0},
             {"down", 0},
             {"numFrames", 1},
             {"shapes", array({map({{"id", 3}, {"shape", record("JomCircle", {{"radius", 10}})}})})}});
    auto sprite = readSprite(files, array({anim}));
    auto animation = sprite->animations.get(1);
    EXPECT_EQ(animation->frameWidth, 40);
    EXPECT_EQ(animation->frameHeight, 20);
    auto* circle = dynamic_cast<const physics::collision::shapes::PhCircleShape*>(
        animation->physicsShapes.get(3)->shape);
    ASSERT_NE(circle, nullptr);
    // The record gives no position, which counts as 0. With a radius of 10 in a frame 40 wide, x
    // is (0 - 10) / 10 = -1, which confirms that the full width reached the shape reader.
    EXPECT_EQ(circle->getLocalPosition().x, (0 - (40 - 20) * 0.5) / 10);
}
