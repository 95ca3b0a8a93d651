#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// The file side of the save store: safe file names, atomic writes and damaged files set aside.
class SaveFile {
public:
    static constexpr std::size_t maxEncodedNameBytes = 200;

    // Bytes outside [A-Za-z0-9_-] become %XX, so no name can hold a path separator or "..".
    static std::string encodeName(std::string_view name);
    // The encoded name plus ".json"; throws runtime::TextError for an empty name or one over 200
    // bytes encoded.
    static std::string fileNameFor(std::string_view name);

    // Missing file: nullopt and nothing else; an unreadable one also leaves `error` set.
    static std::optional<std::string> read(const std::string& path, std::string& error);
    // Writes `<path>.tmp`, flushes it to disk, renames it over `path` and flushes the folder, so a
    // crash leaves either the old file or the new one. False (old file kept) with `error` set.
    static bool writeAtomically(const std::string& path, std::string_view content, std::string& error);
    // Copies a damaged file to `<path>.damaged`, unless an earlier copy is there already.
    static void keepDamagedCopy(const std::string& path);
};

} // namespace platform::net
