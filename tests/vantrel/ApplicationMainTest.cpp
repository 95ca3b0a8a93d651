/*
 * Tests the start-up and shutdown of the game, from option parsing to the full reload. Some tests
 * call ApplicationMain in this process; others run the built executable through a shell, fork a
 * child, or start this test binary again, because exit codes and process output can be seen only
 * from outside. The in-process tests work on shared statics such as Config, Assets, Lib and the
 * engine, so they set what they need before the call, and several reset it afterwards. The
 * preloader and reload tests use the engine fixture, which supplies the window and the Universal
 * object.
 */
#include "ApplicationMain.h"

#include "EngineTestSupport.h"
#include "ManifestResources.h"
#include "TestChild.h"
#include "VantrelPreloader.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/GameModel.h"
#include "platform/app/Lib.h"
#include "platform/app/WindowAttributes.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/Sprite.h"
#include "platform/events/ProgressEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/net/SaveFile.h"
#include "platform/net/SaveFormat.h"
#include "platform/net/SharedObject.h"
#include "platform/utils/AssetLibrary.h"
#include "platform/utils/Assets.h"
#include "platform/utils/TempDir.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "vantrel/io/DataFiles.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace com::vantrel;
using platform::utils::AssetLibrary;

namespace {

// The status stays -1 when the process could not be started or did not exit normally, so it cannot
// be mistaken for an exit code, which lies between 0 and 255.
struct ProcessResult {
    int status = -1;
    std::string output;
};

// Runs a shell command, stdout and stderr together.
ProcessResult runCommand(const std::string& command) {
    ProcessResult result;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 256> buffer{};
    // A line longer than the buffer arrives in pieces, and appending them joins it again. Reading
    // runs to the end of the output before pclose waits for the command, so a command with much
    // output is not blocked on a full pipe.
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// `video` sets up the display side of the environment.
std::string wobblefin(const std::string& args, const std::string& video = "SDL_VIDEODRIVER=offscreen") {
    // The rest of the environment is the test's own: under the sanitizers, the preloaded GL driver and the
    // leak suppressions, so that a leak in the game ends its run with a report.
    return "env " + video + " SDL_AUDIODRIVER=dummy " + std::string(WOBBLEFIN_EXE) + " " + args;
}

} // namespace

TEST(ApplicationMainTest, OptionsSayWhatWasWrong) {
    // Each case is an argument list and the full message expected for it. The numbers sit on the
    // edges of the ranges: 0 is too small for --frames, and 2147483648 is one above the largest
    // signed 32-bit value. "--frame" shows that a shortened option name is not accepted.
    const struct {
        std::vector<std::string_view> args;
        const char* problem;
    } cases[] = {
        {{"--frames", "-1"}, "--frames needs a whole number from 1 to 2147483647, got '-1'"},
        {{"--frames", "0"}, "--frames needs a whole number from 1 to 2147483647, got '0'"},
        {{"--frames", "2147483648"}, "--frames needs a whole number from 1 to 2147483647, got '2147483648'"},
        {{"--frame", "5"}, "unknown option '--frame'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--seed", "x"}, "--seed needs a whole number from 0 to 4294967295, got 'x'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        auto parsed = ApplicationMain::parseOptions(c.args);
        // The parser returns either a message or the options. This has to hold before std::get,
        // which throws when the other alternative is stored.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_EQ(std::get<std::string>(parsed), c.problem);
    }
    auto parsed = ApplicationMain::parseOptions(
        {"--headless", "--frames", "30", "--screenshot", "a.png", "--seed", "7"});
    ASSERT_TRUE(std::holds_alternative<ApplicationMain::Options>(parsed));
    const auto& options = std::get<ApplicationMain::Options>(parsed);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 30);
    EXPECT_EQ(options.screenshot, "a.png");
    EXPECT_EQ(options.seed, 7u);
}

