/*
 * Checks the enemy formations that are shouted to the scene by name: where they place their
 * actors, what they charge to the wave points and the time goal, how they use up free grid points
 * and when they decline. SetUp starts a run, writes a new run's values, sets _game and refills the
 * grid with row 1. A test then sets the budget, the enemy count or the rolls, calls formation()
 * and reads back the live actors, the run's counters and the "enemies" record in gamestate.
 */
#include "scripts/Design_9_9_grid.h"
#include "scripts/GameRules.h"
#include "scripts/RunTestSupport.h"

namespace runtest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class RunFormationsTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        // The enemies' own sheets draw rolls at creation; only the formations' rolls are scripted here.
        leaveOut({"scripts.Design_5_5_Enemy", "scripts.ActorEvents_14", "scripts.ActorEvents_27",
                  "scripts.ActorEvents_49", "scripts.ActorEvents_55", "scripts.ActorEvents_67",
                  "scripts.ActorEvents_90"});
        startRun();
        runFor(300);
        freshMaps();
        // Writes the starting keys into gamestate, among them an "enemies" record of "no", which
        // the record checks below build on.
        scene()._customEvent_new();
        scene()._game = true;
        grid()._customEvent_row1();
    }
    scripts::Design_9_9_grid& grid() { return scene<scripts::Design_9_9_grid>("grid"); }
    // Keeps the order of liveOfType(), and the tests compare places by index, so a formation's
    // creation order matters to them.
    std::vector<std::pair<double, double>> placesOf(const std::string& type) {
        std::vector<std::pair<double, double>> places;
        for (const ActorPtr& actor : liveOfType(type)) {
            places.emplace_back(actor->getX(), actor->getY());
        }
        return places;
    }
    // Pooled actors are placed where asked; a new one's place is truncated to whole pixels.
    void warmPool(const std::string& type, int count) {
        scene()._game = false;
        std::vector<ActorPtr> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(spawn(type));
        }
        // Killed only after all are made: killing one at a time could hand the same pooled actor
        // to the next spawn and leave a single one in the pool.
        for (const ActorPtr& actor : made) {
            kill(actor);
        }
        // Set to true whatever it was before, so a caller that wants _game off must clear it after
        // this call.
        scene()._game = true;
    }
    void formation(const std::string& name) { Script::shoutToScene("_customEvent_" + name); }
};

