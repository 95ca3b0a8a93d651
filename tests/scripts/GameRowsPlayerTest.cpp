#include "PlayerTestHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/actor/Collision.h"
#include "runtime/Registry.h"
#include "scripts/ActorEvents_7.h"

namespace playertest {
namespace {

using com::vantrel::Engine;
using com::vantrel::behavior::Script;
using com::vantrel::models::actor::Collision;
using runtime::Dynamic;

// What the shots do that the content alone cannot show: every shot type has more than one frame, and
// no HUD actor ever touches a shot.
class GameRowsPlayerTest : public PlayerGame {
protected:
    void SetUp() override {
        PlayerGame::SetUp();
        leaveOut({"scripts.ActorEvents_9", "scripts.ActorEvents_98", "scripts.ActorEvents_27"});
        startRun();
    }
    // The shot's collision listeners told that it touched the other actor.
    static void touch(const ActorPtr& shot, const ActorPtr& other) {
        const auto event = std::make_shared<Collision>();
        event->thisActor = shot.get();
        event->otherActor = other.get();
        event->actorA = shot.get();
        event->actorB = other.get();
        event->thisCollidedWithActor = true;
        event->otherCollidedWithActor = true;
        Engine::invokeListeners2(shot->collisionListeners, Dynamic(event));
    }
};

// The basic shot's sheet on an actor whose animation has a single frame: whatever the roll, frame 0.
TEST_F(GameRowsPlayerTest, TheShotSheetOnASingleFrameAnimationShowsFrameZero) {
    const auto shot = create("SoundShot", 30, 60);
    ASSERT_EQ(shot->getNumFrames(), 3);
    const auto single = create("HeartIcon", 10, 10, 2);
    ASSERT_EQ(single->getNumFrames(), 1);
    for (double roll : {0.0, 2.0, 5.0}) {
        single->setCurrentFrame(0);
        scripts::ActorEvents_7 sheet(single);
        queueRolls({roll});
        sheet.init();
        EXPECT_EQ(rollsLeft(), 0u) << roll;
        EXPECT_EQ(single->getCurrentFrame(), 0) << roll;
    }
}

TEST_F(GameRowsPlayerTest, AShotTouchingAHudActorDoesNothing) {
    // The collision table keeps the HUD (group 2) apart from both kinds of shot (groups 5 and 3).
    using com::vantrel::models::GameModel;
    EXPECT_TRUE(GameModel::collides(5, 1));
    EXPECT_TRUE(GameModel::collides(3, 0));
    for (int shots : {5, 3}) {
        EXPECT_FALSE(GameModel::collides(shots, 2)) << shots;
        EXPECT_FALSE(GameModel::collides(2, shots)) << shots;
    }
    // Told of such a touch anyway, a shot with every flag set ignores it.
    makePlayer();
    const auto heart = create("HeartIcon", 10, 10, 2);
    const auto shot = create("SoundShot", 30, 60);
    shot->setYVelocity(0);
    for (const char* flag : {"_player", "_enemy", "_heal", "_snare", "_whirl", "_pierce"}) {
        setValue(shot, "projectile", flag, true);
    }
    clearMessages();
    touch(shot, heart);
    step();
    EXPECT_TRUE(messages().empty()) << ::testing::PrintToString(messages());
    EXPECT_TRUE(liveOfType("Particle").empty());
    EXPECT_TRUE(shot->isAlive());
    EXPECT_TRUE(heart->isAlive());
    EXPECT_EQ(shot->getYVelocity(), 0);
    // The same touch from an enemy (group 1) is heard: the fixture reaches the listeners.
    const auto clammer = create("Clammer", 30, 20);
    setValue(clammer, "Enemy", "_health", 5);
    touch(shot, clammer);
    EXPECT_FALSE(messagesWith("_customEvent_dmg").empty());
}

} // namespace
} // namespace playertest
