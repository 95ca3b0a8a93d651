// A shot turned back by a spinning Clammer, on the whole game: the real dolphin fires it, the real Clammer
// spins, and the shot comes back at the dolphin.
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "scripts/MenuTestSupport.h"

namespace gametest {
namespace {

using com::vantrel::behavior::Script;

class TurnedShotTest : public MenuGameTest {
protected:
    void SetUp() override {
        MenuGameTest::SetUp();
        start([] { com::vantrel::Input::loadInputConfig(); });
        runFor(500);
        // The title's buttons stand where the dolphin will.
        Script::sayToScene("title", "_customEvent_slay");
        runFor(300);
        setSceneValue("title", "_title", false);
        setSceneValue("SceneEvents_0", "_game", true);
        setSceneValue("SceneEvents_0", "_health", 3);
        dolphin = create("Dolphin", 32, 110);
        setValue(dolphin, "Movement", "_Control", true);
        setValue(dolphin, "Movement", "_energy", 30);
    }

    // One basic shot from the dolphin.
    ActorPtr fire() {
        Script::simulateKeyPress("fire");
        step();
        Script::simulateKeyRelease("fire");
        const auto shots = liveOfType("SoundShot");
        return shots.size() == 1 ? shots[0] : nullptr;
    }

    double health() const { return sceneValue("SceneEvents_0", "_health").asFloat(); }

    ActorPtr dolphin;
};

TEST_F(TurnedShotTest, AShotTurnedBackByASpinningClammerHurtsTheDolphin) {
    const ActorPtr clammer = create("Clammer", 30, 70);
    setValue(clammer, "Enemy", "_health", 5);
    clammer->say("ActorEvents_27", "_customEvent_spin");
    ASSERT_EQ(clammer->getAnimation(), "spin");
    const double x = dolphin->getX();
    const ActorPtr shot = fire();
    ASSERT_NE(shot, nullptr);
    const int firedGroup = shot->getGroupID();
    // On its way out it neither touches nor pushes the dolphin.
    for (int i = 0; i < 5; ++i) {
        step();
        EXPECT_FALSE(value(shot, "projectile", "_collision").asBool());
    }
    EXPECT_EQ(dolphin->getX(), x);
    int steps = 0;
    while (!value(shot, "projectile", "_player").asBool() && steps++ < 100) {
        step();
    }
    ASSERT_TRUE(value(shot, "projectile", "_player").asBool()) << "the shot was turned";
    EXPECT_GT(shot->getYVelocity(), 0);
    EXPECT_EQ(value(clammer, "Enemy", "_health").asFloat(), 5);
    EXPECT_EQ(health(), 3);
    while (!shot->recycled && steps++ < 200) {
        step();
    }
    EXPECT_TRUE(shot->recycled) << "taken by the hit";
    EXPECT_EQ(health(), 2);
    EXPECT_TRUE(value(dolphin, "Movement", "_invuln").asBool());
    EXPECT_TRUE(liveOfType("ClamShot").empty()) << "no other shot in play";

    // The turned shot's pool gives the next one as a fresh player's shot.
    runFor(600);
    const ActorPtr next = fire();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, shot);
    EXPECT_EQ(next->getGroupID(), firedGroup);
    EXPECT_FALSE(value(next, "projectile", "_player").asBool());
}

} // namespace
} // namespace gametest
