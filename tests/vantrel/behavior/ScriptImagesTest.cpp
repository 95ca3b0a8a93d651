// The scripting interface's background and image calls, read back pixel by pixel.

#include "../EngineTestSupport.h"
#include "../io/DataTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/BitmapWrapper.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/background/ColorBackground.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/ScrollingBitmap.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/models/scene/layers/BackgroundLayer.h"
#include "com/vantrel/utils/Utils.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>

using namespace com::vantrel;
using behavior::Script;
using graphics::BitmapWrapper;
using models::scene::Layer;
using models::scene::ScrollingBitmap;
using models::scene::layers::BackgroundLayer;
using platform::display::BitmapData;
using platform::display::BlendMode;

namespace {

// Colours are written as alpha, red, green, blue, so this is fully opaque red.
constexpr std::uint32_t RED = 0xffff0000u;

std::shared_ptr<BitmapData> filled(int width, int height, std::uint32_t argb) {
    return std::make_shared<BitmapData>(width, height, true, argb);
}

// A red image in a wrapper that has no parent yet; the tests attach it where they need it.
std::shared_ptr<BitmapWrapper> shown(int width = 2, int height = 2) {
    return std::make_shared<BitmapWrapper>(
        std::make_shared<platform::display::Bitmap>(filled(width, height, RED)));
}

// Runs each test at a scale of 1, where scene and image pixels coincide, unless the test sets
// another. Pictures are compared through getPixel32, which includes the alpha.
class ScriptImagesTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        start();
        Engine::SCALE = 1;
    }
    void TearDown() override {
        // The flag is static, so a test that turns autoscaling off would otherwise change the
        // image calls of those after it.
        Script::imageApiAutoscale = true;
        EngineTest::TearDown();
    }
    std::shared_ptr<Layer> sceneLayer(int id) {
        auto layer =
            std::make_shared<Layer>(id, "layer" + std::to_string(id), 0, 1, 1, 1, std::nullopt, nullptr);
        // Inserted at order 0 in the running engine, so that lookups and calls over all layers
        // find it.
        engine->insertLayer(layer, 0);
        return layer;
    }
    // The colour layer as painted over transparent pixels.
    std::shared_ptr<BitmapData> colourLayer() {
        // Begins fully transparent, so a pixel that still reads 0 was not painted by the layer.
        auto image = filled(Engine::screenWidth, Engine::screenHeight, 0);
        image->draw(std::static_pointer_cast<platform::display::DisplayObject>(engine->colorLayer));
        return image;
    }
};

} // namespace

// --- Backgrounds ---

TEST_F(ScriptImagesTest, ColourBackgroundsAreSolidGradientOrNone) {
    const int bottom = Engine::screenHeight - 1;
    Script::setColorBackground(0x000080);
    auto solid = colourLayer();
    // The colour is given without alpha and painted opaque. Two opposite corners show that it
    // covers the whole screen.
    EXPECT_EQ(solid->getPixel32(0, 0), 0xff000080u);
    EXPECT_EQ(solid->getPixel32(Engine::screenWidth - 1, bottom), 0xff000080u);

    Script::setColorBackground(0x000080, 0x0000ff);
    auto gradient = colourLayer();
    // Blue runs from 0x80 at the top to 0xff at the bottom. The bounds leave some room, since the
    // first and last rows need not hit the end colours exactly.
    EXPECT_LT(gradient->getPixel32(0, 0) & 0xff, 0x90u);
    EXPECT_GT(gradient->getPixel32(0, bottom) & 0xff, 0xf0u);
    EXPECT_EQ(gradient->getPixel32(0, 0) >> 24, 0xffu);

    // A transparent first colour wins even though a second one is given: no gradient is painted.
    Script::setColorBackground(models::background::ColorBackground::TRANSPARENT, 0x0000ff);
    EXPECT_EQ(colourLayer()->getPixel32(0, 0), 0u) << "the colour layer stays empty";
}

