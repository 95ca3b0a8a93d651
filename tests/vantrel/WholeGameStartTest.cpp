// The game executable started as a player would, on a folder of its own: a content with files missing,
// and saves damaged or edited by hand.
#include "ApplicationMain.h"
#include "Spawn.h"
#include "runtime/Bytes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class WholeGameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("wholegame-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
    }
    void TearDown() override { fs::remove_all(folder); }

    // The executable with its content beside it, as the build lays them out: linked where the file system
    // allows, so that removing a file here leaves the build alone.
    fs::path copyOfTheGame() {
        const fs::path build = fs::path(WOBBLEFIN_EXE).parent_path();
        const fs::path game = folder / "game";
        fs::create_directories(game);
        const auto copy = [](const fs::path& from, const fs::path& to) {
            std::error_code linked;
            fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
            if (linked) {
                fs::remove_all(to);
                fs::copy(from, to, fs::copy_options::recursive);
            }
        };
        copy(WOBBLEFIN_EXE, game / "wobblefin");
        copy(build / "assets", game / "assets");
        copy(build / "manifest", game / "manifest");
        return game / "wobblefin";
    }

    // Runs the executable headless with the per-user folders under the test's own, stdout and stderr
    // together.
    Outcome run(const fs::path& executable, const std::string& args) {
        const fs::path log = folder / "output.txt";
        // The rest of the environment is the test's own: under the sanitizers, the preloaded GL driver and
        // the leak suppressions, so that a leak in the game ends its run with a report.
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" +
                                    (folder / "data").string() + "' '" + executable.string() + "' " + args +
                                    " > '" + log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        Outcome result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.output = readFile(log);
        return result;
    }

    // As `run`, without a shell: the output into a pipe read as `command` says, under its limits.
    spawn::Outcome start(const fs::path& executable, std::vector<std::string> args, spawn::Command command) {
        args.insert(args.begin(), executable.string());
        command.argv = std::move(args);
        command.environment = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                               "XDG_DATA_HOME=" + (folder / "data").string()};
        return spawn::run(command);
    }

    fs::path saveFile() const { return folder / "data" / "Vantrel" / "Wobblefin" / "mySave.json"; }
    void writeSave(const std::string& text) {
        fs::create_directories(saveFile().parent_path());
        std::ofstream(saveFile()) << text;
    }

    fs::path folder;
};

TEST_F(WholeGameStartTest, AMissingImageOrFontStopsTheStartNamingTheFile) {
    const fs::path game = copyOfTheGame();
    const fs::path shot = folder / "shot.png";
    const Outcome whole = run(game, "--headless --frames 3");
    ASSERT_EQ(whole.exitCode, 0) << whole.output;

    const fs::path image = game.parent_path() / "assets" / "graphics" / "4x" / "sprite-1063-3.png";
    const fs::path font = game.parent_path() / "assets" / "graphics" / "4x" / "font-13.fnt";
    ASSERT_TRUE(fs::exists(image));
    ASSERT_TRUE(fs::exists(font));
    fs::remove(image);
    fs::remove(font);
    const Outcome broken = run(game, "--headless --frames 3 --screenshot '" + shot.string() + "'");
    EXPECT_EQ(broken.exitCode, ApplicationMain::missingAssetsExit) << broken.output;
    EXPECT_TRUE(contains(broken.output, "missing asset file '" + image.string() + "'")) << broken.output;
    EXPECT_TRUE(contains(broken.output, "missing asset file '" + font.string() + "'")) << broken.output;
    // It stops before a window: no frame, blank or not.
    EXPECT_FALSE(fs::exists(shot));
    // The build's own content is untouched.
    EXPECT_TRUE(
        fs::exists(fs::path(WOBBLEFIN_EXE).parent_path() / "assets" / "graphics" / "4x" / "font-13.fnt"));

    fs::remove(game.parent_path() / "manifest" / "default.json");
    const Outcome noManifest = run(game, "--headless --frames 3");
    EXPECT_EQ(noManifest.exitCode, ApplicationMain::missingAssetsExit) << noManifest.output;
    EXPECT_TRUE(contains(noManifest.output, "default.json")) << noManifest.output;
}

