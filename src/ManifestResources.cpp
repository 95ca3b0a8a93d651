/*
 * Rebuilds the preload lists on each call, so a repeated init does not list the library twice. The
 * manifest path is entered before the library is looked up.
 */
#include "ManifestResources.h"

#include "platform/utils/Assets.h"
#include "runtime/Dynamic.h"

std::string ManifestResources::rootPath;
std::vector<std::shared_ptr<platform::utils::AssetLibrary>> ManifestResources::preloadLibraries;
std::vector<std::string> ManifestResources::preloadLibraryNames;

void ManifestResources::init(const runtime::Map* config) {
    preloadLibraries.clear();
    preloadLibraryNames.clear();
    rootPath.clear();
    bool named = false;
    if (config && config->exists("rootPath")) {
        const runtime::Dynamic value = config->get("rootPath");
        if (!value.isNull()) {
            rootPath = value.toString();
            named = true;
        }
    }
    if (!named) {
        rootPath = "./";
    }
    // The parts are joined without a separator, so a configured root has to end in a slash:
    // "data/" gives "data/manifest/default.json".
    platform::utils::Assets::libraryPaths()["default"] = rootPath + "manifest/default.json";
    if (auto library = platform::utils::Assets::getLibrary("default")) {
        preloadLibraries.push_back(std::move(library));
    } else {
        preloadLibraryNames.push_back("default");
    }
}
