/*
 * Turns JSON text into a manifest object holding the asset entries it accepts. fromFile reads the
 * whole file and passes its text to parse, with the path as the name used in trace lines. Failure
 * has two levels: a document of the wrong shape goes through refuse and gives null, while a single
 * bad entry is traced and skipped so the others still load. Accepted entries keep the order of the
 * document, and a repeated id is not merged here.
 */
#include "platform/utils/AssetManifest.h"

#include "runtime/Bytes.h"
#include "runtime/Trace.h"

#include <nlohmann/json.hpp>

namespace platform::utils {

// ".." is matched anywhere in the text, not just as a folder name, so "a..b.png" is refused as
// well as "../b.png". An empty text counts as unsafe, which is how parse drops entries with an
// empty id or path.
bool AssetManifest::isUnsafePath(std::string_view path) {
    return path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos ||
           path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos;
}

namespace {

// The trace line names the source, but `problem` gets the bare reason, so a caller that shows it
// must add the file name itself.
std::shared_ptr<AssetManifest> refuse(const std::string& source, const std::string& why,
                                      std::string* problem) {
    runtime::trace("manifest '" + source + "': " + why);
    if (problem) {
        *problem = why;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<AssetManifest> AssetManifest::parse(std::string_view json, const std::string& source,
                                                    std::string* problem) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& error) {
        return refuse(source, std::string("not JSON: ") + error.what(), problem);
    }
    // The later reads rely on these type checks: only the parse call above sits inside the try
    // block.
    if (!root.is_object() || !root.contains("assets") || !root["assets"].is_array()) {
        return refuse(source, "not a manifest (expected an object with an \"assets\" list)", problem);
    }
    auto manifest = std::make_shared<AssetManifest>();
    if (root.contains("name") && root["name"].is_string())
        manifest->m_name = root["name"].get<std::string>();
    int index = 0;
    for (const nlohmann::json& item : root["assets"]) {
        // The index advances for skipped items too, so it is the item's zero-based position in the
        // list: a bad second item is reported as asset 1.
        std::string where = "manifest '" + source + "': asset " + std::to_string(index++);
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string() || !item.contains("path") ||
            !item["path"].is_string()) {
            runtime::trace(where + ": needs a text \"id\" and \"path\"; left out");
            continue;
        }
        AssetEntry entry;
        entry.id = item["id"].get<std::string>();
        entry.path = item["path"].get<std::string>();
        if (isUnsafePath(entry.id) || isUnsafePath(entry.path)) {
            runtime::trace(where + ": id or path leaves the asset folder; left out");
            continue;
        }
        // A missing or non-text type keeps the BINARY default without a trace line; only an
        // unknown name is traced.
        if (item.contains("type") && item["type"].is_string()) {
            auto type = assetTypeFromName(item["type"].get<std::string>());
            if (!type) {
                runtime::trace(where + " '" + entry.id + "': unknown type; read as BINARY");
            }
            entry.type = type.value_or(AssetType::BINARY);
        }
        // A fractional or text size is ignored and the entry keeps 0.
        if (item.contains("size") && item["size"].is_number_integer())
            entry.size = item["size"].get<std::int64_t>();
        manifest->m_assets.push_back(std::move(entry));
    }
    return manifest;
}

std::shared_ptr<AssetManifest> AssetManifest::fromFile(const std::string& path, std::string* problem) {
    const runtime::Bytes::WholeFile read = runtime::Bytes::readWhole(path);
    if (!read.bytes) {
        return refuse(path, read.refused.empty() ? "cannot read the file" : read.refused, problem);
    }
    // An empty file gets this far as empty text, which parse then refuses as not JSON.
    return parse(read.bytes->getString(0, read.bytes->length()), path, problem);
}

} // namespace platform::utils
