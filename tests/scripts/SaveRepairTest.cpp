#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/SoundChannel.h"
#include "platform/net/SharedObject.h"
#include "scripts/GameHost.h"
#include "scripts/GameRules.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

// A hand-edited save at the start of a process: the settings and the key bindings the run scene applies
// are put back in shape before it applies them, and the next save writes the repaired values.
class SaveRepairTest : public GameTest {
protected:
    void startOn(const std::string& data) {
        startOnFile(R"({"format":"vantrel-save","version":1,"data":{)" + data + "}}");
    }
    void startOnFile(const std::string& file) {
        std::ofstream(saveFolder + "mySave.json") << file;
        start();
        // The run scene's settings step comes 250 ms after the load.
        runFor(300);
    }
    std::string fileText() const {
        std::ifstream in(saveFolder + "mySave.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t tracedWith(std::string_view part) const {
        return static_cast<std::size_t>(
            std::count_if(traces->begin(), traces->end(),
                          [part](const std::string& line) { return line.find(part) != std::string::npos; }));
    }
    static Dynamic written(const std::string& name) {
        platform::net::SharedObject::forgetAll();
        return platform::net::SharedObject::getLocal("mySave")->data().get(name);
    }
    float musicVolume() const { return static_cast<float>(engine->channels[0]->volume); }
};

// Kind and text: a flag never passes for a number, and lists compare by content.
std::string shapeOf(const Dynamic& value) {
    const char* kind = value.isBool()     ? "flag "
                       : value.isNumber() ? "number "
                       : value.isString() ? "text "
                       : value.isArray()  ? "list "
                                          : "other ";
    return kind + value.toString();
}

struct Row {
    const char* name;
    const char* saved; // JSON; "null" stands for a setting the save lost
    Dynamic repaired;
};

TEST_F(SaveRepairTest, SettingsOfTheWrongShapeAreResetToTheirDefaultsAndWrittenBack) {
    // One save per column of bad shapes; each row is traced when its value changes.
    struct Save {
        std::vector<Row> rows;
        bool repaired;
    };
    const std::vector<Save> saves = {
        {{{"musicvol", R"("loud")", 7},
          {"effectvol", "[3]", 8},
          {"tiltsens", "{}", 5},
          {"track", R"("2")", 0},
          {"control", "true", 2},
          {"arrowloc", "1", "m"},
          {"vibrate", R"("yes")", false},
          {"mute", "1", false},
          {"fullscreen", R"("true")", false},
          {"tutorial", "[]", false},
          {"chest", "0", false}},
         true},
        {{{"musicvol", "11", 7},
          {"effectvol", "-1", 8},
          {"tiltsens", "4.5", 5},
          {"track", "5", 0},
          {"control", "3", 2},
          {"arrowloc", R"("left")", "m"},
          {"vibrate", "null", false},
          {"mute", "null", false},
          {"Custom", R"("no")", false}},
         true},
        {{{"musicvol", "null", 7}, {"effectvol", "-0.5", 8}, {"arrowloc", "null", "m"}}, true},
        // Values in shape stay as they are.
        {{{"musicvol", "0", 0},
          {"effectvol", "10", 10},
          {"tiltsens", "3", 3},
          {"track", "4", 4},
          {"arrowloc", R"("l")", "l"},
          {"vibrate", "true", true},
          {"mute", "true", true},
          {"tutorial", "true", true}},
         false},
    };
    for (std::size_t i = 0; i < saves.size(); ++i) {
        SCOPED_TRACE("save " + std::to_string(i));
        if (i > 0) {
            TearDown();
            SetUp();
        }
        std::string data;
        for (const Row& row : saves[i].rows) {
            data += (data.empty() ? "\"" : ",\"") + std::string(row.name) + "\":" + row.saved;
        }
        startOn(data);
        for (const Row& row : saves[i].rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(shapeOf(Script::getGameAttribute(row.name)), shapeOf(row.repaired));
            EXPECT_EQ(tracedWith("Game attribute " + std::string(row.name) + " is no"),
                      saves[i].repaired ? 1u : 0u);
        }
        // The music started at the repaired volume, not at the saved one.
        const double musicvol = Script::getGameAttribute("musicvol").asFloat();
        if (!Script::getGameAttribute("mute").asBool()) {
            EXPECT_FLOAT_EQ(musicVolume(), static_cast<float>(musicvol * 7 / 100));
        }
        bool saved = false;
        Script::saveGame("mySave", [&saved](bool ok) { saved = ok; });
        ASSERT_TRUE(saved);
        for (const Row& row : saves[i].rows) {
            EXPECT_EQ(shapeOf(written(row.name)), shapeOf(row.repaired)) << row.name;
        }
    }
}

TEST_F(SaveRepairTest, BindingsThatCannotApplyAreDroppedFromTheSave) {
    const struct Case {
        const char* name;
        const char* saved;
        Dynamic kept;
        std::size_t traced;
    } cases[] = {
        {"bad entries among good", R"(["left;abc","nokey;5",7,"right;68","left;","fire;511,0"])",
         Dynamic::newArray({"right;68", "fire;511,0"}), 4},
        {"nothing valid", R"(["left65",null])", Dynamic::newArray(), 2},
        {"no list", R"("left;65")", Dynamic::newArray(), 1},
        {"all valid", R"(["left;65","right;68"])", Dynamic::newArray({"left;65", "right;68"}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        startOn(std::string(R"("Custom":true,"Controls":)") + c.saved);
        EXPECT_EQ(shapeOf(Script::getGameAttribute("Controls")), shapeOf(c.kept));
        EXPECT_EQ(tracedWith("saved key bindings not applied"), c.traced);
        Script::saveGame("mySave");
        EXPECT_EQ(shapeOf(written("Controls")), shapeOf(c.kept));
        // A second process on the file written: nothing more to mend, and the kept bindings apply.
        const std::string file = fileText();
        TearDown();
        SetUp();
        startOnFile(file);
        EXPECT_EQ(tracedWith("saved key bindings not applied"), 0u);
        EXPECT_EQ(shapeOf(Script::getGameAttribute("Controls")), shapeOf(c.kept));
    }
}

// A saved run's recorded wave is replayed all at once, and waiting rewards are paid one chest each: each
// list holds only what play makes, and anything more is mended before the title or the run reads it.
TEST_F(SaveRepairTest, TheRecordedWaveAndTheRewardsHoldWhatPlayCanMake) {
    auto repeated = [](const std::string& item, int times) {
        std::string list;
        for (int i = 0; i < times; ++i) {
            list += (i ? "," : "") + item;
        }
        return list;
    };
    const std::string busiest =
        repeated("wigsquid20", 6) + ",octopod,octopod,mantaray,mantaray,starshooter,puffer";
    const std::string squids = repeated("wigsquid20", 6) + ",";
    // The most of one kind off the grid that the bounds let after a record: the record grown by that kind as
    // long as the rule takes it.
    const auto grown = [](std::string record, const char* kind, int wave) {
        while (scripts::GameRules::recordableWave(record + "," + kind, wave)) {
            record += std::string(",") + kind;
        }
        return record;
    };
    const auto most = [&](const char* kind, int wave) {
        const std::string rows = repeated("wigsquid20", 6);
        return static_cast<int>((grown(rows, kind, wave).size() - rows.size()) / (std::strlen(kind) + 1));
    };
    // Each kind off the grid at its count's bound, after six squid rows: each kind's count alone would let
    // every kind stand at its most.
    const auto atTheirCounts = [&](std::initializer_list<const char*> kinds, int wave) {
        std::string record = repeated("wigsquid20", 6);
        for (const char* kind : kinds) {
            record += "," + repeated(kind, static_cast<int>(scripts::GameRules::mostRecordCount(kind, wave)));
        }
        return record;
    };
    const std::string everyKind = atTheirCounts({"puffer", "starshooter", "mantaray", "octopod"}, 10000);
    const std::string twoKinds = atTheirCounts({"puffer", "octopod"}, 10000);
    // Three kinds at their counts, then Puffers as far as the load lets: a record the fill's shared draws
    // never make, which resumed 1.55 times as costly a wave as the fill's.
    const std::string threeKinds =
        atTheirCounts({"starshooter", "mantaray", "octopod"}, 10000) + "," + repeated("puffer", 45);
    // Every kind grown in turn as far as the rule lets: all four bounds together stop it.
    std::string everyGrown = repeated("wigsquid20", 6);
    for (const char* kind : {"puffer", "starshooter", "mantaray", "octopod"}) {
        everyGrown = grown(everyGrown, kind, 10000);
    }
    // The costliest records a bound on each kind's count let through, at wave 1,000: the first resumed a
    // wave 1.57 times as costly as the fill's.
    const std::string starShooters =
        squids + repeated("puffer", 98) + "," + repeated("starshooter", 98) + "," + repeated("mantaray", 71);
    const std::string octopods =
        squids + repeated("puffer", 98) + "," + repeated("mantaray", 98) + "," + repeated("octopod", 64);
    // The first formations of a fill of wave 1,000.
    const std::string filled = "clammer2,puffer,puffer,starshooter,puffer,clammer3,starshooter,wigsquid20,"
                               "jelly,wigsquid10,clammer3,octopod,starshooter,octopod,starshooter,octopod";
    const auto wave = [](int number, const std::string& enemies) {
        return R"("wave":)" + std::to_string(number) + R"(,"enemies":")" + enemies + R"(")";
    };
    const std::string mostPuffers = squids + repeated("puffer", most("puffer", 1000));
    const std::string mostAtAMillion = squids + repeated("puffer", most("puffer", 1000000));
    const struct Case {
        const char* name;
        std::string run; // the JSON of gamestate's wave and enemies
        Dynamic wave;
        std::string enemies;
    } cases[] = {
        {"one formation past a first wave's budget", wave(1, "mantaray,octopod"), 1, "mantaray,octopod"},
        {"the busiest wave", wave(60, busiest), 60, busiest},
        {"no wave: a budget of 5", R"("enemies":"wigsquid5,puffer")", Dynamic(), "wigsquid5,puffer"},
        {"wave 1,000", wave(1000, "octopod"), 1000, "octopod"},
        {"a Puffer once two counted enemies stand", wave(10, "mantaray,octopod,puffer"), 10,
         "mantaray,octopod,puffer"},
        {"the first formations of a fill", wave(1000, filled), 1000, filled},
        // A long run plays on past wave 1,000; only a wave no run lives to see is an edit.
        {"the first formations of a fill at wave 1,001", wave(1001, filled), 1001, filled},
        {"wave 10 million", wave(10000000, "octopod"), 10000000, "octopod"},
        {"a wave no run reaches", wave(10000001, "octopod,octopod"), 1, "no"},
        {"a thousand Octopods", wave(60, repeated("octopod", 1000)), 60, "no"},
        {"more than a first wave's budget", wave(1, "mantaray,mantaray,octopod"), 1, "no"},
        {"seven formations on six spawn points", wave(60, repeated("clammer", 7)), 60, "no"},
        // Puffers and StarShooters are placed only while more than one counted enemy stands (a Puffer
        // counts for none), so none of these would place anything, and the wave would never end.
        {"Puffers alone, with no wave", R"("enemies":"puffer,puffer,puffer")", Dynamic(), "no"},
        {"a StarShooter first", wave(10, "starshooter,mantaray,mantaray"), 10, "no"},
        {"a Puffer after one counted enemy", wave(10, "mantaray,puffer,octopod"), 10, "no"},
        {"a StarShooter after Puffers", wave(60, "puffer,puffer,starshooter,wigsquid20"), 60, "no"},
        // A record's load is bounded as a whole: the costliest kinds cannot take the whole budget.
        {"as many Puffers as the load lets", wave(1000, mostPuffers), 1000, mostPuffers},
        {"one Puffer more", wave(1000, mostPuffers + ",puffer"), 1000, "no"},
        {"the StarShooters the bound on each kind let through", wave(1000, starShooters), 1000, "no"},
        // ... and each kind's count, all four together: their excess over the fill's is bounded as one.
        {"the Octopods the bound on each kind let through", wave(1000, octopods), 1000, "no"},
        {"the record before that", wave(1000, squids + repeated("puffer", 485)), 1000, "no"},
        // The fill's 1,000 draws cap a wave, whatever its budget: so does the bound.
        {"as many Puffers as the load lets at wave a million", wave(1000000, mostAtAMillion), 1000000,
         mostAtAMillion},
        {"five thousand Puffers at wave a million", wave(1000000, squids + repeated("puffer", 5000)), 1000000,
         "no"},
        // Each kind's count is bounded by what the fill places of it: its draws stop the Octopods too.
        {"as many Octopods as their count lets at wave 100,000",
         wave(100000, squids + repeated("octopod", most("octopod", 100000))), 100000,
         squids + repeated("octopod", most("octopod", 100000))},
        {"one Octopod more at wave 100,000",
         wave(100000, squids + repeated("octopod", most("octopod", 100000) + 1)), 100000, "no"},
        {"1,640 Octopods at wave 100,000", wave(100000, squids + repeated("octopod", 1640)), 100000, "no"},
        {"two kinds at their counts", wave(10000, twoKinds), 10000, "no"},
        {"three kinds at their counts", wave(10000, threeKinds), 10000, "no"},
        {"every kind at its count", wave(10000, everyKind), 10000, "no"},
        {"every kind as far as the rule lets", wave(10000, everyGrown), 10000, everyGrown},
        {"a Puffer more", wave(10000, everyGrown + ",puffer"), 10000, "no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        startOn(R"("gamestate":{)" + c.run + "}");
        const Dynamic run = Script::getGameAttribute("gamestate");
        EXPECT_EQ(run.get("wave"), c.wave);
        EXPECT_EQ(run.get("enemies").toString(), c.enemies);
        EXPECT_EQ(tracedWith("Saved run enemies is no list of formations that wave"),
                  c.enemies == "no" ? 1u : 0u);
    }

    const struct Rewards {
        const char* name;
        std::string saved;
        Dynamic kept;
        std::size_t traced;
    } rewards[] = {
        {"two achievements waiting", R"([-1,"wave1","score1"])", Dynamic::newArray({-1, "wave1", "score1"}),
         0},
        {"one achievement 300 times", "[-1," + repeated(R"("wave1")", 300) + "]",
         Dynamic::newArray({-1, "wave1"}), 1},
        {"no achievements", R"([-1,"nosuch",5,["wave2"],"wave2"])", Dynamic::newArray({-1, "wave2"}), 1},
    };
    for (const Rewards& c : rewards) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        startOn(R"("rewards":)" + c.saved);
        EXPECT_EQ(shapeOf(Script::getGameAttribute("rewards")), shapeOf(c.kept));
        EXPECT_EQ(tracedWith("Game attribute rewards holds"), c.traced);
        Script::saveGame("mySave");
        EXPECT_EQ(shapeOf(written("rewards")), shapeOf(c.kept));
    }
}

// A saved run whose recorded wave the check mends, resumed from the title's prompt: its wave is drawn afresh
// with the budget of its number, and ends when the enemies it placed are gone.
TEST_F(SaveRepairTest, AResumedRunWhoseRecordedWaveWasMendedGoesOn) {
    startOn(R"("tutorial":true,"gamestate":{"wave":3,"gamewaves":2,"sincevendor":0,"health":5,)"
            R"("enemies":"puffer,puffer,starshooter"})");
    EXPECT_EQ(tracedWith("Saved run enemies is no list of formations that wave 3's fill places"), 1u);
    const auto waitFor = [this](const std::function<bool()>& done, int ms) {
        for (int t = 0; t < ms && !done(); t += 10) {
            step();
        }
        return done();
    };
    ASSERT_TRUE(waitFor([this] { return Script::asBoolean(sceneValue("title", "_title")); }, 8000));
    const auto press = [this](const char* key) {
        setSceneValue("title", "_action", std::string(key));
        Script::sayToScene("title", "_customEvent_action");
    };
    press("play");
    ASSERT_TRUE(waitFor([this] { return Script::asBoolean(sceneValue("title", "_reloadsave")); }, 2000));
    press("back");
    const auto enemies = [this] { return Script::asNumber(sceneValue("SceneEvents_0", "_enemies")); };
    ASSERT_TRUE(waitFor([&] { return enemies() > 0; }, 5000));
    EXPECT_EQ(Script::asNumber(sceneValue("SceneEvents_0", "_currentwave")), 3);
    const std::string record = Script::getGameAttribute("gamestate").get("enemies").toString();
    EXPECT_TRUE(scripts::GameRules::recordableWave(record, 3)) << record;
    EXPECT_LE(Script::asNumber(sceneValue("SceneEvents_0", "_wavepoints")), 0)
        << "the budget of wave 3, spent";
    for (const char* type : {"WiggleSquid", "Clammer", "Jelly", "StarShooter", "Mantaray", "Octopod"}) {
        for (const ActorPtr& actor : liveOfType(type)) {
            Script::recycleActor(actor);
        }
    }
    EXPECT_EQ(enemies(), 0);
    EXPECT_TRUE(
        waitFor([this] { return Script::asNumber(sceneValue("SceneEvents_0", "_currentwave")) == 4; }, 1000));
    EXPECT_EQ(Script::getGameAttribute("gamestate").get("enemies").toString(), "no");
}

} // namespace
} // namespace gametest
