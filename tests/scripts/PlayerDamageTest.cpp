/*
 * Checks what a hit does to the hearts, the player and the run, including death and the revive
 * that can replace it. Tests lay out a row of heart icons that agrees with the scene's _health,
 * shout the damage event, then step and sample the game to see timed effects such as flashes,
 * protection and sparks. The row has to exist before the hit, because the icon numbered like the
 * old health is the one that is lost.
 */
#include "PlayerTestHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Map.h"

#include <algorithm>

namespace playertest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class PlayerDamageTest : public PlayerGame {
protected:
    // Sets the count and the icons together so that they agree. Icon h stands at (h - 1) * 8 + 1,
    // so three hearts are at 1, 9 and 17 with ids 1 to 3.
    void heartsRow(int count) {
        setSceneValue("SceneEvents_0", "_health", count);
        for (int h = 1; h <= count; ++h) {
            setValue(create("HeartIcon", (h - 1) * 8 + 1, 1, 2), "ActorEvents_11", "_id", h);
        }
    }
    // Searches live icons only, so a lost heart is found until it is recycled; after that the
    // result is null.
    ActorPtr heart(int id) const {
        for (const auto& icon : liveOfType("HeartIcon")) {
            if (value(icon, "ActorEvents_11", "_id").asFloat() == id) {
                return icon;
            }
        }
        return nullptr;
    }
    void hit() { player->shout("_customEvent_dmg"); }
};

TEST_F(PlayerDamageTest, AHitCostsAHeartFlashesAndShakes) {
    startRun();
    makePlayer();
    heartsRow(3);
    clearMessages();
    const int at = steps;
    hit();
    EXPECT_EQ(sceneNumber("_health"), 2);
    EXPECT_FALSE(sceneValue("SceneEvents_0", "_flawless").asBool());
    EXPECT_EQ(sceneNumber("_flawlessconsec"), 0);
    // Fetched before stepping, because the icon is gone from the live list by step 5 and could no
    // longer be looked up by id.
    const auto lost = heart(3);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(filterCount(lost), 1);
    EXPECT_EQ(filterCount(heart(2)), 0);
    EXPECT_TRUE(engine->isShaking);
    EXPECT_EQ(engine->shakeIntensity, 0.01);
    EXPECT_EQ(engine->shakeTimer, 250);
    EXPECT_EQ(effects(), (std::vector<std::string>{std::to_string(at) + " injured"}));
    // Five flashes of 50 ms, 100 ms apart.
    std::vector<int> flashedAt;
    bool was = false;
    for (int i = 0; i < 50; ++i) {
        step();
        const bool now = filterCount(player) > 0;
        // Records only the change from clear to tinted, so a flash lasting several steps counts
        // once. Sampling starts after the first step, which makes 1 the earliest value possible.
        if (now && !was) {
            flashedAt.push_back(steps - at);
        }
        was = now;
        if (steps - at == 5) {
            EXPECT_TRUE(lost->recycled);
            EXPECT_EQ(liveOfType("HeartIcon").size(), 2u);
        }
    }
    EXPECT_EQ(flashedAt, (std::vector<int>{1, 10, 20, 30, 40}));
}

TEST_F(PlayerDamageTest, AHitProtectsForHalfASecondAndHyperProtectsThroughout) {
    startRun();
    makePlayer();
    heartsRow(5);
    hit();
    // The second hit comes 300 ms after the first and costs nothing; the third, at 500 ms, lands
    // just as the protection ends.
    runFor(300);
    hit();
    EXPECT_EQ(sceneNumber("_health"), 4);
    runFor(200);
    hit();
    EXPECT_EQ(sceneNumber("_health"), 3);
    // Outlasts the protection from the last hit, so that hyper alone can explain why the next one
    // does no harm.
    runFor(600);
    movement("_bufflist").set("hyper", 3);
    // The tick is what applies hyper; the timer was only written into the list above.
    player->shout("_customEvent_poweruptick");
    clearMessages();
    hit();
    EXPECT_EQ(sceneNumber("_health"), 3);
    EXPECT_TRUE(messagesWith("injured").empty());
}