// A data file that is no regular file is told as what it is, and never opened: a named pipe would hold the
// start until something wrote into it.
TEST_F(WholeGameStartTest, ADataFileThatIsNoRegularFileStopsTheStartSayingWhatItIs) {
    const fs::path game = copyOfTheGame();
    const fs::path data = game.parent_path() / "assets" / "data";
    const struct {
        const char* file;
        void (*make)(const fs::path&);
        const char* before; // the file's name
        const char* after;
    } cases[] = {
        {"game.jom", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "asset file '",
         "': it is a named pipe, not a regular file"},
        {"scenes.jom", [](const fs::path& at) { fs::create_symlink("/dev/null", at); }, "asset file '",
         "': it is a device, not a regular file"},
        {"behaviors.jom", [](const fs::path& at) { fs::create_directory(at); }, "asset file '",
         "': it is a folder, not a regular file"},
        // A link to nothing is a missing file.
        {"resources.jom", [](const fs::path& at) { fs::create_symlink("nowhere.jom", at); },
         "missing asset file '", "'"},
    };
    for (const auto& c : cases) {
        fs::remove(data / c.file);
        c.make(data / c.file);
    }
    const Outcome broken = run(game, "--headless --frames 3");
    EXPECT_EQ(broken.exitCode, ApplicationMain::missingAssetsExit) << broken.output;
    for (const auto& c : cases) {
        EXPECT_TRUE(contains(broken.output, c.before + (data / c.file).string() + c.after)) << c.file << "\n"
                                                                                            << broken.output;
    }
}

// Each damaged data file ends the run with the file's name and what is wrong, and the process exits
// cleanly with 255: never a crash on the way out.
TEST_F(WholeGameStartTest, ADamagedDataFileEndsTheRunNamingIt) {
    const fs::path game = copyOfTheGame();
    const fs::path data = game.parent_path() / "assets" / "data";
    const struct {
        const char* file;
        std::size_t at;   // the first of 16 bytes turned over, or
        std::size_t keep; // the length the file is cut to
    } cases[] = {
        // In a sprite's animation, read once the title makes its actors: after the engine has started.
        {"resources.jom", 8000, 0},
        {"resources.jom", 0, 45000},
        {"game.jom", 0, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.at) + " " + std::to_string(c.keep));
        const fs::path file = data / c.file;
        std::string bytes = readFile(file);
        const std::string kept = bytes;
        if (c.keep != 0) {
            bytes.resize(c.keep);
        } else {
            for (std::size_t i = c.at; i < c.at + 16; ++i) {
                bytes[i] = static_cast<char>(~bytes[i]);
            }
        }
        // A copy of its own: the build's file is linked, not copied.
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << bytes;
        const Outcome broken = run(game, "--headless --frames 300");
        EXPECT_EQ(broken.exitCode, 255) << broken.output;
        EXPECT_TRUE(contains(broken.output, "Error : assets/data/" + std::string(c.file) + ": "))
            << broken.output;
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << kept;
    }
}

// A data file far past what a file read whole may hold (sparse: it costs no disk) is refused before it is
// read, naming the file and its true size, and the run ends as on a damaged data file.
TEST_F(WholeGameStartTest, ADataFileTooLargeIsRefusedNamingItsSize) {
    const fs::path game = copyOfTheGame();
    const fs::path scene = game.parent_path() / "assets" / "data" / "scene-0.jom";
    // A file of its own: the build's file is linked, not copied.
    fs::remove(scene);
    std::ofstream(scene, std::ios::binary).close();
    fs::resize_file(scene, std::uintmax_t{3} << 30);
    const spawn::Outcome refused = start(game, {"--headless", "--frames", "30"}, {});
    EXPECT_EQ(refused.exitCode, 255) << refused.output;
    EXPECT_TRUE(contains(refused.output, "Error : '" + scene.string() +
                                             "' is 3221225472 bytes, over the limit of " +
                                             std::to_string(runtime::Bytes::maxFileBytes)))
        << refused.output;
    // Read whole, it would have taken 3 GiB.
    EXPECT_LT(refused.maxResidentKb, 1L << 20);
}

// The check before the start holds whatever the manifest says: a manifest that lists none of the data
// files, or one that cannot be read, stops the start naming what is wrong.
TEST_F(WholeGameStartTest, AManifestWithoutTheDataFilesOrDamagedStopsTheStart) {
    const fs::path game = copyOfTheGame();
    const fs::path manifest = game.parent_path() / "manifest" / "default.json";
    fs::remove(manifest);
    std::ofstream(manifest) << R"({"name":"default","assets":[]})";
    const Outcome empty = run(game, "--headless --frames 3");
    EXPECT_EQ(empty.exitCode, ApplicationMain::missingAssetsExit) << empty.output;
    for (const char* id : {"assets/data/game.jom", "assets/data/scenes.jom", "assets/data/resources.jom",
                           "assets/data/behaviors.jom", "assets/data/scene-0.jom"}) {
        EXPECT_TRUE(contains(empty.output, "lists no '" + std::string(id) + "'")) << id << "\n"
                                                                                  << empty.output;
    }

    std::ofstream(manifest) << R"({"name":"default","assets":[)";
    const Outcome damaged = run(game, "--headless --frames 3");
    EXPECT_EQ(damaged.exitCode, ApplicationMain::missingAssetsExit) << damaged.output;
    EXPECT_TRUE(contains(damaged.output, "damaged manifest '" + manifest.string() + "': not JSON"))
        << damaged.output;
    EXPECT_FALSE(contains(damaged.output, "missing")) << damaged.output;
}