TEST_F(ScriptImagesTest, ScrollSpeedsReachEveryBackgroundLayerOrTheOneGiven) {
    std::vector<std::shared_ptr<BackgroundLayer>> backgrounds;
    for (int id : {1, 2}) {
        auto layer = std::make_shared<BackgroundLayer>(id, "bg", 0, 1, 1, 1, std::nullopt, -1, false);
        // The second argument, true, gives the layer a scrolling bitmap; the cast in `velocityX`
        // throws if the layer holds another kind.
        layer->loadFromImg(filled(4, 4, RED), true);
        engine->insertLayer(layer, 0);
        backgrounds.push_back(layer);
    }
    auto velocityX = [](const std::shared_ptr<BackgroundLayer>& layer) {
        return dynamic_cast<ScrollingBitmap&>(*layer->getBitmap()).xVelocity;
    };
    // Null stands for all background layers, so both take the speed.
    Script::setScrollSpeedForBackground(nullptr, 3, 4);
    EXPECT_EQ(velocityX(backgrounds[0]), 3);
    EXPECT_EQ(velocityX(backgrounds[1]), 3);
    Script::setScrollSpeedForBackground(sceneLayer(5), 7, 7);
    EXPECT_EQ(velocityX(backgrounds[0]), 3) << "a scene layer has no scroll speed";
    // With a layer given, the speed of the other one stays at 3.
    Script::setScrollSpeedForBackground(backgrounds[1], 9, 0);
    EXPECT_EQ(velocityX(backgrounds[0]), 3);
    EXPECT_EQ(velocityX(backgrounds[1]), 9);

    auto plain = sceneLayer(6);
    // The scroll factor, unlike the scroll speed, also applies to a plain scene layer, with one
    // value for each axis.
    Script::setScrollFactorForLayer(plain, 0.5, 0.25);
    EXPECT_EQ(plain->scrollFactorX, 0.5);
    EXPECT_EQ(plain->scrollFactorY, 0.25);
}

TEST_F(ScriptImagesTest, NewLayersTakeTheNextIDAndTheirOrder) {
    // The size does not divide evenly into tiles: 100 / 16 is 6.25 and 50 / 16 is 3.125. The new
    // layer gets only the whole ones, 6 columns and 3 rows.
    engine->scene->sceneWidth = 100;
    engine->scene->sceneHeight = 50;
    engine->scene->tileWidth = 16;
    engine->scene->tileHeight = 16;
    sceneLayer(4);
    Script::addTileLayer("tiles", 0);
    auto added = std::dynamic_pointer_cast<Layer>(engine->getLayerByName("tiles", false));
    ASSERT_NE(added, nullptr);
    // The scene layer above has ID 4, so the tile layer takes 5 and the picture after it 6.
    EXPECT_EQ(added->ID, 5);
    ASSERT_NE(added->tiles, nullptr);
    EXPECT_EQ(added->tiles->numCols, 6);
    EXPECT_EQ(added->tiles->numRows, 3);
    // The order passed to addTileLayer is its place among the children of `master`.
    EXPECT_EQ(engine->master->getChildIndex(added), 0);

    Script::addBackgroundFromImage(filled(4, 4, RED), false, "picture", 1);
    auto picture = std::dynamic_pointer_cast<BackgroundLayer>(engine->getLayerByName("picture", false));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->ID, 6);
    EXPECT_EQ(picture->scrollFactorX, 0);
    // A background name that is not found adds no layer, not even an empty one.
    Script::addBackground("no such background", "missing", 0);
    EXPECT_EQ(engine->getLayerByName("missing", false), nullptr);
}

