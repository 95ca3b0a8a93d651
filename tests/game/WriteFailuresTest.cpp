// Writes that fail under the game (a trace whose reader has gone, a save past the file-size limit), in a
// process started by the executable's own process entry: the game goes on, and the save is made or the
// previous one kept.
#include "ApplicationMain.h"
#include "Spawn.h"
#include "com/vantrel/behavior/Script.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "runtime/Trace.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace play {
namespace {

using com::vantrel::behavior::Script;
namespace fs = std::filesystem;

std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The child entry run again as its own process, with the save folder `folder`.
spawn::Outcome startChild(const std::string& entry, const std::string& folder, spawn::Command command) {
    command.argv = {"/proc/self/exe", testchild::option, entry};
    command.environment = {"PLAY_DATA=" + folder};
    return spawn::run(command);
}

// The game's run through the process entry, as the executable makes it: the title, then one save with
// `marker` set. 0 when it went as it should.
int runToASave(const std::string& marker, const std::function<void()>& beforeTheTitle = {}) {
    return ApplicationMain::runProcess([] {},
                                       [&] {
                                           Settings settings = longRun();
                                           settings.dataHome = childSetting("PLAY_DATA");
                                           PlayDriver driver(settings);
                                           if (!driver.start()) {
                                               ADD_FAILURE() << driver.failure;
                                               return 1;
                                           }
                                           if (beforeTheTitle) {
                                               beforeTheTitle();
                                           }
                                           EXPECT_TRUE(runScript(driver, {titleUp()}));
                                           driver.setGame("writecheck", marker);
                                           Script::saveGame("mySave");
                                           driver.frames(seconds(0.5));
                                           // As the executable ends: the saves asked for are written, or
                                           // their failure told.
                                           driver.stop();
                                           return 0;
                                       });
}

TEST_CHILD(SavesAfterItsTraceReaderWent) {
    EXPECT_EQ(runToASave("after the reader went",
                         [] {
                             // The trace to stderr again, where the parent reads two lines and goes.
                             runtime::setTraceSink({});
                             runtime::trace("one line for the reader");
                             runtime::trace("and its last");
                             EXPECT_TRUE(spawn::readerGone(STDERR_FILENO, 30000));
                             // Written after the reader went: dropped.
                             runtime::trace("a line nobody reads");
                         }),
              0);
}

TEST_CHILD(SavesPastTheFileSizeLimit) {
    EXPECT_EQ(runToASave("past the limit"), 0);
}

fs::path saveFileIn(const std::string& folder) {
    return fs::path(folder) / "Vantrel" / "Wobblefin" / "mySave.json";
}

// `wobblefin --trace 2>&1 | head -2`: the traces after the reader went are dropped, and the game goes on to
// a save that is on disk and an exit of its own.
TEST(WriteFailuresTest, ATraceWhoseReaderWentLeavesTheGameAndItsSave) {
    const std::string folder = freshFolder();
    spawn::Command command;
    command.readLines = 2;
    // The child's assertions, where the test can read them.
    command.stdoutFile = folder + "/child-output.txt";
    const spawn::Outcome run = startChild("SavesAfterItsTraceReaderWent", folder, command);
    EXPECT_EQ(run.signal, 0) << run.output << run.log;
    EXPECT_EQ(run.exitCode, 0) << run.output << run.log;
    EXPECT_TRUE(contains(readFile(saveFileIn(folder).string()), R"("writecheck":"after the reader went")"))
        << run.log;
    fs::remove_all(folder);
}

// Under a file-size limit smaller than a save (`ulimit -f`), the save is not written and says so; the
// previous save stays whole, and the temporary file is gone. The game's other writes go to the pipe,
// which the limit does not bound.
TEST(WriteFailuresTest, ASavePastTheFileSizeLimitKeepsThePreviousOne) {
    const std::string folder = freshFolder();
    const fs::path save = saveFileIn(folder);
    fs::create_directories(save.parent_path());
    const std::string previous =
        R"({"format":"vantrel-save","version":1,"data":{"tutorial":true,"writecheck":"the previous save"}})";
    std::ofstream(save, std::ios::binary) << previous;
    spawn::Command command;
    command.fileSizeLimit = 1024;
    const spawn::Outcome run = startChild("SavesPastTheFileSizeLimit", folder, command);
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "save 'mySave' not written: cannot write '" + save.string() + ".tmp."))
        << run.output;
    EXPECT_TRUE(contains(run.output, "File too large; the previous save is kept")) << run.output;
    EXPECT_EQ(readFile(save.string()), previous);
    for (const auto& entry : fs::directory_iterator(save.parent_path())) {
        EXPECT_FALSE(contains(entry.path().filename().string(), ".tmp.")) << entry.path();
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace play
