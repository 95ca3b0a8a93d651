/*
 * Checks the effects that behaviours and scripts have on a single actor inside a started run:
 * holding it at the screen bounds, fading it in, shifting its frame times and leaving other actors
 * behind when it dies. SetUp starts the run and advances it 300 ms; a test then creates its actor,
 * attaches or triggers the effect, and reads the actor itself or the live actors of another type.
 */
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "scripts/RunTestSupport.h"

namespace runtest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class RunActorEffectsTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        // The enemies' own fade-in and rolls; their types only carry the effects here.
        leaveOut({"scripts.Design_5_5_Enemy", "scripts.ActorEvents_27"});
        startRun();
        runFor(300);
    }
};

TEST_F(RunActorEffectsTest, CannotExitScreenHoldsTheSidesAndDuringARunTheTop) {
    auto player = actorWithBehaviours("Dolphin", 40, 100);
    ASSERT_TRUE(player->hasBehavior("CannotExitScreen"));
    const double width = player->getWidth();
    // The right bound holds the actor's right edge at 86, so x stops at 86 - width, while the left
    // bound holds x itself at -6. The top bound of 5 applies only while _game is set.
    const struct {
        const char* name;
        bool game;
        double x, y;
        double expectedX, expectedY;
    } cases[] = {
        {"past the right", false, 78, 100, 86 - width, 100},
        {"right edge on the bound", false, 86 - width, 100, 86 - width, 100},
        {"past the left", false, -7, 100, -6, 100},
        {"on the left bound", false, -6, 100, -6, 100},
        {"above the top outside a run", false, 40, 2, 40, 2},
        {"above the top in a run", true, 40, 2, 40, 5},
        {"on the top bound in a run", true, 40, 5, 40, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene()._game = c.game;
        player->setX(c.x);
        player->setY(c.y);
        // The player is reused from case to case; with its speed cleared, a move during the step
        // comes from the bound's correction.
        player->setXVelocity(0);
        player->setYVelocity(0);
        step();
        EXPECT_NEAR(player->getX(), c.expectedX, 1e-9);
        EXPECT_NEAR(player->getY(), c.expectedY, 1e-9);
        EXPECT_EQ(player->getXVelocity(), 0);
    }
}

TEST_F(RunActorEffectsTest, EntranceFadesInAndPlacesASpawnEffect) {
    auto clammer = create("Clammer", 20, 30);
    // Half visible first, so the 0 below must come from the attach and not from the start value.
    clammer->setAlpha(0.5);
    attach(clammer, "scripts.Design_28_28_entrance", "entrance");
    EXPECT_EQ(clammer->alpha(), 0);
    const auto effects = liveOfType("SpawnEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NEAR(effects[0]->getX(), static_cast<int>(clammer->getXCenter() - 3), 1);
    EXPECT_NEAR(effects[0]->getY(), static_cast<int>(clammer->getYCenter() - 3), 1);
    runFor(100);
    EXPECT_GT(clammer->alpha(), 0);
    EXPECT_LT(clammer->alpha(), 1);
    // The fade is still running at 100 ms and must have ended by 210 ms.
    runFor(110);
    EXPECT_EQ(clammer->alpha(), 1);
}

TEST_F(RunActorEffectsTest, AnimationOffsetChangesEachFrameWithinPlusMinus) {
    auto plain = create("WiggleSquid", 10, 10);
    ASSERT_NE(plain->currAnimation, nullptr);
    const std::vector<int> plainDurations = plain->currAnimation->getFrameDurations();
    auto squid = create("WiggleSquid", 30, 30);
    // The squid's type gives it an offset of its own at creation; the attached one changes each frame
    // from there.
    const std::vector<int> model = squid->currAnimation->getFrameDurations();
    ASSERT_FALSE(model.empty());
    // A roll of 9 ends as +2 and -9 as -2, so a _plusminus of 2.9 acts as the whole number 2; 1
    // and 0 pass unchanged.
    queueRolls({9, -9, 1, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    attach(squid, "scripts.Design_71_71_animationoffset", "offset", {{"_plusminus", 2.9}});
    const std::vector<int>& changed = squid->currAnimation->getFrameDurations();
    ASSERT_EQ(changed.size(), model.size());
    const int expected[] = {2, -2, 1, 0};
    for (std::size_t i = 0; i < changed.size(); ++i) {
        EXPECT_EQ(changed[i] - model[i], i < 4 ? expected[i] : 2) << i;
    }
    // Both squids have the same type, so the offset must go into durations that belong to one
    // actor, not into a list shared by the type.
    EXPECT_EQ(plain->currAnimation->getFrameDurations(), plainDurations) << "the other squid's stay";
}

TEST_F(RunActorEffectsTest, SparkOutLeavesOneSparkleAndSevenParticles) {
    auto shot = actorWithBehaviours("ExplosiveShot", 40, 60);
    ASSERT_TRUE(shot->hasBehavior("sparkout"));
    const double cx = shot->getXCenter(), cy = shot->getYCenter();
    const std::size_t particlesBefore = liveOfType("Particle").size();
    kill(shot);
    ASSERT_EQ(liveOfType("Sparkle").size(), 1u);
    const auto particles = liveOfType("Particle");
    ASSERT_EQ(particles.size() - particlesBefore, 7u);
    for (const auto& particle : particles) {
        // With a centre of 42.5 the accepted range is 39 to 46.5: floor(40.5) less 1 for rounding,
        // up to 4 past the centre.
        EXPECT_GE(particle->getX(), std::floor(cx - 2) - 1);
        EXPECT_LE(particle->getX(), cx + 4);
        EXPECT_GE(particle->getY(), std::floor(cy - 2) - 1);
        EXPECT_LE(particle->getY(), cy + 4);
    }
}

} // namespace
} // namespace runtest
