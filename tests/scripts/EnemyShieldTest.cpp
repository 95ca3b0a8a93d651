#include "EnemyTestHost.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"

#include <cmath>

namespace enemytest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class EnemyShieldTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        startGame();
        freshMap("total");
    }
    ActorPtr squid(double x = 30, double y = 50) {
        queueRolls({0});
        return create("WiggleSquid", x, y);
    }
    // A heal at full health: the shield, living `lifeSeconds`.
    ActorPtr shieldOn(const ActorPtr& anchor, double lifeSeconds = 4) {
        queueRolls({lifeSeconds});
        anchor->shout("_customEvent_heal");
        const auto shields = liveOfType("EnemyShield");
        return shields.empty() ? nullptr : shields.back();
    }
    bool ended(const ActorPtr& shield) { return flag(shield, "ActorEvents_21", "_end"); }
};

TEST_F(EnemyShieldTest, FollowsItsAnchorsSpeedsAndEndsAtItsDrawnTime) {
    const ActorPtr anchor = squid();
    const ActorPtr shield = shieldOn(anchor, 3);
    ASSERT_NE(shield, nullptr);
    anchor->setXVelocity(1);
    anchor->setYVelocity(0.5);
    step();
    EXPECT_DOUBLE_EQ(shield->getXVelocity(), 1);
    EXPECT_DOUBLE_EQ(shield->getYVelocity(), 0.5);
    step(298);
    EXPECT_FALSE(ended(shield));
    step();
    EXPECT_TRUE(ended(shield));
    step(50);
    EXPECT_NEAR(shield->alpha(), 0.5, 0.02);
    EXPECT_TRUE(flag(anchor, "Enemy", "_shield"));
    step(50);
    EXPECT_FALSE(shield->isAlive());
    EXPECT_FALSE(flag(anchor, "Enemy", "_shield"));
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(EnemyShieldTest, AnAnchorGoneEndsItOnceOnTheNextStepAndIsToldWhenTheShieldGoes) {
    const ActorPtr anchor = squid();
    const ActorPtr shield = shieldOn(anchor);
    step();
    Script::recycleActor(anchor);
    EXPECT_FALSE(ended(shield));
    step();
    EXPECT_TRUE(ended(shield));
    // Begun again on every step, the fade would restart from where it is and be slower than linear.
    step(50);
    EXPECT_NEAR(shield->alpha(), 0.5, 0.02);
    step(50);
    EXPECT_FALSE(shield->isAlive());
    EXPECT_FALSE(flag(anchor, "Enemy", "_shield"));
}

TEST_F(EnemyShieldTest, ADriftOfMoreThanSixPixelsEndsIt) {
    for (const double offset : {6.0, 7.0, -7.0}) {
        SCOPED_TRACE(offset);
        const ActorPtr anchor = squid();
        const ActorPtr shield = shieldOn(anchor);
        // Centred on the 6 px squid, the 10 px shield starts 2 px left of it.
        shield->setX(anchor->getX(true) + offset);
        step();
        EXPECT_EQ(ended(shield), std::abs(offset) > 6);
        Script::recycleActor(shield);
        Script::recycleActor(anchor);
        step();
    }
}

// Departs from following an anchor while it is merely alive: a recycled enemy taken again for a new spawn
// is alive, but it is no longer the shield's enemy.
TEST_F(EnemyShieldTest, AnAnchorTakenBackFromThePoolCountsAsGone) {
    const ActorPtr anchor = squid();
    const ActorPtr shield = shieldOn(anchor);
    step();
    Script::recycleActor(anchor);
    queueRolls({0});
    const ActorPtr reused = Script::createRecycledActor(anchor->getType(), 20, 40, 0);
    ASSERT_EQ(reused, anchor);
    setValue(reused, "Enemy", "_shield", true);
    reused->setXVelocity(2);
    step();
    EXPECT_TRUE(ended(shield));
    EXPECT_NE(shield->getXVelocity(), 2);
    step(100);
    EXPECT_FALSE(shield->isAlive());
    EXPECT_TRUE(flag(reused, "Enemy", "_shield"));
}

// The anchor's enemy behaviour is found by its name: a later behaviour of that name takes the name, so the
// script written is no longer the anchor's, though the list's first entry still holds it.
TEST_F(EnemyShieldTest, ALaterBehaviourOfTheEnemysNameMakesTheAnchorGone) {
    const ActorPtr anchor = squid();
    const ActorPtr shield = shieldOn(anchor);
    anchor->setXVelocity(2);
    step();
    EXPECT_FALSE(ended(shield));
    EXPECT_DOUBLE_EQ(shield->getXVelocity(), 2);
    anchor->behaviors->add(std::make_shared<com::vantrel::behavior::Behavior>(
        anchor, Script::engine, 999, "Enemy", "scripts.Design_5_5_Enemy", true, false, nullptr, "actor",
        false));
    anchor->setXVelocity(3);
    step();
    EXPECT_TRUE(ended(shield));
    EXPECT_NE(shield->getXVelocity(), 3);
}

// Departs from an anchor that is always an actor: none, or a value that names no actor, is a lost anchor.
TEST_F(EnemyShieldTest, AMissingAnchorEndsTheShieldAndNothingIsWritten) {
    for (const runtime::Dynamic& anchor : {runtime::Dynamic(), runtime::Dynamic(5)}) {
        queueRolls({4});
        const ActorPtr shield = create("EnemyShield", 30, 50);
        setValue(shield, "ActorEvents_21", "_Anchor", anchor);
        step();
        EXPECT_TRUE(ended(shield));
        step(100);
        EXPECT_FALSE(shield->isAlive());
    }
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(EnemyShieldTest, TheSpawnEffectGoesOnItsTwentiethStepAndWaitsWhilePaused) {
    const ActorPtr effect = create("SpawnEffect", 10, 10);
    EXPECT_EQ(stepsUntilGone(effect, 40), 20);
    const ActorPtr paused = create("SpawnEffect", 10, 10);
    step(5);
    paused->pause();
    step(10);
    EXPECT_TRUE(paused->isAlive());
    paused->unpause();
    EXPECT_EQ(stepsUntilGone(paused, 40), 15);
}

} // namespace
} // namespace enemytest