TEST_F(PlayerDamageTest, TheLastHeartWithoutAStoneEndsTheRun) {
    for (bool queuedText : {false, true}) {
        SCOPED_TRACE(queuedText);
        startRun();
        makePlayer();
        heartsRow(1);
        if (queuedText) {
            setMovement("_powertext", "speed");
            player->shout("_customEvent_powerup");
        }
        // Drops the pickup's own messages so that the counts below belong to the death.
        clearMessages();
        hit();
        EXPECT_EQ(messagesWith("shout _customEvent_gameover").size(), 1u);
        step(4);
        EXPECT_FALSE(player->recycled);
        step(1);
        EXPECT_TRUE(player->recycled);
        // A text still on display has to be taken down as the player goes; without one there is
        // nothing to remove.
        EXPECT_EQ(messagesWith("_customBlock_RemoveDraw").size(), queuedText ? 1u : 0u);
        // None of its later tasks runs.
        const std::size_t logged = messages().size();
        runFor(3000);
        EXPECT_EQ(messages().size(), logged);
        EXPECT_EQ(messagesWith("shout _customEvent_gameover").size(), 1u);
        TearDown();
        SetUp();
    }
}

TEST_F(PlayerDamageTest, ARevivingStoneBringsTheDolphinBack) {
    startRun();
    makePlayer();
    heartsRow(1);
    setMovement("_revive", 2);
    clearMessages();
    // Sparks: 14 at 0 to 1500 ms (every roll in the middle of its range), then 30 in the burst.
    queueRolls({14});
    for (int i = 0; i < 14; ++i) {
        queueRolls({0.5});
    }
    const int at = steps;
    hit();
    EXPECT_EQ(number("_revive"), 0);
    EXPECT_FALSE(movement("_Control").asBool());
    EXPECT_EQ(movement("_buffs").length(), 1);
    // 20 from the revive, 19 after its immediate tick.
    EXPECT_EQ(movement("_bufflist").get("hyper").asFloat(), 19);
    EXPECT_TRUE(messagesWith("shout _customEvent_gameover").empty());
    // The burst's 30 sparks, the rolls of their places and the sparks' own animations are free.
    std::vector<int> flashes;
    bool was = false;
    for (int i = 0; i < 360; ++i) {
        // Step 80 lies shortly after the sparks appear at step 75 and before the shortest spark
        // life of 375 ms could end.
        if (steps - at == 80) {
            // All fourteen came at 750 ms.
            EXPECT_EQ(liveOfType("ReviveSpark").size(), 14u);
        }
        if (steps - at == 148) {
            // Queued just ahead of the burst at step 150. The sparks that appear at 750 ms roll
            // their own animation and would have used up this value if it had been queued at the
            // start.
            queueRolls({30});
        }
        step();
        const bool now = filterCount(player) > 0;
        if (now && !was) {
            flashes.push_back(steps - at);
        }
        was = now;
    }
    // Twelve flashes with the volleys from 1500 ms, 120 ms apart; the first 1500 ms hold the hit's and the
    // revive's own flashes.
    const auto volleyFlashes = std::count_if(flashes.begin(), flashes.end(), [](int s) { return s >= 150; });
    // The last volley comes at 1500 + 11 * 120 = 2820 ms, inside the 3600 ms sampled by the loop.
    EXPECT_EQ(volleyFlashes, 12);
    EXPECT_GE(flashes.size(), 12u + 12u);
    std::vector<std::string> hyper;
    for (const std::string& entry : effects()) {
        if (entry.find(" hyper") != std::string::npos) {
            hyper.push_back(entry);
        }
    }
    EXPECT_EQ(hyper.size(), 6u);
    // Twelve volleys of the spread shot: five shots and two sounds each.
    EXPECT_EQ(messagesWith("doubleshot").size(), 24u);
    EXPECT_EQ(messagesWith("_customBlock_Draw").size(), 1u);
    EXPECT_NE(messagesWith("_customBlock_Draw").at(0).find("REVIVE STONE"), std::string::npos);
    EXPECT_EQ(sceneNumber("_health"), 2);
    std::vector<double> xs;
    for (const auto& icon : liveOfType("HeartIcon")) {
        xs.push_back(icon->getX());
    }
    // Sorted because the check is about the places of the two hearts, not the order in which the
    // icons are returned.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<double>{1, 9}));
    EXPECT_TRUE(movement("_Control").asBool());
    EXPECT_EQ(filterCount(player), 0);
    std::size_t sparks = 0;
    for (const auto& spark : engine->getActorsOfType(Script::getActorTypeByName("ReviveSpark"))) {
        sparks += spark ? 1 : 0;
    }
    EXPECT_GE(sparks, 14u);
}

} // namespace
} // namespace playertest
