/*
 * Checks how a Puffer moves, warns, bursts and is saved. Each test queues the random draws first,
 * then creates the actor or shouts an event at it, runs the game in 10 ms steps and compares the
 * outcome. Draws are taken in queue order, so one made at an unplanned moment would shift those
 * behind it; that is why every test but the first picks a nudge period of 10 s, longer than the
 * test runs. Changes over time are read as text lines stamped with the step count.
 */
#include "EnemyTestHost.h"

namespace enemytest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class PufferTest : public EnemyTest {
protected:
    // The maps are renewed once the game is up, so counts start from nothing: a single saved
    // Puffer reads as 1 in "total".
    void SetUp() override {
        EnemyTest::SetUp();
        startGame({"scripts.ActorEvents_55", "scripts.ActorEvents_57"});
        freshMap("total");
        freshMap("achglobalmap");
    }
    // A Puffer (24 × 20) nudged at `speed` now and every `period` seconds.
    ActorPtr puffer(double x, double y, double speed = 1, double period = 4) {
        // Queued before create(), because the first nudge is already in the velocity when create()
        // returns.
        queueRolls({0, speed, period});
        return create("Puffer", x, y);
    }
    // Steps, noting the Puffer's animation changes, its sounds, new spikes and its removal.
    std::vector<std::string> timeline(const ActorPtr& puffer, int count) {
        std::vector<std::string> lines;
        // The starting state is read before the first step, so a change made by a shout just
        // before the call gives no line.
        std::string animation = puffer->getAnimation();
        std::size_t spikes = liveOfType("PufferSpike").size();
        bool alive = puffer->isAlive();
        for (int i = 0; i < count; ++i) {
            // Emptied at each step so that a sound is listed once, at the step that played it. A
            // caller that wants earlier messages must read them before calling.
            clearMessages();
            step();
            const std::string at = std::to_string(steps) + ": ";
            // A recycled Puffer is back on its default animation.
            if (puffer->isAlive() && puffer->getAnimation() != animation) {
                animation = puffer->getAnimation();
                lines.push_back(at + animation);
            }
            for (const std::string& sound : messagesWith("_customBlock_effect")) {
                // Keeps the last word: "_customBlock_effect pufferpop" gives "pufferpop".
                lines.push_back(at + sound.substr(sound.rfind(' ') + 1));
            }
            // The order of these checks is the order of lines within one step, so a burst reads "8
            // spikes" and then "gone".
            if (liveOfType("PufferSpike").size() != spikes) {
                spikes = liveOfType("PufferSpike").size();
                lines.push_back(at + std::to_string(spikes) + " spikes");
            }
            if (puffer->isAlive() != alive) {
                alive = puffer->isAlive();
                lines.push_back(at + "gone");
            }
        }
        return lines;
    }
};

TEST_F(PufferTest, ItIsNudgedTowardsTheMiddleAtItsDrawnPeriod) {
    struct Row {
        double x;
        double vx;
    };
    // A centre at exactly 40 is nudged right, so the two rows sit on either side of the switch.
    for (const Row row : {Row{29, -1.5}, Row{28, 1.5}}) { // x centres 41 and 40
        SCOPED_TRACE(row.x);
        const ActorPtr actor = puffer(row.x, 40, 1.5, 2);
        EXPECT_NEAR(actor->getXVelocity(), row.vx, 1e-6);
        // Stopped and put back, so that the second nudge starts from the same side and the speed
        // read afterwards is its own.
        actor->setXVelocity(0);
        actor->setX(row.x);
        queueRolls({0.8});
        step(200);
        // Keeps the direction and swaps in the new roll: -1.5 / 1.5 * 0.8 = -0.8.
        EXPECT_NEAR(actor->getXVelocity(), row.vx / 1.5 * 0.8, 1e-6);
        EXPECT_EQ(rollsLeft(), 0u);
        // Given back so that its next nudge can't take rolls queued for the second row.
        Script::recycleActor(actor);
    }
}

TEST_F(PufferTest, AHitWarnsAndASecondBurstsItIntoEightSpikes) {
    const ActorPtr actor = puffer(28, 40, 1, 10);
    actor->setXVelocity(0);
    // Length of the warning in seconds: 3 s is 300 steps, so it is still on when the second hit
    // comes at step 100.
    queueRolls({3});
    actor->shout("_customEvent_hit");
    EXPECT_EQ(actor->getAnimation(), "warn");
    step(100);
    clearMessages();
    actor->shout("_customEvent_hit");
    // "fire" shows at once, with the sound; the burst 160 ms later, about the swollen frame.
    EXPECT_EQ(actor->getAnimation(), "fire");
    EXPECT_EQ(messagesWith("_customBlock_effect pufferpop").size(), 1u);
    // Read now because the burst takes the Puffer away, and the spikes are placed around its
    // centre and edges.
    const double cx = actor->getXCenter();
    const double cy = actor->getYCenter();
    const double w = actor->getWidth() / 2;
    const double h = actor->getHeight() / 2;
    const auto burst = timeline(actor, 16);
    EXPECT_EQ(burst, (std::vector<std::string>{"116: 8 spikes", "116: gone"}));
    struct Spike {
        const char* animation;
        double x;
        double y;
        double vx;
        double vy;
    };
    // Clockwise from the west. Spikes are compared by index, so the rows must keep the order in
    // which liveOfType() lists them.
    const std::vector<Spike> table{
        {"w", cx - w, cy, -7, 0},      {"nw", cx - w, cy - h, -7, -7}, {"n", cx, cy - h, 0, -7},
        {"ne", cx + w, cy - h, 7, -7}, {"e", cx + w, cy, 7, 0},        {"se", cx + w, cy + h, 7, 7},
        {"s", cx, cy + h, 0, 7},       {"sw", cx - w, cy + h, -7, 7},
    };
    const auto spikes = liveOfType("PufferSpike");
    ASSERT_EQ(spikes.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].animation);
        EXPECT_EQ(spikes[i]->getAnimation(), table[i].animation);
        EXPECT_NEAR(spikes[i]->getXVelocity(), table[i].vx, 1e-6);
        EXPECT_NEAR(spikes[i]->getYVelocity(), table[i].vy, 1e-6);
        // Made at the point − 2, then moved for the rest of their step.
        EXPECT_NEAR(spikes[i]->getX(), table[i].x - 2 + table[i].vx / 10, 1e-6);
        EXPECT_NEAR(spikes[i]->getY(), table[i].y - 2 + table[i].vy / 10, 1e-6);
    }
}

