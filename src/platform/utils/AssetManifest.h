#pragma once

#include "platform/utils/AssetType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::utils {

struct AssetEntry {
    std::string id;
    std::string path; // relative to the library's root
    AssetType type = AssetType::BINARY;
    std::int64_t size = 0;
};

// The list of a library's assets, written by the content build:
// {"name":"default","assets":[{"id","path","type","size"}]}. It is the allow-list of the library.
class AssetManifest {
public:
    // Null, with a trace line, when the text is not a manifest; `problem`, when given, then says why.
    // Entries that could leave the asset folder or have no id are left out, each with a trace line.
    static std::shared_ptr<AssetManifest> parse(std::string_view json, const std::string& source,
                                                std::string* problem = nullptr);
    // Null, with a trace line, when the file is missing or not a manifest.
    static std::shared_ptr<AssetManifest> fromFile(const std::string& path, std::string* problem = nullptr);

    const std::string& name() const { return m_name; }
    const std::vector<AssetEntry>& assets() const { return m_assets; }

    // True for ids and paths that could leave the asset folder: "..", backslashes, NUL, a leading "/".
    static bool isUnsafePath(std::string_view path);

private:
    std::string m_name;
    std::vector<AssetEntry> m_assets;
};

} // namespace platform::utils
