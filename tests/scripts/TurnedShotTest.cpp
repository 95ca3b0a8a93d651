// A shot turned back by a spinning Clammer, on the whole game: the real dolphin fires it, the real Clammer
// spins, and the shot comes back at the dolphin.
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "scripts/MenuTestSupport.h"

#include <functional>
#include <utility>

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

    // A shield bubble as the game makes one: a squid healed at full health; the bubble hangs below it,
    // clear of the title's logo, which is of the player's group.
    ActorPtr shieldBubble(double x) {
        const ActorPtr squid = create("WiggleSquid", x, 50);
        squid->shout("_customEvent_heal");
        const auto bubbles = liveOfType("EnemyShield");
        return bubbles.empty() ? nullptr : bubbles.back();
    }
    // The shot on the bubble's lower part, clear of its squid.
    static void putOn(const ActorPtr& shot, const ActorPtr& bubble) {
        shot->setXY(bubble->getXCenter() - shot->getWidth() / 2,
                    bubble->getY() + bubble->getHeight() - shot->getHeight() - 1);
    }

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

TEST_F(TurnedShotTest, AShotThatHurtsEnemiesBreaksAShieldBubbleTurnedOrNot) {
    // Each way to a shot with `_enemy` set, the group it is in then, and the shot as it leaves its turner.
    struct Case {
        const char* what;
        int group;
        std::function<ActorPtr()> make;
    };
    const Case cases[] = {
        {"fired by the dolphin", 5, [this] { return fire(); }},
        {"a shot turned by a spinning Clammer", 3,
         [this] {
             const ActorPtr clammer = create("Clammer", 30, 60);
             setValue(clammer, "Enemy", "_health", 5);
             clammer->say("ActorEvents_27", "_customEvent_spin");
             const ActorPtr shot = fire();
             if (!shot) {
                 return shot;
             }
             shot->setXY(clammer->getXCenter() - 4, clammer->getY() + clammer->getHeight() - 2);
             for (int i = 0; i < 10 && !value(shot, "projectile", "_player").asBool(); ++i) {
                 step();
             }
             EXPECT_TRUE(value(shot, "projectile", "_player").asBool()) << "turned";
             Script::recycleActor(clammer);
             return shot;
         }},
        {"a ClamShot turned by the bubble shield", 3,
         [this] {
             const ActorPtr shield = create("BubbleShield", 20, 70);
             step(); // it stands at the dolphin's x
             const ActorPtr shot = create("ClamShot", shield->getXCenter() - 2, shield->getYCenter() - 2);
             step();
             Script::recycleActor(shield);
             return shot;
         }},
        {"a ClamShot turned by a whirl", 3,
         [this] {
             const ActorPtr whirl = create("WhirlpoolBlast", 20, 70);
             whirl->setYVelocity(0);
             const ActorPtr shot = create("ClamShot", whirl->getXCenter() - 2, whirl->getYCenter() - 2);
             step();
             Script::recycleActor(whirl);
             return shot;
         }},
    };
    double x = 2;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        runFor(1000); // the dolphin's fire cools down
        const ActorPtr shot = each.make();
        ASSERT_NE(shot, nullptr);
        ASSERT_TRUE(value(shot, "projectile", "_enemy").asBool());
        EXPECT_EQ(shot->getGroupID(), each.group);
        const ActorPtr bubble = shieldBubble(x += 14);
        ASSERT_NE(bubble, nullptr);
        clearMessages();
        putOn(shot, bubble);
        step(2);
        EXPECT_TRUE(bubble->recycled);
        EXPECT_TRUE(shot->recycled);
        EXPECT_EQ(effects("shieldhit"), 1u);
    }
}

TEST_F(TurnedShotTest, AnEnemyShotNeverTurnedPassesAShieldBubble) {
    double x = 2;
    for (const char* type : {"ClamShot", "StarShot"}) {
        SCOPED_TRACE(type);
        const ActorPtr bubble = shieldBubble(x += 14);
        ASSERT_NE(bubble, nullptr);
        const ActorPtr shot = create(type, 0, 0);
        clearMessages();
        putOn(shot, bubble);
        step(2);
        // The touch was heard: it only takes the guard.
        EXPECT_TRUE(value(shot, "projectile", "_collision").asBool());
        EXPECT_FALSE(value(shot, "projectile", "_enemy").asBool());
        EXPECT_FALSE(shot->recycled);
        EXPECT_FALSE(bubble->recycled);
        EXPECT_EQ(effects("shieldhit"), 0u);
    }
}

} // namespace
} // namespace gametest