// --- Making, reading and drawing images ---
TEST_F(ScriptImagesTest, ImagesComeFromTheAssetsTheStageAndActors) {
    gameFiles->writePng("assets/data/face.png", *filled(3, 2, RED));
    // This file really exists, outside the data folder, so the null below for the path that climbs
    // to it comes from the path and not from a missing file.
    gameFiles->writePng("assets/graphics/1x/secret.png", *filled(1, 1, RED));
    auto face = Script::getExternalImage("face.png");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->width(), 3);
    EXPECT_EQ(face->getPixel32(2, 1), RED);
    // A second read gives a new object, so drawing on one copy does not alter the next.
    EXPECT_NE(Script::getExternalImage("face.png"), face) << "read without caching";
    // A path that climbs out, an absolute path, a missing file and an empty name all give null
    // without raising.
    for (const char* outside : {"../graphics/1x/secret.png", "/etc/passwd", "missing.png", ""}) {
        EXPECT_EQ(Script::getExternalImage(outside), nullptr) << outside;
    }

    auto screenshot = Script::captureScreenshot();
    ASSERT_NE(screenshot, nullptr);
    // The screenshot has the size of the stage in window pixels, not that of the scene.
    EXPECT_EQ(screenshot->width(), Engine::stage->stageWidth());
    EXPECT_EQ(screenshot->height(), Engine::stage->stageHeight());

    EXPECT_EQ(Script::getImageForActor(nullptr), nullptr);
    int called = 0;
    Script::loadImageFromURL("https://example.invalid/a.png",
                             runtime::Dynamic::newFunction([&](runtime::Args) {
                                 ++called;
                                 return runtime::Dynamic();
                             }));
    EXPECT_EQ(called, 0) << "the loaders never complete in this build";

    auto background = std::make_shared<BackgroundLayer>(1, "bg", 0, 1, 1, 1, std::nullopt, -1, false);
    // Loaded with false here, and the picture is then reached through `bitmap`.
    background->loadFromImg(filled(4, 4, RED), false);
    auto replacement = filled(2, 2, 0xff00ff00);
    Script::changeBackgroundImage(background, replacement);
    // The layer shows the given image itself, not a copy of it.
    EXPECT_EQ(background->bitmap->bitmapData(), replacement);
    // Neither a null image nor an unknown background name may blank the layer: the replacement
    // stays.
    Script::changeBackgroundImage(background, nullptr);
    Script::changeBackground(background, "no such background");
    EXPECT_EQ(background->bitmap->bitmapData(), replacement);
}

TEST_F(ScriptImagesTest, AutoscaledCallsWorkInScenePixels) {
    // At a scale of 4 the 10 by 5 image asked for is really 40 by 20, and it starts out
    // transparent.
    Engine::SCALE = 4;
    auto image = Script::newImage(10, 5);
    EXPECT_EQ(image->width(), 40);
    EXPECT_EQ(image->height(), 20);
    EXPECT_EQ(image->getPixel32(0, 0), 0u);

    // One scene pixel becomes a block of 4 by 4: (2, 1) covers x from 8 to 11 and y from 4 to 7.
    // The colour comes without alpha and is written opaque.
    Script::imageSetPixel(image, 2, 1, 0x123456);
    int set = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 8 && x <= 11 && y >= 4 && y <= 7;
            EXPECT_EQ(image->getPixel32(x, y), inside ? 0xff123456u : 0u) << x << "," << y;
            set += inside;
        }
    }
    EXPECT_EQ(set, 16);
    // Changes only the top left pixel of that block. imageGetPixel reads just this one for the
    // scene pixel and leaves out the alpha, giving 0xaa.
    image->setPixel32(8, 4, 0xff0000aa);
    EXPECT_EQ(Script::imageGetPixel(image, 2, 1), 0xaa);

    // Without autoscaling, sizes and positions are taken as image pixels, although the scale is
    // still 4.
    Script::imageApiAutoscale = false;
    EXPECT_EQ(Script::newImage(10, 5)->width(), 10);
    Script::imageSetPixel(image, 1, 1, 0x00ff00);
    EXPECT_EQ(image->getPixel32(1, 1), 0xff00ff00u);
    // Still the colour of the earlier block: the plain write touched a single pixel.
    EXPECT_EQ(image->getPixel32(9, 5), 0xff123456u);
}

TEST_F(ScriptImagesTest, SubImagesOutsideTheSourceAreOnePixel) {
    auto source = filled(4, 3, RED);
    source->setPixel32(2, 1, 0xff00ff00);
    struct Case {
        int x, y, width, height, expectWidth;
    };
    // The source is 4 by 3. A start at x 4 or y 3 is just past its edge, and that, a width of 0
    // and a negative start each give one pixel. A start inside that runs over the edge, as at (3,
    // 2), keeps the full 5.
    for (const Case& c : {Case{2, 1, 2, 2, 2}, Case{4, 0, 1, 1, 1}, Case{0, 3, 1, 1, 1}, Case{0, 0, 0, 2, 1},
                          Case{-1, 0, 2, 2, 1}, Case{3, 2, 5, 5, 5}}) {
        auto part = Script::getSubImage(source, c.x, c.y, c.width, c.height);
        EXPECT_EQ(part->width(), c.expectWidth) << c.x << "," << c.y << " " << c.width;
    }
    auto part = Script::getSubImage(source, 2, 1, 2, 2);
    // The first pixel of the part is (2, 1) of the source, the one made green; its neighbours are
    // still red.
    EXPECT_EQ(part->getPixel32(0, 0), 0xff00ff00u);
    EXPECT_EQ(part->getPixel32(1, 1), RED);
    EXPECT_EQ(Script::getSubImage(source, 3, 2, 5, 5)->getPixel32(4, 4), 0xffffffffu)
        << "beyond the source the platform's fill stays";
    // A null source is treated like a place outside the image, so callers still get a bitmap.
    EXPECT_EQ(Script::getSubImage(nullptr, 0, 0, 1, 1)->width(), 1);
}

