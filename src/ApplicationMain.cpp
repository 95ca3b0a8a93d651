/*
 * Runs the game's process from command line to exit code. Options are parsed first, then a
 * preparation step loads the configuration and checks the screenshot target and the content files,
 * so that a bad setup is told before a window exists. After that the application, window,
 * renderer, root object and preloader are built in a fixed order, the main loop runs, and a
 * screenshot is written before everything is torn down. The running parts are held in static
 * members, which the teardown releases and an in-game reload partly replaces.
 */
#include "ApplicationMain.h"

#include "ManifestResources.h"
#include "VantrelPreloader.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Joystick.h"
#include "com/vantrel/models/SoundChannel.h"
#include "com/vantrel/models/actor/Animation.h"
#include "com/vantrel/models/actor/Collision.h"
#include "com/vantrel/models/actor/CollisionPoint.h"
#include "com/vantrel/models/collision/CollisionInfo.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/utils/Utils.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/net/SaveFile.h"
#include "platform/system/System.h"
#include "platform/utils/AssetLibrary.h"
#include "platform/utils/AssetManifest.h"
#include "platform/utils/Assets.h"
#include "runtime/Dynamic.h"
#include "runtime/Trace.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace com::vantrel;

std::unique_ptr<platform::app::Application> ApplicationMain::app;
// The live root object. The preloader's callback reads this static when it fires instead of
// holding its own pointer.
std::shared_ptr<Universal> ApplicationMain::universal;
std::vector<std::function<void()>> ApplicationMain::reloadListeners;
ApplicationMain::Options ApplicationMain::options;
std::shared_ptr<scripts::VantrelPreloader> ApplicationMain::s_preloader;
// The root replaced by the latest reload. After a first reload from A to B this holds A; a second
// reload to C puts B here and lets go of A.
std::shared_ptr<Universal> ApplicationMain::s_retired;

// Run from top to bottom by reloadGame, before the old root leaves the display list. A class whose
// statics must not carry over into a reloaded game needs an entry here.
std::vector<ApplicationMain::ResetHook> ApplicationMain::resetHooks = {
    {"Script", behavior::Script::resetStatics},
    {"G", graphics::G::resetStatics},
    {"Actor", models::Actor::resetStatics},
    {"Font", models::Font::resetStatics},
    {"GameModel", models::GameModel::resetStatics},
    {"Joystick", models::Joystick::resetStatics},
    {"SoundChannel", models::SoundChannel::resetStatics},
    {"Animation", models::actor::Animation::resetStatics},
    {"Collision", models::actor::Collision::resetStatics},
    {"CollisionPoint", models::actor::CollisionPoint::resetStatics},
    {"CollisionInfo", models::collision::CollisionInfo::resetStatics},
    {"TileLayer", models::scene::TileLayer::resetStatics},
    {"TweenManager", utils::motion::TweenManager::resetStatics},
    {"Utils", utils::Utils::resetStatics},
    {"Data", Data::resetStatics},
    {"Input", Input::resetStatics},
    {"Engine", Engine::resetStatics},
};

namespace {

// Succeeds only if the whole text is one number that fits T. "12x" stops before the end and
// "4294967296" is out of range for 32 unsigned bits, so both fail; so do an empty text, a leading
// space and a leading plus sign. After a failure the value may already have been changed, as "12x"
// stores 12, so callers must not use it.
template <typename T>
bool parseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc{} && result.ptr == end;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// What a failed file write means to a player.
std::string reasonOf(int error) {
    // Causes that a player can act on get a hint; other errors keep the system's own wording.
    switch (error) {
    case ENOENT:
        return "No such file or directory (the folder does not exist)";
    case EISDIR:
        return "Is a directory (give a file name, not a folder)";
    case EACCES:
    case EPERM:
        return "Permission denied (the folder cannot be written to)";
    case ENOSPC:
        return "No space left on device";
    case EFBIG:
        return "File too large (past the file-size limit)";
    default:
        return std::strerror(error);
    }
}

// What is wrong with a file of this mode where a regular file is wanted, worded as a save slot's would be.
std::string notRegularFile(unsigned mode) {
    return "it is " + platform::net::SaveFile::kindOf(mode) + ", not a regular file";
}

// The screenshot's file for writing (`how`: O_APPEND or O_TRUNC), made when it is new: a regular file or
// none. Never waits: a named pipe or a device is refused with what it is, as a save slot would be.
int openScreenshot(const std::string& path, int how, std::string& problem) {
    struct stat info {};
    // A path that cannot be examined goes on to open, which creates a new file or reports the real
    // error. Folders are let through too, so that open fails with EISDIR and the player gets the
    // hint from reasonOf.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        problem = notRegularFile(info.st_mode);
        return -1;
    }
    // O_NONBLOCK makes opening a pipe without a reader fail at once instead of waiting, O_NOCTTY
    // keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the descriptor out
    // of programs started later.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | how, 0644);
    if (file < 0) {
        problem = reasonOf(errno);
        return -1;
    }
    // It may have been swapped since the look above.
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = notRegularFile(info.st_mode);
        ::close(file);
        return -1;
    }
    return file;
}

