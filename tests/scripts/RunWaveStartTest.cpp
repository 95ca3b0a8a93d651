#include "scripts/Design_9_9_grid.h"
#include "scripts/GameRules.h"
#include "scripts/RunTestSupport.h"

#include <algorithm>
#include <set>

namespace runtest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class RunWaveStartTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        // The assault's period: 2 s.
        queueRolls({2.0});
        startRun();
        runFor(300);
        freshMaps();
        setAttr("tutorial", true);
        scene()._customEvent_new();
        scene()._game = true;
        clearMessages();
    }
    Dynamic grid() { return scene<scripts::Design_9_9_grid>("grid")._grid; }
    std::string record() { return attr("gamestate").get("enemies").toString(); }
    std::vector<std::string> recorded() {
        std::vector<std::string> names;
        std::string text = record();
        std::size_t start = 0;
        while (text != "no") {
            const std::size_t comma = text.find(',', start);
            names.push_back(
                text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
        return names;
    }
    // The save's check lets the fill's record through, and every part of it from its start.
    static void expectRecordable(const std::string& made, int wave) {
        ASSERT_NE(made, "no");
        EXPECT_TRUE(scripts::GameRules::recordableWave(made, wave)) << made;
        for (std::size_t comma = made.find(','); comma != std::string::npos;
             comma = made.find(',', comma + 1)) {
            ASSERT_TRUE(scripts::GameRules::recordableWave(made.substr(0, comma), wave))
                << made.substr(0, comma);
        }
    }
    // Every enemy gone, so that a trial starts from an empty field.
    void clearField() {
        auto& run = scene();
        run._game = false;
        for (const char* type :
             {"WiggleSquid", "Clammer", "Jelly", "StarShooter", "Mantaray", "Octopod", "Puffer"}) {
            for (const ActorPtr& actor : liveOfType(type)) {
                kill(actor);
            }
        }
        run._game = true;
        run._enemies = 0;
    }
    bool listed(const std::string& text) {
        const Dynamic shown = scene()._Draw;
        for (int i = 1; i < shown.length(); ++i) {
            if (shown.at(i).toString() == text) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(RunWaveStartTest, TheWaveStartsTimelineFromTheSave) {
    auto& run = scene();
    run._currentwave = 3;
    run._sincevendor = 1;
    const int start = steps;
    run._customEvent_wave();
    int bannerListed = -1, bannerGone = -1, incoming = -1;
    int saved = -1;
    bool pointsAt1000 = false;
    for (int i = 1; i <= 160; ++i) {
        step();
        if (bannerListed < 0 && listed("WAVE 3") && listed("INCOMING")) {
            bannerListed = i;
            for (const auto& drawn : run.textsToDraw()) {
                EXPECT_EQ(drawn.y, drawn.text == "INCOMING" ? 57 : 49) << drawn.text;
                EXPECT_DOUBLE_EQ(drawn.x, run._customBlock_centerit(drawn.text)) << drawn.text;
                EXPECT_EQ(drawn.font, 13) << drawn.text;
            }
        }
        if (bannerListed > 0 && bannerGone < 0 && !listed("WAVE 3") && !listed("INCOMING")) {
            bannerGone = i;
        }
        if (i == 100) {
            pointsAt1000 = run._wavepoints == 8 && run._sincevendor == 2 && grid().length() == 3;
        }
        if (incoming < 0 && !messagesWith("_customBlock_effect incomingwave").empty()) {
            incoming = i;
        }
        if (saved < 0 && Script::loadData("mySave", "gamestate").get("enemies").toString() != "no") {
            saved = i;
        }
    }
    // Shown 120 ms after their draws at 0 to 330 ms, gone at 1000 to 1330 ms.
    EXPECT_GE(bannerListed, 12);
    EXPECT_LE(bannerListed, 46);
    EXPECT_GE(bannerGone, 99);
    EXPECT_LE(bannerGone, 134);
    EXPECT_TRUE(pointsAt1000);
    EXPECT_GE(incoming, 149);
    EXPECT_LE(incoming, 150);
    // The second save, 20 ms after the spawn, stores the wave's record (a task scheduled from another's
    // run is counted down in that same pass, so it may come a step early).
    EXPECT_TRUE(saved - incoming == 2 || saved - incoming == 1) << saved - incoming;
    EXPECT_TRUE(run._flawless);
    EXPECT_FALSE(run._pacifist);
    EXPECT_GT(run._enemies, 0);
    EXPECT_LE(run._wavepoints, 0);
    EXPECT_NE(record(), "no");
    EXPECT_EQ(Script::loadData("mySave", "gamestate").get("enemies").toString(), record());
    EXPECT_EQ(steps - start, 160);
}

TEST_F(RunWaveStartTest, TiersByBudget) {
    auto& run = scene();
    const struct {
        double points;
        int low, high;
    } cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {6, 4, 6}, {8, 6, 8}, {9, 4, 6}, {40, 4, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        run._wavepoints = c.points;
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            seen.insert(run.drawTier());
        }
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.high - c.low + 1));
    }
    run._wavepoints = 1;
    EXPECT_EQ(rollsLeft(), 0u);
    queueRolls({99});
    EXPECT_EQ(run.drawTier(), 1);
    EXPECT_EQ(rollsLeft(), 1u) << "a budget of 1 draws no tier";
}

TEST_F(RunWaveStartTest, SmallBudgetsEndTheirFilling) {
    auto& run = scene();
    // A budget of 1 places wigsquid3 even with no free point.
    run._wavepoints = 1;
    run.fillBudget();
    EXPECT_EQ(run._wavepoints, 0);
    EXPECT_EQ(run._timegoal, 2);
    // A budget of 4 that draws the starshooter ends at -1.
    scene<scripts::Design_9_9_grid>("grid")._customEvent_row1();
    run._enemies = 2;
    run._wavepoints = 4;
    attr("gamestate").set("enemies", std::string("no"));
    queueRolls({4, 2, 0, 0});
    run.fillBudget();
    EXPECT_EQ(run._wavepoints, -1);
    EXPECT_EQ(record(), "starshooter");
}

TEST_F(RunWaveStartTest, WithNoEnemyAliveTheFirstFormationIsNeitherStarshooterNorPuffer) {
    auto& run = scene();
    for (int trial = 0; trial < 40; ++trial) {
        clearField();
        scene<scripts::Design_9_9_grid>("grid")._customEvent_row1();
        run._row2 = false;
        run._wavepoints = 6 + trial % 5;
        attr("gamestate").set("enemies", std::string("no"));
        run.fillBudget();
        const auto names = recorded();
        ASSERT_FALSE(names.empty());
        EXPECT_NE(names.front(), "starshooter");
        EXPECT_NE(names.front(), "puffer");
    }
}

TEST_F(RunWaveStartTest, TheShopOpensBySinceVendor) {
    auto& run = scene();
    const struct {
        double since;
        double roll;
        const char* recorded;
        bool shop;
    } cases[] = {{0, 5, "no", false}, {2, 5, "no", false}, {3, 5, "no", true},      {3, 4, "no", false},
                 {4, 5, "no", true},  {5, 5, "no", true},  {5, 5, "clammer", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.since) + " " + c.recorded);
        clearMessages();
        run._sincevendor = c.since;
        attr("gamestate").set("enemies", std::string(c.recorded));
        queueRolls({c.roll});
        run._customEvent_wave();
        EXPECT_EQ(messagesWith("shout _customEvent_vendor").size(), c.shop ? 1u : 0u);
        EXPECT_EQ(run._sincevendor, c.shop ? 0 : c.since);
        runFor(2000);
        clearField();
    }
}

