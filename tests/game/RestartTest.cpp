// What the game keeps across a restart: each case plays its first half here and checks its second half in
// a fresh process on the same save folder.
#include "com/vantrel/behavior/Script.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "scripts/GameRules.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace play {
namespace {

using com::vantrel::behavior::Script;
namespace fs = std::filesystem;

::testing::AssertionResult holds(bool condition, const std::string& what) {
    return condition ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << what;
}

// Every counted enemy of the wave taken at once: the wave ends as if the player had cleared it.
void clearWave(PlayDriver& d) {
    for (const char* type : {"WiggleSquid", "Clammer", "Jelly", "StarShooter", "Mantaray", "Octopod"}) {
        for (const ActorPtr& actor : d.live(type)) {
            Script::recycleActor(actor);
        }
    }
}

double wave(const PlayDriver& d) {
    return d.sceneNumber("SceneEvents_0", "_currentwave");
}

// A run that has come to wave `reached` - 1 clears it: the game goes on to `reached` and saves it with its
// recorded formations, as a long run does.
::testing::AssertionResult playToWave(PlayDriver& d, int reached) {
    d.writeSave(
        R"({"format":"vantrel-save","version":1,"data":{"tutorial":true,"lastchest":1704067200000.0}})");
    if (!d.start()) {
        return ::testing::AssertionFailure() << d.failure;
    }
    return runScript(
        d, {titleUp(), startRun(),
            waitFor(
                "the first wave's enemies",
                [](PlayDriver& p) { return p.sceneNumber("SceneEvents_0", "_enemies") > 0; }, seconds(6)),
            act("the wave before",
                [reached](PlayDriver& p) {
                    p.setScene("SceneEvents_0", "_currentwave", reached - 1);
                    p.setScene("SceneEvents_0", "_gamewaves", reached - 2);
                    clearWave(p);
                }),
            waitFor(
                "the wave reached saved with its formations",
                [reached](PlayDriver& p) {
                    const runtime::Dynamic run = p.saved("gamestate");
                    return run.isMap() && run.get("wave") == runtime::Dynamic(reached) &&
                           run.get("enemies").toString() != "no";
                },
                seconds(15))});
}

const int LAST_WAVE = static_cast<int>(scripts::GameRules::MOST_WAVES);

// Whether the saved run stands at that wave with that many waves played, its other counters of waves within
// what a save may hold.
::testing::AssertionResult savedAt(const runtime::Dynamic& run, int wave, int gamewaves) {
    std::string wrong;
    for (const auto& [key, wanted] : {std::pair<const char*, int>{"wave", wave}, {"gamewaves", gamewaves}}) {
        if (!(run.get(key) == runtime::Dynamic(wanted))) {
            wrong += std::string(" ") + key + " " + run.get(key).toString();
        }
    }
    for (const char* key : {"sincevendor", "flawlessconsec"}) {
        const runtime::Dynamic count = run.get(key);
        if (!count.isNumber() || count.asFloat() > LAST_WAVE) {
            wrong += std::string(" ") + key + " " + count.toString();
        }
    }
    return holds(wrong.empty(), "saved" + wrong);
}

// The run the game saved at that wave, resumed on the title's prompt as it was saved, and played on: at the
// last wave a save may hold, the wave cleared is played again.
Steps resumeAtWave(int reached, int gamewaves) {
    const int following = std::min(reached + 1, LAST_WAVE);
    const std::string next = "WAVE " + std::to_string(following);
    return {
        titleUp(),
        check("loaded unrepaired",
              [reached, gamewaves](PlayDriver& d) {
                  const runtime::Dynamic run = d.game("gamestate");
                  const ::testing::AssertionResult kept = savedAt(run, reached, gamewaves);
                  return holds(kept && !d.traced("Saved run") && !d.traced("reset to") &&
                                   run.get("enemies").toString() != "no",
                               kept.message() + d.state());
              }),
        openChestsWhileDue(), playFromTitle(), resumeUnfinishedRun(),
        waitFor(
            "the saved wave's enemies",
            [](PlayDriver& d) { return d.sceneNumber("SceneEvents_0", "_enemies") > 0; }, seconds(6)),
        check("the recorded formations replayed",
              [reached](PlayDriver& d) {
                  return holds(wave(d) == reached && !d.traced("filled afresh") && !d.traced("Saved run"),
                               d.state());
              }),
        act("the wave cleared", clearWave),
        // Announced, or the shop opens before it.
        waitFor(
            next,
            [next](PlayDriver& d) { return inRun(d) && (d.shows(next) || !d.live("Shopkeeper").empty()); },
            seconds(15)),
        check("the next wave saved", [following, gamewaves](PlayDriver& d) {
            return savedAt(d.saved("gamestate"), following, std::min(gamewaves + 1, LAST_WAVE));
        })};
}

// A save at the last wave it may hold, every counter of waves at the limit, resumed and its wave cleared:
// the game plays that wave again and saves the run as it stands, which the next start takes unrepaired.
::testing::AssertionResult clearTheLastWave(PlayDriver& d) {
    const std::string last = std::to_string(LAST_WAVE);
    d.writeSave(
        R"({"format":"vantrel-save","version":1,"data":{"tutorial":true,"lastchest":1704067200000.0,)"
        R"("gamestate":{"wave":)" +
        last + R"(,"gamewaves":)" + last + R"(,"sincevendor":)" + last + R"(,"flawlessconsec":)" + last +
        R"(,"score":0,"rings":0,"totalrings":0,"health":5,"regen":1,"buffdura":1,"speed":1,)"
        R"("firerate":1,"power":1,"unlockedpowers":"1","magnet":0,"revive":0,"enemies":"octopod"}}})");
    if (!d.start()) {
        return ::testing::AssertionFailure() << d.failure;
    }
    return runScript(
        d, {titleUp(),
            check("loaded unrepaired",
                  [](PlayDriver& p) {
                      return holds(!p.traced("Saved run") && !p.traced("reset to") &&
                                       p.game("gamestate").get("wave") == runtime::Dynamic(LAST_WAVE),
                                   p.state());
                  }),
            openChestsWhileDue(), playFromTitle(), resumeUnfinishedRun(),
            waitFor(
                "the saved wave's enemies",
                [](PlayDriver& p) { return p.sceneNumber("SceneEvents_0", "_enemies") > 0; }, seconds(6)),
            check("resumed at the last wave",
                  [](PlayDriver& p) { return holds(wave(p) == LAST_WAVE, p.state()); }),
            act("the wave cleared", clearWave),
            // The wave end counts the run's waves into the totals; the wave after it records its formations.
            waitFor(
                "the wave played again, saved with its formations",
                [](PlayDriver& p) {
                    const runtime::Dynamic run = p.saved("gamestate");
                    return p.sceneNumber("SceneEvents_0", "_enemies") > 0 &&
                           p.saved("total").get("waves") == runtime::Dynamic(1) && run.isMap() &&
                           run.get("enemies").toString() != "no";
                },
                seconds(15)),
            check("every counter of waves saved at the limit", [](PlayDriver& p) {
                const runtime::Dynamic run = p.saved("gamestate");
                const bool counted = run.get("sincevendor") == runtime::Dynamic(LAST_WAVE) &&
                                     run.get("flawlessconsec") == runtime::Dynamic(LAST_WAVE);
                if (::testing::AssertionResult kept = savedAt(run, LAST_WAVE, LAST_WAVE); !kept) {
                    return kept;
                }
                return holds(counted && wave(p) == LAST_WAVE,
                             "saved sincevendor " + run.get("sincevendor").toString() + ", flawlessconsec " +
                                 run.get("flawlessconsec").toString() + "; " + p.state());
            })});
}

struct Case {
    const char* name;
    // The first process, on a fresh folder; the save as it leaves it.
    std::function<::testing::AssertionResult(PlayDriver&)> before;
    // The second process.
    Steps after;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"DefaultControls",
         [](PlayDriver& d) {
             d.writeSave(R"({"format":"vantrel-save","version":1,"data":{"tutorial":true,"Custom":true,)"
                         R"("Controls":["left;65","right;68","fire;90","ammo1;81"]}})");
             if (!d.start()) {
                 return ::testing::AssertionFailure() << d.failure;
             }
             return runScript(
                 d, {titleUp(),
                     check("the saved bindings apply",
                           [](PlayDriver& p) { return holds(p.keysOf("left") == "65", p.keysOf("left")); }),
                     pauseRun(),
                     pressMenu("defaults", [](PlayDriver& p) { return p.keysOf("left") == "37,65"; })});
         },
         {titleUp(), check("the defaults",
                           [](PlayDriver& d) {
                               // The configuration's keys, in its order.
                               return holds(
                                   !Script::asBoolean(d.game("Custom")) && d.keysOf("left") == "37,65" &&
                                       d.keysOf("right") == "39,68" && d.keysOf("fire") == "90,32",
                                   "Custom " + d.game("Custom").toString() + ", left " + d.keysOf("left") +
                                       ", right " + d.keysOf("right") + ", fire " + d.keysOf("fire"));
                           })}},
        {"FullScreenThenReturnToTitle",
         [](PlayDriver& d) {
             d.writeSave(
                 R"({"format":"vantrel-save","version":1,"data":{"tutorial":true,"lastchest":1704067200000.0}})");
             if (!d.start()) {
                 return ::testing::AssertionFailure() << d.failure;
             }
             return runScript(
                 d,
                 {titleUp(), startRun(), pauseRun(),
                  pressMenu("controlmenu",
                            [](PlayDriver& p) { return menuButton(p, "fullscreen") != nullptr; }),
                  pressMenu("fullscreen",
                            [](PlayDriver& p) { return Script::asBoolean(p.game("fullscreen")); }),
                  pressMenu("back", [](PlayDriver& p) { return menuButton(p, "totitle") != nullptr; }),
                  pressMenu("totitle", [](PlayDriver& p) { return !menuButton(p, "totitle"); }), titleUp()});
         },
         {titleUp(), check("still in full screen",
                           [](PlayDriver& d) {
                               return holds(Script::asBoolean(d.game("fullscreen")) && d.inFullScreen(),
                                            "fullscreen " + d.game("fullscreen").toString() +
                                                ", in full screen " + std::to_string(d.inFullScreen()) +
                                                ", saved " + d.saved("fullscreen").toString());
                           })}},
        {"TruncatedSave",
         [](PlayDriver& d) {
             d.writeSave(R"({"format":"vantrel-save","version":1,"data":{"rewards":[-1],"inv)");
             return ::testing::AssertionSuccess();
         },
         {titleUp(), check("started afresh, the damaged file kept",
                           [](PlayDriver& d) {
                               return holds(d.traced("damaged file") &&
                                                fs::exists(d.saveFile() + ".damaged") &&
                                                d.game("rewards").isArray(),
                                            "no trace of the damaged file");
                           })}},
        {"EditedSave",
         [](PlayDriver& d) {
             d.writeSave(R"({"format":"vantrel-save","version":1,"data":{"rewards":5,"Custom":true,)"
                         R"("Controls":["left;abc"],"tutorial":true}})");
             return ::testing::AssertionSuccess();
         },
         {titleUp(), check("mended with traces",
                           [](PlayDriver& d) {
                               return holds(d.traced("rewards is no list") &&
                                                d.traced("skipped 'left;abc'") &&
                                                d.game("rewards").isArray() && d.keysOf("left") == "37,65",
                                            "left " + d.keysOf("left"));
                           })}},
        {"SavedAtWave1001", [](PlayDriver& d) { return playToWave(d, 1001); }, resumeAtWave(1001, 1000)},
        {"SavedAtWaveAMillion", [](PlayDriver& d) { return playToWave(d, 1000000); },
         resumeAtWave(1000000, 999999)},
        {"SavedAtTheLastWave", [](PlayDriver& d) { return playToWave(d, LAST_WAVE); },
         resumeAtWave(LAST_WAVE, LAST_WAVE - 1)},
        {"TheLastWaveClearedAtTheLimit", clearTheLastWave, resumeAtWave(LAST_WAVE, LAST_WAVE)},
    };
    return table;
}

