/*
 * Looks up files compiled into the executable by scanning a table that the linker chooses: the
 * generated one if present, otherwise the weak empty default. Lookups expect a name already passed
 * through flatName.
 */
#include "platform/utils/EmbeddedResources.h"

#include "runtime/Bytes.h"

#include <vector>

namespace platform::utils {

namespace detail {
// An executable without embedded files links this one; the generated table replaces it.
[[gnu::weak]] std::span<const EmbeddedResource> embeddedResourceTable() {
    return {};
}
} // namespace detail

std::span<const EmbeddedResource> EmbeddedResources::table() {
    return detail::embeddedResourceTable();
}

std::shared_ptr<runtime::Bytes> EmbeddedResources::find(std::string_view flatName) {
    for (const EmbeddedResource& resource : table()) {
        // The match is exact and the first one wins, so paths that flatten alike, such as
        // "a-b.txt" and "a_b.txt", share one result.
        if (flatName == resource.name)
            return std::make_shared<runtime::Bytes>(
                std::vector<std::uint8_t>(resource.bytes, resource.bytes + resource.length));
    }
    return nullptr;
}

std::string EmbeddedResources::flatName(std::string_view path) {
    std::string flat(path);
    for (char& c : flat)
        if (c == '/' || c == '.' || c == '-')
            c = '_';
    return flat;
}

} // namespace platform::utils