TEST(ApplicationMainTest, HelpListsTheOptionsTheParserTakes) {
    // In the last list an unknown option follows -h. The result is still help and no message, so a
    // request for help wins over a mistake that comes after it.
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--help"}, {"-h"}, {"--headless", "-h", "--frame"}}) {
        auto parsed = ApplicationMain::parseOptions(args);
        ASSERT_TRUE(std::holds_alternative<ApplicationMain::Options>(parsed)) << args.size();
        EXPECT_TRUE(std::get<ApplicationMain::Options>(parsed).help);
    }
    // Every option the usage names is one the parser knows (those taking a value say they need one), and
    // the help says what it does.
    const std::string_view usage = ApplicationMain::usage;
    int named = 0;
    for (std::size_t at = usage.find("[-"); at != std::string_view::npos; at = usage.find("[-", at + 1)) {
        // Cuts the name out from behind the bracket up to the next space or closing bracket. With
        // "[--seed N]" at position 10 the space is at 17, and 17 - 10 - 1 = 6 characters give
        // "--seed".
        const std::string_view option = usage.substr(at + 1, usage.find_first_of(" ]", at) - at - 1);
        SCOPED_TRACE(std::string(option));
        auto parsed = ApplicationMain::parseOptions({option});
        const std::string* problem = std::get_if<std::string>(&parsed);
        // A flag parses by itself, while an option with a value complains that the value is
        // missing; "unknown option" would fail here. The streamed text is evaluated only on
        // failure, and then the pointer is not null.
        EXPECT_TRUE(!problem || *problem == std::string(option) + " needs a value") << *problem;
        // The search starts past the length of the usage text, so that the usage line at the head
        // of the help does not count as a description. The added space keeps a name from matching
        // a longer one that begins the same way.
        EXPECT_NE(ApplicationMain::help.find(std::string(option) + " ", usage.size()),
                  std::string_view::npos);
        ++named;
    }
    // Guards the loop itself: if the usage text changed its bracket style, the loop would find
    // nothing and the checks inside it would pass unseen.
    EXPECT_EQ(named, 6);

    for (const char* flag : {"--help", "-h"}) {
        const ProcessResult run = runCommand(wobblefin(flag));
        EXPECT_EQ(run.status, 0) << run.output;
        // runCommand merges both streams, so this also shows that the help run writes nothing to
        // standard error.
        EXPECT_EQ(run.output, std::string(ApplicationMain::help) + "\n");
    }
}