const Case* caseNamed(const std::string& name) {
    for (const Case& entry : cases()) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

TEST(RestartTest, EachCaseHoldsAfterARestart) {
    for (const Case& entry : cases()) {
        SCOPED_TRACE(entry.name);
        Settings settings = longRun();
        settings.dataHome = freshFolder();
        const std::string folder = settings.dataHome;
        {
            PlayDriver driver(settings);
            ASSERT_TRUE(entry.before(driver));
        }
        const Child second =
            runChild("RestartSecondHalf", {{"PLAY_CASE", entry.name}, {"PLAY_DATA", folder}});
        EXPECT_EQ(second.exitCode, 0) << second.output;
        fs::remove_all(folder);
    }
}

// What the killed child writes with save n: a check text and a list that both follow from n, so a save
// that is whole but mixes two saves, or lost part of its values, shows.
std::string checkText(int n) {
    return "save " + std::to_string(n) + " of " + std::to_string(n * 7919 % 10007);
}

// Killed while it saves, again and again: the next start finds the old save or the new one, never a broken
// one, and never one older than the last it found.
TEST(RestartTest, AKillDuringSavesLeavesAWholeSave) {
    PlayDriver probe;
    const std::string folder = probe.dataHome();
    int last = -1;
    // Three kills at set times; a loaded machine may not have saved by then, so longer runs follow until
    // one has.
    for (int round = 0, ms = 900; round < 3 || (last <= 0 && round < 6);
         ++round, ms += round < 3 ? 400 : ms) {
        const Child killed = runChild("RestartSavesUntilKilled", {{"PLAY_DATA", folder}}, ms);
        EXPECT_EQ(killed.signal, SIGKILL) << killed.output;
        EXPECT_FALSE(fs::exists(probe.saveFile() + ".damaged"));
        // Before the first save finished there may be none yet; once there is one it is whole.
        if (!fs::exists(probe.saveFile())) {
            EXPECT_EQ(last, -1) << "a save was lost";
            continue;
        }
        const std::string text = probe.saveText().substr(0, 200);
        const runtime::Dynamic counter = probe.saved("savecounter");
        ASSERT_TRUE(counter.isInt()) << text;
        const int n = counter.asInt();
        EXPECT_GE(n, last) << "an older save came back";
        last = n;
        EXPECT_EQ(probe.saved("savecheck"), runtime::Dynamic(checkText(n))) << text;
        const runtime::Dynamic list = probe.saved("savelist");
        ASSERT_TRUE(list.isArray()) << text;
        ASSERT_EQ(list.length(), n % 50) << text;
        for (int i = 0; i < list.length(); ++i) {
            EXPECT_EQ(list.at(i), runtime::Dynamic(n + i)) << text;
        }
        // The game's own attributes are written whole with it.
        EXPECT_EQ(probe.saved("achglobalmap").length(), 79) << text;
        EXPECT_EQ(probe.saved("inventory").length(), 17) << text;
        EXPECT_EQ(probe.saved("rewards").at(0), runtime::Dynamic(-1)) << text;
    }
    EXPECT_GT(last, 0) << "no save was made";
}

Settings childSettings() {
    Settings settings = longRun();
    settings.dataHome = childSetting("PLAY_DATA");
    return settings;
}

TEST_CHILD(RestartSecondHalf) {
    const Case* entry = caseNamed(childSetting("PLAY_CASE"));
    ASSERT_NE(entry, nullptr);
    PlayDriver driver(childSettings());
    ASSERT_TRUE(driver.start()) << driver.failure;
    EXPECT_TRUE(runScript(driver, entry->after));
}

TEST_CHILD(RestartSavesUntilKilled) {
    PlayDriver driver(childSettings());
    ASSERT_TRUE(driver.start()) << driver.failure;
    ASSERT_TRUE(runScript(driver, {titleUp()}));
    // Counting on from the save found, so the parent can tell an older save coming back.
    const runtime::Dynamic found = driver.game("savecounter");
    for (int n = found.isInt() ? found.asInt() + 1 : 0;; ++n) {
        driver.setGame("savecounter", n);
        driver.setGame("savecheck", checkText(n));
        runtime::Dynamic list = runtime::Dynamic::newArray();
        for (int i = 0; i < n % 50; ++i) {
            list.push(n + i);
        }
        driver.setGame("savelist", list);
        Script::saveGame("mySave");
        driver.frames(1);
    }
}

} // namespace
} // namespace play
