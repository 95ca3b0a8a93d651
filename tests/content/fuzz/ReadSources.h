#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The body of the content sources' fuzz target: the input's first line names the kind of source, the
// rest is its text. "json": a JSON source, every value's position looked up; "glyphs": glyph grids, drawn
// into a font; "art": a palette, the separator, then a pixel-art source read with it. Each reader files
// its faults or throws a SourceError; anything else escapes to the fuzzer.
namespace contentfuzz {

inline constexpr std::string_view artSeparator = "\n--art--\n";

void readSource(const std::uint8_t* data, std::size_t size);

} // namespace contentfuzz
