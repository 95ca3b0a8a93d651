#pragma once

#include "build-content/ContentBuilder.h"
#include "build-content/Image.h"
#include "build-content/PixelArt.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace contenttest {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The game's content, built. Under CTest its fixture builds it once for every test process (see
// CMakeLists.txt); run alone, the binary builds it on the first call.
const std::string& builtContent();
inline const std::string contentSources = CONTENT_SOURCES;
inline const std::string minimalSources = CONTENT_FIXTURES "/minimal";

// A fresh folder under the test's temporary folder.
fs::path freshFolder(const std::string& name);
// Copies a source tree to <folder>/content and gives that path.
std::string copySources(const std::string& from, const fs::path& folder);

struct BuildResult {
    int status = 0;
    content::BuildSummary summary;
    std::string errors() const;
};
BuildResult build(const std::string& sources, const std::string& output,
                  std::vector<std::string> scales = {"1x", "4x"}, bool strict = false);

Bytes readBytes(const std::string& path);
std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);
// Every file under the folder, relative paths to bytes; the cache is left out.
std::map<std::string, Bytes> treeOf(const fs::path& folder);
fs::file_time_type modified(const std::string& path);

content::Image loadPng(const std::string& path);
// The shared palette of the sources; a fault in it fails the test.
content::Palette palette();

// One glyph of a bitmap font description.
struct FntChar {
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
};
struct Fnt {
    int spacing = 0, lineHeight = 0, base = 0;
    std::map<int, FntChar> chars;
    // The glyph codes a text shows, escapes decoded.
    static std::vector<int> codes(const std::string& text);
};
Fnt parseFnt(const std::string& text);
// The fixed texts the HUD, title pages, game-over screen, menu and shop draw (tests/content/texts.txt).
std::vector<std::string> fixedTexts();

// The catalogue table of tests/content, parsed once.
const nlohmann::ordered_json& catalogue();

} // namespace contenttest