TEST_F(RunWaveStartTest, ARecordedWaveResumesWithTheSameFormations) {
    auto& run = scene();
    run._sincevendor = 5;
    attr("gamestate").set("enemies", std::string("clammer,mantaray,wigsquid5,octopod"));
    run._customEvent_wave();
    EXPECT_TRUE(messagesWith("_customEvent_vendor").empty());
    runFor(1500);
    EXPECT_EQ(run._sincevendor, 6);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"clammer", "mantaray", "wigsquid5", "octopod"}));
    EXPECT_EQ(liveOfType("Clammer").size(), 1u);
    EXPECT_EQ(liveOfType("WiggleSquid").size(), 3u);
}

// A record the save's check lets through but whose formations place no counted enemy (Puffers and
// StarShooters wait for two): the rest of the budget is drawn as a fresh wave's, and the wave ends with
// the enemies it placed.
TEST_F(RunWaveStartTest, AReplayThatPlacesNoCountedEnemyIsFilledAndEnds) {
    auto& run = scene();
    run._currentwave = 4;
    attr("gamestate").set("enemies", std::string("puffer,starshooter,puffer"));
    run._customEvent_wave();
    runFor(1600);
    EXPECT_GT(run._enemies, 0);
    EXPECT_LE(run._wavepoints, 0);
    ASSERT_FALSE(recorded().empty());
    EXPECT_NE(recorded().front(), "puffer");
    EXPECT_NE(recorded().front(), "starshooter");
    EXPECT_TRUE(scripts::GameRules::recordableWave(record(), 4)) << record();
    EXPECT_TRUE(std::any_of(traces->begin(), traces->end(), [](const std::string& line) {
        return line.find("wave 4: the recorded formations placed no counted enemy") != std::string::npos;
    }));
    for (const char* type : {"WiggleSquid", "Clammer", "Jelly", "StarShooter", "Mantaray", "Octopod"}) {
        for (const ActorPtr& actor : liveOfType(type)) {
            kill(actor);
        }
    }
    EXPECT_EQ(run._enemies, 0);
    runFor(300);
    EXPECT_EQ(run._currentwave, 5);
    EXPECT_EQ(record(), "no");
}

