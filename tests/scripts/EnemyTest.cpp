/*
 * Drives enemy actors on the headless engine and checks what a hit, a heal, a whirl, a death and a
 * removal do to them and to the game's totals. A test creates an enemy, shouts an event at it or
 * sets one of its attributes, advances time in 10 ms steps and reads back attributes, logged
 * messages and spawned actors. Random draws come from one shared first-in, first-out queue, so
 * results must be queued in the order the game draws them, just before the call that uses them.
 * Several tests end by checking that the queue is empty, which catches a draw too few.
 */
#include "EnemyTestHost.h"
#include "com/vantrel/models/actor/ActorType.h"

#include <cmath>

namespace enemytest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

// Starts the game and gives each test empty "total" and "achglobalmap" maps, so counts begin at
// nothing and no achievement has an entry until the test adds one. The maps are set after the
// start, replacing whatever the start left there.
class EnemyBehaviourTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        startGame();
        freshMap("total");
        freshMap("achglobalmap");
    }
    // An enemy whose fade-in waits `delayRoll` × 1000 ms.
    ActorPtr enemy(const std::string& type, double x = 30, double y = 50, double delayRoll = 0) {
        // The creation draws this roll for the delay, so anything still queued from earlier would
        // be taken in its place and shift every later draw.
        queueRolls({delayRoll});
        return create(type, x, y);
    }
    // The shout is handled before it returns, so health, score and drops can be read straight
    // after it; only the timed effects need steps.
    void hit(const ActorPtr& actor) { actor->shout("_customEvent_dmg"); }
    // Narrows the live actors of a type to one layer. The loot test uses it to pin the layer as
    // well as the number: rings on 0, power-ups on 4.
    std::vector<ActorPtr> liveOn(const std::string& type, int layerID) {
        std::vector<ActorPtr> on;
        for (const ActorPtr& a : liveOfType(type)) {
            if (a->getLayerID() == layerID) {
                on.push_back(a);
            }
        }
        return on;
    }
};