TEST_F(PufferTest, ATimelineOfWarnCalmAndBurst) {
    const ActorPtr actor = puffer(28, 40, 1, 10);
    actor->setXVelocity(0);
    queueRolls({3});
    clearMessages();
    actor->shout("_customEvent_hit");
    // Lowered by hand so that calming down has something to restore: health is back at 2 after the
    // return to idle.
    setValue(actor, "Enemy", "_health", 1);
    auto lines = timeline(actor, 320);
    EXPECT_EQ(lines, (std::vector<std::string>{"300: idle"}));
    EXPECT_EQ(number(actor, "Enemy", "_health"), 2);
    // From step 320 a 4 s warning would last until step 720, so the hit at step 340 still finds it
    // on.
    queueRolls({4});
    actor->shout("_customEvent_hit");
    lines = timeline(actor, 20);
    actor->shout("_customEvent_hit");
    const auto pop = messagesWith("pufferpop");
    // The shout itself changes the animation and plays the sound, before timeline() takes its
    // starting state, so this line is put together here.
    lines.push_back(std::to_string(steps) + ": " + actor->getAnimation() + (pop.empty() ? "" : " pufferpop"));
    const auto rest = timeline(actor, 20);
    lines.insert(lines.end(), rest.begin(), rest.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"340: fire pufferpop", "356: 8 spikes", "356: gone"}));
}

TEST_F(PufferTest, ASavedPufferDropsScoresCountsShinesAndPuffsAway) {
    runtime::Map& ach = *Script::getGameAttribute("achglobalmap").ifMap();
    for (const char* key : {"puff1", "puff2", "puff3", "puff4"}) {
        ach.set(key, 0);
    }
    // One save makes 501, which unlocks "puff1" but not yet "puff2".
    Script::getGameAttribute("total").ifMap()->set("Puffer", 500);
    const ActorPtr actor = puffer(28, 40, 1, 10);
    // Two loot rolls of one ring each, then the 20 particles' delays.
    queueRolls({10, 0, 0, 10, 0, 0});
    for (int i = 0; i < 20; ++i) {
        // Delays run from 0 to 0.19 s, so all 20 particles are out by step 24, one step before the
        // Puffer goes.
        queueRolls({0.01 * i});
    }
    actor->shout("_customEvent_puff");
    EXPECT_EQ(rollsLeft(), 0u);
    EXPECT_EQ(liveOfType("Ring").size(), 2u);
    EXPECT_EQ(Script::asNumber(sceneValue("SceneEvents_0", "_score")), 50);
    EXPECT_EQ(total("score"), 50);
    EXPECT_EQ(total("Puffer"), 501);
    EXPECT_TRUE(hasFilters(actor));
    EXPECT_NE(Script::asNumber(ach.get("puff1")), 0);
    EXPECT_EQ(Script::asNumber(ach.get("puff2")), 0);
    step(24);
    EXPECT_EQ(liveOfType("Particle").size(), 20u);
    EXPECT_TRUE(actor->isAlive());
    step();
    EXPECT_FALSE(actor->isAlive());
}

TEST_F(PufferTest, APufferWhoseBurstIsPendingIsSavedAndStillBursts) {
    const ActorPtr actor = puffer(28, 40, 1, 10);
    queueRolls({3});
    actor->shout("_customEvent_hit");
    actor->shout("_customEvent_hit");
    queueRolls({10, 0, 0, 10, 0, 0});
    for (int i = 0; i < 20; ++i) {
        // 0.2 s falls on step 20, after the burst at step 16 has removed the Puffer.
        queueRolls({0.2});
    }
    actor->shout("_customEvent_puff");
    EXPECT_EQ(total("Puffer"), 1);
    // 30 steps also pass step 25, when a saved Puffer would otherwise go, and show that no second
    // line comes from it.
    const auto lines = timeline(actor, 30);
    EXPECT_EQ(lines, (std::vector<std::string>{"16: 8 spikes", "16: gone"}));
    // The particles still waiting were dropped with it.
    EXPECT_TRUE(liveOfType("Particle").empty());
}

} // namespace
} // namespace enemytest