// The counters of waves stop at the most a save may hold: the last wave, cleared, is played again, and the
// run as the game saves it passes the save's check unmended.
TEST_F(RunWaveStartTest, TheWaveCountersStopAtTheMostASaveHolds) {
    constexpr double LAST = scripts::GameRules::MOST_WAVES;
    const struct Case {
        const char* name;
        double counted;
        double next;
    } cases[] = {{"two waves before the last", LAST - 2, LAST - 1},
                 {"the wave before the last", LAST - 1, LAST},
                 {"the last wave", LAST, LAST}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto& run = scene();
        run._currentwave = run._gamewaves = run._sincevendor = run._flawlessconsec = c.counted;
        attr("gamestate").set("enemies", std::string("octopod"));
        run._customEvent_wave();
        runFor(1600);
        ASSERT_GT(run._enemies, 0);
        EXPECT_DOUBLE_EQ(run._sincevendor, c.next);
        for (const ActorPtr& actor : liveOfType("Octopod")) {
            kill(actor);
        }
        ASSERT_EQ(run._enemies, 0);
        // The wave end at 250 ms, the flawless bonus 500 ms after it.
        runFor(1000);
        EXPECT_DOUBLE_EQ(run._currentwave, c.next);
        EXPECT_DOUBLE_EQ(run._gamewaves, c.next);
        EXPECT_DOUBLE_EQ(run._flawlessconsec, c.next);
        run._customEvent_save();
        traces->clear();
        scripts::GameRules::repairSavedAttributes();
        EXPECT_DOUBLE_EQ(attr("gamestate").get("wave").asFloat(), c.next);
        const auto mended = std::find_if(traces->begin(), traces->end(), [](const std::string& line) {
            return line.find("Saved run") != std::string::npos;
        });
        EXPECT_TRUE(mended == traces->end()) << *mended;
    }
}