TEST_F(ScriptImagesTest, FillsSwapsAndClears) {
    auto image = filled(3, 1, 0);
    Script::fillImage(image, 0x00123456);
    EXPECT_EQ(image->getPixel32(2, 0), 0xff123456u) << "filled opaque whatever the alpha";

    image->setPixel32(1, 0, 0x80123456);
    // The colours are given without alpha and taken as opaque: 0xff123456 is looked for and
    // 0xffabcdef put in its place.
    Script::imageSwapColor(image, 0x123456, 0xabcdef);
    EXPECT_EQ(image->getPixel32(0, 0), 0xffabcdefu);
    EXPECT_EQ(image->getPixel32(1, 0), 0x80123456u) << "a pixel below full alpha is not the old colour";

    // Clears the one pixel at x 2; the pixel at x 0 keeps its swapped colour until the full clear.
    Script::clearImagePartially(image, 2, 0, 1, 1);
    EXPECT_EQ(image->getPixel32(2, 0), 0u);
    EXPECT_EQ(image->getPixel32(0, 0), 0xffabcdefu);
    Script::clearImage(image);
    EXPECT_EQ(image->getPixel32(0, 0), 0u);

    // Both flips work on the image in place. The blue mark goes from (0, 0) to (2, 0) when
    // mirrored in a width of 3, and then to (2, 1) in a height of 2.
    auto wide = filled(3, 2, RED);
    wide->setPixel32(0, 0, 0xff0000ff);
    Script::flipImageHorizontal(wide);
    EXPECT_EQ(wide->getPixel32(2, 0), 0xff0000ffu);
    EXPECT_EQ(wide->getPixel32(0, 0), RED);
    Script::flipImageVertical(wide);
    EXPECT_EQ(wide->getPixel32(2, 1), 0xff0000ffu);
    EXPECT_EQ(wide->getPixel32(2, 0), RED);

    // The two factors are independent: the width 3 doubles to 6 and the height 2 halves to 1.
    auto resized = Script::resizeImage(wide, 2, 0.5);
    EXPECT_EQ(resized->width(), 6);
    EXPECT_EQ(resized->height(), 1);
    EXPECT_EQ(wide->width(), 3) << "the source is unchanged";
    EXPECT_EQ(Script::resizeImage(nullptr), nullptr);
}

TEST_F(ScriptImagesTest, ImagesDrawOntoImagesAtTheirPlace) {
    // The blend mode is optional, and drawing with NORMAL or with none must put the same pixels in
    // the same place.
    for (std::optional<BlendMode> mode :
         {std::optional<BlendMode>(BlendMode::NORMAL), std::optional<BlendMode>()}) {
        auto dest = filled(4, 4, 0xff000000);
        // The 2 by 2 image covers x 1 to 2 and y 2 to 3. The two black pixels checked lie directly
        // left of it and above it.
        Script::drawImageOnImage(filled(2, 2, RED), dest, 1, 2, mode);
        EXPECT_EQ(dest->getPixel32(1, 2), RED);
        EXPECT_EQ(dest->getPixel32(2, 3), RED);
        EXPECT_EQ(dest->getPixel32(0, 2), 0xff000000u);
        EXPECT_EQ(dest->getPixel32(1, 1), 0xff000000u);
    }
    // The copy merges alpha: what lies under a transparent source stays.
    auto dest = filled(1, 1, 0xff808080);
    Script::drawImageOnImage(filled(1, 1, 0), dest, 0, 0, BlendMode::NORMAL);
    EXPECT_EQ(dest->getPixel32(0, 0), 0xff808080u);
}