// Whole numbers of the record saturate rather than wrap.
int integerOf(const runtime::Dynamic& value) {
    return utils::detail::truncToInt(value.asFloat());
}

// Copies one entry of a window configuration into the attributes, with the graphics settings going
// to the nested context. A name that matches no branch is ignored.
void applyField(platform::app::WindowAttributes& a, const std::string& name, const runtime::Dynamic& value) {
    platform::app::ContextAttributes& c = a.context;
    if (name == "width") {
        a.width = integerOf(value);
    } else if (name == "height") {
        a.height = integerOf(value);
    } else if (name == "x") {
        // Null clears the position rather than becoming a number, so "no position given" stays
        // distinct from 0.
        a.x = value.isNull() ? std::nullopt : std::optional<int>(integerOf(value));
    } else if (name == "y") {
        a.y = value.isNull() ? std::nullopt : std::optional<int>(integerOf(value));
    } else if (name == "title") {
        a.title = value.toString();
    } else if (name == "frameRate") {
        a.frameRate = value.asFloat();
    } else if (name == "resizable") {
        a.resizable = value.asBool();
    } else if (name == "allowHighDPI") {
        a.allowHighDPI = value.asBool();
    } else if (name == "fullscreen") {
        a.fullscreen = value.asBool();
    } else if (name == "maximized") {
        a.maximized = value.asBool();
    } else if (name == "minimized") {
        a.minimized = value.asBool();
    } else if (name == "hidden") {
        a.hidden = value.asBool();
    } else if (name == "alwaysOnTop") {
        a.alwaysOnTop = value.asBool();
    } else if (name == "borderless") {
        a.borderless = value.asBool();
    } else if (name == "stencil") {
        c.stencil = value.asBool();
    } else if (name == "depth") {
        c.depth = value.asBool();
    } else if (name == "colorDepth") {
        c.colorDepth = integerOf(value);
    } else if (name == "background") {
        c.background = static_cast<std::uint32_t>(integerOf(value));
    } else if (name == "vsync") {
        c.vsync = value.asBool();
    } else if (name == "antialiasing") {
        c.antialiasing = integerOf(value);
    } else if (name == "type") {
        c.type = value.toString();
    } else if (name == "hardware") {
        c.hardware = value.asBool();
    }
}

void attachRenderer(platform::app::Application& application, platform::app::Window& window) {
    platform::display::Renderer::attachTo(*window.stage(), window.backBufferFramebuffer());
    // The hook captures nothing and asks the stage for its renderer on each call, so a stage
    // without one is simply not drawn.
    application.setRenderHook([](platform::display::Stage& stage) {
        if (platform::display::Renderer* renderer = stage.renderer()) {
            renderer->renderStage(stage);
        }
    });
}

} // namespace

