/*
 * Gives each graphics test a small game on disk: two fonts, their glyph images and the data files,
 * all listed in an asset manifest. SetUp writes the files while collecting manifest entries, loads
 * the asset library from them, and only then builds Data and GameModel. The scale, the camera, the
 * string cache and the models are global state, so TearDown puts them back for the next test. The
 * glyph image and the font description must agree, since the tests rely on exact pixels and
 * widths.
 */
#include "GraphicsFixture.h"

#include "../io/DataTestSupport.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/GameModel.h"
#include "platform/display/BitmapData.h"
#include "platform/utils/Assets.h"

#include <pugixml.hpp>

namespace test {

using namespace com::vantrel;

// Each white block fills the source rectangle of a character in fontDescription. The space has a
// block too, so drawing it leaves visible pixels.
std::shared_ptr<platform::display::BitmapData> glyphImage() {
    auto image = std::make_shared<platform::display::BitmapData>(16, 8, true, 0);
    image->fillRect({0, 0, 3, 4}, 0xFFFFFFFF);
    image->fillRect({4, 0, 2, 2}, 0xFFFFFFFF);
    image->fillRect({8, 0, 2, 2}, 0xFFFFFFFF);
    image->fillRect({10, 0, 1, 1}, 0xFFFFFFFF);
    image->fillRect({14, 6, 2, 2}, 0xFFFFFFFF);
    return image;
}

// The arguments are spliced in unescaped, so extra has to be well-formed char elements. Two
// entries are edge cases: 90 has no width but advances 5, and 67 claims 10 x 10 pixels from (14,
// 6), of which only 2 x 2 lie within the 16 x 8 image.
std::string fontDescription(const std::string& spacing, int lineHeight, const std::string& extra) {
    return "<?xml version=\"1.0\"?>\n<font>\n"
           "  <info face=\"test\" size=\"6\" spacing=\"" +
           spacing +
           "\"/>\n"
           "  <common lineHeight=\"" +
           std::to_string(lineHeight) +
           "\" base=\"5\" pages=\"1\"/>\n"
           "  <pages><page id=\"0\" file=\"font.png\"/></pages>\n"
           "  <chars count=\"6\">\n"
           "    <char id=\"65\" x=\"0\" y=\"0\" width=\"3\" height=\"4\" xoffset=\"1\" yoffset=\"1\" "
           "xadvance=\"4\"/>\n"
           "    <char id=\"66\" x=\"4\" y=\"0\" width=\"2\" height=\"2\" xoffset=\"0\" yoffset=\"0\" "
           "xadvance=\"3\"/>\n"
           "    <char id=\"32\" x=\"8\" y=\"0\" width=\"2\" height=\"2\" xoffset=\"0\" yoffset=\"0\" "
           "xadvance=\"2\"/>\n"
           "    <char id=\"126\" x=\"10\" y=\"0\" width=\"1\" height=\"1\" xoffset=\"0\" yoffset=\"0\" "
           "xadvance=\"1\"/>\n"
           "    <char id=\"90\" x=\"0\" y=\"0\" width=\"0\" height=\"3\" xoffset=\"0\" yoffset=\"0\" "
           "xadvance=\"5\"/>\n"
           "    <char id=\"67\" x=\"14\" y=\"6\" width=\"10\" height=\"10\" xoffset=\"0\" yoffset=\"0\" "
           "xadvance=\"2\"/>\n" +
           extra + "  </chars>\n</font>\n";
}

// A parse error fails the test but still returns a document, never null. The caller owns it and
// must keep it alive while using its nodes.
std::unique_ptr<pugi::xml_document> parse(const std::string& text) {
    auto document = std::make_unique<pugi::xml_document>();
    EXPECT_TRUE(document->load_string(text.c_str()));
    return document;
}

void GraphicsTest::SetUp() {
    RenderFixture::SetUp();
    const std::string png = assets.str() + "/assets/graphics/default-font.png";
    assets.write("assets/graphics/default-font.fnt", fontDescription());
    // Only the first match, the advance of A, changes from 4 to 6, which tells font 7 from the
    // default font. The position is searched in the default description, so the text before it
    // must have the same length in both strings.
    assets.write(
        "assets/graphics/1x/font-7.fnt",
        fontDescription("0,0", 6).replace(fontDescription().find("xadvance=\"4\""), 12, "xadvance=\"6\""));
    assets.write("assets/graphics/default-font.png", "");
    glyphImage()->savePNG(png);
    glyphImage()->savePNG(assets.str() + "/assets/graphics/1x/font-7.png");
    // This assignment starts the manifest afresh. It ends without a comma because writeData puts
    // one before each entry it appends.
    manifest = "{\"id\":\"assets/graphics/default-font.fnt\",\"path\":\"assets/graphics/"
               "default-font.fnt\",\"type\":\"TEXT\",\"size\":0},"
               "{\"id\":\"assets/graphics/default-font.png\",\"path\":\"assets/graphics/"
               "default-font.png\",\"type\":\"IMAGE\",\"size\":0},"
               "{\"id\":\"assets/graphics/1x/font-7.fnt\",\"path\":\"assets/graphics/1x/"
               "font-7.fnt\",\"type\":\"TEXT\",\"size\":0},"
               "{\"id\":\"assets/graphics/1x/font-7.png\",\"path\":\"assets/graphics/1x/"
               "font-7.png\",\"type\":\"IMAGE\",\"size\":0}";
    // A game whose one atlas, 0, serves every scene and so is active from the start: the default font's.
    using namespace datatest;
    writeData("game.jom",
              fileWithRoot(record(
                  "JomGame",
                  {{"atlases", array({map({{"id", 0}, {"name", "everything"}, {"allScenes", true}})})}})));
    writeData("scenes.jom", fileWithRoot(listOf("JomSceneHeader", array({}))));
    writeData("resources.jom", fileWithRoot(array({})));
    writeData("behaviors.jom", fileWithRoot(listOf("JomSnippetDef", array({}))));
    // The manifest is written out here, so every writeData call has to come before it.
    loadAssets();
    Engine::IMG_BASE = "1x";
    setScale(1);
    // Resetting before the get calls makes both singletons start from this test's files, not from
    // objects left by an earlier test.
    Data::resetStatics();
    models::GameModel::resetStatics();
    Data::get();
    models::GameModel::get();
}

// Building the string from a byte range keeps zero bytes. The entry reaches the asset library only
// with the next loadAssets.
void GraphicsTest::writeData(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = "assets/data/" + name;
    assets.write(path, std::string(bytes.begin(), bytes.end()));
    manifest += ",{\"id\":\"" + path + "\",\"path\":\"" + path + "\",\"type\":\"BINARY\",\"size\":0}";
}

// The reset comes first, so that the base path and library path set after it hold when the library
// is loaded.
void GraphicsTest::loadAssets() {
    assets.write("manifest/default.json", "{\"name\":\"default\",\"assets\":[" + manifest + "]}");
    platform::utils::Assets::reset();
    platform::utils::Assets::setBasePath(assets.str() + "/");
    platform::utils::Assets::libraryPaths()["default"] = "./manifest/default.json";
    platform::utils::Assets::loadLibrary("default");
}

// Only the global changes and nothing already built is told, so tests set the scale before they
// create fonts.
void GraphicsTest::setScale(double scale) {
    Engine::SCALE = scale;
}

// The cache map and its key list are cleared together to stay in step. The base fixture was set up
// first and is torn down last.
void GraphicsTest::TearDown() {
    graphics::G::drawnStringCache().clear();
    graphics::G::drawnStringCacheKeys().clear();
    models::Font::resetStatics();
    models::GameModel::resetStatics();
    Data::resetStatics();
    platform::utils::Assets::reset();
    Engine::SCALE = 1;
    Engine::cameraX = 0;
    Engine::cameraY = 0;
    Engine::IMG_BASE = "";
    Config::resetForTests();
    RenderFixture::TearDown();
}

} // namespace test