TEST_F(RunFormationsTest, GridFormationsStandOnTheirPoint) {
    using Places = std::vector<std::pair<double, double>>;
    // The places are fractions of an 80 by 140 screen plus an offset. The clammers' y values fit a
    // rounded row: 0.22 * 140 = 30.8 becomes 31, and clammer3 stands at 31 - 5 and 31 + 5. The
    // jelly keeps the fraction: 30.8 - 6 = 24.8.
    const struct {
        const char* name;
        const char* type;
        std::vector<int> points;
        int rolls;
        Places expected;
    } cases[] = {
        {"clammer", "Clammer", {1, 2, 3}, 0, {{14.400000000000002, 31}}},
        {"clammer2", "Clammer", {1, 2, 3}, 1, {{0.48 * 80 + 1, 31}, {0.48 * 80 - 9, 31}}},
        {"clammer3",
         "Clammer",
         {1, 2, 3},
         0,
         {{0.23 * 80 + 1, 26}, {0.23 * 80 - 9, 26}, {0.23 * 80 - 4, 36}}},
        {"clammer3", "Clammer", {4}, 0, {{0.23 * 80 + 1, 45}, {0.23 * 80 - 9, 45}, {0.23 * 80 - 4, 55}}},
        {"jelly", "Jelly", {3}, 0, {{0.73 * 80 - 10, 0.22 * 140 - 6}}},
        {"jelly", "Jelly", {6}, 0, {{0.73 * 80 - 10, 0.36 * 140 - 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(c.points.front()));
        for (const ActorPtr& actor : liveOfType(c.type)) {
            kill(actor);
        }
        // Three is the largest group in the table. An actor missing from the pool would have its x
        // of 14.4 cut to 14 and fail the comparison.
        warmPool(c.type, 3);
        Dynamic points = Dynamic::newArray();
        for (int point : c.points) {
            points.push(point);
        }
        grid()._grid = points;
        // The roll is an index into the free points, not a point's number: 1 on {1, 2, 3} takes
        // the second point, whose column is 0.48.
        queueRolls({static_cast<double>(c.rolls)});
        formation(c.name);
        const Places places = placesOf(c.type);
        ASSERT_EQ(places.size(), c.expected.size());
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_NEAR(places[i].first, c.expected[i].first, 1e-9) << i;
            EXPECT_NEAR(places[i].second, c.expected[i].second, 1e-9) << i;
        }
        // A formation uses up one point however many actors it places.
        EXPECT_EQ(grid()._grid.length(), static_cast<int>(c.points.size()) - 1);
    }
    EXPECT_DOUBLE_EQ(0.23 * 80 - 4, 14.400000000000002);
    EXPECT_DOUBLE_EQ(0.36 * 140 - 6, 44.4);
}

TEST_F(RunFormationsTest, ScreenFormationsStayInTheirRanges) {
    // Each roll is added to a fixed middle, so the lowest and highest rolls give the ends of the
    // range. For the octopod, 40 - 30 = 10 and 40 + 25 = 65 across, 29.4 - 20 = 9.4 and 29.4 + 15
    // = 44.4 down.
    const struct {
        const char* name;
        const char* type;
        double lowRollX, lowRollY, highRollX, highRollY;
        double minX, minY, maxX, maxY;
    } cases[] = {
        {"starshooter", "StarShooter", -20, -1, 20, 1, 20, 6, 60, 8},
        {"mantaray", "Mantaray", -20, -3, 20, 3, 20, 9.6, 60, 15.6},
        {"octopod", "Octopod", -30, -20, 25, 15, 10, 9.4, 65, 44.4},
        {"puffer", "Puffer", -40, -14, 40, 14, 0, 30.8, 80, 58.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warmPool(c.type, 2);
        // With too few enemies alive some of these formations skip themselves and would leave no
        // places to compare.
        scene()._enemies = 5;
        // Each formation takes its x roll first and then its y roll, so the first call gets both
        // low values and the second both high ones.
        queueRolls({c.lowRollX, c.lowRollY, c.highRollX, c.highRollY});
        formation(c.name);
        formation(c.name);
        const auto places = placesOf(c.type);
        ASSERT_EQ(places.size(), 2u);
        EXPECT_NEAR(places[0].first, c.minX, 1e-9);
        EXPECT_NEAR(places[0].second, c.minY, 1e-9);
        EXPECT_NEAR(places[1].first, c.maxX, 1e-9);
        EXPECT_NEAR(places[1].second, c.maxY, 1e-9);
    }
}

TEST_F(RunFormationsTest, EachFormationChargesItsCostAndTimeAndRecordsItsName) {
    const struct {
        const char* name;
        double cost;
        double time;
        std::size_t squids;
    } cases[] = {{"clammer", 3, 3, 0},    {"clammer2", 5, 4, 0},   {"clammer3", 6, 5, 0},
                 {"jelly", 6, 3, 0},      {"wigsquid3", 1, 2, 2},  {"wigsquid5", 2, 3, 3},
                 {"wigsquid10", 4, 3, 5}, {"wigsquid20", 6, 3, 7}, {"starshooter", 5, 4, 0},
                 {"mantaray", 4, 3, 0},   {"octopod", 6, 6, 0},    {"puffer", 2, 2, 0}};
    auto& run = scene();
    std::string expectedRecord = "no";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled on every pass, because the grid formations before it took points; the check for
        // onSpawnPoint below relies on starting from three.
        grid()._customEvent_row1();
        run._enemies = 5;
        run._wavepoints = 20;
        run._timegoal = 1;
        // Squids of earlier cases stay alive, so the new ones are counted as a difference.
        const std::size_t squidsBefore = liveOfType("WiggleSquid").size();
        formation(c.name);
        EXPECT_EQ(run._wavepoints, 20 - c.cost);
        // The save's check of a recorded wave charges and counts the same.
        const scripts::GameRules::FormationRule* rule = scripts::GameRules::formation(c.name);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->cost, c.cost);
        EXPECT_EQ(rule->onSpawnPoint, grid()._grid.length() < 3);
        EXPECT_EQ(run._enemies - 5, rule->counted);
        EXPECT_EQ(run._timegoal, 1 + c.time);
        EXPECT_EQ(liveOfType("WiggleSquid").size() - squidsBefore, c.squids);
        // The first name replaces the "no", later ones are joined with commas: "clammer", then
        // "clammer,clammer2".
        expectedRecord = expectedRecord == "no" ? c.name : expectedRecord + "," + c.name;
        EXPECT_EQ(attr("gamestate").get("enemies").toString(), expectedRecord);
    }
    // With one counted enemy standing, the formations the check holds to two wait.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid()._customEvent_row1();
        run._enemies = 1;
        run._wavepoints = 20;
        formation(c.name);
        // Every cost in the table is at least 1, so a budget still at 20 means that the formation
        // declined.
        EXPECT_EQ(run._wavepoints == 20, scripts::GameRules::formation(c.name)->needsCounted);
    }
}

