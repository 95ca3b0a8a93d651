#pragma once

#include "platform/utils/AssetType.h"
#include "runtime/Bytes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display {
class BitmapData;
}
namespace platform::media {
class Sound;
}

namespace platform::utils {

class AssetManifest;

// The assets one manifest lists, read from files under a root folder. The manifest is the allow-list:
// an id it does not list is missing, so scripts cannot reach other files. A missing, unreadable or
// undecodable asset gives null and one trace line. A file too large to be read whole (runtime::Bytes) is
// refused with the text error naming it and its size, so that a data file's reader can tell it; an image
// or an effect that large is as unusable as a broken one: null and the line.
class AssetLibrary {
public:
    AssetLibrary() = default;
    // `rootPath` is the folder the manifest's paths are relative to.
    AssetLibrary(const AssetManifest& manifest, std::string rootPath);

    bool exists(std::string_view id, std::optional<AssetType> type = std::nullopt) const;
    // The file of an asset, for streams; empty (with a trace line) when missing.
    std::string getPath(std::string_view id) const;
    std::shared_ptr<runtime::Bytes> getBytes(std::string_view id) const;
    // UTF-8, unvalidated.
    std::optional<std::string> getText(std::string_view id) const;
    // With the cache, one shared bitmap per id; without, a fresh bitmap and the cache untouched.
    std::shared_ptr<display::BitmapData> getBitmapData(std::string_view id, bool useCache = true);
    // An effect decoded whole; the same caching rule as bitmaps.
    std::shared_ptr<media::Sound> getSound(std::string_view id, bool useCache = true);
    // A stream over the asset's file, never decoded whole.
    std::shared_ptr<media::Sound> getMusic(std::string_view id) const;

    // Ids of images that the preloader decodes into the cache.
    std::map<std::string, bool> preload;
    // Decodes the marked images into the cache; returns how many are now cached.
    int loadPreloaded();
    void clearCache();

    std::vector<std::string> list(std::optional<AssetType> type = std::nullopt) const;
    const std::string& rootPath() const { return m_rootPath; }

private:
    struct Entry {
        std::string path;
        AssetType type;
    };
    // Null, with the trace line, for ids the manifest does not allow.
    const Entry* find(std::string_view id) const;
    std::string fileOf(const Entry& entry) const;
    // The asset's file read whole; a file that cannot be read is traced here, a refused one left to the
    // caller.
    runtime::Bytes::WholeFile readFile(std::string_view id) const;
    // getBytes for a decoder: a file too large is null and its trace line.
    std::shared_ptr<runtime::Bytes> bytesOf(std::string_view id) const;

    std::string m_rootPath;
    std::map<std::string, Entry, std::less<>> m_entries;
    std::map<std::string, std::shared_ptr<display::BitmapData>, std::less<>> m_bitmaps;
    std::map<std::string, std::shared_ptr<media::Sound>, std::less<>> m_sounds;
};

} // namespace platform::utils