// Returns either the options or a message for the user, stopping at the first problem. Arguments
// are read from left to right, so when an option is repeated the last value wins.
std::variant<ApplicationMain::Options, std::string>
ApplicationMain::parseOptions(const std::vector<std::string_view>& args) {
    Options parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Help drops whatever was parsed before it and skips the rest: "--frames 5 --help"
            // yields only the help flag. A mistake that stands before it is still reported
            // instead.
            Options help;
            help.help = true;
            return help;
        }
        if (arg == "--headless") {
            parsed.headless = true;
            continue;
        }
        if (arg == "--trace") {
            parsed.trace = true;
            continue;
        }
        // Checked before a value is looked for, so a misspelt option at the end is called unknown
        // rather than short of a value.
        if (arg != "--frames" && arg != "--screenshot" && arg != "--seed") {
            return "unknown option " + quoted(arg);
        }
        if (i + 1 >= args.size()) {
            return std::string(arg) + " needs a value";
        }
        // Steps past the value so that the loop does not read it as an option. It is taken as it
        // stands, even if it begins with dashes.
        const std::string_view value = args[++i];
        if (arg == "--frames") {
            // Zero and negative numbers parse but are refused by the range test; 2147483648
            // already fails to parse because it does not fit an int.
            if (!parseNumber(value, parsed.frames) || parsed.frames < 1) {
                return "--frames needs a whole number from 1 to 2147483647, got " + quoted(value);
            }
        } else if (arg == "--screenshot") {
            if (value.empty()) {
                return "--screenshot needs a file name";
            }
            parsed.screenshot = value;
        } else {
            std::uint32_t seed = 0;
            if (!parseNumber(value, seed)) {
                return "--seed needs a whole number from 0 to 4294967295, got " + quoted(value);
            }
            // Stored as an optional, so a seed of 0 counts as given.
            parsed.seed = seed;
        }
    }
    return parsed;
}

void ApplicationMain::ignoreWriteSignals() {
    // A reader that has gone (the output piped into `head`) and a file-size limit must not end the game:
    // the write fails instead, so a trace line is dropped and a save or screenshot that cannot be written
    // is told, with the previous save kept.
    std::signal(SIGPIPE, SIG_IGN);
    // The write then fails with EFBIG, which reasonOf puts into words.
    std::signal(SIGXFSZ, SIG_IGN);
}

// Returns the body's exit code, or 255 if registering the classes or the body throws. The signals
// are set before either runs, so they hold for the whole process.
int ApplicationMain::runProcess(const std::function<void()>& registerClasses,
                                const std::function<int()>& body) {
    ignoreWriteSignals();
    try {
        registerClasses();
        return body();
    } catch (...) {
        // The text has to be taken inside the handler, where current_exception still refers to the
        // error.
        const std::string text = platform::events::UncaughtErrorEvent::textOf(std::current_exception());
        std::printf("Error : %s\n", text.c_str());
        std::fflush(stdout);
        // The engine and its window go now, while everything they hold stands, not among the statics.
        try {
            // A second exception from the teardown is swallowed, so the first error stays the one
            // reported and 255 is still returned.
            shutDown();
        } catch (...) {
        }
        return 255;
    }
}

// A nonzero code from prepare ends the run before the application object or a window is made.
int ApplicationMain::main(const Options& given) {
    if (const int code = prepare(given)) {
        return code;
    }
    return create();
}

// Returns 0 when the game can start, otherwise the exit code. The options are stored first because
// create, open and the steps below read them from the static.
int ApplicationMain::prepare(const Options& given) {
    options = given;
    // Found now, not after a whole run.
    if (!options.screenshot.empty()) {
        if (const std::optional<std::string> problem = screenshotTargetProblem(options.screenshot)) {
            std::fprintf(stderr, "wobblefin: could not write the screenshot '%s': %s\n",
                         options.screenshot.c_str(), problem->c_str());
            return screenshotExit;
        }
    }
    Universal::am = {&ApplicationMain::reloadGame, &reloadListeners};
    // Tracing is switched on while the two configurations are read, and only afterwards set to
    // what the command line asked for.
    Universal::setupTracing(true);
    Config::load();
    Input::loadInputConfig();
    Universal::setupTracing(options.trace);
    if (options.seed) {
        platform::system::System::setFixedSeed(*options.seed);
    }
    // Has to come before contentProblems, which walks the library lists of ManifestResources.
    ManifestResources::init(nullptr);
    if (const std::vector<std::string> problems = contentProblems(); !problems.empty()) {
        for (const std::string& problem : problems) {
            std::fprintf(stderr, "wobblefin: %s\n", problem.c_str());
        }
        std::fprintf(stderr, "wobblefin: the game's content is incomplete; rebuild or reinstall it\n");
        return missingAssetsExit;
    }
    platform::app::Lib::current();
    return 0;
}

