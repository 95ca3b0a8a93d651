/*
 * Runs the asset code against a temporary folder that stands in for the one beside the executable.
 * SetUp() writes a manifest and its files, points Assets at them and loads the default library;
 * the tests then ask for assets by id and check both the result and the trace lines. Assets and
 * the trace sink are static, so they are reset around each fixture test. Others parse a manifest
 * without files, or load the library again through the preloader.
 */
#include "platform/utils/Assets.h"

#include "platform/app/Preloader.h"
#include "platform/display/BitmapData.h"
#include "platform/media/HeadlessAudio.h"
#include "platform/media/Mixer.h"
#include "platform/media/OggWriter.h"
#include "platform/media/Sound.h"
#include "platform/utils/AssetLibrary.h"
#include "platform/utils/AssetManifest.h"
#include "platform/utils/TempDir.h"
#include "runtime/Bytes.h"
#include "runtime/Trace.h"

#include <gtest/gtest.h>

using namespace platform::utils;

namespace {

// Two pixels: opaque red, half-transparent blue.
const unsigned char twoPixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
    0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03, 0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// Some entries are meant to fail: gone.bin is listed but never written, broken.png holds four
// bytes that are no image, and escape has a path that leads out of the folder.
const char* manifestText = R"({"name":"default","assets":[
  {"id":"assets/data/game.txt","path":"assets/data/game.txt","type":"TEXT","size":5},
  {"id":"assets/graphics/two.png","path":"assets/graphics/two.png","type":"IMAGE","size":71},
  {"id":"assets/graphics/broken.png","path":"assets/graphics/broken.png","type":"IMAGE","size":4},
  {"id":"assets/sfx/sound-1.ogg","path":"assets/sfx/sound-1.ogg","type":"SOUND","size":0},
  {"id":"assets/music/sound-2.ogg","path":"assets/music/sound-2.ogg","type":"MUSIC","size":0},
  {"id":"assets/data/gone.bin","path":"assets/data/gone.bin","type":"BINARY","size":1},
  {"id":"escape","path":"../outside.txt","type":"TEXT","size":1}
]})";

// A fake executable folder with a manifest and its files, and the trace lines the test caused.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("manifest/default.json", manifestText);
        dir.write("assets/data/game.txt", "héllo");
        // The PNG contains zero bytes, so its length is given explicitly; otherwise the string
        // would end at the first of them.
        dir.write("assets/graphics/two.png",
                  std::string(reinterpret_cast<const char*>(twoPixelPng), sizeof twoPixelPng));
        dir.write("assets/graphics/broken.png", "nope");
        dir.write("secret.txt", "not an asset");
        std::string ogg;
        for (auto b : makeOggTone(0.1))
            ogg += static_cast<char>(b);
        dir.write("assets/sfx/sound-1.ogg", ogg);
        dir.write("assets/music/sound-2.ogg", ogg);

        Assets::reset();
        Assets::setBasePath(dir.str());
        Assets::libraryPaths()["default"] = "./manifest/default.json";
        // Goes in before the library loads, so that lines from loading the manifest, such as those
        // for the escape entry, are caught and then cleared. Each test thus counts only the lines
        // it causes itself.
        runtime::setTraceSink([this](const std::string& line) { traced.push_back(line); });
        library = Assets::loadLibrary("default");
        traced.clear();
    }
    void TearDown() override {
        runtime::setTraceSink({});
        Assets::reset();
    }

    TempDir dir;
    std::shared_ptr<AssetLibrary> library;
    std::vector<std::string> traced;
};

} // namespace

TEST_F(AssetsTest, ReadsBytesTextAndImagesByIdFromTheExecutablesFolder) {
    EXPECT_EQ(Assets::getLibrary("default"), library);
    auto text = Assets::getText("assets/data/game.txt");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "héllo");
    // The é takes two bytes in UTF-8, making six for five letters. The manifest says 5, so the
    // length comes from the file and not from the listed size.
    EXPECT_EQ(Assets::getBytes("assets/data/game.txt")->length(), 6);

    auto bitmap = Assets::getBitmapData("assets/graphics/two.png");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 2);
    // Pixels read as alpha, red, green, blue from the top byte down: 0x80 in the second pixel is
    // its half transparency.
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(bitmap->getPixel32(1, 0), 0x800000FFu);
    EXPECT_EQ(Assets::getPath("assets/music/sound-2.ogg"), dir.str() + "/assets/music/sound-2.ogg");
    EXPECT_TRUE(traced.empty());
}

