/*
 * Prepares what the game needs around the engine: its classes and assets, and a repeatable clock,
 * seed and save folder. `loadGame` has to run before `leaveOut`, since it fills the registry
 * afresh and would bring removed classes back. `closeSandbox` undoes what `openSandbox` set and
 * takes the folder it returned.
 */
#include "EngineHost.h"
#include "com/vantrel/VantrelClasses.h"
#include "platform/net/SharedObject.h"
#include "platform/system/System.h"
#include "platform/utils/Assets.h"
#include "runtime/Registry.h"
#include "scripts/ScriptsClasses.h"

#include <cstdlib>
#include <filesystem>

namespace gamehost {

namespace {

// A fixed day, so that dates and unlock times repeat.
constexpr double CLOCK_START_MS = 1765000000000.0;

} // namespace

void loadGame() {
    runtime::Registry& registry = runtime::Registry::global();
    registry.clear();
    com::vantrel::registerVantrelClasses(registry);
    scripts::registerScriptsClasses(registry);
    platform::utils::Assets::setBasePath(std::string(GAME_BUILD_DIR) + "/");
    platform::utils::Assets::libraryPaths()["default"] = "manifest/default.json";
    platform::utils::Assets::loadLibrary("default");
}

void leaveOut(std::initializer_list<std::string_view> classNames) {
    for (std::string_view name : classNames) {
        runtime::Registry::global().remove(name);
    }
}

std::string openSandbox() {
    platform::system::System::useVirtualClock(CLOCK_START_MS);
    platform::system::System::setFixedSeed(1);
    // `mkdtemp` writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/gametest-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        // Clock and seed are already fixed here, so `closeSandbox` is needed after an empty result
        // too.
        return {};
    }
    const std::string saveFolder = std::string(made) + "/";
    platform::net::SharedObject::forgetAll();
    platform::net::SharedObject::setFolderOverride(saveFolder);
    return saveFolder;
}

void closeSandbox(const std::string& saveFolder) {
    platform::net::SharedObject::forgetAll();
    platform::net::SharedObject::setFolderOverride(std::nullopt);
    if (!saveFolder.empty()) {
        // A folder that cannot be removed doesn't keep the clock and seed below from being
        // restored.
        std::error_code ignored;
        std::filesystem::remove_all(saveFolder, ignored);
    }
    platform::system::System::useRealClock();
    platform::system::System::clearFixedSeed();
}

} // namespace gamehost