TEST_F(EnemyBehaviourTest, FadesInAfterItsDrawnDelayWithASpawnEffectAtItsCentre) {
    // A roll of 0.1 gives 100 ms, which is ten steps: after nine there is no effect yet, and the
    // tenth brings it.
    const ActorPtr squid = enemy("WiggleSquid", 30, 50, 0.1);
    EXPECT_EQ(squid->alpha(), 0);
    EXPECT_EQ(Script::asNumber(value(squid, "Enemy", "_health")), 1);
    step(9);
    EXPECT_TRUE(liveOfType("SpawnEffect").empty());
    step();
    const auto effects = liveOfType("SpawnEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->getX(true), squid->getXCenter() - 3);
    EXPECT_EQ(effects[0]->getY(true), squid->getYCenter() - 3);
    // 210 ms after the effect appeared the squid must be fully opaque.
    step(21);
    EXPECT_DOUBLE_EQ(squid->alpha(), 1);
    EXPECT_EQ(rollsLeft(), 0u);
}

// Timers are seen only at step ends, so a 51 ms delay is still pending after five steps (50 ms)
// and has run out after the sixth (60 ms).
TEST_F(EnemyBehaviourTest, AHitCostsAPointFlashesAndTellsTheKindAt51Ms) {
    struct Row {
        const char* type;
        const char* followUp;
    };
    for (const Row row : {Row{"Clammer", "_customEvent_spin"}, Row{"Octopod", "_customEvent_hit"},
                          Row{"StarShooter", nullptr}}) {
        SCOPED_TRACE(row.type);
        // The 300 ms delay outlasts the six steps below, so an alpha of 1 right after the hit
        // comes from the hit and not from the fade-in.
        const ActorPtr actor = enemy(row.type, 30, 50, 0.3);
        const double before = number(actor, "Enemy", "_health");
        clearMessages();
        hit(actor);
        EXPECT_EQ(number(actor, "Enemy", "_health"), before - 1);
        EXPECT_EQ(actor->alpha(), 1);
        EXPECT_TRUE(hasFilters(actor));
        EXPECT_EQ(messagesWith("say soundblocks _customBlock_effect enemyinjure").size(), 1u);
        step(5);
        EXPECT_TRUE(hasFilters(actor));
        step();
        EXPECT_FALSE(hasFilters(actor));
        // A kind without a follow-up still searches for the spin message, and then expects none.
        const auto followUps = messagesWith(row.followUp ? row.followUp : "_customEvent_spin");
        EXPECT_EQ(followUps.size(), row.followUp ? 1u : 0u);
        EXPECT_TRUE(actor->isAlive());
        Script::recycleActor(actor);
    }
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(EnemyBehaviourTest, ADeathScoresCountsAtFiftyMsAndRecycles) {
    struct Row {
        double maxHealth;
        double healthAfter;
    };
    // The second row starts at zero health and ends at -1, so death has to be tested as zero or
    // below, not as exactly zero.
    for (const Row row : {Row{1, 0}, Row{0, -1}}) {
        const ActorPtr squid = enemy("WiggleSquid");
        setValue(squid, "Enemy", "_maxhealth", row.maxHealth);
        setValue(squid, "Enemy", "_health", row.maxHealth);
        // The scene's score is read afresh in each pass because it carries over; the lifetime
        // "score" below adds up to 5 + 5 = 10.
        const double waveBefore = Script::asNumber(sceneValue("SceneEvents_0", "_score"));
        queueRolls({10}); // no loot
        hit(squid);
        EXPECT_EQ(number(squid, "Enemy", "_health"), row.healthAfter);
        EXPECT_EQ(Script::asNumber(sceneValue("SceneEvents_0", "_score")), waveBefore + 5);
        const double kills = total("kills");
        // The score changes with the hit, but the kill count and the removal wait: at 40 ms the
        // squid is still alive and uncounted, and at 50 ms both happen.
        step(4);
        EXPECT_TRUE(squid->isAlive());
        EXPECT_EQ(total("kills"), kills);
        step();
        EXPECT_FALSE(squid->isAlive());
        EXPECT_EQ(total("kills"), kills + 1);
    }
    EXPECT_EQ(total("WiggleSquid"), 2);
    EXPECT_EQ(total("score"), 10);
    EXPECT_EQ(rollsLeft(), 0u);
}

// The Puffer's score of 7 is added at once, yet 100 ms later, twice the usual wait, it is still
// alive, with neither the general nor its own counter raised. The single hit message shows that
// its follow-up is sent even though the hit was deadly.
TEST_F(EnemyBehaviourTest, APufferIsScoredButNeitherCountedNorRecycledAndGetsHitAfterItsDeath) {
    const ActorPtr puffer = enemy("Puffer");
    setValue(puffer, "Enemy", "_health", 1);
    setValue(puffer, "Enemy", "_score", 7);
    queueRolls({10});
    clearMessages();
    hit(puffer);
    EXPECT_EQ(total("score"), 7);
    step(10);
    EXPECT_TRUE(puffer->isAlive());
    EXPECT_EQ(total("kills"), 0);
    EXPECT_EQ(total("Puffer"), 0);
    EXPECT_EQ(messagesWith("_customEvent_hit").size(), 1u);
}

TEST_F(EnemyBehaviourTest, TheLootChanceAndRollDecideTheDrops) {
    struct Row {
        double loot;
        std::vector<double> rolls; // chance, then the loot roll and the drops' offsets
        int rings;
        int powerUps;
    };
    // The loot attribute is added to both rolls. With 0, a chance of 65 drops nothing and 66 drops
    // something; then 75 gives one ring, 76 to 90 two, and 91 a power-up. With 90, two rolls of 1
    // both become 91, so a power-up falls. With -100, even a chance of 100 comes to 0 and drops
    // nothing.
    const std::vector<Row> rows{
        {0, {65}, 0, 0},
        {0, {66, 75, -4, 4}, 1, 0},
        {0, {66, 76, 1, 2, 3, -3}, 2, 0},
        {0, {66, 90, 0, 0, 0, 0}, 2, 0},
        {0, {66, 91, 2, -1}, 0, 1},
        {-100, {100}, 0, 0},
        {90, {1, 1, 0, 0}, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rolls[0]);
        // The fraction in 30.4 must not reach the drops, whose expected places count from 30.
        const ActorPtr squid = enemy("WiggleSquid", 30.4, 50);
        setValue(squid, "Enemy", "_loot", row.loot);
        for (const double roll : row.rolls) {
            queueRolls({roll});
        }
        hit(squid);
        // All draws happen inside the hit, before any step. An empty queue also shows that a drop
        // takes its two offsets and that a failed chance leaves no further draw owing.
        EXPECT_EQ(rollsLeft(), 0u);
        const auto rings = liveOn("Ring", 0);
        const auto powerUps = liveOn("PowerUp", 4);
        EXPECT_EQ(rings.size(), static_cast<std::size_t>(row.rings));
        EXPECT_EQ(powerUps.size(), static_cast<std::size_t>(row.powerUps));
        std::vector<ActorPtr> drops = rings;
        drops.insert(drops.end(), powerUps.begin(), powerUps.end());
        // Rolls 0 and 1 are the chance and the loot roll, so drop i owns rolls 2 + 2i and 3 + 2i.
        // For the row with 76, the first ring lies at (31, 53) and the second at (33, 48).
        for (std::size_t i = 0; i < drops.size(); ++i) {
            // The squid is 6 × 8 at (30, 50): drops at 30 + 3 − 3 and 50 + 4 − 3, each offset drawn.
            EXPECT_EQ(drops[i]->getX(true), 30 + row.rolls[2 + 2 * i]);
            EXPECT_EQ(drops[i]->getY(true), 51 + row.rolls[3 + 2 * i]);
        }
        // Lets the death finish at 50 ms; the drops are then removed so that the next row counts
        // only its own.
        step(5);
        for (const ActorPtr& drop : drops) {
            Script::recycleActor(drop);
        }
    }
}

TEST_F(EnemyBehaviourTest, KillChainsRiseOneLevelPerKillAndPassOverMissingKeys) {
    // These references point into the maps made in SetUp, so this test must change them in place;
    // calling freshMap here would put other maps in the attributes.
    runtime::Map& total = *Script::getGameAttribute("total").ifMap();
    runtime::Map& ach = *Script::getGameAttribute("achglobalmap").ifMap();
    // An entry of 0 stands for a locked achievement and a nonzero one for an unlocked one; a
    // missing entry is a third case, tested at the end.
    for (const char* key : {"killtotal1", "killtotal2", "killtotal3", "killtotal4"}) {
        ach.set(key, 0);
    }
    total.set("kills", 5000);
    // Five steps are needed because the kill is counted, and the chain tested, only 50 ms after
    // the hit.
    const auto kill = [this] {
        const ActorPtr squid = enemy("WiggleSquid");
        queueRolls({10});
        hit(squid);
        step(5);
    };
    // One level per kill, each at its own threshold: 5001 and 5002 kills reach the first two levels only,
    // and "killtotal3" waits for 10000.
    for (const char* expected : {"killtotal1", "killtotal2"}) {
        clearMessages();
        kill();
        EXPECT_NE(Script::asNumber(ach.get(expected)), 0) << expected;
        EXPECT_EQ(sceneValue("SceneEvents_0", "_achtext1").toString(), expected);
        EXPECT_EQ(messagesWith("say SceneEvents_0 _customEvent_achievement").size(), 1u);
    }
    clearMessages();
    // This is kill 5003, short of 10000, so the third level stays locked and no achievement
    // message goes out.
    kill();
    EXPECT_EQ(Script::asNumber(ach.get("killtotal3")), 0);
    EXPECT_TRUE(messagesWith("_customEvent_achievement").empty());
    // The next kill makes exactly 10000, which shows that the threshold itself is enough.
    total.set("kills", 9999);
    kill();
    EXPECT_NE(Script::asNumber(ach.get("killtotal3")), 0);
    kill();
    EXPECT_EQ(Script::asNumber(ach.get("killtotal4")), 0);

    // A key without an entry is passed over.
    ach.remove("killtotal1");
    // With the first key gone, a single kill must reach the second level; a missing key neither
    // stops the chain nor uses up the kill.
    ach.set("killtotal2", 0);
    kill();
    EXPECT_NE(Script::asNumber(ach.get("killtotal2")), 0);
}

// Each row is run from two below and one below its threshold. For "wig2" at 500, a start of 498
// gives 499 and stays locked, while 499 gives 500 and unlocks.
TEST_F(EnemyBehaviourTest, EachKindsChainHasItsOwnThresholds) {
    struct Row {
        const char* type;
        const char* counter;
        const char* key;
        double threshold;
    };
    const std::vector<Row> rows{
        {"WiggleSquid", "WiggleSquid", "wig2", 500},
        {"WiggleSquid", "WiggleSquid", "wig3", 5000},
        {"WiggleSquid", "WiggleSquid", "wig4", 50000},
        {"Clammer", "Clammer", "clam2", 200},
        {"StarShooter", "StarShooter", "star2", 50},
        {"Mantaray", "Mantaray", "manta2", 100},
        {"Jelly", "Jelly", "jelly2", 150},
        {"Octopod", "Octopod", "octo1", 8},
        {"Octopod", "Octopod", "octo2", 80},
        {"Octopod", "Octopod", "octo3", 800},
        {"Octopod", "Octopod", "octo4", 8000},
    };
    for (const Row& row : rows) {
        for (const double start : {row.threshold - 2, row.threshold - 1}) {
            SCOPED_TRACE(std::string(row.key) + " from " + std::to_string(start));
            runtime::Map& total = freshMap("total");
            // Only the row's own key exists, so the chain has to pass over its lower levels to
            // reach it.
            runtime::Map& ach = freshMap("achglobalmap");
            ach.set(row.key, 0);
            total.set(row.counter, start);
            const ActorPtr actor = enemy(row.type);
            // Kinds differ in health; setting it to 1 makes one hit deadly for each of them.
            setValue(actor, "Enemy", "_health", 1);
            queueRolls({10});
            hit(actor);
            step(5);
            EXPECT_EQ(Script::asNumber(ach.get(row.key)) != 0, start + 1 >= row.threshold);
        }
    }
}

TEST_F(EnemyBehaviourTest, TheLifetimeScoreChainIsTestedAtTheDeath) {
    runtime::Map& total = *Script::getGameAttribute("total").ifMap();
    runtime::Map& ach = *Script::getGameAttribute("achglobalmap").ifMap();
    ach.set("scoretotal1", 0);
    ach.set("scoretotal2", 0);
    // Each squid is worth 5: the first brings 1999 and unlocks nothing, the second 2004 and
    // unlocks the first level. No step is taken, so the test of this chain cannot wait for the 50
    // ms count.
    total.set("score", 1994);
    const ActorPtr first = enemy("WiggleSquid");
    queueRolls({10});
    hit(first);
    EXPECT_EQ(Script::asNumber(ach.get("scoretotal1")), 0);
    const ActorPtr second = enemy("WiggleSquid", 50);
    queueRolls({10});
    hit(second);
    EXPECT_NE(Script::asNumber(ach.get("scoretotal1")), 0);
    EXPECT_EQ(Script::asNumber(ach.get("scoretotal2")), 0);
}

TEST_F(EnemyBehaviourTest, DoubleNeedsAClammerThatNeverSpunAndThePlayerOnTheDoubleShot) {
    // Only the player's power differs between the passes: 0 must leave "double" locked and 1 must
    // unlock it.
    for (const double power : {0.0, 1.0}) {
        SCOPED_TRACE(power);
        runtime::Map& ach = freshMap("achglobalmap");
        ach.set("double", 0);
        const ActorPtr player = create("Dolphin", 40, 120);
        setValue(player, "Movement", "_power", power);
        const ActorPtr clammer = enemy("Clammer");
        setValue(clammer, "Enemy", "_health", 1);
        queueRolls({10});
        hit(clammer);
        EXPECT_EQ(Script::asNumber(ach.get("double")) != 0, power == 1);
        // Finishes the Clammer's death before the player goes, so the second pass starts with
        // neither of them in play.
        step(5);
        Script::recycleActor(player);
    }
}

TEST_F(EnemyBehaviourTest, AHealTintsMarksAndAddsAPointBelowTheMaximum) {
    const ActorPtr clammer = enemy("Clammer");
    setValue(clammer, "Enemy", "_health", 1);
    clammer->shout("_customEvent_heal");
    EXPECT_EQ(number(clammer, "Enemy", "_health"), 2);
    EXPECT_TRUE(flag(clammer, "Enemy", "_healed"));
    EXPECT_TRUE(hasFilters(clammer));
    EXPECT_TRUE(liveOfType("EnemyShield").empty());
    // The tint ends at 100 ms, the tenth step. The healed mark lasts to step 9 + 1 + 89 + 1 = 100,
    // which is 1000 ms.
    step(9);
    EXPECT_TRUE(hasFilters(clammer));
    step();
    EXPECT_FALSE(hasFilters(clammer));
    step(89);
    EXPECT_TRUE(flag(clammer, "Enemy", "_healed"));
    step();
    EXPECT_FALSE(flag(clammer, "Enemy", "_healed"));
}

TEST_F(EnemyBehaviourTest, AHealAtFullHealthShieldsTheEnemyOnceAndNeverAnOctopod) {
    // The Jelly's shield frame is 10 px taller than the default one, and an actor's frame changes about
    // its centre: 5 px higher than the placement.
    struct Row {
        const char* type;
        double dx;
        double dy;
    };
    for (const Row row : {Row{"WiggleSquid", 0, 0}, Row{"Clammer", 0, 0}, Row{"Jelly", 1, -8 - 5}}) {
        SCOPED_TRACE(row.type);
        const ActorPtr actor = enemy(row.type, 30, 50);
        // Queued after the enemy is made, since its creation has already taken its own delay roll.
        queueRolls({4}); // the shield's life
        actor->shout("_customEvent_heal");
        EXPECT_TRUE(flag(actor, "Enemy", "_shield"));
        const auto shields = liveOfType("EnemyShield");
        ASSERT_EQ(shields.size(), 1u);
        const ActorPtr& shield = shields[0];
        EXPECT_EQ(shield->getAnimation(), row.type);
        EXPECT_EQ(shield->getXCenter(), actor->getXCenter() + row.dx);
        // The shield's top sits one pixel above the enemy's bottom edge, moved by dy; for the
        // Jelly that is 13 px higher.
        EXPECT_EQ(shield->getY(true), actor->getY(true) + actor->getHeight() - 1 + row.dy);
        EXPECT_EQ(com::vantrel::models::Actor::fromValue(value(shield, "ActorEvents_21", "_Anchor")), actor);
        // A second heal at full health only tints.
        step(100);
        // The 100 steps before this outlast the healed mark of the first heal, so it is the shield
        // already given that prevents a second one. No roll is queued, as no new shield should
        // draw its life.
        actor->shout("_customEvent_heal");
        EXPECT_EQ(liveOfType("EnemyShield").size(), 1u);
        Script::recycleActor(shield);
        Script::recycleActor(actor);
        step();
    }
    const ActorPtr octopod = enemy("Octopod");
    octopod->shout("_customEvent_heal");
    EXPECT_FALSE(flag(octopod, "Enemy", "_shield"));
    EXPECT_TRUE(liveOfType("EnemyShield").empty());
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(EnemyBehaviourTest, AWhirlDriftsForSevenHundredFortyMs) {
    for (const char* type : {"WiggleSquid", "Clammer"}) {
        SCOPED_TRACE(type);
        const ActorPtr actor = enemy(type);
        clearMessages();
        queueRolls({0.25, -0.5});
        // Setting the attribute is itself the trigger: the change draws the x and then the y
        // velocity at once, and tells a WiggleSquid, but not a Clammer, to reverse.
        setValue(actor, "Enemy", "_whirled", true);
        EXPECT_NEAR(actor->getXVelocity(), 0.25, 1e-9);
        EXPECT_NEAR(actor->getYVelocity(), -0.5, 1e-9);
        EXPECT_EQ(messagesWith("_customEvent_reverse").size(), std::string(type) == "WiggleSquid" ? 1u : 0u);
        // At 730 ms the whirl still holds and at 740 ms it ends. Only the vertical speed is
        // cleared; the horizontal drift goes on.
        step(73);
        EXPECT_TRUE(flag(actor, "Enemy", "_whirled"));
        step();
        EXPECT_FALSE(flag(actor, "Enemy", "_whirled"));
        EXPECT_EQ(actor->getYVelocity(), 0);
        EXPECT_NEAR(actor->getXVelocity(), 0.25, 1e-9);
        Script::recycleActor(actor);
    }
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(EnemyBehaviourTest, ARemovalOnScreenLeavesASparkleAndOffScreenNone) {
    const ActorPtr on = enemy("WiggleSquid", 30, 50);
    step();
    // The centre is read while the squid is still in play, as the sparkle is expected around that
    // point.
    const double cx = on->getXCenter();
    const double cy = on->getYCenter();
    Script::recycleActor(on);
    const auto sparkles = liveOfType("Sparkle");
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_EQ(sparkles[0]->getX(true), cx - 4);
    EXPECT_EQ(sparkles[0]->getY(true), cy - 4);
    const ActorPtr off = enemy("WiggleSquid", 30, 400);
    step();
    Script::recycleActor(off);
    // The one sparkle left is the first squid's; the removal at y = 400 added none.
    EXPECT_EQ(liveOfType("Sparkle").size(), 1u);
}

// A squid taken again from the pool keeps its sheets: it starts as a new one does, each listener once.
TEST_F(EnemyBehaviourTest, AReusedEnemyStartsAsANewOne) {
    const ActorPtr first = enemy("WiggleSquid", 30, 50);
    step();
    const double health = number(first, "Enemy", "_health");
    // The hit and the two flags leave the squid in a changed state, which the reuse must undo
    // completely.
    hit(first);
    setValue(first, "Enemy", "_shield", true);
    setValue(first, "Enemy", "_healed", true);
    Script::recycleActor(first);
    // Clears the sparkle of this first removal so that the count at the end belongs to the second
    // one alone.
    for (const ActorPtr& sparkle : liveOfType("Sparkle")) {
        Script::recycleActor(sparkle);
    }
    queueRolls({0});
    const ActorPtr reused = Script::createRecycledActor(first->getType(), 30, 50, 0);
    // The same pointer proves that the pool handed back this squid; with a new actor the checks
    // below would show nothing about reuse.
    ASSERT_EQ(reused, first);
    step();
    EXPECT_EQ(number(reused, "Enemy", "_health"), health);
    EXPECT_FALSE(flag(reused, "Enemy", "_shield"));
    EXPECT_FALSE(flag(reused, "Enemy", "_healed"));
    EXPECT_FALSE(flag(reused, "Enemy", "_whirled"));
    clearMessages();
    queueRolls({0.25, -0.5});
    setValue(reused, "Enemy", "_whirled", true);
    // A listener added again on reuse, beside the old one, would send this message twice; the
    // single sparkle below checks the removal in the same way.
    EXPECT_EQ(messagesWith("_customEvent_reverse").size(), 1u);
    Script::recycleActor(reused);
    EXPECT_EQ(liveOfType("Sparkle").size(), 1u);
}

TEST_F(EnemyBehaviourTest, AnEnemyRemovedWithinFiftyMsOfItsDeathIsNotCounted) {
    const ActorPtr squid = enemy("WiggleSquid");
    queueRolls({10});
    hit(squid);
    // Removed at 20 ms and watched until 70 ms: the pending count must not fire after the squid
    // has gone. The 5 points stay, since they were added at the hit.
    step(2);
    Script::recycleActor(squid);
    step(5);
    EXPECT_EQ(total("kills"), 0);
    EXPECT_EQ(total("score"), 5);
}

// A death normally writes several entries to "total" and looks up several achievements, yet each
// unusable attribute may be reported only once. The death itself must still run to its end, and
// the wrong value must stay as it was.
TEST_F(EnemyBehaviourTest, ATotalOrAchievementMapThatIsNoMapCountsAndUnlocksNothingWithOneTraceEach) {
    Script::setGameAttribute("total", "broken");
    Script::setGameAttribute("achglobalmap", 7);
    const ActorPtr squid = enemy("WiggleSquid");
    queueRolls({10});
    hit(squid);
    step(5);
    EXPECT_FALSE(squid->isAlive());
    int traced = 0;
    for (const std::string& line : *traces) {
        // The comparison adds 1 for a matching line and 0 otherwise.
        traced += line.find("total is no map") != std::string::npos;
    }
    EXPECT_EQ(traced, 1);
    int achTraced = 0;
    for (const std::string& line : *traces) {
        achTraced += line.find("achglobalmap is no map") != std::string::npos;
    }
    EXPECT_EQ(achTraced, 1);
    EXPECT_EQ(Script::getGameAttribute("total").toString(), "broken");
    EXPECT_TRUE(messagesWith("_customEvent_achievement").empty());
}

} // namespace
} // namespace enemytest
