/*
 * Checks how an animation player picks, times and filters the frames of a model it may share with
 * other players. The model owns the durations and the plain frames; a player keeps its own frame
 * index and timer, unless the model is in sync mode and its shared clock rules. Pictures are
 * compared by pointer as well as by pixel, so a reused picture can be told from an equal one
 * rendered anew. Frames rendered through filters also go into a static store common to the
 * players, which the sharing test empties before and after itself.
 */
#include "com/vantrel/graphics/BitmapAnimation.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/actor/Animation.h"
#include "platform/display/BitmapData.h"
#include "platform/filters/ColorMatrixFilter.h"

#include <gtest/gtest.h>

using com::vantrel::graphics::BitmapAnimation;
using com::vantrel::models::actor::Animation;
using platform::display::BitmapData;

namespace {

// Builds a model of 8 x 6 frames, one for each duration. Frame i is opaque black with i in the
// blue channel, so frame 1 is 0xFF000001 and a wrong frame shows in its pixels too.
std::shared_ptr<Animation> model(std::vector<int> durations, bool looping) {
    // Without a sprite the model is a placeholder; its frames are then the test's own.
    const int count = int(durations.size());
    // The count is taken before this call because durations is moved into it; from here on the
    // size must be read from animation->durations.
    auto animation = std::make_shared<Animation>(0, "test", nullptr, Animation::SimpleShapes(),
                                                 Animation::PhysicsShapes(), looping, false, 8 * count, 6, 0,
                                                 0, std::move(durations), count, count, 1);
    animation->frameWidth = 8;
    animation->frameHeight = 6;
    animation->frames.clear();
    for (std::size_t i = 0; i < animation->durations.size(); ++i) {
        animation->frames.push_back(std::make_shared<BitmapData>(8, 6, true, 0xFF000000u + std::uint32_t(i)));
    }
    return animation;
}

} // namespace

// A frame changes when the timer exceeds its duration, not when it reaches it: ten updates of 10
// ms leave the timer at 100 on frame 0, the eleventh makes 110, and 110 - 100 leaves 10 on frame
// 1. The rest is carried over, so after 500 ms the timer holds 400, and the next 10 ms give 410 -
// 100 = 310.
TEST(BitmapAnimation, StepsOneFrameAtMostPerUpdateOnItsOwnTimer) {
    struct Step {
        double elapsed;
        int frame;
        double timer;
        bool finished;
    };
    struct Case {
        const char* name;
        std::vector<int> durations;
        bool looping;
        std::vector<Step> steps;
    };
    std::vector<Step> tenMs;
    for (int i = 1; i <= 10; ++i) {
        tenMs.push_back({10, 0, 10.0 * i, false});
    }
    tenMs.push_back({10, 1, 10, false});
    // The non-looping case reaches its last frame unfinished and finishes when that frame's own
    // time has run out. The timer still gives up one duration then: 1 + 50 - 10 = 41.
    const Case cases[] = {
        {"changes on the 11th 10-ms update", {100, 100}, true, tenMs},
        {"one long update moves one frame", {100, 100}, true, {{500, 1, 400, false}, {10, 0, 310, false}}},
        {"a non-looping animation stops on its last frame",
         {10, 10, 10},
         false,
         {{11, 1, 1, false}, {10, 2, 1, false}, {10, 2, 1, true}, {50, 2, 41, true}}},
        {"a looping single frame is finished from the start",
         {50},
         true,
         {{0, 0, 0, true}, {60, 0, 10, true}}},
    };
    for (const Case& c : cases) {
        auto animation = model(c.durations, c.looping);
        BitmapAnimation player(animation);
        for (const Step& step : c.steps) {
            player.update(step.elapsed);
            EXPECT_EQ(player.getCurrentFrame(), step.frame) << c.name;
            EXPECT_EQ(player.timer, step.timer) << c.name;
            EXPECT_EQ(player.isFinished(), step.finished) << c.name;
            // Without a filter the player hands out the model's own picture, not a copy.
            EXPECT_EQ(player.bitmapData(), animation->frames[std::size_t(step.frame)]) << c.name;
        }
    }
}

