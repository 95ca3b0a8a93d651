/*
 * Finds the enum value for a type name by an exact, case-sensitive search of a fixed table.
 * "image" in lower case gives nullopt, leaving the fallback to the caller.
 */
#include "platform/utils/AssetType.h"

#include <utility>

namespace platform::utils {

std::optional<AssetType> assetTypeFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, AssetType> names[] = {
        {"BINARY", AssetType::BINARY}, {"TEXT", AssetType::TEXT},   {"IMAGE", AssetType::IMAGE},
        {"SOUND", AssetType::SOUND},   {"MUSIC", AssetType::MUSIC},
    };
    for (const auto& [n, type] : names)
        if (n == name)
            return type;
    return std::nullopt;
}

} // namespace platform::utils
