/*
 * Presses and releases the mouse at chosen points of a started run and checks which controls are
 * then down. A press ends up as `fire`, as a tap of `ammo1`, as a pick on the bestiary page or as
 * nothing, depending on what lies under it and on whether the game is paused. The mouse is
 * released before the next press, so that each starts with the button up.
 */
#include "scripts/Design_39_39_touchzone.h"
#include "scripts/RunTestSupport.h"

namespace runtest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class TouchZoneTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        startRun();
        runFor(300);
        // Messages from the start-up are dropped, so that they cannot enter the counts the tests
        // make.
        clearMessages();
    }
    static bool down(const char* control) { return Script::isKeyDown(control); }
};

TEST_F(TouchZoneTest, APressAboveTheBottomBandFires) {
    // The band starts at y 110: 109 still fires and 110 does not.
    const struct {
        double y;
        bool fires;
    } cases[] = {{109, true}, {110, false}, {2, true}, {139, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        pressAt(40, c.y);
        EXPECT_EQ(down("fire"), c.fires);
        releaseMouse();
        EXPECT_FALSE(down("fire"));
    }
}

TEST_F(TouchZoneTest, HeadsUpPiecesTapTheAbilityOrFireNothing) {
    auto bar = create("EnergyBar", 46, 60, 2);
    auto buff = create("BuffIcon", 10, 60, 2);
    auto shop = create("ShopButton", 10, 20, 0);
    // Makes sure that x 47, one pixel in from the left edge, really is on the bar.
    ASSERT_GT(bar->getWidth(), 2);
    // The left edge is not inside.
    pressAt(46, 61);
    EXPECT_FALSE(down("ammo1"));
    EXPECT_TRUE(down("fire"));
    releaseMouse();
    pressAt(47, 61);
    EXPECT_TRUE(down("ammo1"));
    EXPECT_FALSE(down("fire"));
    EXPECT_TRUE(scene<scripts::Design_39_39_touchzone>("touchzone")._On);
    // The tap's task is scheduled in the press's step, before that step's tasks run.
    runFor(30);
    EXPECT_TRUE(down("ammo1"));
    runFor(10);
    // The mouse is still held here, so the key goes up by the tap's own task and not by the
    // release.
    EXPECT_FALSE(down("ammo1"));
    releaseMouse();
    pressAt(11, 61);
    EXPECT_TRUE(down("fire")) << "a buff icon lets the press fire";
    releaseMouse();
    pressAt(11, 21);
    EXPECT_FALSE(down("fire")) << "a shop button fires nothing";
    releaseMouse();
    (void)buff;
    (void)shop;
}

// The title's big bubble stays behind the run: a press on it fires, as one on the bare playfield does.
TEST_F(TouchZoneTest, APressOnTheRunsBigBubbleFires) {
    auto bubble = create("bigbubble", 12, 52, 0);
    bubble->setAnimation("no");
    ASSERT_GT(bubble->getWidth(), 40);
    pressAt(bubble->getXCenter(), bubble->getYCenter());
    EXPECT_TRUE(down("fire"));
    EXPECT_FALSE(scene<scripts::Design_39_39_touchzone>("touchzone")._On);
    releaseMouse();
}

TEST_F(TouchZoneTest, WhilePausedAPressDoesNothingButAReleaseStillReleases) {
    pressAt(40, 50);
    ASSERT_TRUE(down("fire"));
    // Paused between press and release, so a control that is down at that moment must not stay
    // stuck.
    Script::pause();
    releaseMouse();
    EXPECT_FALSE(down("fire"));
    pressAt(40, 50);
    EXPECT_FALSE(down("fire"));
    Script::unpause();
}

TEST_F(TouchZoneTest, OnTheBestiaryPageATapPicksEveryCreatureUnderIt) {
    scene<TitleStandIn>("title")._creatures = true;
    auto squid = create("WiggleSquid", 30, 40);
    auto clammer = create("Clammer", 30, 40);
    giveBehaviours(squid);
    giveBehaviours(clammer);
    ASSERT_TRUE(squid->hasBehavior("Enemy"));
    step();
    pressAt(squid->getX() + 2, squid->getY() + 2);
    EXPECT_EQ(messagesWith("say title _customEvent_action").size(), 2u);
    EXPECT_EQ(messagesWith("_customBlock_effect bubble1").size(), 2u);
    // Both picks write this one field, so the later one stays; the two messages above show that
    // the squid was picked too.
    EXPECT_EQ(scene<TitleStandIn>("title")._action, "Clammer");
    releaseMouse();
    scene<TitleStandIn>("title")._creatures = false;
    clearMessages();
    pressAt(squid->getX() + 2, squid->getY() + 2);
    EXPECT_TRUE(messagesWith("_customEvent_action").empty());
}

} // namespace
} // namespace runtest