TEST(BitmapAnimation, SetFrameRestartsTheFrameAndSyncFollowsTheSharedClock) {
    com::vantrel::Engine::SCALE = 4;
    auto animation = model({10, 10, 10}, false);
    BitmapAnimation player(animation);
    // The player is centred on its position: half of 8 x 4 to the left, half of 6 x 4 up.
    EXPECT_EQ(player.x(), -16);
    EXPECT_EQ(player.y(), -12);
    // The third update already ends the animation, with the timer at 13 - 10 = 3; the other two
    // show that it stays finished.
    for (int i = 0; i < 5; ++i) {
        player.update(11);
    }
    ASSERT_TRUE(player.isFinished());
    // There is no frame 5 among three, so the player falls back to frame 0, with the timer and the
    // finished state reset.
    player.setFrame(5);
    EXPECT_EQ(player.getCurrentFrame(), 0);
    EXPECT_EQ(player.timer, 0);
    EXPECT_FALSE(player.isFinished());

    auto shared = model({10, 10, 10}, true);
    shared->sync = true;
    BitmapAnimation follower(shared);
    shared->sharedFrameIndex = 2;
    shared->sharedTimer = 7;
    // In sync mode the elapsed time is ignored. Counted by the player itself, 1000 ms would have
    // led to frame 1 with 990 left.
    follower.update(1000);
    EXPECT_EQ(follower.getCurrentFrame(), 2);
    EXPECT_EQ(follower.timer, 7);
    EXPECT_EQ(follower.bitmapData(), shared->frames[2]);
    // The scale is static and would otherwise carry over into later tests.
    com::vantrel::Engine::SCALE = 1;
}

TEST(BitmapAnimation, ChangedDurationsAreItsOwnCopy) {
    auto animation = model({100, 100}, true);
    BitmapAnimation one(animation);
    BitmapAnimation other(animation);
    // Until its first change a player reads the model's own vector, hence the compared addresses.
    // The first write has to detach it, or the model and the other player would change as well.
    EXPECT_EQ(&one.getFrameDurations(), &animation->durations);
    one.setFrameDuration(1, 50);
    // An index past the end changes nothing.
    one.setFrameDuration(7, 50);
    EXPECT_EQ(one.getFrameDurations(), (std::vector<int>{100, 50}));
    EXPECT_EQ(animation->durations, (std::vector<int>{100, 100}));
    EXPECT_EQ(other.getFrameDurations(), (std::vector<int>{100, 100}));
    other.setFrameDurations(33);
    EXPECT_EQ(other.getFrameDurations(), (std::vector<int>{33, 33}));
    EXPECT_EQ(animation->durations, (std::vector<int>{100, 100}));
}