TEST_F(ScriptImagesTest, MasksEraseOrRetainTheAlpha) {
    auto dest = filled(4, 1, 0xff112233);
    auto mask = filled(2, 1, 0xff000000);
    // The mask's first pixel is fully opaque and this one about half. Only the alpha matters to
    // the masking.
    mask->setPixel32(1, 0, 0x80000000);
    // Placed at x 1, the mask takes its alpha from that of the image: 255 - 255 leaves nothing at
    // x 1, and 255 - 128 leaves 127, or 0x7f, at x 2. The pixels on either side are not covered.
    Script::clearImageUsingMask(dest, mask, 1, 0);
    EXPECT_EQ(dest->getPixel32(0, 0), 0xff112233u);
    EXPECT_EQ(dest->getPixel32(1, 0) >> 24, 0u);
    EXPECT_EQ(dest->getPixel32(2, 0), 0x7f112233u) << "alpha 128 over 255 leaves 127, colours kept";
    EXPECT_EQ(dest->getPixel32(3, 0), 0xff112233u);

    // Hanging over the left edge only the mask's part on the image counts; entirely off it, nothing.
    auto edge = filled(2, 1, 0xff112233);
    // At -1 the opaque mask pixel falls off the image and the half one lands on x 0, so that pixel
    // becomes 0x7f instead of being erased.
    Script::clearImageUsingMask(edge, mask, -1, 0);
    EXPECT_EQ(edge->getPixel32(0, 0), 0x7f112233u);
    EXPECT_EQ(edge->getPixel32(1, 0), 0xff112233u);
    Script::clearImageUsingMask(edge, mask, 5, 0);
    Script::clearImageUsingMask(edge, mask, -5, 0);
    EXPECT_EQ(edge->getPixel32(1, 0), 0xff112233u);

    auto kept = filled(2, 1, 0xff112233);
    // Retaining works the other way round: where the mask lies, its alpha of 0x40 is what remains.
    // A pixel the mask does not cover is kept whole, not erased.
    Script::retainImageUsingMask(kept, filled(1, 1, 0x40ffffff), 1, 0);
    EXPECT_EQ(kept->getPixel32(1, 0), 0x40112233u);
    EXPECT_EQ(kept->getPixel32(0, 0), 0xff112233u);
}

// --- Text forms ---

TEST_F(ScriptImagesTest, Base64PadsAndRoundTrips) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string text;
    };
    // Three bytes fill four characters; two bytes need one "=" and a single byte two. No bytes
    // give an empty text, which decodes to no bytes again.
    for (const Case& c : {Case{{0x4d, 0x61, 0x6e}, "TWFu"}, Case{{0x4d, 0x61}, "TWE="}, Case{{0x4d}, "TQ=="},
                          Case{{}, ""}, Case{{0xff, 0xff, 0x00, 0x00}, "//8AAA=="}}) {
        EXPECT_EQ(Script::toBase64(c.bytes), c.text);
        EXPECT_EQ(Script::fromBase64(c.text), c.bytes) << c.text;
    }
    // Decoding is strict: a character outside the alphabet, padding before the end, a byte beyond
    // ASCII and a trailing line break each raise.
    for (const char* bad : {"TW!u", "T=Wu", "T\xc3\xa9", "TWFu\n"}) {
        EXPECT_THROW(Script::fromBase64(bad), runtime::TextError) << bad;
    }
}

TEST_F(ScriptImagesTest, ImagesBecomeTextAndBack) {
    auto red = filled(1, 1, RED);
    const std::string text = Script::imageToText(red);
    // The text is the width, the height and then the pixels in Base64, four bytes each with the
    // alpha first.
    EXPECT_EQ(text, "1;1;" + Script::toBase64(std::vector<std::uint8_t>{0xff, 0xff, 0x00, 0x00}));
    auto back = Script::imageFromText(text);
    ASSERT_EQ(back->width(), 1);
    EXPECT_EQ(back->getPixel32(0, 0), RED);

    auto two = filled(2, 1, 0xff000000);
    EXPECT_EQ(Script::imageToText(two),
              "2;1;" + Script::toBase64(std::vector<std::uint8_t>{0xff, 0, 0, 0, 0xff, 0, 0, 0}));
    EXPECT_EQ(Script::imageFromText(Script::imageToText(two))->width(), 2);

    // Too few bytes, a side of 0, or a size far beyond the bytes: 1 x 1, said in the trace.
    for (const std::string& thin : {"2;2;" + Script::toBase64(std::vector<std::uint8_t>(12, 0xff)),
                                    std::string("0;5;"), std::string("3"), std::string("60000;60000;AAAA")}) {
        // Cleared in every round, so that the message found below belongs to this text and not to
        // the one before.
        traces->clear();
        auto image = Script::imageFromText(thin);
        EXPECT_EQ(image->width(), 1) << thin;
        EXPECT_EQ(image->height(), 1) << thin;
        EXPECT_FALSE(traces->lines().empty()) << thin;
    }
    // Pixels that are not Base64 raise, unlike a well-formed text that is merely too short.
    EXPECT_THROW(Script::imageFromText("1;1;@@@@"), runtime::TextError);
    // Multiplied out, -1 x -1 x 4 is 4, just the number of bytes supplied, so the byte count alone
    // would let this size through.
    EXPECT_THROW(Script::imageFromText("-1;-1;" + Script::toBase64(std::vector<std::uint8_t>(4, 0))),
                 runtime::TextError)
        << "a size the platform refuses";
    EXPECT_EQ(Script::imageFromText("1x;1;" + Script::toBase64(std::vector<std::uint8_t>{0xff, 1, 2, 3}))
                  ->getPixel32(0, 0),
              0xff010203u)
        << "the leading integer counts";
}

