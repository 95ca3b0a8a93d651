/*
 * Checks the size a sprite reports and how reloading its graphics reaches its animations and the
 * actors in play. Animations are built around a given sprite and put into its table by ID. The
 * size test writes no sheet to disk, while the reload test needs a started engine and PNG files
 * that exist before loadGraphics is called. Actors that log their reload calls then show which of
 * them were told.
 */
#include "com/vantrel/models/actor/Sprite.h"

#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "vantrel/EngineTestSupport.h"
#include "vantrel/io/DataTestSupport.h"

using namespace datatest;
using com::vantrel::Engine;
using com::vantrel::models::Actor;
using com::vantrel::models::actor::ActorType;
using com::vantrel::models::actor::Animation;
using com::vantrel::models::actor::Sprite;

namespace {

// The animation keeps a plain pointer to the sprite, so the sprite must outlive it. w and h are
// the size of the whole sheet; the frame count is across * down.
std::shared_ptr<Animation> animationOf(Sprite& sprite, int id, int w, int h, int across, int down) {
    return std::make_shared<Animation>(id, "a", &sprite, Animation::SimpleShapes(),
                                       Animation::PhysicsShapes(), false, false, w, h, 0, 0,
                                       std::vector<int>{10}, across * down, across, down);
}

// An actor that records the reloads it is told of.
class ReloadedActor : public Actor {
public:
    void reloadAnimationGraphics(int animID) override { reloads.push_back(animID); }
    std::vector<int> reloads;
};

} // namespace

TEST(Sprite, SizeIsTheDefaultAnimationsFrame) {
    // The frame size is the sheet divided by its grid, with the remainder dropped: 100 / 3 gives
    // 33 and 50 / 2 gives 25.
    const struct {
        int w, h, across, down;
        int width, height;
    } cases[] = {{96, 32, 3, 1, 32, 32}, {100, 50, 3, 2, 33, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        GameFiles files;
        Sprite sprite(7, 0, "Fish", 1, false);
        sprite.animations.replace(1, animationOf(sprite, 1, c.w, c.h, c.across, c.down));
        EXPECT_EQ(sprite.get_width(), c.width);
        EXPECT_EQ(sprite.get_height(), c.height);
    }
    GameFiles files;
    Sprite empty(7, 0, "Fish", 1, false);
    EXPECT_EQ(empty.get_width(), 0);
}

using SpriteReload = test::EngineTest;

TEST_F(SpriteReload, ReachesTheLiveActorsOfItsTypes) {
    start();
    Engine::SCALE = 1;
    Engine::IMG_BASE = "1x";
    auto sheet = std::make_shared<platform::display::BitmapData>(4, 2, true, 0);
    gameFiles->writePng("assets/graphics/1x/sprite-7-1.png", *sheet);
    gameFiles->writePng("assets/graphics/1x/sprite-7-2.png", *sheet);
    Sprite sprite(7, 0, "Fish", 1, false);
    sprite.animations.replace(1, animationOf(sprite, 1, 4, 2, 2, 1));
    sprite.animations.replace(2, animationOf(sprite, 2, 4, 2, 2, 1));
    sprite.loadGraphics();
    auto first = sprite.animations.get(1)->frames[0];
    auto second = sprite.animations.get(2)->frames[0];

    // The types differ in the sprite they name: 7 is the sprite under test, 9 is another one.
    auto fishType = std::make_shared<ActorType>(6, 0, "Fish", 3, 7, nullptr, nullptr, 0, true, true, false);
    auto sharkType = std::make_shared<ActorType>(8, 0, "Shark", 3, 9, nullptr, nullptr, 0, true, true, false);
    auto actorOf = [&](std::shared_ptr<ActorType> type, bool dead, bool recycled) {
        auto actor = std::make_shared<ReloadedActor>();
        actor->type = std::move(type);
        actor->dead = dead;
        actor->recycled = recycled;
        // The table's size serves as the next free key, which holds as long as no actor is taken
        // out in between.
        engine->allActors.set(engine->allActors.size(), actor);
        return actor;
    };
    auto live = actorOf(fishType, false, false);
    auto dead = actorOf(fishType, true, false);
    auto recycled = actorOf(fishType, false, true);
    auto other = actorOf(sharkType, false, false);

    // With -1 both animations get new frames, and the live actor is told once with -1 rather than
    // once for each animation.
    sprite.reloadGraphics(-1);
    EXPECT_NE(sprite.animations.get(1)->frames[0], first);
    EXPECT_NE(sprite.animations.get(2)->frames[0], second);
    EXPECT_TRUE(sprite.animations.get(1)->graphicsLoaded);
    EXPECT_EQ(live->reloads, std::vector<int>{-1});
    EXPECT_TRUE(dead->reloads.empty());
    EXPECT_TRUE(recycled->reloads.empty());
    EXPECT_TRUE(other->reloads.empty());

    // One animation only.
    auto reloadedSecond = sprite.animations.get(2)->frames[0];
    // An ID limits the reload to that animation, so the second one must keep the very frame it
    // had.
    sprite.reloadGraphics(1);
    EXPECT_EQ(sprite.animations.get(2)->frames[0], reloadedSecond);
    EXPECT_EQ(live->reloads, (std::vector<int>{-1, 1}));
    sprite.reloadGraphics(42); // no such animation: only the actors hear of it
    EXPECT_EQ(live->reloads, (std::vector<int>{-1, 1, 42}));
}
