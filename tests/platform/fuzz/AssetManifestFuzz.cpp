// libFuzzer target for asset manifests; seeds in tests/fixtures/platform/manifest.
// The manifest is the library's allow-list, so no entry it keeps may name a place outside the asset folder.
#include "platform/utils/AssetManifest.h"
#include "runtime/Trace.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using platform::utils::AssetManifest;

namespace {

// The rule restated without the parser's own helper: a relative path with no way up and nothing hidden.
bool staysInside(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        return false;
    std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_path())
        return false;
    for (const auto& part : p)
        if (part == "..")
            return false;
    return true;
}

void check(const std::string& what, const std::string& value) {
    if (!staysInside(value) || AssetManifest::isUnsafePath(value)) {
        std::fprintf(stderr, "asset_manifest_fuzz: kept an entry with unsafe %s '%s'\n", what.c_str(),
                     value.c_str());
        std::abort();
    }
}

} // namespace

// Refusals are traced; a line per input would drown the fuzzer's own output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    runtime::setTraceEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto manifest =
        AssetManifest::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz input");
    if (!manifest)
        return 0;
    for (const auto& entry : manifest->assets()) {
        check("id", entry.id);
        check("path", entry.path);
    }
    return 0;
}
