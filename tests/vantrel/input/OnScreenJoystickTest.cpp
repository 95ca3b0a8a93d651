/*
 * Exercises the on-screen joystick: a ring and a knob drawn from images, moved by touches or by
 * the mouse and read back as a distance from 0 to 1 and a direction in degrees. The fixture writes
 * generated images and a manifest to a temporary folder and loads them as the default asset
 * library, so the radii are known numbers. Most tests add a joystick by ID and call its touch
 * handlers directly with stage coordinates; one goes through events on the stage. Joysticks sit in
 * a static map that is emptied after each test.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/models/Joystick.h"
#include "platform/display/Bitmap.h"
#include "platform/display/PngCodec.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/utils/Assets.h"
#include "platform/utils/TempDir.h"
#include "vantrel/EngineTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace com::vantrel;
using models::Joystick;

namespace {

// The tests care only for the size of the square, because the radii are worked out from it.
std::string squarePng(int size) {
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size), 0xff336699u);
    const std::vector<std::uint8_t> png =
        platform::display::detail::encodePng(pixels.data(), size, size, size, true);
    return std::string(png.begin(), png.end());
}

// The engine with a ring 100 px and a knob 40 px wide in its assets, at asset scale 1 and an
// unscaled screen.
class OnScreenJoystickTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir.write("manifest/default.json", R"({"name":"default","assets":[
          {"id":"assets/data/outer-joystick.png","path":"assets/data/outer-joystick.png","type":"IMAGE","size":1},
          {"id":"assets/data/inner-joystick.png","path":"assets/data/inner-joystick.png","type":"IMAGE","size":1}
        ]})");
        dir.write("assets/data/outer-joystick.png", squarePng(100));
        dir.write("assets/data/inner-joystick.png", squarePng(40));
        start();
        // Anything loaded earlier is dropped, and the base path and manifest path are set before
        // loadLibrary, which reads through them.
        platform::utils::Assets::reset();
        platform::utils::Assets::setBasePath(dir.str());
        platform::utils::Assets::libraryPaths()["default"] = "./manifest/default.json";
        platform::utils::Assets::loadLibrary("default");
        // At scale 1 the image names take no suffix, which matches the files written above.
        Engine::SCALE = 1;
        Engine::screenOffsetX = Engine::screenOffsetY = 0;
        Engine::screenScaleX = Engine::screenScaleY = 1;
    }
    void TearDown() override {
        // The joysticks go first, while the engine whose root holds their images is still there.
        Joystick::resetStatics();
        platform::utils::Assets::reset();
        EngineTest::TearDown();
    }
    static Joystick& joystick(int id) { return *Joystick::joystickMap->at(id); }

    TempDir dir;
};

} // namespace

TEST_F(OnScreenJoystickTest, RadiiComeFromTheImages) {
    Joystick::addJoystick(1, 100, 200);
    const Joystick& j = joystick(1);
    EXPECT_EQ(j.outerRadius, 50);
    // The ring's half width of 50 less the knob's half width of 20. The difference between the two
    // radii, 50 - 30 = 20, is how far the knob can travel.
    EXPECT_EQ(j.innerRadius, 30);
    // Images are placed by their top left corner around the given centre: 100 - 50 = 50 for the
    // ring, and 200 - 20 = 180 down for the knob.
    EXPECT_EQ(j.outerImage->x(), 50);
    EXPECT_EQ(j.innerImage->y(), 180);
    EXPECT_EQ(j.outerImage->parent(), static_cast<platform::display::DisplayObjectContainer*>(engine->root));
    EXPECT_EQ(Joystick::getJoystickRadius(1), 30);
    EXPECT_EQ(Joystick::getJoystickRadius(1, false), 50);
    Joystick::removeJoystick(1);
    EXPECT_EQ(Joystick::joystickMap->count(1), 0u);
    // Unknown ids do nothing and answer 0.
    EXPECT_EQ(Joystick::getJoystickDisDir(1), 0);
    EXPECT_FALSE(Joystick::isJoystickPressed(1));
}

TEST_F(OnScreenJoystickTest, APressTakesTheRingAndADragKeepsItsTravel) {
    Joystick::addJoystick(1, 100, 100);
    Joystick& j = joystick(1);
    // The ring reaches to 100 + 50 = 150. A press exactly on the edge counts, one just past it
    // does not.
    j.onBegin(150.001, 100, 0);
    EXPECT_FALSE(j.isPressed);
    j.onBegin(150, 100, 0);
    EXPECT_TRUE(j.isPressed);
    // The press is 50 from the centre but the travel is 20, so the distance is capped at 1.
    EXPECT_EQ(j.joystickDistance, 1);
    // Straight right reads as 360, not 0. Angles grow clockwise on the screen, so down is 90.
    EXPECT_NEAR(j.joystickDirection, 360, 1e-6);

    // Far to the left: the knob stops at the travel limit.
    j.onMove(0, 100, 0);
    EXPECT_EQ(j.joystickDistance, 1);
    EXPECT_NEAR(j.joystickDirection, 180, 1e-6);
    // Adding the knob's half width gives its centre, here 100 - 20 = 80.
    EXPECT_NEAR(j.innerImage->x() + 20, 80, 1e-9);
    j.onMove(100, 110, 0);
    // 10 of the 20 units of travel.
    EXPECT_EQ(j.joystickDistance, 0.5);
    EXPECT_NEAR(j.joystickDirection, 90, 1e-6);

    // A second touch neither moves nor frees it.
    j.onBegin(100, 100, 1);
    j.onMove(100, 90, 1);
    j.onEnd(1);
    EXPECT_TRUE(j.isPressed);
    EXPECT_EQ(j.joystickDistance, 0.5);

    Joystick::setDefaultDirection(1, 45);
    // Only the touch that took the joystick frees it. The knob returns to the centre and the
    // direction becomes the default 45, not the last 90.
    j.onEnd(0);
    EXPECT_FALSE(j.isPressed);
    EXPECT_EQ(j.joystickDistance, 0);
    EXPECT_EQ(j.joystickDirection, 45);
    EXPECT_EQ(j.innerImage->x() + 20, 100);
}

TEST_F(OnScreenJoystickTest, LetterboxedPressesMapIntoTheRoot) {
    // SetUp puts the offsets back to 0 and the scales to 1 for the next test.
    Engine::screenOffsetX = 30;
    Engine::screenOffsetY = 10;
    Engine::screenScaleX = Engine::screenScaleY = 2;
    Joystick::addJoystick(1, 100, 100);
    Joystick& j = joystick(1);
    // The drawn centre: 100 root units, 230 and 210 stage pixels.
    j.onBegin(230, 210, 0);
    EXPECT_TRUE(j.isPressed);
    EXPECT_EQ(j.joystickDistance, 0);
    // 250 on the stage is (250 - 30) / 2 = 110 in the root, 10 from the centre, and 10 / 20 = 0.5.
    j.onMove(250, 210, 0);
    EXPECT_EQ(j.joystickDistance, 0.5);
    EXPECT_EQ(j.innerImage->x() + 20, 110);
}

TEST_F(OnScreenJoystickTest, ShowWherePressedRegions) {
    Joystick::addJoystick(2, 0, 0, Joystick::showWherePressed, 10, 20, 100, 50);
    Joystick::setTouchRegionForRJ(2, 5, 6, 70, 80);
    const double expected[] = {5, 6, 70, 80};
    // Properties count from 1 in the order of the region's arguments, hence the - 1. The region
    // set last replaces the one given to addJoystick.
    for (int property = 1; property <= 4; ++property) {
        EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(2, property), expected[property - 1]);
    }
    Joystick& j = joystick(2);
    j.onBegin(100, 100, 0);
    EXPECT_FALSE(j.isPressed);
    j.onBegin(40, 50, 0);
    EXPECT_TRUE(j.isPressed);
    // The press inside the region has moved the centre from 0, 0 to the pressed point. The default
    // argument reads x, false reads y.
    EXPECT_EQ(Joystick::getJoystickCenter(2), 40);
    EXPECT_EQ(Joystick::getJoystickCenter(2, false), 50);
    // Fixed-centre joysticks have no region.
    Joystick::addJoystick(3, 0, 0);
    EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(3, 1), 0);
}

TEST_F(OnScreenJoystickTest, EqualRadiiGiveAllOrNothing) {
    Joystick::addJoystick(1, 100, 100);
    // Leaves the knob no travel, where there were 50 - 30 = 20 units before.
    Joystick::setJoystickRadius(1, 50, false);
    Joystick& j = joystick(1);
    j.onBegin(100, 100, 0);
    // With no travel, dividing by it at the centre would be 0 / 0, which is NaN; the distance must
    // be a plain 0.
    EXPECT_EQ(j.joystickDistance, 0);
    // Off the centre the distance jumps to 1, while the knob stays where it is.
    j.onMove(120, 100, 0);
    EXPECT_EQ(j.joystickDistance, 1);
    EXPECT_FALSE(std::isnan(j.joystickDistance));
    EXPECT_EQ(j.innerImage->x() + 20, 100);
}

TEST(OnScreenJoystickImageTest, TheSuffixFollowsTheAssetScale) {
    // Scale 3 has no suffix of its own and takes the @4x image.
    const struct {
        double scale;
        const char* path;
    } cases[] = {{1, "assets/data/ring.png"},
                 {1.5, "assets/data/ring@1.5x.png"},
                 {2, "assets/data/ring@2x.png"},
                 {3, "assets/data/ring@4x.png"},
                 {4, "assets/data/ring@4x.png"}};
    for (const auto& c : cases) {
        Engine::SCALE = c.scale;
        EXPECT_EQ(Joystick::imagePath("ring"), c.path);
    }
    // SCALE is static, so it is put back for later tests.
    Engine::SCALE = 1;
}

TEST_F(OnScreenJoystickTest, StageMouseEventsWorkIt) {
    Joystick::addJoystick(1, 100, 100);
    platform::events::MouseEvent down(platform::events::MouseEvent::MOUSE_DOWN, 110, 100);
    Engine::stage->dispatchEvent(down);
    EXPECT_TRUE(Joystick::isJoystickPressed(1));
    platform::events::MouseEvent up(platform::events::MouseEvent::MOUSE_UP, 110, 100);
    Engine::stage->dispatchEvent(up);
    EXPECT_FALSE(Joystick::isJoystickPressed(1));
    // Removed, its listeners stay on the stage and hear nothing once it is gone.
    Joystick::removeJoystick(1);
    // A missing ID reads as not pressed anyway, so what counts here is that the event passes
    // without trouble.
    Engine::stage->dispatchEvent(down);
    EXPECT_FALSE(Joystick::isJoystickPressed(1));
}
