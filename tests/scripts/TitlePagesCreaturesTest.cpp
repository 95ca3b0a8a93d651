/*
 * Tests the two creature screens of the title pages: the page where all seven types stand
 * together, and the bestiary page of a single one. The first is opened by its event, the second by
 * putting a type name in _action and calling bestiary() directly. Either page builds up over time,
 * and its flag, _creatures or _creature2, rises 500 ms after opening. In the bestiary a flag for
 * the shown creature rises as well; bestiaryTearDown lowers it, takes the texts down and ends the
 * timed shouts. Some tests queue the random delays as zeros to reach the rolls behind them, such
 * as offsets or an interval.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "scripts/TitlePagesTest.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace titlepages {
namespace {

using com::vantrel::behavior::Script;

// Counting, clearing and the bestiary tests run over this list. A type left out would go
// uncounted, and its actors would stay in the scene from one page to the next.
const std::vector<std::string> CREATURE_TYPES = {"WiggleSquid", "Clammer", "StarShooter", "Mantaray",
                                                 "Jelly",       "Octopod", "Puffer"};

class TitlePagesCreaturesTest : public TitlePagesTest {
protected:
    // Gives the width in scene units, ready for centring: 40 minus half of it is the left edge of
    // a text centred on x 40.
    static double font13(const std::string& text) {
        return Script::getFont(13)->getTextWidth(text) / com::vantrel::Engine::SCALE;
    }
    static double font94(const std::string& text) {
        return Script::getFont(94)->getTextWidth(text) / com::vantrel::Engine::SCALE;
    }
    std::size_t liveCreatures() {
        std::size_t count = 0;
        for (const std::string& type : CREATURE_TYPES) {
            count += liveOfType(type).size();
        }
        return count;
    }
    // Opens the bestiary page of the type name, as the dispatcher's start task does.
    void openBestiary(const std::string& typeName) {
        // Has to be set before the call, because bestiary() picks the creature by this name.
        title()._action = typeName;
        title().bestiary();
    }
    // Every creature and button gone, as the dispatcher's slay would leave the scene.
    void clearActors() {
        // The tests call the page methods themselves, so no dispatcher empties the scene, and
        // leftover actors would spoil the counts of the next page.
        for (const std::string& type : CREATURE_TYPES) {
            for (const auto& actor : liveOfType(type)) {
                Script::recycleActor(actor);
            }
        }
        for (const auto& actor : liveOfType("TitleButton")) {
            Script::recycleActor(actor);
        }
        step();
    }
};

// --- Creatures page ---

TEST_F(TitlePagesCreaturesTest, CreaturesStandAtTheirPlacesWithHeadingAndBack) {
    startTitle();
    say("_customEvent_creatures");
    runFor(340);
    const auto heading = drawnText("Creatures");
    ASSERT_TRUE(heading);
    EXPECT_DOUBLE_EQ(heading->x, 40 - font13("Creatures") * 0.5);
    EXPECT_NEAR(heading->y, 14, 1e-9);

    const std::vector<std::pair<std::string, std::pair<double, double>>> expected = {
        {"Clammer", {36, 32.2}}, {"StarShooter", {55.4, 30.8}}, {"Mantaray", {9.6, 56}},
        {"Jelly", {31, 53.2}},   {"Octopod", {55.4, 56}},       {"Puffer", {28, 86.8}},
    };
    for (const auto& [type, place] : expected) {
        SCOPED_TRACE(type);
        const auto found = liveOfType(type);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_TRUE(standsAt(placeOf(found[0]), place));
    }
    const auto squids = liveOfType("WiggleSquid");
    ASSERT_EQ(squids.size(), 5u);
    std::vector<std::pair<double, double>> swarm = {
        {16.6, 36.4}, {18.6, 35}, {14.6, 33.6}, {17.6, 35}, {19.6, 36.4}};
    for (const auto& squid : squids) {
        const auto at = placeOf(squid);
        const auto match =
            std::find_if(swarm.begin(), swarm.end(), [&](const auto& p) { return standsAt(at, p); });
        ASSERT_NE(match, swarm.end()) << at.first << ", " << at.second;
        // Each place can be taken once. Two squids on the same spot would leave the second without
        // a match, so five matches mean that all five places are filled.
        swarm.erase(match);
        for (const auto& other : squids) {
            EXPECT_LE(std::abs(other->getX(false) - squid->getX(false)), 5);
            EXPECT_LE(std::abs(other->getY(false) - squid->getY(false)), 5);
        }
    }
    const auto back = liveOfType("TitleButton");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->getAnimation(), "back");
    EXPECT_TRUE(standsAt(placeOf(back[0]), {34, 117.6}));
    // The button lies on layer 0 here, but on layer 2 on a bestiary page.
    EXPECT_EQ(back[0]->getLayerID(), 0);
}

TEST_F(TitlePagesCreaturesTest, TheCreaturesPageOpensAt500) {
    startTitle();
    say("_customEvent_creatures");
    // Stopping one step of 10 ms short pins the flag to 500 ms from both sides.
    runFor(490);
    EXPECT_FALSE(title()._creatures);
    runFor(10);
    EXPECT_TRUE(title()._creatures);
}

TEST_F(TitlePagesCreaturesTest, PooledCreaturesAreReusedAndLookTheSame) {
    startTitle();
    say("_customEvent_creatures");
    runFor(340);
    // Keeps addresses only, to compare them with the second opening. Five squids and one of each
    // of the six other types make 11, and an actor made anew would bring reused below that.
    std::set<com::vantrel::models::Actor*> first;
    for (const std::string& type : CREATURE_TYPES) {
        for (const auto& actor : liveOfType(type)) {
            first.insert(actor.get());
        }
    }
    // Without this the first eleven would still be live and would be counted as reused.
    clearActors();
    say("_customEvent_creatures");
    runFor(340);
    std::size_t reused = 0;
    for (const std::string& type : CREATURE_TYPES) {
        for (const auto& actor : liveOfType(type)) {
            reused += first.count(actor.get());
        }
    }
    EXPECT_EQ(liveCreatures(), 11u);
    EXPECT_EQ(reused, 11u);
    EXPECT_EQ(liveOfType("WiggleSquid").size(), 5u);
}

// --- Bestiary ---

struct BestiaryRow {
    std::string type;
    std::size_t specimens;
    // Null where opening the page must send no shout at all.
    const char* shout;
    // In this order: name, health, score, the line with the total, then three traits. The first
    // four are centred one by one in font 13; the traits use font 94 and share one left edge.
    std::vector<std::string> texts;
    // The final height of the name, to which rowOffset is not added.
    double nameY;
    // Added to the six lines below the name. Only Jelly has one, which puts its second line at 140
    // * 0.31 + 6 = 49.4.
    double rowOffset;
    // Picks the trait, counted from 0, that is centred on 40 and sets the left edge for the
    // others. For Octopod it is 1, so the line about summoning allies places all three.
    int centringLine;
};

TEST_F(TitlePagesCreaturesTest, EachCreaturesPageShowsItsSpecimensAndTexts) {
    startTitle();
    for (const std::string& type : CREATURE_TYPES) {
        // With a total of 7 for each type the fourth line is known in advance: "Kills: 7", or "7
        // Puffers Saved" for the Puffer.
        game("total").set(type, 7);
    }
    const BestiaryRow rows[] = {
        {"WiggleSquid",
         6,
         nullptr,
         {"WiggleSquids", "1 Health", "5 Score", "Kills: 7", "\\ Horde Enemy Type", "\\ Wiggle Always",
          "\\ Random Charge"},
         29.4,
         0,
         0},
        {"Clammer",
         3,
         "_customEvent_title",
         {"Clammer", "2 Health", "15 Score", "Kills: 7", "\\ Armoured Infantry", "\\ Slow Pearl Shot",
          "\\ Reflects when Hit"},
         29.4,
         0,
         0},
        {"StarShooter",
         1,
         "_customEvent_title",
         {"StarShooter", "2 Health", "20 Score", "Kills: 7", "\\ Backline Support", "\\ Slows Dolphin",
          "\\ Heals and Shields"},
         29.4,
         0,
         0},
        {"Mantaray",
         1,
         nullptr,
         {"Mantaray", "3 Health", "25 Score", "Kills: 7", "\\ Locks to Target", "\\ Psychic Blast",
          "\\ Artillery Type"},
         29.4,
         0,
         0},
        {"Jelly",
         1,
         "_customEvent_shoot",
         {"Jelly", "3 Health", "35 Score", "Kills: 7", "\\ Aggressive Enemy", "\\ Electric Sparks",
          "\\ Priority Target"},
         36,
         6,
         0},
        {"Octopod",
         1,
         "_customEvent_title",
         {"Octopod", "4 Health", "40 Score", "Kills: 7", "\\ Stealth Unit", "\\ Summons Allies",
          "\\ Interruptible"},
         29.4,
         0,
         1},
        {"Puffer",
         2,
         nullptr,
         {"Puffer", "2 Health", "50 Score", "7 Puffers Saved", "\\ Neutral Innocent", "\\ Explodes when Hit",
          "\\ Rings when Saved"},
         28,
         0,
         1},
    };
    // Shares of the height 140, one per text. The first is a filler, since the name takes nameY.
    const double rowY[] = {0, 0.31, 0.39, 0.47, 0.55, 0.63, 0.71};
    for (const BestiaryRow& row : rows) {
        SCOPED_TRACE(row.type);
        const std::size_t drawnBefore = drawn().size();
        clearMessages();
        openBestiary(row.type);
        runFor(340);
        EXPECT_EQ(liveOfType(row.type).size(), row.specimens);
        // This counts custom event shouts of whatever name, the next check only the wanted one.
        // Equal totals mean as many shouts as specimens and no other event among them.
        EXPECT_EQ(messagesWith("shout _customEvent_").size(), row.shout ? row.specimens : 0u);
        if (row.shout) {
            EXPECT_EQ(messagesWith(std::string("shout ") + row.shout).size(), row.specimens);
        }
        ASSERT_EQ(drawn().size(), drawnBefore + 7);
        // Index 4 is the first trait, so the offset reaches the one that sets the edge. The page
        // keeps that edge in _random.
        const double traitX = 40 - font94(row.texts[4 + static_cast<std::size_t>(row.centringLine)]) * 0.5;
        EXPECT_DOUBLE_EQ(title()._random, traitX);
        for (std::size_t i = 0; i < row.texts.size(); ++i) {
            SCOPED_TRACE(row.texts[i]);
            const auto text = drawnText(row.texts[i]);
            ASSERT_TRUE(text);
            const double y = i == 0 ? row.nameY : 140 * rowY[i] + row.rowOffset;
            EXPECT_NEAR(text->y, y, 1e-9);
            EXPECT_DOUBLE_EQ(text->x, i < 4 ? 40 - font13(row.texts[i]) * 0.5 : traitX);
        }
        const auto back = liveOfType("TitleButton");
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0]->getLayerID(), 2);
        EXPECT_TRUE(standsAt(placeOf(back[0]), {34, 117.6}));
        runFor(200);
        // 540 ms have passed, so the flag that rises at 500 ms is up. It is lowered by hand
        // afterwards, or the next row would find it already raised.
        EXPECT_TRUE(title()._creature2);
        // The tear-down removes exactly the seven texts drawn.
        title()._creature2 = false;
        // removed() gathers over the whole test, so only what is added from here on belongs to
        // this page.
        const std::size_t removedBefore = removed().size();
        title().bestiaryTearDown();
        runFor(340);
        std::vector<std::string> gone(removed().begin() + static_cast<std::ptrdiff_t>(removedBefore),
                                      removed().end());
        std::vector<std::string> shown = row.texts;
        std::sort(gone.begin(), gone.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(gone, shown);
        EXPECT_TRUE(onScreen().empty());
        clearActors();
    }
}

TEST_F(TitlePagesCreaturesTest, ThePageFlagComesBeforeTheCreatureFlagInOneStep) {
    startTitle();
    openBestiary("Clammer");
    // -1 means not seen yet. If neither flag rose, the two numbers would still be equal, and the
    // check against 50 catches that. Both are read after a full step, so equal numbers mean one
    // and the same step, here 50 * 10 = 500 ms.
    int pageStep = -1;
    int creatureStep = -1;
    for (int i = 0; i < 60; ++i) {
        step();
        if (pageStep < 0 && title()._creature2) {
            pageStep = steps;
        }
        if (creatureStep < 0 && title()._clam) {
            creatureStep = steps;
        }
    }
    EXPECT_EQ(pageStep, creatureStep);
    EXPECT_EQ(pageStep, 50);
}

TEST_F(TitlePagesCreaturesTest, TheTearDownActsOnceAndOnlyForTheShownCreature) {
    startTitle();
    game("total").set("Jelly", 3);
    openBestiary("Jelly");
    // Runs past 500 ms, so that _jelly is up when the page is left. The second tear-down finds it
    // lowered and has nothing to do, which leaves 7 removals instead of 14.
    runFor(510);
    EXPECT_TRUE(title()._jelly);
    title().bestiaryTearDown();
    EXPECT_FALSE(title()._jelly);
    title().bestiaryTearDown();
    runFor(340);
    EXPECT_EQ(removed().size(), 7u);
    EXPECT_TRUE(onScreen().empty());
}

TEST_F(TitlePagesCreaturesTest, AValueThatNamesNoCreatureGivesOnlyTheBackControl) {
    startTitle();
    // This names the button, not a creature. The page still opens and raises _creature2, but with
    // no creature flag up, the tear-down has no text to remove.
    openBestiary("back");
    runFor(510);
    EXPECT_EQ(liveCreatures(), 0u);
    EXPECT_EQ(animationsOf("TitleButton"), (std::vector<std::string>{"back"}));
    EXPECT_TRUE(drawn().empty());
    EXPECT_TRUE(title()._creature2);
    for (bool flag : {title()._wig, title()._clam, title()._star, title()._manta, title()._jelly,
                      title()._octo, title()._puff}) {
        EXPECT_FALSE(flag);
    }
    title().bestiaryTearDown();
    runFor(340);
    EXPECT_TRUE(removed().empty());
}

TEST_F(TitlePagesCreaturesTest, ThePufferIsHitAt2500And4000) {
    startTitle();
    openBestiary("Puffer");
    clearMessages();
    runFor(2490);
    EXPECT_TRUE(messagesWith("shout _customEvent_hit").empty());
    runFor(10);
    EXPECT_EQ(messagesWith("shout _customEvent_hit").size(), 1u);
    // This reaches 3980 ms, short of the second hit, and the next 30 ms go past it to 4010. The
    // page shows two Puffers, yet each hit gives a single shout.
    runFor(1480);
    EXPECT_EQ(messagesWith("shout _customEvent_hit").size(), 1u);
    runFor(30);
    EXPECT_EQ(messagesWith("shout _customEvent_hit").size(), 2u);
}

TEST_F(TitlePagesCreaturesTest, LeavingBetweenTheHitsGivesOnlyTheFirst) {
    startTitle();
    openBestiary("Puffer");
    clearMessages();
    // 3000 ms lies between the hits at 2500 and 4000. Running on to 5000 afterwards shows that the
    // second hit is dropped along with the page.
    runFor(3000);
    title()._creature2 = false;
    title().bestiaryTearDown();
    runFor(2000);
    EXPECT_EQ(messagesWith("shout _customEvent_hit").size(), 1u);
}

TEST_F(TitlePagesCreaturesTest, TheMantarayLancesUntilItsPageIsLeft) {
    startTitle();
    // Nine page delays of 0 ms, then an interval of 5 s.
    queueRolls({0, 0, 0, 0, 0, 0, 0, 0, 0, 5});
    openBestiary("Mantaray");
    // The interval is drawn while the page opens, behind the nine delays. The second lance then
    // follows the first after the same 5000 ms, with no further roll queued.
    EXPECT_EQ(rollsLeft(), 0u);
    clearMessages();
    runFor(4990);
    EXPECT_TRUE(messagesWith("shout _customEvent_Lance").empty());
    runFor(10);
    EXPECT_EQ(messagesWith("shout _customEvent_Lance").size(), 1u);
    runFor(5000);
    EXPECT_EQ(messagesWith("shout _customEvent_Lance").size(), 2u);
    title().bestiaryTearDown();
    // Long enough for two more lances if the repeat were still running.
    runFor(10000);
    EXPECT_EQ(messagesWith("shout _customEvent_Lance").size(), 2u);
}

TEST_F(TitlePagesCreaturesTest, SquidSpecimensSpreadAboutTheirSpot) {
    startTitle();
    // Back, six specimens, four texts, three traits: fourteen delays of 0; then each squid's offsets.
    queueRolls({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, -5, -5, 5, 0, 0, 1, 2, 3, 4, -1, -2});
    openBestiary("WiggleSquid");
    step();
    std::vector<std::pair<double, double>> places;
    for (const auto& squid : liveOfType("WiggleSquid")) {
        places.push_back(placeOf(squid));
    }
    // The spot is (38, 12.6), and the last twelve rolls are x and y offsets by turns: 5 and -5
    // give (43, 7.6), -1 and -2 give (37, 10.6). The squids are matched in whatever order they are
    // listed, and a matched place is taken off.
    std::vector<std::pair<double, double>> asked = {{43, 7.6},  {33, 17.6}, {38, 12.6},
                                                    {39, 14.6}, {41, 16.6}, {37, 10.6}};
    ASSERT_EQ(places.size(), asked.size());
    for (const auto& place : places) {
        const auto match =
            std::find_if(asked.begin(), asked.end(), [&](const auto& p) { return standsAt(place, p); });
        ASSERT_NE(match, asked.end()) << place.first << ", " << place.second;
        asked.erase(match);
    }
}

} // namespace
} // namespace titlepages
