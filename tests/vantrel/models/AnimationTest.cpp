/*
 * Checks how an animation cuts its sheet into frames, puts placeholders back on unloading, and
 * advances a clock that its users share. A test sets up GameFiles first, writes sheets into it
 * where it needs them, and then drives animations from makeAnimation through loadGraphics,
 * unloadGraphics, update or updateAll. Sheets are painted with their own coordinates, so a cut
 * frame shows where it came from. The animations are given a bare pointer to a sprite on the
 * test's stack, so the sprite is declared before them and outlives them.
 */
#include "com/vantrel/models/actor/Sprite.h"
#include "platform/display/BitmapData.h"
#include "vantrel/io/DataTestSupport.h"

using namespace datatest;
using com::vantrel::Config;
using com::vantrel::Engine;
using com::vantrel::models::actor::Animation;
using com::vantrel::models::actor::Sprite;
using platform::display::BitmapData;

namespace {

// Every pixel of a sheet tells where it was taken from.
std::uint32_t sheetPixel(int x, int y) {
    // x goes into the second byte and y into the lowest, so both must stay below 256 to be told
    // apart: (130, 5) gives 0xFF008205. Full alpha keeps a painted pixel different from the
    // transparent 0 of an empty one.
    return 0xFF000000u | (std::uint32_t(x) << 8) | std::uint32_t(y);
}

void writeSheet(GameFiles& files, const std::string& path, int w, int h) {
    BitmapData sheet(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sheet.setPixel32(x, y, sheetPixel(x, y));
    files.writePng(path, sheet);
}

// The defaults describe three frames of 32 by 32 in one row of 96 by 32, shown for 10 ms each. The
// frame count and the durations are passed separately, so a test can give fewer durations than
// frames.
std::unique_ptr<Animation> makeAnimation(Sprite* sprite, int frameCount, bool looping, bool sync = true,
                                         std::vector<int> durations = {10, 10, 10}, int across = 3,
                                         int w = 96, int h = 32) {
    return std::make_unique<Animation>(1, "walk", sprite, Animation::SimpleShapes(),
                                       Animation::PhysicsShapes(), looping, sync, w, h, 0, 0,
                                       std::move(durations), frameCount, across, 1);
}

} // namespace

TEST(Animation, SlicesTheSheetAtTheAssetScale) {
    GameFiles files;
    Engine::SCALE = 2;
    Engine::IMG_BASE = "2x";
    writeSheet(files, "assets/graphics/2x/sprite-7-1.png", 192, 64);
    Sprite sprite(7, 0, "Fish", 1, false);
    auto animation = makeAnimation(&sprite, 3, true);
    // Frame sizes stay in unscaled units: 96 over 3 columns is 32, although a frame in the 2x file
    // is 64 pixels wide.
    EXPECT_EQ(animation->frameWidth, 32);
    EXPECT_EQ(animation->frameHeight, 32);
    EXPECT_FALSE(animation->graphicsLoaded); // atlas 0 is not active

    animation->loadGraphics();
    ASSERT_TRUE(animation->graphicsLoaded);
    ASSERT_EQ(animation->frames.size(), 3u);
    const auto& frame = *animation->frames[2];
    ASSERT_EQ(frame.width(), 64);
    ASSERT_EQ(frame.height(), 64);
    // Frame 2 starts at sheet column 2 * 64 = 128. The result is gathered in one flag so that a
    // wrong cut gives one failure instead of up to 4096.
    bool exact = true;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            exact = exact && frame.getPixel32(x, y) == sheetPixel(128 + x, y);
    EXPECT_TRUE(exact);

    // Loading again slices nothing.
    auto kept = animation->frames[0];
    animation->loadGraphics();
    EXPECT_EQ(animation->frames[0], kept);

    animation->unloadGraphics();
    EXPECT_FALSE(animation->graphicsLoaded);
    // kept shares ownership of the bitmap, so the object still exists after the unload and can be
    // asked whether it was disposed.
    EXPECT_TRUE(kept->disposed());
    for (const auto& f : animation->frames)
        EXPECT_EQ(f, Animation::UNLOADED);
    animation->unloadGraphics(); // nothing to do
}

TEST(Animation, OneFrameSheetsPlaceholdersAndMissingSheets) {
    GameFiles files;
    writeSheet(files, "assets/graphics/1x/sprite-7-1.png", 40, 20);
    Sprite sprite(7, 0, "Fish", 1, false);
    // The 96 by 32 passed by default does not match this 40 by 20 sheet. With one frame nothing is
    // cut, so the mismatch does no harm.
    auto single = makeAnimation(&sprite, 1, true);
    single->loadGraphics();
    ASSERT_EQ(single->frames.size(), 1u);
    EXPECT_EQ(single->frames[0]->width(), 40); // the whole sheet, uncut
    EXPECT_TRUE(Animation::allAnimations.empty());

    // Without a sprite the requested five frames shrink to one, the shared white 1 by 1
    // placeholder.
    auto placeholder = makeAnimation(nullptr, 5, true);
    ASSERT_EQ(placeholder->frames.size(), 1u);
    ASSERT_EQ(placeholder->frames[0], Animation::UNLOADED);
    EXPECT_EQ(Animation::UNLOADED->width(), 1);
    EXPECT_EQ(Animation::UNLOADED->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(Animation::allAnimations.empty());

    Sprite other(8, 0, "Shark", 1, false);
    auto missing = makeAnimation(&other, 3, false);
    // A missing file raises no error; the three slots simply keep the placeholder.
    missing->loadGraphics();
    EXPECT_FALSE(missing->graphicsLoaded);
    EXPECT_EQ(missing->frames, std::vector<std::shared_ptr<BitmapData>>(3, Animation::UNLOADED));
    // A later load tries again.
    writeSheet(files, "assets/graphics/1x/sprite-8-1.png", 96, 32);
    missing->loadGraphics();
    EXPECT_TRUE(missing->graphicsLoaded);

    // A sheet that cannot be cut leaves the animation unloaded.
    auto uncut = makeAnimation(&sprite, 3, false, true, {10}, 0);
    // The sheet for sprite 7 exists, so the failure comes from dividing it into 0 columns and not
    // from a missing file.
    uncut->loadGraphics();
    EXPECT_FALSE(uncut->graphicsLoaded);
}

TEST(Animation, DisposedFramesAreNotReadable) {
    GameFiles files;
    files.resources(array({record("JomActorType", {{"id", 6}, {"name", "Fish"}, {"eventSnippetID", -1}})}));
    // Must be on before the loads below, since loading is where the pixels are given up.
    Config::disposeImages = true;
    writeSheet(files, "assets/graphics/1x/sprite-7-1.png", 96, 32);
    writeSheet(files, "assets/graphics/1x/sprite-9-1.png", 96, 32);
    // The last argument keeps the pixels readable despite disposeImages; apart from the name it is
    // what sets this sprite apart from dropped.
    Sprite kept(7, 0, "Kept", 1, true);
    auto readable = makeAnimation(&kept, 3, false);
    readable->loadGraphics();
    EXPECT_TRUE(readable->checkImageReadable());

    Sprite dropped(7, 0, "Fish", 1, false);
    auto uploaded = makeAnimation(&dropped, 3, false);
    uploaded->loadGraphics();
    EXPECT_FALSE(uploaded->frames[0]->readable());
    EXPECT_FALSE(uploaded->checkImageReadable());
    // Named after the resource one ID below the sprite.
    EXPECT_TRUE(files.tracedLine("Can't get actor image with disposeImages enabled: Fish"));
    uploaded->unloadGraphics();
    EXPECT_EQ(uploaded->frames[0], Animation::UNLOADED);

    // Sprite 9 would take its name from resource 8, which does not exist, so the traced line ends
    // without a name.
    Sprite alone(9, 0, "Alone", 1, false);
    auto nameless = makeAnimation(&alone, 3, false);
    nameless->loadGraphics();
    EXPECT_FALSE(nameless->checkImageReadable());
    EXPECT_TRUE(files.tracedLine("Can't get actor image with disposeImages enabled: "));
}

TEST(Animation, SharedClock) {
    const struct {
        const char* name;
        std::vector<int> durations;
        int frameCount;
        bool looping;
        // Milliseconds handed to update, one call for each entry.
        std::vector<double> steps;
        int frame;
        double timer;
    } cases[] = {
        {"equal to the duration does not advance", {10, 10}, 2, true, {10}, 0, 10},
        {"a millisecond more does", {10, 10}, 2, true, {10, 1}, 1, 1},
        {"one frame a step", {10, 10, 10}, 3, true, {50}, 1, 40},
        {"looping wraps", {10, 10}, 2, true, {11, 11}, 0, 2},
        {"not looping sticks on the last frame", {10, 10}, 2, false, {11, 20}, 1, 11},
        {"a missing duration counts as 0", {10}, 3, true, {11, 1}, 2, 2},
        {"one frame never moves", {10}, 1, true, {50}, 0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFiles files;
        Sprite sprite(7, 0, "Fish", 1, false);
        auto animation = makeAnimation(&sprite, c.frameCount, c.looping, true, c.durations);
        // An update moves on by at most one frame and takes that frame's duration off the timer:
        // 50 against 10 leaves frame 1 with 40. On the last frame without looping the time is
        // still taken off: 11 leaves 1, then 1 + 20 - 10 = 11.
        for (double step : c.steps)
            animation->update(step);
        EXPECT_EQ(animation->sharedFrameIndex, c.frame);
        EXPECT_EQ(animation->sharedTimer, c.timer);
    }
}

TEST(Animation, WhichAnimationsShareTheClock) {
    GameFiles files;
    Sprite sprite(7, 0, "Fish", 1, false);
    auto unsynced = makeAnimation(&sprite, 2, true, false);
    auto synced = makeAnimation(&sprite, 2, false, true);
    auto single = makeAnimation(&sprite, 1, true, true);
    // The registry holds bare pointers. A synced animation that does not loop stays out of it, and
    // so does one with a single frame.
    EXPECT_EQ(Animation::allAnimations, std::vector<Animation*>{unsynced.get()});

    Animation::updateAll(11);
    EXPECT_EQ(unsynced->sharedFrameIndex, 1);
    EXPECT_EQ(synced->sharedTimer, 0);

    // Empties the registry but leaves existing animations and their clocks as they are, so
    // unsynced stays at frame 1 with 1 ms while later moves.
    Animation::resetStatics();
    auto later = makeAnimation(&sprite, 2, true);
    Animation::updateAll(11);
    EXPECT_EQ(unsynced->sharedFrameIndex, 1);
    EXPECT_EQ(unsynced->sharedTimer, 1);
    EXPECT_EQ(later->sharedFrameIndex, 1);
    // An animation that goes away leaves the clocks.
    later.reset();
    EXPECT_TRUE(Animation::allAnimations.empty());
}
