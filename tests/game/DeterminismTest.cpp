// Same seed, same script: the same game, frame by frame. Two separate processes play it and their logs of
// every frame's state are compared.
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace play {
namespace {

// A file that can't be opened gives an empty list, which the size check in the test turns into a
// failure.
std::vector<std::string> linesOf(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(DeterminismTest, TwoRunsOfOneScriptLogTheSameFrames) {
    const std::string folder = freshFolder();
    ASSERT_FALSE(folder.empty());
    std::vector<std::vector<std::string>> logs;
    for (const char* name : {"/first.log", "/second.log"}) {
        const std::string log = folder + name;
        const Child run = runChild("DeterminismPlayAndLog", {{"PLAY_LOG", log}});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        logs.push_back(linesOf(log));
    }
    // Both logs are in memory by now, so the folder goes before the assertions that may end the
    // test.
    std::filesystem::remove_all(folder);
    // Two empty or very short logs would agree without proving anything. The equal sizes checked
    // next let the loop index both logs with one counter.
    ASSERT_GT(logs[0].size(), 1000u);
    ASSERT_EQ(logs[0].size(), logs[1].size());
    for (std::size_t i = 0; i < logs[0].size(); ++i) {
        ASSERT_EQ(logs[0][i], logs[1][i]) << "the first difference, frame line " << i;
    }
}

TEST_CHILD(DeterminismPlayAndLog) {
    std::ofstream log(childSetting("PLAY_LOG"));
    ASSERT_TRUE(log);
    PlayDriver driver(longRun());
    ScriptedPlayer player;
    ASSERT_TRUE(driver.start()) << driver.failure;
    // Steering comes before the log line in both processes, and the hook is set only once the
    // start has succeeded.
    driver.each = [&](PlayDriver& d) {
        player.steer(d);
        log << d.stateLine() << "\n";
    };
    // The script goes through death and back to the title, so leaving a run is compared too.
    const Steps script = {
        titleUp(), startRun(), waitFrames(seconds(25)), dieUntilGameOver(player), backToTitleFromGameOver(),
        titleUp()};
    EXPECT_TRUE(runScript(driver, script));
}

} // namespace
} // namespace play
