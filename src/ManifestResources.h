#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::utils {
class AssetLibrary;
}
namespace runtime {
class Map;
}

// Names the game's asset library "default" to the platform: registered libraries are preloaded as
// objects, the others by name from rootPath + "manifest/default.json".
class ManifestResources {
public:
    // config: the optional start-up record; its "rootPath" field replaces "./".
    static void init(const runtime::Map* config);

    static std::string rootPath;
    static std::vector<std::shared_ptr<platform::utils::AssetLibrary>> preloadLibraries;
    static std::vector<std::string> preloadLibraryNames;
};
