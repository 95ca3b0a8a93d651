/*
 * Checks how achievement keys turn into cards, shown one at a time for two seconds each. A test
 * announces keys, lets time run and reads the steps at which the pickup sound was played, one
 * sound for each card. Keys that arrive while a card is up wait in the scene's list, while the
 * rewards list records what was announced.
 */
#include "scripts/RunTestSupport.h"

namespace runtest {
namespace {

class RunAchievementsTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        startRun();
        runFor(300);
        freshMaps();
        poolWithBehaviours("AchievementCard", 4);
        // Comes last, so that sounds from the start of the run don't count as cards.
        clearMessages();
    }
    void announce(const std::string& key) {
        // The key must be set before the message, which reads it at once: three calls in a row
        // still yield three different cards.
        Script::setValueForScene("SceneEvents_0", "_achtext1", key);
        Script::sayToScene("SceneEvents_0", "_customEvent_achievement");
    }
    std::vector<std::string> cardKeys() {
        std::vector<std::string> keys;
        for (const auto& card : liveOfType("AchievementCard")) {
            keys.push_back(card->getValue("ActorEvents_167", "_id").toString());
        }
        return keys;
    }
};

TEST_F(RunAchievementsTest, OneCardAtOnce) {
    announce("wave1");
    const auto cards = liveOfType("AchievementCard");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->getX(), 2);
    EXPECT_EQ(cards[0]->getY(), 10);
    EXPECT_EQ(cards[0]->getAnimation(), "1");
    EXPECT_EQ(cardKeys(), std::vector<std::string>{"wave1"});
    EXPECT_EQ(messagesWith("_customBlock_effect pickup1").size(), 1u);
    EXPECT_TRUE(scene()._achdisplay);
    EXPECT_EQ(scene()._achdisplaylist.length(), 1);
    runFor(2000);
    EXPECT_FALSE(scene()._achdisplay);
    EXPECT_EQ(texts(attr("rewards")), (std::vector<std::string>{"-1", "wave1"}));
}

TEST_F(RunAchievementsTest, CardsComeTwoSecondsApartInArrivalOrder) {
    const int start = steps;
    announce("a");
    announce("b");
    announce("c");
    EXPECT_EQ(scene()._achdisplaylist.length(), 3);
    // Three cards of 2000 ms each, so the display is just over at the end.
    runFor(6000);
    const auto at = stepsOf("_customBlock_effect pickup1");
    EXPECT_EQ(at, (std::vector<int>{start, start + 200, start + 400}));
    EXPECT_FALSE(scene()._achdisplay);
    EXPECT_EQ(texts(attr("rewards")), (std::vector<std::string>{"-1", "a", "b", "c"}));
    clearMessages();
    runFor(2000);
    EXPECT_TRUE(messagesWith("pickup1").empty());
}

TEST_F(RunAchievementsTest, AKeyArrivingAfterACardWaitsForTheTasksRun) {
    const int start = steps;
    announce("first");
    runFor(1000);
    announce("second");
    EXPECT_EQ(stepsOf("pickup1").size(), 1u);
    runFor(1000);
    // The second key came at step 100 but gets its card at step 200, when the first one's time is
    // up.
    EXPECT_EQ(stepsOf("pickup1"), (std::vector<int>{start, start + 200}));
    EXPECT_EQ(scene()._achtext1, "second");
    EXPECT_TRUE(scene()._achdisplay);
    runFor(2000);
    EXPECT_FALSE(scene()._achdisplay);
    // The same key again goes to the rewards again.
    announce("first");
    // No time has run since the announcement, so the key is recorded at once, and a repeated key
    // isn't filtered out.
    EXPECT_EQ(texts(attr("rewards")), (std::vector<std::string>{"-1", "first", "second", "first"}));
}

} // namespace
} // namespace runtest
