#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class Universal;

namespace platform::app {
class Application;
class Window;
struct WindowAttributes;
} // namespace platform::app
namespace platform::events {
class UncaughtErrorEvent;
}
namespace platform::utils {
class AssetLibrary;
}
namespace runtime {
class Map;
}
namespace scripts {
class VantrelPreloader;
}

// The start-up: configuration, controls and tracing, the application and its window, the root display
// object, the preload marks and the preloader, then the application loop. Also the full reload.
class ApplicationMain {
public:
    // The command line of the executable.
    struct Options {
        bool headless = false;
        int frames = 0;
        std::string screenshot;
        std::optional<std::uint32_t> seed;
        // Traces also in release mode.
        bool trace = false;
        // Asked for the help text: print it and start nothing.
        bool help = false;
    };
    // One reset of a class's static state, in the order of a full reload.
    struct ResetHook {
        std::string className;
        std::function<void()> reset;
    };

    // What --help prints; its first line is the usage that follows a wrong command line.
    static constexpr std::string_view help =
        "usage: wobblefin [--headless] [--frames N] [--screenshot FILE] [--seed N] [--trace] [--help]\n"
        "  --headless         run offscreen and silent, on a virtual clock\n"
        "  --frames N         stop after N frames\n"
        "  --screenshot FILE  write the last frame to FILE as PNG\n"
        "  --seed N           start the random numbers from seed N\n"
        "  --trace            trace also in release mode\n"
        "  -h, --help         print this help and exit";
    static constexpr std::string_view usage = help.substr(0, help.find('\n'));
    // The exit code of a start-up that found files of the content missing.
    static constexpr int missingAssetsExit = 3;
    // The screenshot could not be written, or cannot be: found at the start.
    static constexpr int screenshotExit = 1;
    // The exit code of a windowed start-up that found no display.
    static constexpr int noDisplayExit = 4;

    // The options, or one line saying what was wrong.
    static std::variant<Options, std::string> parseOptions(const std::vector<std::string_view>& args);

    // SIGPIPE and SIGXFSZ ignored, so that a write into a pipe with no reader or past a file-size limit
    // fails instead of ending the process.
    static void ignoreWriteSignals();
    // The process entry: ignores SIGPIPE and SIGXFSZ (a write that cannot be made fails instead), registers
    // every library's classes, then runs body. An error escaping either is printed as "Error : <text>" on
    // stdout and gives 255.
    static int runProcess(const std::function<void()>& registerClasses, const std::function<int()>& body);

    // Configured start-up; returns the loop's exit code (1 when the screenshot could not be written).
    static int main(const Options& options);
    // The start-up before the window: options, configuration, controls, tracing, seed and the content
    // check. 0, or the exit code of a start that cannot go on.
    static int prepare(const Options& options);
    // Makes the application, window and root object, starts preloading and runs the loop.
    static int create(const runtime::Map* config = nullptr);
    // As create, without the loop: the caller runs the frames on `app`, then calls shutDown.
    static platform::app::Window& open(const runtime::Map* config = nullptr);
    // Takes the engine, the root object and the application down, in that order.
    static void shutDown();
    // A full reload without preloading again.
    static void reloadGame();
    static void uncaughtErrorHandler(platform::events::UncaughtErrorEvent& event);

    // The window record: the fixed attributes, the context's antialiasing from the configuration.
    static platform::app::WindowAttributes windowAttributes();
    // Overwrites the fields the record names (window fields first, then context fields); others are ignored.
    static void applyWindowConfig(platform::app::WindowAttributes& attributes, const runtime::Map& config);
    // Marks every listed path (IMG_BASE replaced) for preloading in each library.
    static void markPreloads(const std::string& list, const std::string& imageBase,
                             const std::vector<std::shared_ptr<platform::utils::AssetLibrary>>& libraries);
    // What stops the content from being used, one line each: files the manifests list that are not there,
    // a manifest missing or damaged, a data file or the first scene that no manifest lists. The start-up
    // stops with them instead of showing a blank screen.
    static std::vector<std::string> contentProblems();
    // Why the screenshot could not be written to `path`, found before the run; nothing when it can.
    static std::optional<std::string> screenshotTargetProblem(const std::string& path);
    // Writes the last frame as PNG; the reason in plain words when it fails, and no file left.
    static std::optional<std::string> writeScreenshot(const std::string& path);

    static std::unique_ptr<platform::app::Application> app;
    static std::shared_ptr<Universal> universal;
    static std::vector<std::function<void()>> reloadListeners;
    // The resets of a full reload, in order; classes of later subsystems fill in their entries.
    static std::vector<ResetHook> resetHooks;
    static Options options;

private:
    static std::shared_ptr<scripts::VantrelPreloader> s_preloader;
    static std::shared_ptr<Universal> s_retired;
};
