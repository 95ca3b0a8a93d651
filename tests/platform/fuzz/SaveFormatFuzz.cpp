// libFuzzer target for save files; seeds in tests/fixtures/platform/save.
// Whatever a save decodes to must store again, and its text must then be stable: decode -> encode ->
// decode -> encode gives the same text twice.
#include "platform/net/SaveFormat.h"
#include "runtime/Error.h"
#include "runtime/Map.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using platform::net::SaveFormat;

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "save_format_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

std::string encodeOrFail(const runtime::Map& data) {
    try {
        return SaveFormat::encode(data);
    } catch (const runtime::TextError& e) {
        fail("a decoded save does not encode", e.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto first = SaveFormat::decode(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!first)
        return 0;
    const std::string text = encodeOrFail(*first);
    auto second = SaveFormat::decode(text, error);
    if (!second)
        fail("an encoded save does not decode", error + " in " + text);
    const std::string again = encodeOrFail(*second);
    if (again != text)
        fail("the text changes on a second round", text + " became " + again);
    return 0;
}
