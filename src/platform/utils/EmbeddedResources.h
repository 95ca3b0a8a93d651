#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace runtime {
class Bytes;
}

namespace platform::utils {

// One file compiled into the executable by vantrel_embed_resources.
struct EmbeddedResource {
    const char* name; // the flat name of its path
    const unsigned char* bytes;
    std::size_t length;
};

// The resources compiled into the executable, found by the flat name of their path
// ("config/game-config.json" is "config_game_config_json").
class EmbeddedResources {
public:
    // A fresh copy of the first resource whose name equals `flatName` exactly, or null.
    static std::shared_ptr<runtime::Bytes> find(std::string_view flatName);
    // "/", "." and "-" become "_"; everything else stays.
    static std::string flatName(std::string_view path);
    // In build order; empty in an executable that embeds nothing.
    static std::span<const EmbeddedResource> table();
};

namespace detail {
// Defined by the generated source of vantrel_embed_resources; a weak empty default stands in otherwise.
std::span<const EmbeddedResource> embeddedResourceTable();
} // namespace detail

} // namespace platform::utils
