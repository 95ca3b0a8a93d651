#pragma once

#include "platform/utils/AssetType.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {
class Bytes;
}
namespace platform::display {
class BitmapData;
}
namespace platform::media {
class Sound;
}

namespace platform::utils {

class AssetLibrary;
class PreloadRequest;

// The registered asset libraries and lookups by id. An id "name:rest" whose name is a registered
// library looks in that library; every other id looks in "default".
class Assets {
public:
    // Library name → manifest path; a relative path resolves against the executable's folder.
    static std::map<std::string, std::string>& libraryPaths();
    // A plain lookup: null before the library is loaded or registered.
    static std::shared_ptr<AssetLibrary> getLibrary(const std::string& name);
    static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);
    // Reads the manifest of libraryPaths()[name] and registers the library; its assets resolve against
    // the executable's folder. A missing or broken manifest gives an empty library and a trace line.
    static std::shared_ptr<AssetLibrary> loadLibrary(const std::string& name);

    static bool exists(std::string_view id, std::optional<AssetType> type = std::nullopt);
    static std::string getPath(std::string_view id);
    static std::shared_ptr<runtime::Bytes> getBytes(std::string_view id);
    static std::optional<std::string> getText(std::string_view id);
    static std::shared_ptr<display::BitmapData> getBitmapData(std::string_view id, bool useCache = true);
    static std::shared_ptr<media::Sound> getSound(std::string_view id, bool useCache = true);
    static std::shared_ptr<media::Sound> getMusic(std::string_view id);

    // The executable's folder, with a trailing "/" (SDL_GetBasePath); tests point it elsewhere.
    static std::string basePath();
    static void setBasePath(std::string path);
    // Relative paths against basePath(); absolute ones unchanged.
    static std::string resolve(const std::string& path);
    // The preloader's loader (Preloader::setDefaultLoader): loads the named libraries, decodes the images
    // each library marks in `preload`, and reports progress in libraries done.
    static void runPreloader(PreloadRequest& preloader);

    // Forgets every library and path, for tests and a full reload.
    static void reset();
};

} // namespace platform::utils
