/*
 * Checks how Utils finds text, bytes and images, both in the data built into the program and in
 * files on disk. The embedded lookups are compared with the fixture files, read here by a plain
 * helper, so Utils is not checked against itself. The two sources report a missing item
 * differently, by an empty optional or null in one case and often by an empty value in the other,
 * and the tests pin both.
 */
#include "com/vantrel/utils/Utils.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "runtime/Bytes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using com::vantrel::utils::Utils;

namespace {

// VANTREL_FIXTURES has to be defined by the build as a path without a trailing slash.
const std::string fixtures = std::string(VANTREL_FIXTURES) + "/vantrel/utils/";

std::string readFile(const std::string& path) {
    // Binary mode keeps line endings as stored, which the exact comparison with the embedded text
    // needs.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(UtilsResources, FlatNames) {
    EXPECT_EQ(Utils::getFlatName("config/game-config.json"), "config_game_config_json");
    EXPECT_EQ(Utils::getFlatName("PlainName_1"), "PlainName_1");
    // Slash, dash and dot all turn into an underscore, so different paths can share one flat name.
    EXPECT_EQ(Utils::getFlatName("a-b.c/d"), "a_b_c_d");
}

TEST(UtilsResources, EmbeddedTextIsFoundByPathExactly) {
    const std::optional<std::string> config = Utils::getConfigText("config/game-config.json");
    ASSERT_TRUE(config);
    EXPECT_EQ(*config, readFile(fixtures + "config/game-config.json"));
    EXPECT_NE(config->find("\n  \"stageHeight\": 140,\n"), std::string::npos);
    // Two letters of two UTF-8 bytes each around a plain t, showing that the text is passed on
    // without conversion.
    EXPECT_NE(config->find("\xc3\xa9t\xc3\xa9"), std::string::npos);
    EXPECT_EQ(Utils::getConfigText("config/preloadPaths.txt"),
              "assets/graphics/IMG_BASE/sprite-1-0.png\nassets/data/game.jom\n");
    // An empty entry is present and holds "", which differs from the absent entries below.
    EXPECT_EQ(Utils::getConfigText("config/empty.txt"), "");
    EXPECT_FALSE(Utils::getConfigText("Config/game-config.json"));
    EXPECT_FALSE(Utils::getConfigText("config/missing.json"));
}

TEST(UtilsResources, EmbeddedBytesAreFreshCopies) {
    const auto first = Utils::getConfigBytes("config/preloadPaths.txt");
    const auto second = Utils::getConfigBytes("config/preloadPaths.txt");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // The write must reach neither the other copy nor the embedded data, so a third fetch is made
    // afterwards.
    first->set(0, 'X');
    EXPECT_EQ(second->get(0), 'a');
    EXPECT_EQ(Utils::getConfigBytes("config/preloadPaths.txt")->get(0), 'a');
    EXPECT_EQ(Utils::getConfigBytes("nothing"), nullptr);
}

TEST(UtilsResources, EmbeddedImagesBecomeBitmaps) {
    const auto future = Utils::getConfigBitmap("config/tiny-image.png");
    // The future is already finished on return, so its value can be read without waiting.
    ASSERT_TRUE(future.isComplete());
    const auto& bitmap = future.value();
    ASSERT_TRUE(bitmap && bitmap->bitmapData());
    EXPECT_EQ(bitmap->bitmapData()->width(), 2);
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(0, 0), 0xffff0000u);
    // Pixels are read as ARGB; this one has alpha 0x80 and so also covers partial transparency.
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(1, 0), 0x800000ffu);

    const auto missing = Utils::getConfigBitmap("config/none.png");
    ASSERT_TRUE(missing.isComplete());
    EXPECT_EQ(missing.value(), nullptr);
    // Bytes that exist but are no image give the same finished future with null as a missing
    // entry.
    const auto notAnImage = Utils::getConfigBitmap("config/preloadPaths.txt");
    ASSERT_TRUE(notAnImage.isComplete());
    EXPECT_EQ(notAnImage.value(), nullptr);
}

TEST(UtilsResources, NoAssetClassesAreRegistered) {
    EXPECT_EQ(Utils::getAssetClass("assets/graphics/sprite.png"), nullptr);
}

TEST(UtilsResources, FilesBesideTheExecutable) {
    EXPECT_EQ(Utils::loadText(fixtures + "config/preloadPaths.txt"),
              "assets/graphics/IMG_BASE/sprite-1-0.png\nassets/data/game.jom\n");
    EXPECT_EQ(Utils::loadText(fixtures + "config/empty.txt"), "");
    // A missing file reads like an empty one, so callers of loadText cannot tell the two apart.
    EXPECT_EQ(Utils::loadText(fixtures + "config/missing.txt"), "");
    const auto bytes = Utils::loadBytes(fixtures + "missing.bin");
    // Missing bytes give an empty object and not null, while a missing image below gives null.
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->length(), 0);
    EXPECT_EQ(Utils::loadBitmapData(fixtures + "missing.png"), nullptr);
    EXPECT_EQ(Utils::loadBitmapData(fixtures + "config/preloadPaths.txt"), nullptr);
}

TEST(UtilsResources, SavedImagesReadBackTheSame) {
    const auto image = Utils::loadBitmapData(fixtures + "config/tiny-image.png");
    ASSERT_TRUE(image);
    const std::string path = (std::filesystem::temp_directory_path() / "vantrel-utils-saved.png").string();
    Utils::saveImage(*image, path);
    const auto back = Utils::loadBitmapData(path);
    // Removed before the assertions, so a failed one does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 2);
    EXPECT_EQ(back->height(), 1);
    EXPECT_EQ(back->getPixel32(0, 0), image->getPixel32(0, 0));
    EXPECT_EQ(back->getPixel32(1, 0), image->getPixel32(1, 0));
    // /dev/null is not a folder, so nothing can be created below it and the failure must reach the
    // caller.
    EXPECT_THROW(Utils::saveImage(*image, "/dev/null/none/out.png"), std::runtime_error);
}
