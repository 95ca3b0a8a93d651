#include "TransitionFixture.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/transitions/PixelizeTransition.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

#include <memory>

using namespace com::vantrel;
using platform::display::BitmapData;

namespace {

// The transitions draw the scene into the same bitmaps frame after frame, and the renderer skips the
// upload when its scratch still holds what the last read-back gave the bitmap. These cases would show a
// skip that is wrong: a stale scratch overwrites changes made on the CPU or mixes two bitmaps.
class TransitionSceneImageTest : public test::TransitionTest {
protected:
    void SetUp() override {
        test::TransitionTest::SetUp();
        setScale(1);
        paintScene(green);
    }
    // Draws nothing over the image: what it holds comes back from the renderer.
    static void redraw(BitmapData& image) { image.draw(std::make_shared<platform::display::Sprite>()); }
};

TEST_F(TransitionSceneImageTest, ARepeatedDrawKeepsTheImagesOwnPixels) {
    auto image = std::make_shared<BitmapData>(80, 140);
    auto other = std::make_shared<BitmapData>(80, 140, true, blue);
    image->draw(engine->colorLayer);
    const auto uploads = BitmapData::uploadCount();
    redraw(*image);
    EXPECT_EQ(BitmapData::uploadCount(), uploads);
    EXPECT_EQ(image->getPixel32(40, 70), green);

    // A pixel written on the CPU after the read-back is drawn over, not lost.
    image->setPixel32(3, 4, red);
    redraw(*image);
    EXPECT_EQ(image->getPixel32(3, 4), red);
    EXPECT_EQ(image->getPixel32(4, 4), green);

    // Another bitmap drawn in between keeps its own pixels, and so does this one.
    redraw(*other);
    EXPECT_EQ(other->getPixel32(3, 4), blue);
    redraw(*image);
    EXPECT_EQ(image->getPixel32(3, 4), red);
    EXPECT_EQ(image->getPixel32(40, 70), green);

    // Translucent and empty pixels come back the same from every further draw.
    image->setPixel32(5, 5, 0x80FF8040);
    image->setPixel32(6, 5, 0x01FFFFFF);
    image->setPixel32(7, 5, 0);
    redraw(*image);
    const std::uint32_t once[] = {image->getPixel32(5, 5), image->getPixel32(6, 5), image->getPixel32(7, 5)};
    EXPECT_EQ(once[2], 0u);
    for (int i = 0; i < 2; ++i) {
        redraw(*image);
        EXPECT_EQ(image->getPixel32(5, 5), once[0]);
        EXPECT_EQ(image->getPixel32(6, 5), once[1]);
        EXPECT_EQ(image->getPixel32(7, 5), once[2]);
    }
}

TEST_F(TransitionSceneImageTest, PixelizeFollowsTheSceneFromFrameToFrame) {
    auto pixelize = std::make_shared<graphics::transitions::PixelizeTransition>(1, 15, 15);
    pixelize->start();
    pixelize->draw();
    EXPECT_EQ(pixelize->displayImg->getPixel32(40, 70), green);
    // The scene changes under the transition: the next frame shows it, though the image was not touched.
    paintScene(blue);
    pixelize->draw();
    EXPECT_EQ(pixelize->displayImg->getPixel32(40, 70), blue);
    EXPECT_EQ(pixelize->srcImg->getPixel32(0, 0), blue);
    pixelize->cleanup();
}

} // namespace