// Collects the problems instead of stopping at the first, so that one run tells the player about
// several broken files. An empty result means that the files were found and that the ids the game
// needs are listed.
std::vector<std::string> ApplicationMain::contentProblems() {
    std::vector<std::string> problems;
    // Only looked at, never opened: a named pipe or a device is told as what it is, without waiting on it.
    const auto unusable = [&problems](const std::string& file) {
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0) {
            // ENOTDIR means that a part of the path is a file where a folder was expected, so the
            // asset is as absent as with ENOENT. Other errors, such as a folder that may not be
            // searched, say nothing about whether the file exists.
            if (errno == ENOENT || errno == ENOTDIR) {
                problems.push_back("missing asset file '" + file + "'");
            } else {
                problems.push_back("asset file '" + file + "' cannot be read: " + std::strerror(errno));
            }
            return true;
        }
        if (!S_ISREG(info.st_mode)) {
            problems.push_back("asset file '" + file + "': " + notRegularFile(info.st_mode));
            return true;
        }
        return false;
    };
    // Ids from the ready libraries and from the manifests go into one set, so a needed file may
    // come from either.
    std::set<std::string> listed;
    for (const auto& library : ManifestResources::preloadLibraries) {
        for (const std::string& id : library->list()) {
            listed.insert(id);
            // The result can be dropped here, since the lambda has already recorded the problem.
            unusable(library->getPath(id));
        }
    }
    std::string manifests;
    for (const std::string& name : ManifestResources::preloadLibraryNames) {
        // Normalised by text alone, so "a/./b" becomes "a/b" without touching the disk. The same
        // string is used for the check, for parsing and in the messages.
        const std::string manifestFile =
            std::filesystem::path(
                platform::utils::Assets::resolve(platform::utils::Assets::libraryPaths()[name]))
                .lexically_normal()
                .string();
        manifests += (manifests.empty() ? "'" : ", '") + manifestFile + "'";
        // A manifest that is absent or no regular file is already reported; parsing it would only
        // add a second message for the same cause.
        if (unusable(manifestFile)) {
            continue;
        }
        std::string problem;
        const auto manifest = platform::utils::AssetManifest::fromFile(manifestFile, &problem);
        if (!manifest) {
            problems.push_back("damaged manifest '" + manifestFile + "': " + problem);
            continue;
        }
        // As the library reads them: against the executable's folder.
        for (const platform::utils::AssetEntry& asset : manifest->assets()) {
            listed.insert(asset.id);
            unusable(platform::utils::Assets::basePath() + asset.path);
        }
    }
    // The check of needed ids runs only when the files are in order. Otherwise one damaged
    // manifest would also be reported as several missing ids.
    if (!problems.empty()) {
        return problems;
    }
    // Without these the game has nothing to show, whatever the manifest says.
    const std::string firstScene = "assets/data/scene-" + std::to_string(Config::initSceneID) + ".jom";
    // The first scene's name follows the configuration: an initSceneID of 3 asks for
    // "assets/data/scene-3.jom". The string is a named local because the list holds only a pointer
    // to its characters.
    for (const char* id :
         {Data::gameFile, Data::sceneListFile, Data::resourceFile, Data::behaviorFile, firstScene.c_str()}) {
        if (!listed.contains(id)) {
            problems.push_back(
                (manifests.empty() ? std::string("no asset library") : "the manifest " + manifests) +
                " lists no '" + id + "', which the game needs");
        }
    }
    return problems;
}

// Tests the target by really opening it, which also catches missing folders and refused
// permissions. Returns nothing when the file can be written.
std::optional<std::string> ApplicationMain::screenshotTargetProblem(const std::string& path) {
    std::error_code ignored;
    // Must be asked before the open, which creates the file and would make the answer true in both
    // cases.
    const bool existed = std::filesystem::exists(path, ignored);
    // Opened to append, so that a file already there is left as it is until the run writes it.
    std::string problem;
    const int file = openScreenshot(path, O_APPEND, problem);
    if (file < 0) {
        return problem;
    }
    ::close(file);
    // Only a file made by this test is removed, so a run that ends early leaves no empty
    // screenshot behind.
    if (!existed) {
        std::filesystem::remove(path, ignored);
    }
    return std::nullopt;
}

// The defaults of the window. Config has to be loaded by now, since the antialiasing setting
// depends on it.
platform::app::WindowAttributes ApplicationMain::windowAttributes() {
    platform::app::WindowAttributes attributes;
    attributes.width = 320;
    attributes.height = 560;
    attributes.title = "Wobblefin";
    attributes.frameRate = 65;
    attributes.context.antialiasing = Config::antialias ? 2 : 0;
    return attributes;
}