// The fixtures of the title, its pages and the menu in one save, edited by hand: the game starts, says what
// it mended, and the title is drawn.
TEST_F(WholeGameStartTest, AHandEditedSaveIsMendedWithTracesAndTheTitleComes) {
    writeSave(
        R"({"format":"vantrel-save","version":1,"data":{)"
        R"("rewards":5,"inventory":[],"gamestate":"x","lastchest":1e300,"total":{"kills":"abc"},)"
        R"("best":"garbage","achglobalmap":{"wave1":"abc","wave2":1e300},"tutorial":"yes",)"
        R"("Custom":true,"Controls":["left;abc","nokey;5",7],"musicvol":"loud","effectvol":[1],"vibrate":"x"}})");
    const fs::path shot = folder / "title.png";
    const Outcome started =
        run(WOBBLEFIN_EXE, "--headless --frames 400 --trace --screenshot '" + shot.string() + "'");
    EXPECT_EQ(started.exitCode, 0) << started.output;
    for (const char* mended : {"gamestate is no map", "rewards is no list", "inventory is no map",
                               "best is no map", "skipped 'left;abc'", "skipped 'nokey;5'", "skipped '7'"}) {
        EXPECT_TRUE(contains(started.output, mended)) << mended << "\n" << started.output;
    }
    EXPECT_FALSE(contains(started.output, "Error")) << started.output;
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(WholeGameStartTest, ATruncatedSaveIsKeptAsideAndTheGameStarts) {
    writeSave(R"({"format":"vantrel-save","version":1,"data":{"rewards":[-1],"inv)");
    const Outcome started = run(WOBBLEFIN_EXE, "--headless --frames 100 --trace");
    EXPECT_EQ(started.exitCode, 0) << started.output;
    EXPECT_TRUE(contains(started.output, "damaged file")) << started.output;
    EXPECT_TRUE(fs::exists(saveFile().string() + ".damaged"));
}

// The trace into a pipe whose reader goes, after two lines or before the first one (`| head -2`, `| true`):
// the lines that cannot be written are dropped, and the run goes on to its end and its last frame.
TEST_F(WholeGameStartTest, ATraceWhoseReaderWentEndsNothing) {
    for (const int lines : {2, 0}) {
        SCOPED_TRACE(lines);
        const fs::path shot = folder / ("shot-" + std::to_string(lines) + ".png");
        spawn::Command command;
        command.readLines = lines;
        const spawn::Outcome run =
            start(WOBBLEFIN_EXE, {"--headless", "--frames", "300", "--trace", "--screenshot", shot.string()},
                  command);
        EXPECT_EQ(run.signal, 0) << run.output;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(fs::exists(shot));
    }
    // The help, printed before the start, into a pipe already closed.
    spawn::Command help;
    help.readLines = 0;
    const spawn::Outcome helped = start(WOBBLEFIN_EXE, {"--help"}, help);
    EXPECT_EQ(helped.signal, 0);
    EXPECT_EQ(helped.exitCode, 0);
}

// A screenshot past the file-size limit (`ulimit -f`; the frame's PNG is about 12 KB, and the only file the
// run writes) is told naming the file, with the screenshot's exit code, and no cut file is left.
TEST_F(WholeGameStartTest, AScreenshotPastTheFileSizeLimitIsToldAndRemoved) {
    const fs::path shot = folder / "shot.png";
    spawn::Command command;
    command.fileSizeLimit = 4096;
    const spawn::Outcome run =
        start(WOBBLEFIN_EXE, {"--headless", "--frames", "30", "--screenshot", shot.string()}, command);
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, ApplicationMain::screenshotExit) << run.output;
    EXPECT_TRUE(
        contains(run.output, "could not write the screenshot '" + shot.string() + "': File too large"))
        << run.output;
    EXPECT_FALSE(fs::exists(shot));
}

// Release mode traces nothing unless asked.
TEST_F(WholeGameStartTest, TracesAreShownOnlyWhenAsked) {
    writeSave(R"({"format":"vantrel-save","version":1,"data":{"rewards":5}})");
    const Outcome quiet = run(WOBBLEFIN_EXE, "--headless --frames 50");
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.output, "");
    const Outcome traced = run(WOBBLEFIN_EXE, "--headless --frames 50 --trace");
    EXPECT_TRUE(contains(traced.output, "rewards is no list")) << traced.output;
}

} // namespace
