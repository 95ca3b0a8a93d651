/*
 * Splits the input at its first newline, matches the first line against three kinds and gives the
 * rest to that kind's reader. The readers throw away what they build, as only a crash or a foreign
 * exception matters here. An unknown kind reads nothing.
 */
#include "content/fuzz/ReadSources.h"

#include "build-content/Diagnostics.h"
#include "build-content/FontGlyphs.h"
#include "build-content/JsonSource.h"
#include "build-content/PixelArt.h"

#include <string>

namespace contentfuzz {
namespace {

// Every value's position, by the pointers the builder uses to name a fault.
void walk(const content::JsonSource& source, const content::Json& value, const std::string& pointer) {
    // Looked up before descending, so containers are covered as well as leaves: {"a": [5]} asks
    // for "", "/a" and "/a/0".
    source.at(pointer);
    if (value.is_object()) {
        for (const auto& [key, item] : value.items())
            walk(source, item, pointer + "/" + key);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            walk(source, value[i], pointer + "/" + std::to_string(i));
    }
}

void readJson(const std::string& text) {
    try {
        const content::JsonSource source("fuzz.json", text);
        walk(source, source.root(), "");
        // A pointer that names nothing is tried as well; a SourceError is an accepted answer.
        source.at("/no/such/value");
    } catch (const content::SourceError&) {
    }
}

void readGlyphs(const std::string& text) {
    content::Diagnostics diagnostics;
    try {
        const content::GlyphSet set = content::parseGlyphs("glyphs.txt", text, diagnostics);
        // Parsing can file faults without throwing, so the set is drawn only when none were filed.
        if (!diagnostics.failed())
            content::renderFont(set, "fuzz", "fuzz.png", 0xFFFFFFFF, 0x000000FF, 1);
    } catch (const content::SourceError&) {
    }
}

void readArt(const std::string& text) {
    // The first separator cuts; a later one stays in the art. Without one the palette is empty and
    // the whole text is art.
    const std::size_t cut = text.find(artSeparator);
    const std::string palette = cut == std::string::npos ? std::string() : text.substr(0, cut);
    const std::string art = cut == std::string::npos ? text : text.substr(cut + artSeparator.size());
    content::Diagnostics diagnostics;
    try {
        const content::Palette colours = content::Palette::parse("palette.txt", palette, diagnostics);
        content::parseArt("fuzz.txt", art, colours, diagnostics);
    } catch (const content::SourceError&) {
    }
}

} // namespace

void readSource(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\n');
    const std::string kind = input.substr(0, end);
    // Without a newline the whole input is the kind, so a bare "json" reads an empty text.
    const std::string text = end == std::string::npos ? std::string() : input.substr(end + 1);
    if (kind == "json")
        readJson(text);
    else if (kind == "glyphs")
        readGlyphs(text);
    else if (kind == "art")
        readArt(text);
}

} // namespace contentfuzz