TEST_F(AssetsTest, MissingOrForbiddenIdsGiveNullAndOneTraceLine) {
    struct Case {
        std::string id;
        std::string because;
        bool listed = false; // exists() asks only the manifest
    };
    // secret.txt does exist in the folder, so its null result comes from the manifest lookup and
    // not from a missing file. The id with a zero byte would match game.txt if the lookup stopped
    // at the zero. The escape entry counts as unlisted because parsing left it out.
    const Case cases[] = {
        {"assets/data/none.txt", "not in the manifest"},
        {"secret.txt", "not in the manifest"},
        {"../secret.txt", "not in the manifest"},
        {"assets/../secret.txt", "not in the manifest"},
        {"/etc/passwd", "not in the manifest"},
        {"assets\\data\\game.txt", "not in the manifest"},
        {std::string("assets/data/game.txt\0x", 22), "not in the manifest"},
        {"escape", "not in the manifest"},
        {"assets/data/gone.bin", "cannot read", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Only getBytes() is held to exactly one line; whatever the later calls in the loop trace
        // is cleared here for the next case.
        traced.clear();
        EXPECT_EQ(Assets::getBytes(c.id), nullptr);
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_NE(traced[0].find(c.because), std::string::npos) << traced[0];
        EXPECT_FALSE(Assets::getText(c.id).has_value());
        EXPECT_EQ(Assets::getBitmapData(c.id), nullptr);
        EXPECT_EQ(Assets::exists(c.id), c.listed);
    }
}

TEST_F(AssetsTest, AnUndecodableImageGivesNullAndOneTraceLine) {
    EXPECT_EQ(Assets::getBitmapData("assets/graphics/broken.png"), nullptr);
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find("asset 'assets/graphics/broken.png': not a decodable image"), std::string::npos);
    EXPECT_EQ(Assets::getBitmapData("assets/data/game.txt", false), nullptr);
}

TEST_F(AssetsTest, TheCacheSharesOneBitmapAndIsUntouchedWithoutIt) {
    // The uncached load comes first, to show that it does not fill the cache: the cached call
    // after it yields a different bitmap.
    auto fresh = Assets::getBitmapData("assets/graphics/two.png", false);
    auto cached = Assets::getBitmapData("assets/graphics/two.png", true);
    EXPECT_NE(fresh, cached);
    EXPECT_EQ(Assets::getBitmapData("assets/graphics/two.png", true), cached);
    EXPECT_NE(Assets::getBitmapData("assets/graphics/two.png", false), cached);

    // Empties the cache so that the preloaded image has to be loaded anew; the result, 1, is the
    // number of images loaded.
    library->clearCache();
    library->preload["assets/graphics/two.png"] = true;
    EXPECT_EQ(library->loadPreloaded(), 1);
    EXPECT_EQ(Assets::getBitmapData("assets/graphics/two.png"),
              Assets::getBitmapData("assets/graphics/two.png"));
}

TEST_F(AssetsTest, ExistsChecksTheManifestAndType) {
    EXPECT_TRUE(Assets::exists("assets/data/game.txt"));
    EXPECT_TRUE(Assets::exists("assets/data/game.txt", AssetType::TEXT));
    EXPECT_FALSE(Assets::exists("assets/data/game.txt", AssetType::IMAGE));
    // Listed but absent on disk: exists() does not open the file, and so traces nothing.
    EXPECT_TRUE(Assets::exists("assets/data/gone.bin"));
    // The part before the colon names the library to look in.
    EXPECT_TRUE(Assets::exists("default:assets/data/game.txt"));
    EXPECT_TRUE(traced.empty());
}

