/*
 * Keeps one process-wide registry of asset libraries and sends each lookup to the library its id
 * names. The getters share one path: libraryFor splits the id through route, traces when no
 * library is there, and the getter passes the remaining id on or returns its empty result. Loading
 * depends on order: the manifest path and any base path of the caller's own must be set before
 * loadLibrary, which reads both. runPreloader drives that loading and then has each library decode
 * its marked images.
 */
#include "platform/utils/Assets.h"

#include "platform/utils/AssetLibrary.h"
#include "platform/utils/AssetManifest.h"
#include "platform/utils/PreloadRequest.h"
#include "runtime/Trace.h"

#include <SDL.h>

namespace platform::utils {
namespace {

struct Registry {
    std::map<std::string, std::string> paths;
    std::map<std::string, std::shared_ptr<AssetLibrary>> libraries;
    // Unset until basePath() first asks SDL or setBasePath supplies a value.
    std::optional<std::string> basePath;
};

Registry& registry() {
    // Built on first use, so it is ready even when called while other files' static objects are
    // being initialised.
    static Registry r;
    return r;
}

// The library an id names, and the id within it.
std::pair<std::shared_ptr<AssetLibrary>, std::string_view> route(std::string_view id) {
    // Only the first colon splits: with a library "ui" registered, "ui:icons:ok.png" looks up
    // "icons:ok.png" in it. If "ui" is not registered, the whole id, colon included, goes to
    // "default". The returned view points into the caller's text, which must outlive it.
    auto colon = id.find(':');
    if (colon != std::string_view::npos) {
        auto named = registry().libraries.find(std::string(id.substr(0, colon)));
        if (named != registry().libraries.end())
            return {named->second, id.substr(colon + 1)};
    }
    auto fallback = registry().libraries.find("default");
    return {fallback == registry().libraries.end() ? nullptr : fallback->second, id};
}

// Without a library every id is missing, and still gives its one line.
std::shared_ptr<AssetLibrary> libraryFor(std::string_view id, std::string_view& rest) {
    auto [library, inner] = route(id);
    rest = inner;
    // At most 120 characters of the id are quoted, which bounds the trace line when a script
    // passes a huge one.
    if (!library)
        runtime::trace("asset '" + std::string(id.substr(0, 120)) + "': no asset library is loaded");
    return library;
}

} // namespace

std::map<std::string, std::string>& Assets::libraryPaths() {
    return registry().paths;
}

std::shared_ptr<AssetLibrary> Assets::getLibrary(const std::string& name) {
    auto it = registry().libraries.find(name);
    return it == registry().libraries.end() ? nullptr : it->second;
}

// Replaces a library already registered under the name; code that still holds the old pointer
// keeps the old library alive.
void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
    registry().libraries.insert_or_assign(name, std::move(library));
}

// Reads the manifest again on each call and replaces the registered library, so anything cached in
// the previous one is not carried over. The result is never null, which runPreloader relies on.
std::shared_ptr<AssetLibrary> Assets::loadLibrary(const std::string& name) {
    auto path = registry().paths.find(name);
    std::shared_ptr<AssetManifest> manifest;
    if (path == registry().paths.end())
        runtime::trace("asset library '" + name + "': no manifest path; the library is empty");
    else
        manifest = AssetManifest::fromFile(resolve(path->second));
    auto library =
        manifest ? std::make_shared<AssetLibrary>(*manifest, basePath()) : std::make_shared<AssetLibrary>();
    registerLibrary(name, library);
    return library;
}

bool Assets::exists(std::string_view id, std::optional<AssetType> type) {
    // Uses route rather than libraryFor, so asking about an id with no library loaded gives false
    // without a trace line.
    auto [library, rest] = route(id);
    return library && library->exists(rest, type);
}

std::string Assets::getPath(std::string_view id) {
    std::string_view rest;
    auto library = libraryFor(id, rest);
    return library ? library->getPath(rest) : std::string();
}

std::shared_ptr<runtime::Bytes> Assets::getBytes(std::string_view id) {
    std::string_view rest;
    auto library = libraryFor(id, rest);
    return library ? library->getBytes(rest) : nullptr;
}

std::optional<std::string> Assets::getText(std::string_view id) {
    std::string_view rest;
    auto library = libraryFor(id, rest);
    return library ? library->getText(rest) : std::nullopt;
}

std::shared_ptr<display::BitmapData> Assets::getBitmapData(std::string_view id, bool useCache) {
    std::string_view rest;
    auto library = libraryFor(id, rest);
    return library ? library->getBitmapData(rest, useCache) : nullptr;
}

std::shared_ptr<media::Sound> Assets::getSound(std::string_view id, bool useCache) {
    std::string_view rest;
    auto library = libraryFor(id, rest);
    return library ? library->getSound(rest, useCache) : nullptr;
}

std::shared_ptr<media::Sound> Assets::getMusic(std::string_view id) {
    std::string_view rest;
    auto library = libraryFor(id, rest);
    return library ? library->getMusic(rest) : nullptr;
}

std::string Assets::basePath() {
    Registry& r = registry();
    if (!r.basePath) {
        char* sdlPath = SDL_GetBasePath();
        r.basePath = sdlPath ? std::string(sdlPath) : std::string("./");
        // SDL hands over ownership of the string, so it is freed once copied; SDL_free accepts the
        // null of a failed call.
        SDL_free(sdlPath);
    }
    return *r.basePath;
}

void Assets::setBasePath(std::string path) {
    // Callers join paths by plain concatenation, so "data" must become "data/". An empty path
    // stays empty, and relative paths then resolve against the working directory.
    if (!path.empty() && path.back() != '/')
        path += '/';
    registry().basePath = std::move(path);
}

std::string Assets::resolve(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return path;
    return basePath() + path;
}

void Assets::runPreloader(PreloadRequest& preloader) {
    const auto& names = preloader.libraryNames();
    // Each library is one unit whatever its number of images: two objects and three names report 0
    // of 5 up to 5 of 5. With nothing to load, the single report is 0 of 0.
    const int total = static_cast<int>(preloader.libraries().size() + names.size());
    int done = 0;
    preloader.reportProgress(0, total);
    // The library pointers in the request must not be null, as they are used unchecked.
    for (const auto& library : preloader.libraries()) {
        library->loadPreloaded();
        preloader.reportProgress(++done, total);
    }
    for (const std::string& name : names) {
        // A name whose manifest fails still yields an empty library and counts as done, so
        // progress reaches the total.
        loadLibrary(name)->loadPreloaded();
        preloader.reportProgress(++done, total);
    }
}

void Assets::reset() {
    Registry& r = registry();
    r.paths.clear();
    r.libraries.clear();
    // Also drops a folder given to setBasePath; the next basePath() call asks SDL again.
    r.basePath.reset();
}

} // namespace platform::utils