// Only the names present in the configuration are overwritten; the other attributes keep their
// defaults.
void ApplicationMain::applyWindowConfig(platform::app::WindowAttributes& attributes,
                                        const runtime::Map& config) {
    for (const auto& entry : config) {
        applyField(attributes, entry.key, entry.value);
    }
}

// Marks the paths of a newline-separated list for preloading in each library, whether or not that
// library holds them. With an image base of "2x", the line "assets/IMG_BASE/a.png" is marked as
// "assets/2x/a.png".
void ApplicationMain::markPreloads(
    const std::string& list, const std::string& imageBase,
    const std::vector<std::shared_ptr<platform::utils::AssetLibrary>>& libraries) {
    constexpr std::string_view token = "IMG_BASE";
    for (const auto& library : libraries) {
        std::size_t start = 0;
        // With "a\nb" the starts are 0 and 2, and then 4, which is past the size of 3 and ends the
        // loop. A trailing newline or an empty list gives one empty line, which is skipped below.
        while (start <= list.size()) {
            std::size_t end = list.find('\n', start);
            if (end == std::string::npos) {
                end = list.size();
            }
            std::string path = list.substr(start, end - start);
            if (!path.empty()) {
                // The search goes on behind the inserted text, so an image base that itself
                // contains the token cannot make the loop endless.
                for (std::size_t at = path.find(token); at != std::string::npos;
                     at = path.find(token, at + imageBase.size())) {
                    path.replace(at, token.size(), imageBase);
                }
                library->preload[path] = true;
            }
            start = end + 1;
        }
    }
}

// Runs the game from window to teardown and returns the exit code. A screenshot that fails
// replaces the code of the main loop, so a script can tell that the picture is absent.
int ApplicationMain::create(const runtime::Map* config) {
    platform::app::Window& window = open(config);
    // Capture has to be on before the loop starts, as the picture is read only after the last
    // frame.
    if (!options.screenshot.empty()) {
        window.setFrameCapture(true);
    }
    app->setFrameLimit(options.frames);
    int code = app->exec();
    // Taken before shutDown, which destroys the application whose stage the pixels are read from.
    const std::optional<std::string> screenshotFailure =
        options.screenshot.empty() ? std::nullopt : writeScreenshot(options.screenshot);
    shutDown();
    if (screenshotFailure) {
        std::fprintf(stderr, "wobblefin: could not write the screenshot '%s': %s\n",
                     options.screenshot.c_str(), screenshotFailure->c_str());
        code = screenshotExit;
    }
    return code;
}

// Builds the application up to the start of preloading; the main loop is left to create. The
// application comes first, since the window, the renderer hook and the preloader are reached
// through it.
platform::app::Window& ApplicationMain::open(const runtime::Map* config) {
    app = std::make_unique<platform::app::Application>();
    // Set before createWindow, so that the window is made with the mode already known.
    if (options.headless) {
        app->setHeadless(true);
    }
    ManifestResources::init(config);
    auto& meta = app->meta();
    meta["build"] = "1";
    meta["company"] = "Vantrel";
    meta["file"] = "Wobblefin";
    meta["name"] = "Wobblefin";
    meta["packageName"] = "com.vantrel.wobblefin";
    meta["version"] = "1.0.1";
    platform::app::WindowAttributes attributes = windowAttributes();
    // The given configuration shapes only the first window; without one, or with a window already
    // there, the defaults stand.
    if (!app->hasWindow() && config) {
        applyWindowConfig(attributes, *config);
    }
    platform::app::Window& window = app->createWindow(attributes);
    attachRenderer(*app, window);
    // In release mode no listener is added, so uncaughtErrorHandler is not called.
    if (!Config::releaseMode) {
        platform::app::Lib::current()->loaderInfo()->uncaughtErrorEvents().addEventListener(
            platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
            platform::events::makeListener<platform::events::UncaughtErrorEvent>(
                &ApplicationMain::uncaughtErrorHandler));
    }
    // Given to Universal before the root object is made, so the window is already known when its
    // constructor runs.
    Universal::initWindow(&window);
    universal = std::make_shared<Universal>();
    platform::app::Lib::current()->addChild(universal);

    const std::string imageBase = Engine::IMG_BASE;
    // A list that cannot be found counts as empty and marks nothing.
    const std::string preloadList = utils::Utils::getConfigText("config/preloadPaths.txt").value_or("");
    // The marks are set before the libraries are handed to the preloader, so they are in place
    // when loading begins.
    markPreloads(preloadList, imageBase, ManifestResources::preloadLibraries);

    s_preloader = scripts::VantrelPreloader::create();
    // Completion passes through two stages: the application's preloader tells s_preloader that
    // loading is done, and the onComplete of s_preloader then starts the game through the root.
    s_preloader->onComplete.add([] { universal->preloaderComplete(); });
    app->preloader().onProgress.add([](int loaded, int total) { s_preloader->onUpdate(loaded, total); });
    app->preloader().onComplete.add([] { s_preloader->onLoaded(); });
    for (const auto& library : ManifestResources::preloadLibraries) {
        app->preloader().addLibrary(library);
    }
    for (const std::string& name : ManifestResources::preloadLibraryNames) {
        app->preloader().addLibraryName(name);
    }
    // Comes last, so that a load that finishes at once still finds its listeners and the full set
    // of libraries.
    app->preloader().load();
    return window;
}