TEST_F(AssetsTest, SoundsAndMusicLoadThroughTheLibrary) {
    useHeadlessAudio();
    platform::media::Mixer::setClockDriven(true);
    platform::media::Mixer::open();
    // Setting up audio may trace lines of its own; the count at the end is for the missing sound
    // alone.
    traced.clear();
    auto sound = Assets::getSound("assets/sfx/sound-1.ogg", false);
    ASSERT_NE(sound, nullptr);
    // A tone of 0.1 s, with the length given in milliseconds.
    EXPECT_DOUBLE_EQ(sound->length(), 100.0);
    EXPECT_NE(Assets::getSound("assets/sfx/sound-1.ogg", false), sound);
    auto cached = Assets::getSound("assets/sfx/sound-1.ogg", true);
    EXPECT_EQ(Assets::getSound("assets/sfx/sound-1.ogg", true), cached);
    auto music = Assets::getMusic("assets/music/sound-2.ogg");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->streaming());
    EXPECT_EQ(Assets::getSound("assets/sfx/none.ogg"), nullptr);
    EXPECT_EQ(traced.size(), 1u);
    // Withdraws the setting made above, which is static and would otherwise stay in force for
    // later tests.
    platform::media::Mixer::setClockDriven(std::nullopt);
}

TEST_F(AssetsTest, AMissingOrBrokenManifestGivesAnEmptyLibrary) {
    Assets::libraryPaths()["other"] = "manifest/none.json";
    auto empty = Assets::loadLibrary("other");
    // A manifest that cannot be read still gives a library, only an empty one; null from
    // getLibrary() is kept for names that were never loaded.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->list().empty());
    EXPECT_EQ(traced.size(), 1u);

    dir.write("manifest/broken.json", R"({"name":"x","assets":[{"id":)");
    Assets::libraryPaths()["broken"] = "manifest/broken.json";
    EXPECT_TRUE(Assets::loadLibrary("broken")->list().empty());
    EXPECT_EQ(traced.size(), 2u);
    EXPECT_EQ(Assets::getLibrary("nothing"), nullptr);
}

TEST(AssetManifestTest, LeavesOutEntriesThatCouldLeaveTheAssetFolder) {
    std::vector<std::string> traced;
    runtime::setTraceSink([&](const std::string& line) { traced.push_back(line); });
    auto manifest = AssetManifest::parse(R"({"assets":[
        {"id":"ok","path":"assets/ok.txt","type":"TEXT","size":2},
        {"id":"up","path":"../up.txt"},
        {"id":"abs","path":"/etc/passwd"},
        {"id":"nopath"},
        {"id":"odd","path":"assets/odd.bin","type":"FONT"}]})",
                                         "test");
    // The sink refers to a local vector, so it is removed before the test can end, including by
    // the assertions below.
    runtime::setTraceSink({});
    ASSERT_NE(manifest, nullptr);
    ASSERT_EQ(manifest->assets().size(), 2u);
    EXPECT_EQ(manifest->assets()[0].type, AssetType::TEXT);
    EXPECT_EQ(manifest->assets()[0].size, 2);
    // An unknown type does not drop an entry; it is kept as BINARY. The three entries with no path
    // or an unsuitable one are left out.
    EXPECT_EQ(manifest->assets()[1].type, AssetType::BINARY);
    EXPECT_EQ(traced.size(), 4u);
    // A document whose top level is not an object fails as a whole, unlike a bad entry, which
    // costs only itself.
    EXPECT_EQ(AssetManifest::parse("[1,2]", "array"), nullptr);
}

TEST_F(AssetsTest, ThePreloaderLoadsNamedLibraries) {
    // Undoes the library that SetUp() loaded, so that finding it at the end proves the preloader's
    // work. The base and library paths are then set again.
    Assets::reset();
    Assets::setBasePath(dir.str());
    Assets::libraryPaths()["default"] = "./manifest/default.json";
    EXPECT_EQ(Assets::getLibrary("default"), nullptr);

    platform::app::Preloader preloader;
    std::vector<std::pair<int, int>> progress;
    int completed = 0;
    preloader.onProgress.add([&](int loaded, int total) { progress.emplace_back(loaded, total); });
    preloader.onComplete.add([&] { ++completed; });
    preloader.setLoader(&Assets::runPreloader);
    preloader.addLibraryName("default");
    preloader.load();
    preloader.run();

    EXPECT_EQ(completed, 1);
    // One library was named, so progress starts at 0 of 1 and ends at 1 of 1.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
    ASSERT_NE(Assets::getLibrary("default"), nullptr);
    EXPECT_TRUE(Assets::exists("assets/data/game.txt"));
}