// --- Shown images ---

TEST_F(ScriptImagesTest, ShownImagesOrderAmongTheirSiblings) {
    auto layer = sceneLayer(3);
    auto only = shown();
    // An image without a parent has no order, which is reported as -1.
    EXPECT_EQ(Script::getOrderForImage(only), -1);
    Script::attachImageToLayer(only, layer, 1, 2);
    const int base = Script::getOrderForImage(only);
    Script::bringImagetoFront(only);
    // The front is the last child of the layer, and orders count from 0.
    EXPECT_EQ(Script::getOrderForImage(only), layer->numChildren() - 1);

    auto behind = shown();
    // With 2 as the last argument the image goes in behind the others, at order 0, though the
    // layer already has children.
    Script::attachImageToLayer(behind, layer, 0, 0, 2);
    EXPECT_EQ(Script::getOrderForImage(behind), 0);
    // Already rearmost, so another step back leaves it at 0; a step forward then takes it to 1.
    Script::bringImageBack(behind);
    EXPECT_EQ(Script::getOrderForImage(behind), 0);
    Script::bringImageForward(behind);
    EXPECT_EQ(Script::getOrderForImage(behind), 1);
    Script::bringImageToBack(behind);
    EXPECT_EQ(Script::getOrderForImage(behind), 0);
    // The number of children is one past the highest order, so this is the smallest value that is
    // too large.
    Script::setOrderForImage(behind, layer->numChildren());
    EXPECT_EQ(Script::getOrderForImage(behind), 0) << "an order past the children does nothing";
    (void)base;

    // The only child of a container stays at 0.
    auto actor = models::Actor::create(engine, 7, 3);
    auto lone = shown();
    // Takes away what the new actor already shows, so the image becomes its only child.
    actor->removeChildren();
    Script::attachImageToActor(lone, actor, 0, 0);
    Script::bringImagetoFront(lone);
    EXPECT_EQ(Script::getOrderForImage(lone), 0);
    // Removing the image also drops it from the actor's own list, not just from what is displayed.
    Script::removeImage(lone);
    EXPECT_TRUE(actor->attachedImages.empty());
}

// An image shares its actor's anchor; a destroyed actor lets go of its images, so a script that still holds
// one keeps the actor alive no longer.
TEST_F(ScriptImagesTest, ADestroyedActorLetsGoOfItsImages) {
    auto img = shown();
    // Held weakly, so that the test itself does not keep the actor alive.
    std::weak_ptr<models::Actor> gone;
    {
        auto actor = models::Actor::create(engine, 7, 3);
        Script::attachImageToActor(img, actor, 1, 1);
        ASSERT_EQ(img->parent(), actor.get());
        gone = actor;
        // destroy has to empty the list and clear the image's parent while the actor still exists;
        // both are checked before this scope gives up its reference.
        actor->destroy();
        EXPECT_TRUE(actor->attachedImages.empty());
        EXPECT_EQ(img->parent(), nullptr);
    }
    // `img` is still held here, so an actor that has gone shows the image keeps no reference to
    // it. The image's anchor is back at the shared zero point.
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(img->cacheParentAnchor, utils::Utils::zero());
}