TEST(BitmapAnimation, FiltersRenderEachFrameOnceOnFirstShow) {
    auto animation = model({10, 10}, true);
    BitmapAnimation player(animation);
    // Red channel to full, the others kept.
    auto matrix = std::make_shared<std::vector<double>>(
        std::vector<double>{0, 0, 0, 0, 255, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    const BitmapAnimation::Filters filters = {std::make_shared<platform::filters::ColorMatrixFilter>(matrix)};
    // Setting a filter renders the frame on show at once and leaves the other null until its turn.
    // The matrix has five entries a row, the last being added to the channel, so the first row
    // makes red 0 + 255 whatever it was.
    player.set_filter(filters);
    ASSERT_NE(player.frames[0], nullptr);
    EXPECT_EQ(player.frames[1], nullptr);
    EXPECT_EQ(player.bitmapData(), player.frames[0]);
    EXPECT_EQ(player.bitmapData()->getPixel32(0, 0), 0xFFFF0000);
    const auto first = player.frames[0];
    player.update(11);
    EXPECT_EQ(player.bitmapData()->getPixel32(0, 0), 0xFFFF0001);
    // The timer stands at 1, so 1 + 11 = 12 passes 10 and the loop returns to frame 0.
    player.update(11);
    // Shown again, frame 0 is not rendered again.
    EXPECT_EQ(player.frames[0], first);
    EXPECT_EQ(player.bitmapData(), first);
    // A new filter renders afresh.
    player.set_filter(filters);
    EXPECT_NE(player.frames[0], first);
    player.set_filter(std::nullopt);
    EXPECT_EQ(player.bitmapData(), animation->frames[0]);
}

// Unlike set_filter, which drops the rendered frames even when given the same filter again,
// setFilters compares matrix values and keeps frames that still fit them.
TEST(BitmapAnimation, AnActorsFilterKeepsFramesRenderedThroughTheSameValuesOnly) {
    auto animation = model({10, 10}, true);
    BitmapAnimation player(animation);
    // Red channel to full, the others kept.
    auto matrix = std::make_shared<std::vector<double>>(
        std::vector<double>{0, 0, 0, 0, 255, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    const BitmapAnimation::Filters red = {std::make_shared<platform::filters::ColorMatrixFilter>(matrix)};
    player.setFilters(&red);
    const auto first = player.bitmapData();
    EXPECT_EQ(first->getPixel32(0, 0), 0xFFFF0000);
    player.setFilters(nullptr);
    EXPECT_FALSE(player.get_filter());
    EXPECT_EQ(player.bitmapData(), animation->frames[0]);
    // The same values through another filter: the frame rendered before is shown again.
    const BitmapAnimation::Filters same = {std::make_shared<platform::filters::ColorMatrixFilter>(
        std::make_shared<std::vector<double>>(*matrix))};
    player.setFilters(&same);
    EXPECT_EQ(player.bitmapData(), first);
    // A matrix changed in place since renders afresh: red to nothing.
    (*matrix)[4] = 0;
    // This is the same filter and matrix object as at first, so a comparison of pointers would
    // miss the change; the values used for the rendering have to be remembered.
    player.setFilters(&red);
    EXPECT_NE(player.bitmapData(), first);
    EXPECT_EQ(player.bitmapData()->getPixel32(0, 0), 0xFF000000);
    // The next frame is rendered through the values now set.
    player.update(11);
    EXPECT_EQ(player.bitmapData()->getPixel32(0, 0), 0xFF000001);
}

TEST(BitmapAnimation, PlayersShareFramesRenderedThroughTheSameValues) {
    BitmapAnimation::clearSharedFrames();
    auto animation = model({10, 10}, true);
    // Makes a new matrix on each call, so that sharing below can come from equal values and not
    // from a common object.
    const auto redMatrix = [] {
        return std::make_shared<std::vector<double>>(
            std::vector<double>{0, 0, 0, 0, 255, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    };
    const auto red = [&] {
        return BitmapAnimation::Filters{std::make_shared<platform::filters::ColorMatrixFilter>(redMatrix())};
    };
    const BitmapAnimation::Filters redOne = red();
    const BitmapAnimation::Filters redTwo = red();
    BitmapAnimation one(animation);
    BitmapAnimation two(animation);
    one.setFilters(&redOne);
    two.setFilters(&redTwo);
    EXPECT_EQ(one.bitmapData(), two.bitmapData());
    EXPECT_EQ(one.bitmapData()->getPixel32(0, 0), 0xFFFF0000);
    // A frame first shown by one player is the one the other shows.
    one.update(11);
    two.update(11);
    EXPECT_EQ(one.bitmapData(), two.bitmapData());
    EXPECT_EQ(two.bitmapData()->getPixel32(0, 0), 0xFFFF0001);

    // Other values, another frame; the first players keep theirs.
    auto greenMatrix = redMatrix();
    (*greenMatrix)[4] = 0;
    (*greenMatrix)[9] = 255;
    const BitmapAnimation::Filters green = {
        std::make_shared<platform::filters::ColorMatrixFilter>(greenMatrix)};
    BitmapAnimation three(animation);
    three.setFilters(&green);
    EXPECT_EQ(three.bitmapData()->getPixel32(0, 0), 0xFF00FF00);
    EXPECT_EQ(one.bitmapData()->getPixel32(0, 0), 0xFFFF0001);

    // A matrix changed in place after it was set renders for its own player, and what the others are
    // given stays as their values make it.
    auto changing = redMatrix();
    const BitmapAnimation::Filters changed = {
        std::make_shared<platform::filters::ColorMatrixFilter>(changing)};
    BitmapAnimation four(animation);
    four.setFilters(&changed);
    (*changing)[4] = 0;
    // Frame 1 is first rendered here, after the matrix has changed. Stored under the red values it
    // was set with, it would reach the next player as 0xFF000001.
    four.update(11);
    EXPECT_EQ(four.bitmapData()->getPixel32(0, 0), 0xFF000001);
    BitmapAnimation five(animation);
    five.setFilters(&redOne);
    five.update(11);
    EXPECT_EQ(five.bitmapData()->getPixel32(0, 0), 0xFFFF0001);
    EXPECT_EQ(five.bitmapData(), one.bitmapData());
    BitmapAnimation::clearSharedFrames();
}