TEST(ApplicationMainTest, ExecutableRunsHeadlessAndReportsBadInput) {
    const std::string png = testing::TempDir() + "wobblefin-start.png";
    // A picture left from an earlier run would make the check for the file below pass without a
    // new one being written.
    std::filesystem::remove(png);
    const ProcessResult run = runCommand(wobblefin("--headless --frames 30 --screenshot " + png));
    EXPECT_EQ(run.status, 0) << run.output;
    // Release mode: nothing is traced once the configuration is read.
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(std::filesystem::exists(png));

    const ProcessResult typo = runCommand(wobblefin("--frame 5"));
    // A wrong option ends with 2, followed by the reason and the usage line.
    EXPECT_EQ(typo.status, 2);
    EXPECT_EQ(typo.output,
              "wobblefin: unknown option '--frame'\n" + std::string(ApplicationMain::usage) + "\n");

    // Nothing that would make the start wait (a pipe nobody reads) or write where no file is.
    const std::string pipe = testing::TempDir() + "wobblefin-shot-pipe.png";
    // mkfifo fails on a path that exists, so a pipe left by an aborted run has to go first.
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const struct {
        std::string target;
        std::string reason;
    } failures[] = {
        {testing::TempDir() + "no-such-folder/shot.png", "No such file or directory"},
        {testing::TempDir(), "Is a directory"},
        {pipe, "'" + pipe + "': it is a named pipe, not a regular file\n"},
        {"/dev/null", "'/dev/null': it is a device, not a regular file\n"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.target);
        // Bounded, so that a start-up that waits on the pipe ends as a failure.
        const ProcessResult result = runCommand(
            "timeout 60 " + wobblefin("--headless --frames 2 --trace --screenshot " + failure.target));
        EXPECT_EQ(result.status, ApplicationMain::screenshotExit);
        EXPECT_NE(result.output.find("could not write the screenshot"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(failure.reason), std::string::npos) << result.output;
        // Refused before the start: the one line, no trace of a run.
        EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << result.output;
    }
    std::filesystem::remove(pipe);
}

// Without a display a window cannot be shown: the start-up says so and ends instead of running unseen.
TEST(ApplicationMainTest, ExecutableWithoutADisplaySaysSo) {
    // Each -u takes a variable out of the environment inherited from the test run, so that a
    // display on the machine running the tests is not picked up. With SDL_VIDEODRIVER gone as
    // well, SDL chooses its driver itself.
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u VANTREL_HEADLESS";
    // Whether SDL looks for a display itself or is told which kind to use.
    for (const std::string& video :
         {noDisplay, std::string("-u DISPLAY -u WAYLAND_DISPLAY -u VANTREL_HEADLESS SDL_VIDEODRIVER=x11"),
          std::string("-u DISPLAY -u WAYLAND_DISPLAY -u VANTREL_HEADLESS SDL_VIDEODRIVER=wayland")}) {
        SCOPED_TRACE(video);
        // Bounded, so that a start-up that runs on unseen ends by itself with 0; standard error alone.
        const ProcessResult run = runCommand("(" + wobblefin("--frames 300", video) + " >/dev/null)");
        EXPECT_EQ(run.status, ApplicationMain::noDisplayExit) << run.output;
        // SDL's display probes may have their own say first.
        EXPECT_NE(run.output.find("wobblefin: no display found; use --headless to run without a window\n"),
                  std::string::npos)
            << run.output;
    }

    // Asked for by name, the windowless driver is what was wanted; and --headless needs no display.
    for (const char* video : {"-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen", noDisplay.c_str()}) {
        SCOPED_TRACE(video);
        // The comparison is by text, as noDisplay is a std::string. The environment without a
        // driver needs --headless, while the one that names the offscreen driver must run without
        // it.
        const std::string args = video == noDisplay ? "--headless --frames 3" : "--frames 3";
        const ProcessResult ran = runCommand(wobblefin(args, video));
        EXPECT_EQ(ran.status, 0) << ran.output;
    }
}

namespace {

// Runs the process entry in a child process; its stdout and exit status.
ProcessResult runEntryInChild(const std::function<void()>& registerClasses,
                              const std::function<int()>& body) {
    ProcessResult result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        // Only standard output goes into the pipe; standard error stays that of the test run.
        dup2(pipeEnds[1], STDOUT_FILENO);
        // Leaves with _exit so that the forked copy of the test program does not run exit handlers
        // or static destructors that belong to the parent. Unflushed stdio text would be lost
        // here, so the expected output must have been flushed by runProcess.
        _exit(ApplicationMain::runProcess(registerClasses, body));
    }
    // The parent has to give up its own write end. While it is open, read does not report the end
    // of the output, and the loop below would wait forever.
    close(pipeEnds[1]);
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    // Waits only after the pipe has been drained; the other way round, a child with more output
    // than the pipe holds would block and the two would wait for each other.
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

TEST(ApplicationMainTest, ErrorsEscapingStartUpEndTheProcess) {
    // The error comes from the registration step, before the body gets its turn. It is printed as
    // one line and the process ends with 255.
    const ProcessResult registration =
        runEntryInChild([] { throw runtime::TextError("broken class table"); }, [] { return 0; });
    EXPECT_EQ(registration.output, "Error : broken class table\n");
    EXPECT_EQ(registration.status, 255);

    const ProcessResult badJson = runEntryInChild([] {},
                                                  [] {
                                                      Config::loadFromString(R"({"stageWidth": 80,)");
                                                      return 0;
                                                  });
    EXPECT_EQ(badJson.status, 255);
    // The JSON text breaks off after a comma. Just the start of the message is compared, since the
    // rest is worded by the JSON library.
    EXPECT_EQ(badJson.output.rfind("Error : [json.exception.parse_error", 0), 0u) << badJson.output;
}

namespace {

// These three variables carry the case, the game folder and the save folder from the parent test
// into the restarted test binary.
const char* exitCaseVariable = "VANTREL_EXIT_CASE";
const char* exitGameVariable = "VANTREL_EXIT_GAME";
const char* exitSavesVariable = "VANTREL_EXIT_SAVES";
// Large enough that its write is still going on when the exit comes right after it is asked for.
constexpr std::size_t exitSaveBytes = 4u << 20;

// The game of one scene in a folder, started as the executable starts it; a save is asked for and at once
// the process ends by the exit path the case names.
TEST_CHILD(ApplicationMainSavesThenExits) {
    const char* exitCase = std::getenv(exitCaseVariable);
    const char* gameFolder = std::getenv(exitGameVariable);
    const char* saves = std::getenv(exitSavesVariable);
    // Without the variables there is no game to start, so running this child by hand stops here
    // with an explanation.
    ASSERT_TRUE(exitCase && gameFolder && saves) << "runs only inside the exit test";
    // Sends the saves to the folder that the parent test made, where it looks for the file
    // afterwards.
    platform::net::SharedObject::setFolderOverride(std::string(saves));
    platform::utils::Assets::setBasePath(gameFolder);
    runtime::Map paths;
    paths.set("rootPath", std::string(gameFolder) + "/");
    Config::loadFromString(test::shippedConfig(), false);
    Config::releaseMode = true;
    ApplicationMain::options.headless = true;
    // Held as a std::string so that the comparisons below compare text and not pointers.
    const std::string which = exitCase;
    // As main returns: the statics stay, as they would if the process ended any other way.
    _exit(ApplicationMain::runProcess(
        [] {},
        [&] {
            ApplicationMain::open(&paths);
            // Lets the game run for a few frames first, so that the exits below happen during play
            // and not during start-up.
            ApplicationMain::app->runFrames(3);
            behavior::Script::saveData("exitSave", "big", runtime::Dynamic(std::string(exitSaveBytes, 'w')));
            if (which == "exitGame") {
                behavior::Script::exitGame();
            } else if (which == "no scene") {
                // The game has a single scene, and asking for scene 5 is meant to fail: the parent
                // expects "Could not load scene" and status 1 from this path.
                Config::initSceneID = 5;
                behavior::Script::switchScene(5);
                ApplicationMain::app->runFrames(3);
            } else {
                // Nothing in the body catches this, so it reaches runProcess, which reports it and
                // gives 255.
                throw runtime::TextError("a fault during play");
            }
            return 0;
        }));
}

} // namespace

// However the game ends once it runs, the save asked for just before is on disk, whole.
TEST(ApplicationMainTest, EveryExitWaitsForTheSaveAskedForJustBefore) {
    datafiles::GameFiles game;
    test::writeOneSceneGame(game);
    game.dir.write("manifest/default.json", game.manifest());
    const struct {
        const char* exit;
        int status;
        const char* said;
    } cases[] = {
        {"exitGame", 0, ""},
        {"no scene", 1, "Could not load scene"},
        {"an error", 255, "Error : a fault during play\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit);
        // A new folder for each case, so a save written by the case before cannot stand in for a
        // lost one.
        TempDir saves;
        // Starts this same test binary again as a separate process with clean statics. The path
        // uses this process's id because /proc/self would name the program of the shell's child
        // instead. The quotes keep values such as "an error" together as one word.
        const ProcessResult run = runCommand(
            std::string(exitCaseVariable) + "='" + c.exit + "' " + exitGameVariable + "='" + game.dir.str() +
            "' " + exitSavesVariable + "='" + saves.str() + "' /proc/" + std::to_string(getpid()) + "/exe " +
            testchild::option + " ApplicationMainSavesThenExits");
        EXPECT_EQ(run.status, c.status) << run.output;
        // An empty text is found in any output, so for exitGame this line adds nothing and the
        // status check counts.
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        const platform::net::SaveFile::Slot slot =
            platform::net::SaveFile::read((saves.path() / "exitSave.json").string());
        std::string error = "the save was lost";
        // Decodes only a file that was really read; otherwise the error keeps its first text, "the
        // save was lost".
        const auto data = slot.state == platform::net::SaveFile::State::Read
                              ? platform::net::SaveFormat::decode(slot.text, error)
                              : nullptr;
        // Compares the whole 4 MiB string, so a save cut short by the exit fails as surely as a
        // missing one.
        EXPECT_TRUE(data && data->get("big") == runtime::Dynamic(std::string(exitSaveBytes, 'w'))) << error;
    }
}

TEST(ApplicationMainTest, WindowRecordOverride) {
    Config::antialias = true;
    platform::app::WindowAttributes attributes = ApplicationMain::windowAttributes();
    EXPECT_EQ(attributes.context.antialiasing, 2);
    Config::antialias = false;
    // The record is computed from Config at the time of the call, so it has to be fetched again
    // after the change.
    attributes = ApplicationMain::windowAttributes();
    EXPECT_EQ(attributes.context.antialiasing, 0);
    EXPECT_EQ(attributes.width, 320);
    EXPECT_EQ(attributes.height, 560);
    EXPECT_EQ(attributes.frameRate, 65);
    EXPECT_FALSE(attributes.resizable);
    EXPECT_TRUE(attributes.context.depth && attributes.context.stencil && attributes.context.vsync);

    runtime::Map record;
    record.set("width", 640);
    record.set("vsync", false);
    record.set("bogus", 3);
    // Overrides just the keys that the record holds: width becomes 640 and vsync goes off, while
    // height stays 560 and depth stays on. The unknown key "bogus" is ignored.
    ApplicationMain::applyWindowConfig(attributes, record);
    EXPECT_EQ(attributes.width, 640);
    EXPECT_FALSE(attributes.context.vsync);
    EXPECT_EQ(attributes.height, 560);
    EXPECT_TRUE(attributes.context.depth);
}

TEST(ApplicationMainTest, PreloadMarks) {
    auto library = std::make_shared<AssetLibrary>();
    // The list has one path per line. IMG_BASE is replaced by the given scale folder, "4x", and
    // the sound path, which lacks that part, is marked as it stands.
    ApplicationMain::markPreloads("assets/graphics/IMG_BASE/sprite-1-0.png\nassets/sfx/sound-133.ogg\n", "4x",
                                  {library});
    EXPECT_EQ(library->preload, (std::map<std::string, bool>{{"assets/graphics/4x/sprite-1-0.png", true},
                                                             {"assets/sfx/sound-133.ogg", true}}));
}

TEST(ApplicationMainTest, ManifestLibraryByNameOrObject) {
    platform::utils::Assets::reset();
    // No library is registered at this point, so "default" is handed on by name. Without a record
    // the root path falls back to "./".
    ManifestResources::init(nullptr);
    EXPECT_EQ(ManifestResources::rootPath, "./");
    EXPECT_EQ(platform::utils::Assets::libraryPaths()["default"], "./manifest/default.json");
    EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
    EXPECT_EQ(ManifestResources::preloadLibraryNames, std::vector<std::string>{"default"});

    runtime::Map record;
    record.set("rootPath", "/games/wf/");
    auto library = std::make_shared<AssetLibrary>();
    // With a library object already registered under the name, init passes on the object in place
    // of the name. The manifest path is still recorded, built as root path plus
    // "manifest/default.json", which is why the root path ends in a slash.
    platform::utils::Assets::registerLibrary("default", library);
    ManifestResources::init(&record);
    EXPECT_EQ(platform::utils::Assets::libraryPaths()["default"], "/games/wf/manifest/default.json");
    EXPECT_EQ(ManifestResources::preloadLibraries, std::vector<std::shared_ptr<AssetLibrary>>{library});
    EXPECT_TRUE(ManifestResources::preloadLibraryNames.empty());

    // A null root path counts as a missing one and gives "./" again.
    record.set("rootPath", nullptr);
    ManifestResources::init(&record);
    EXPECT_EQ(ManifestResources::rootPath, "./");
    platform::utils::Assets::reset();
}

TEST(ApplicationMainTest, TracingFollowsReleaseMode) {
    Config::releaseMode = true;
    Universal::setupTracing();
    EXPECT_FALSE(runtime::traceEnabled());
    // Tracing is on if it is asked for or if release mode is off. Hence true switches it on even
    // in release mode, and false further down does not switch it off in development mode.
    Universal::setupTracing(true);
    EXPECT_TRUE(runtime::traceEnabled());
    Config::releaseMode = false;
    Universal::setupTracing(false);
    EXPECT_TRUE(runtime::traceEnabled());
}

using StartUpTest = test::EngineTest;

TEST_F(StartUpTest, PreloaderForwardsProgressThenHandsOver) {
    Config::loadFromString(test::shippedConfig(), false);
    Universal::initWindow(window);
    universal = std::make_shared<Universal>();
    platform::app::Lib::current()->addChild(universal);
    const auto preloader = scripts::VantrelPreloader::create();
    // Connects the two halves of the start-up: when the preloader completes, Universal creates the
    // engine. The test makes this link itself and then checks the engine at the end.
    preloader->onComplete.add([this] { universal->preloaderComplete(); });

    std::vector<std::string> events;
    const auto info = platform::app::Lib::current()->loaderInfo();
    info->addEventListener("progress",
                           platform::events::makeListener<platform::events::ProgressEvent>(
                               [&events](platform::events::ProgressEvent& event) {
                                   events.push_back("progress " + std::to_string(int(event.bytesLoaded())) +
                                                    "/" + std::to_string(int(event.bytesTotal())));
                               }));
    info->addEventListener(
        "complete", platform::events::makeListener([&events](auto&) { events.push_back("complete"); }));
    preloader->onUpdate(100, 400);
    EXPECT_EQ(info->bytesLoaded(), 100);
    // Finishing reports the full amount once more before "complete", so listeners see 400/400 even
    // though the last update stood at 100.
    preloader->onLoaded();
    EXPECT_EQ(events, (std::vector<std::string>{"progress 100/400", "progress 400/400", "complete"}));
    EXPECT_TRUE(preloader->ready);
    EXPECT_EQ(preloader->parent(), nullptr);
    EXPECT_NE(universal->engine(), nullptr);
    EXPECT_EQ(Engine::engine, universal->engine());
}

TEST_F(StartUpTest, FullReloadRunsListenersThenResetsInOrder) {
    start();
    std::vector<std::string> log;
    // A copy of the hooks, because the loop below replaces their functions.
    auto saved = ApplicationMain::resetHooks;
    for (auto& hook : ApplicationMain::resetHooks) {
        // Wraps the hook so that it logs its name and then still does its work. The original
        // function is copied into the lambda before the assignment overwrites it; a reference
        // would make the wrapper call itself.
        hook.reset = [&log, name = hook.className, reset = hook.reset] {
            log.push_back(name);
            reset();
        };
    }
    ApplicationMain::reloadListeners = {[&log] { log.push_back("listener 1"); },
                                        [&log] { log.push_back("listener 2"); }};
    ApplicationMain::universal = universal;
    Engine* before = engine;
    ApplicationMain::reloadGame();
    // Fixes the order: both listeners come before the first reset, and Engine is reset last, after
    // the classes listed before it.
    EXPECT_EQ(log, (std::vector<std::string>{"listener 1", "listener 2", "Script", "G", "Actor", "Font",
                                             "GameModel", "Joystick", "SoundChannel", "Animation",
                                             "Collision", "CollisionPoint", "CollisionInfo", "TileLayer",
                                             "TweenManager", "Utils", "Data", "Input", "Engine"}));
    // The fixture still owns the old object, so a new one cannot have the same address and the
    // comparison is reliable.
    ASSERT_NE(ApplicationMain::universal, universal);
    ASSERT_NE(ApplicationMain::universal->engine(), nullptr);
    EXPECT_EQ(Engine::engine, ApplicationMain::universal->engine());
    EXPECT_NE(Engine::engine, before);
    EXPECT_EQ(Engine::SCALE, 4);
    EXPECT_EQ(universal->parent(), nullptr);
    // The wrappers refer to the local log, which is gone when this test ends, so the original
    // hooks must be back before that.
    ApplicationMain::resetHooks = saved;
    ApplicationMain::reloadListeners.clear();
    platform::app::Lib::current()->removeChild(ApplicationMain::universal);
    ApplicationMain::universal.reset();
}

TEST_F(StartUpTest, UncaughtErrorsAreTracedOutsideReleaseMode) {
    start();
    platform::events::UncaughtErrorEvent event(platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR, false,
                                               true,
                                               std::make_exception_ptr(runtime::TextError("lost a fin")));
    // Drops what the start-up traced, so that the comparison sees the handler's line alone.
    traces->clear();
    ApplicationMain::uncaughtErrorHandler(event);
    EXPECT_EQ(traces->lines(), std::vector<std::string>{"lost a fin"});
    // The handler traces the error and leaves the event's default action in place.
    EXPECT_FALSE(event.isDefaultPrevented());
}

TEST(ApplicationMainCreateTest, RunsTheGameAndAddsTheErrorHandlerOnlyOutsideReleaseMode) {
    for (const bool release : {true, false}) {
        SCOPED_TRACE(release ? "release mode" : "development mode");
        // A game of one empty scene in a folder of its own, found through its manifest as the executable
        // finds its data.
        datafiles::GameFiles game;
        test::writeOneSceneGame(game);
        game.dir.write("manifest/default.json", game.manifest());
        platform::utils::Assets::reset();
        platform::utils::Assets::setBasePath(game.dir.str());
        runtime::Map paths;
        paths.set("rootPath", game.dir.str() + "/");
        test::TraceCapture traces;
        // Gives each round a fresh Lib; a listener left from another round would spoil the check
        // for the error handler.
        platform::app::Lib::resetCurrent();
        Config::loadFromString(test::shippedConfig(), false);
        Config::releaseMode = release;
        ApplicationMain::options = {};
        ApplicationMain::options.headless = true;
        // The frame limit lets create return by itself, with 0, after a short run.
        ApplicationMain::options.frames = 3;
        EXPECT_EQ(ApplicationMain::create(&paths), 0);
        EXPECT_TRUE(Engine::started);
        // The game did start, as the flag shows, but by the time create returns the engine has
        // been taken down.
        EXPECT_EQ(Engine::engine, nullptr);
        EXPECT_EQ(ManifestResources::preloadLibraryNames, std::vector<std::string>{"default"});
        EXPECT_EQ(platform::app::Lib::current()->loaderInfo()->uncaughtErrorEvents().hasEventListener(
                      platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR),
                  !release);
        // The run leaves its marks in statics, such as Engine::started, which would otherwise
        // still be true in the next round and in later tests.
        Engine::resetStatics();
        Input::resetStatics();
        Data::resetStatics();
        models::GameModel::resetStatics();
        Config::resetForTests();
        ApplicationMain::options = {};
        platform::app::Lib::resetCurrent();
        platform::utils::Assets::reset();
    }
}