TEST_F(ScriptImagesTest, AttachingKeepsOnePlaceAndOneEntry) {
    Engine::SCALE = 2;
    auto layer = sceneLayer(3);
    auto img = shown();
    Script::attachImageToLayer(img, layer, 5, 6);
    // Attached twice on purpose: the layer must list the image once, and its position must not be
    // scaled or added a second time.
    Script::attachImageToLayer(img, layer, 5, 6);
    EXPECT_EQ(std::count(layer->attachedImages.begin(), layer->attachedImages.end(), img), 1);
    // Positions are scaled by 2, so 5 and 6 in the scene become 10 and 12.
    EXPECT_EQ(img->x(), 10);
    EXPECT_EQ(img->y(), 12);

    auto actor = models::Actor::create(engine, 7, 3);
    actor->cacheAnchor = {4, 4};
    Script::attachImageToActor(img, actor, 1, 1);
    EXPECT_TRUE(layer->attachedImages.empty()) << "attaching first detaches";
    EXPECT_EQ(img->parent(), actor.get());
    EXPECT_EQ(actor->attachedImages.size(), 1u);
    // The scene position 1 becomes 2 pixels, and the anchor's 4 is then taken off unscaled, giving
    // -2.
    EXPECT_EQ(img->x(), 2 - 4) << "placed from the actor's anchor";

    // Moving to the HUD detaches the image from the actor first, as moving from the layer to the
    // actor did.
    Script::attachImageToHUD(img, 0, 0);
    EXPECT_TRUE(actor->attachedImages.empty());
    EXPECT_EQ(img->parent(), engine->hudLayer.get());
    EXPECT_EQ(engine->hudLayer->attachedImages.back(), img);
    Script::removeImage(img);
    EXPECT_EQ(img->parent(), nullptr);
    EXPECT_TRUE(std::find(engine->hudLayer->attachedImages.begin(), engine->hudLayer->attachedImages.end(),
                          img) == engine->hudLayer->attachedImages.end());
    // Removing an image that is no longer attached, or attaching it to a null layer, does nothing
    // and leaves it without a parent.
    Script::removeImage(img);
    Script::attachImageToLayer(img, nullptr, 0, 0);
    EXPECT_EQ(img->parent(), nullptr);
}

TEST_F(ScriptImagesTest, FiltersAddUpAndClearTogether) {
    auto img = shown();
    auto filter = std::make_shared<platform::filters::ColorMatrixFilter>();
    Script::setFilterForImage(img, filter);
    // The same filter object set twice counts twice: setting adds to the list and does not
    // replace.
    Script::setFilterForImage(img, filter);
    EXPECT_EQ(img->img->filters().size(), 2u);
    Script::clearFiltersForImage(img);
    EXPECT_TRUE(img->img->filters().empty());
}

TEST_F(ScriptImagesTest, ImageTweensRestartFromWhereTheImageIs) {
    auto img = shown();
    Script::attachImageToLayer(img, sceneLayer(3), 0, 0);
    // The duration is in seconds while update counts milliseconds, so 500 is half of this move and
    // puts the image at 50 of 100.
    Script::moveImageTo(img, 100, 0, 1);
    utils::motion::TweenManager::update(500);
    EXPECT_DOUBLE_EQ(img->imgX, 50);
    // The new move replaces the one still running: it starts at 50 and ends at 50 + 10 = 60. Had
    // the first gone on, the image would be heading for 100.
    Script::moveImageBy(img, 10, 0, 1);
    utils::motion::TweenManager::update(500);
    EXPECT_DOUBLE_EQ(img->imgX, 55) << "from 50 towards 60";
    // Only 500 of the second move are left, and the extra 100 must not carry the image past 60.
    utils::motion::TweenManager::update(600);
    EXPECT_DOUBLE_EQ(img->imgX, 60);

    // Fading, turning and growing run side by side on one image, and a single update of 200
    // finishes all three at their exact end values.
    Script::fadeImageTo(img, 0, 0.2);
    Script::spinImageBy(img, 90, 0.2);
    Script::growImageTo(img, 2, 3, 0.2);
    utils::motion::TweenManager::update(200);
    EXPECT_DOUBLE_EQ(img->alpha(), 0);
    EXPECT_DOUBLE_EQ(img->rotation(), 90);
    EXPECT_DOUBLE_EQ(img->scaleY(), 3);
}