TEST_F(RunWaveStartTest, TheAssaultSendsOneFreeSquidPerRun) {
    auto& run = scene();
    auto charging = spawn("WiggleSquid");
    giveBehaviours(charging);
    charging->setValue("ActorEvents_2", "_assault", true);
    auto free1 = spawn("WiggleSquid");
    auto free2 = spawn("WiggleSquid");
    giveBehaviours(free1);
    giveBehaviours(free2);
    ASSERT_TRUE(free1->hasBehavior("ActorEvents_2"));
    auto player = actorWithBehaviours("Dolphin", 40, 120);
    EXPECT_LT(run._enemies, 4);
    // The task's first run comes 2 s after the scene start.
    runFor(2000 - steps * 10 + 10);
    EXPECT_TRUE(free1->getValue("ActorEvents_2", "_assault").asBool());
    EXPECT_FALSE(free2->getValue("ActorEvents_2", "_assault").asBool());
    const auto wigs = messagesWith("_customBlock_effect wig");
    ASSERT_EQ(wigs.size(), 1u);
    const int assaultStep = std::stoi(wigs[0]);
    runFor(100);
    ASSERT_EQ(messagesWith("_customBlock_effect wig").size(), 2u);
    // A task scheduled from another task's run may come one step early.
    const int apart = std::stoi(messagesWith("_customBlock_effect wig")[1]) - assaultStep;
    EXPECT_TRUE(apart == 10 || apart == 9) << apart;
    // With four or more alive, each free squid goes with a roll of 2; the rolls are queued just before
    // the task's runs, which come before the scene's other tasks.
    run._enemies = 4;
    step(assaultStep + 199 - steps);
    queueRolls({0});
    step();
    EXPECT_EQ(rollsLeft(), 0u);
    EXPECT_FALSE(free2->getValue("ActorEvents_2", "_assault").asBool());
    step(assaultStep + 399 - steps);
    queueRolls({2});
    step();
    EXPECT_TRUE(free2->getValue("ActorEvents_2", "_assault").asBool());
    (void)player;
}

// Many trials at every wave to 60: the filling ends, spends the budget, and gives no point twice.
TEST_F(RunWaveStartTest, EveryBudgetIsSpentWithinTheGrid) {
    auto& run = scene();
    const std::set<std::string> onGrid = {"clammer",   "clammer2",  "clammer3",   "jelly",
                                          "wigsquid3", "wigsquid5", "wigsquid10", "wigsquid20"};
    for (int wave = 1; wave <= 60; ++wave) {
        for (int trial = 0; trial < 6; ++trial) {
            SCOPED_TRACE(std::to_string(wave) + "/" + std::to_string(trial));
            clearField();
            scene<scripts::Design_9_9_grid>("grid")._customEvent_row1();
            run._row2 = false;
            run._wavepoints = wave + 5;
            attr("gamestate").set("enemies", std::string("no"));
            const std::size_t tracesBefore = traces->size();
            run.fillBudget();
            EXPECT_LE(run._wavepoints, 0);
            EXPECT_EQ(traces->size(), tracesBefore) << "the draw cap was reached";
            const auto names = recorded();
            const auto placed = static_cast<int>(
                std::count_if(names.begin(), names.end(),
                              [&onGrid](const std::string& name) { return onGrid.count(name) > 0; }));
            EXPECT_LE(placed, 6);
            EXPECT_EQ(placed + grid().length(), run._row2 ? 6 : 3);
            expectRecordable(record(), wave);
        }
    }
}

// The draw cap ends a filling that can place nothing: a huge saved wave, or a count run out of step.
TEST_F(RunWaveStartTest, TheDrawCapEndsAnUnspendableBudget) {
    auto& run = scene();
    scene<scripts::Design_9_9_grid>("grid")._grid = Dynamic::newArray();
    run._row2 = true;
    run._enemies = 0;
    run._wavepoints = 4;
    run.fillBudget();
    EXPECT_EQ(run._wavepoints, 4);
    EXPECT_TRUE(std::any_of(traces->begin(), traces->end(), [](const std::string& line) {
        return line.find("left unspent") != std::string::npos;
    }));
}

// The save's check of a recorded wave lets through every record the fill makes, and every part of one from
// its start (the fills of every wave to 60 are checked above): fills at waves sampled to 1,000, and past it
// to where the fill's draws run out before its budget, and far beyond.
TEST_F(RunWaveStartTest, EveryRecordTheFillMakesPassesTheSavesCheck) {
    auto& run = scene();
    std::vector<int> waves;
    for (int wave = 61; wave < 1000; wave += 47) {
        waves.push_back(wave);
    }
    // Some waves are filled twice: their kinds' counts spread from one fill to the next.
    waves.insert(waves.end(), {1000, 1000, 1001, 1900, 2000, 2000, 2500, 10000, 1000000});
    for (const int wave : waves) {
        SCOPED_TRACE(wave);
        clearField();
        scene<scripts::Design_9_9_grid>("grid")._customEvent_row1();
        run._row2 = false;
        run._wavepoints = wave + 5;
        attr("gamestate").set("enemies", std::string("no"));
        run.fillBudget();
        expectRecordable(record(), wave);
    }
}

} // namespace
} // namespace runtest