// Writes the last drawn frame as a PNG and returns nothing on success, or the reason in words.
std::optional<std::string> ApplicationMain::writeScreenshot(const std::string& path) {
    platform::app::Window* window = app ? app->window() : nullptr;
    // The frame stays null without an application, without a window or when nothing was drawn, and
    // the file is then left untouched.
    const std::shared_ptr<platform::display::BitmapData> frame =
        window && app->lastFrameDrawn() ? window->stage()->readPixels() : nullptr;
    if (!frame) {
        return "no frame was drawn";
    }
    // Encoded before the file is opened, because O_TRUNC empties an existing picture at once.
    const std::vector<std::uint8_t> png = frame->encodePNG(frame->rect());
    std::string problem;
    const int file = openScreenshot(path, O_TRUNC, problem);
    if (file < 0) {
        return problem;
    }
    // On success the stream owns the descriptor and fclose closes both. On failure the descriptor
    // must be closed by hand, with errno saved first because close may change it.
    std::FILE* stream = ::fdopen(file, "wb");
    if (!stream) {
        const int error = errno;
        ::close(file);
        return reasonOf(error);
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), stream) == png.size();
    // Saved now, since fclose may overwrite errno.
    const int writeError = errno;
    // fclose stands first so that it runs even after a short write. It can fail on its own as
    // well: buffered bytes may reach a full disk only here. The reason told is that of the write
    // if it failed, otherwise that of the close.
    if (std::fclose(stream) != 0 || !written) {
        const int error = written ? errno : writeError;
        // A cut PNG is no picture of the frame, and what the file held before is gone already.
        ::unlink(path.c_str());
        return reasonOf(error);
    }
    return std::nullopt;
}

// Releases the parts in reverse dependence: the roots and the preloader first, then the pointers
// to stage and window, and the application last. It may be called after a start that failed early,
// when there is no root to remove.
void ApplicationMain::shutDown() {
    // The engine goes while its stage still stands: it takes its handlers off the stage.
    if (universal) {
        platform::app::Lib::current()->removeChild(universal);
    }
    universal.reset();
    s_retired.reset();
    s_preloader.reset();
    // Cleared before the application is destroyed, so that these statics do not point to a stage
    // or window that is gone.
    Engine::stage = nullptr;
    Universal::initWindow(nullptr);
    app.reset();
}

// Starts the game afresh inside the same application and window. The listeners run first and still
// see the old state; then the statics are reset, the old root is taken off and a new one is put in
// its place.
void ApplicationMain::reloadGame() {
    // A copy: a listener may add another.
    const std::vector<std::function<void()>> listeners = reloadListeners;
    for (const auto& listener : listeners) {
        listener();
    }
    for (const ResetHook& hook : resetHooks) {
        hook.reset();
    }
    const auto current = platform::app::Lib::current();
    current->removeChild(universal);
    // The old root and its engine may be on the call stack (a reload asked for inside a frame): kept
    // until the next reload.
    s_retired = universal;
    // Read again because the Input hook above has reset its statics; Config is not reloaded.
    Input::loadInputConfig();
    universal = std::make_shared<Universal>();
    current->addChild(universal);
    // Called directly, since a reload does not go through the preloader that makes this call on
    // the first start.
    universal->preloaderComplete();
}

// Writes the error to the trace in the same wording that runProcess uses for its message.
void ApplicationMain::uncaughtErrorHandler(platform::events::UncaughtErrorEvent& event) {
    runtime::trace(platform::events::UncaughtErrorEvent::textOf(event.error()));
}
