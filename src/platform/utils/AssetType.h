#pragma once

#include <optional>
#include <string_view>

namespace platform::utils {

// The kind of an asset, as the manifest names it.
enum class AssetType { BINARY, TEXT, IMAGE, SOUND, MUSIC };

std::optional<AssetType> assetTypeFromName(std::string_view name);

} // namespace platform::utils
