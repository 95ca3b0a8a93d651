#pragma once

#include "platform/display/RenderFixture.h"
#include "platform/utils/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
}

namespace test {

// The glyph image of the generated fonts: 16 x 8, white glyph boxes on transparent black.
//   'A' (65) at (0, 0, 3, 4), offsets (1, 1), advance 4
//   'B' (66) at (4, 0, 2, 2), offsets (0, 0), advance 3
//   ' ' (32) at (8, 0, 2, 2), advance 2 (never drawn)
//   '~' (126) at (10, 0, 1, 1), advance 1
//   'Z' (90) of zero width, advance 5
//   'C' (67) at (14, 6, 10, 10), past the image's corner, advance 2
std::shared_ptr<platform::display::BitmapData> glyphImage();
// A description of those glyphs with the given spacing attribute and line height; `extra` is added
// inside the chars element.
std::string fontDescription(const std::string& spacing = "0,0", int lineHeight = 6,
                            const std::string& extra = "");
std::unique_ptr<pugi::xml_document> parse(const std::string& text);

// A headless window with the display renderer, an asset folder holding the default font and font 7 of
// the "1x" folder (a copy whose 'A' advances 6), the data files of a game whose atlas 0 serves every scene
// (the registry and the game model loaded), and Engine::SCALE at 1.
class GraphicsTest : public platform::rendertest::RenderFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the folder's manifest and loads the library; call again after adding files.
    void loadAssets();
    void setScale(double scale);
    // Adds a data file under assets/data/ to the manifest.
    void writeData(const std::string& name, const std::vector<std::uint8_t>& bytes);

    TempDir assets;
    std::string manifest;
};

} // namespace test