TEST_F(RunFormationsTest, WithoutAFreePointOnlyTheSmallSquidsCharge) {
    auto& run = scene();
    grid()._grid = Dynamic::newArray();
    run._wavepoints = 10;
    for (const char* name :
         {"clammer", "clammer2", "clammer3", "jelly", "wigsquid5", "wigsquid10", "wigsquid20"}) {
        formation(name);
    }
    EXPECT_EQ(run._wavepoints, 10);
    EXPECT_EQ(run._timegoal, 0);
    // With no free point this one still takes 1 wave point and adds 2 to the time goal, yet it
    // places no squid and leaves the record at "no".
    formation("wigsquid3");
    EXPECT_EQ(run._wavepoints, 9);
    EXPECT_EQ(run._timegoal, 2);
    EXPECT_TRUE(liveOfType("WiggleSquid").empty());
    EXPECT_EQ(attr("gamestate").get("enemies").toString(), "no");
    // Too few alive: the starshooter and the puffer skip themselves.
    run._enemies = 1;
    formation("starshooter");
    formation("puffer");
    EXPECT_EQ(run._wavepoints, 9);
    EXPECT_TRUE(liveOfType("StarShooter").empty());
}

TEST_F(RunFormationsTest, SixGridFormationsAWaveAndTheSecondRowOnlyWhenNeeded) {
    auto& run = scene();
    run._wavepoints = 100;
    run._row2 = false;
    attr("gamestate").set("enemies", std::string("no"));
    // Two formations leave one free point: the next filling draw adds row 2.
    formation("clammer");
    formation("clammer");
    EXPECT_EQ(grid()._grid.length(), 1);
    EXPECT_FALSE(run._row2);
    run._wavepoints = 3;
    // Two clammers left one point. Row 2 makes that four, and the 3 wave points pay for one more
    // clammer, which leaves the three points expected below.
    queueRolls({3, 0});
    run.fillBudget();
    EXPECT_TRUE(run._row2);
    EXPECT_EQ(grid()._grid.length(), 3);
    for (int i = 0; i < 3; ++i) {
        formation("clammer");
    }
    EXPECT_EQ(grid()._grid.length(), 0);
    const std::size_t clammers = liveOfType("Clammer").size();
    EXPECT_EQ(clammers, 6u);
    // Six clammers are 2 direct, 1 from fillBudget() and 3 direct. The last three were placed with
    // the budget already spent, so the seventh fails for want of a point and not of wave points.
    formation("clammer");
    EXPECT_EQ(liveOfType("Clammer").size(), 6u);
}

TEST_F(RunFormationsTest, GridRows) {
    auto& points = grid();
    EXPECT_EQ(points._gridpoints.get("4X").toString(), ".23");
    EXPECT_EQ(points._gridpoints.get("6Y").toString(), ".36");
    // Six points with an X and a Y key each; the fractions are held as text without a leading
    // zero.
    EXPECT_EQ(points._gridpoints.ifMap()->size(), 12);
    // Row 2 is added to the points still free, here the 1, 2 and 3 from SetUp, while row 1
    // replaces the whole list.
    points._customEvent_row2();
    EXPECT_EQ(texts(points._grid), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    points._customEvent_row1();
    EXPECT_EQ(texts(points._grid), (std::vector<std::string>{"1", "2", "3"}));
}

} // namespace
} // namespace runtest
