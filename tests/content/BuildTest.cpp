// The pipeline itself: deterministic, incremental, its stand-ins, and every fault it must refuse.
#include "build-content/PixelArt.h"
#include "build-content/Synth.h"
#include "content/ContentTestSupport.h"
#include "content/EngineFont.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace contenttest;

// Matches whole strings, so a caller must give a summary entry exactly as the build writes it,
// such as a path relative to the output folder with forward slashes.
bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Builds the same sources into two different folders, so bytes that depended on the output path or
// on a previous run would show up as a difference between the trees.
TEST(ContentBuild, TwoCleanBuildsGiveTheSameBytesAndTheFullTree) {
    fs::path a = freshFolder("a"), b = freshFolder("b");
    auto first = build(contentSources, a.string());
    // A failed build ends the test here, since comparing half-written trees would only bury the
    // real errors, which are streamed into the failure text.
    ASSERT_EQ(first.status, 0) << first.errors();
    auto second = build(contentSources, b.string());
    ASSERT_EQ(second.status, 0) << second.errors();
    auto treeA = treeOf(a), treeB = treeOf(b);
    // Equal sizes plus the check below that each path of the first tree is in the second prove
    // that both hold the same set of paths. Without this line an extra file in the second tree
    // would pass unnoticed.
    ASSERT_EQ(treeA.size(), treeB.size());
    // The count test must come before the index: operator[] on a map inserts an empty entry for a
    // missing path, and short-circuiting prevents that.
    for (const auto& [path, bytes] : treeA)
        EXPECT_TRUE(treeB.count(path) && treeB[path] == bytes) << path;
    // A sample from each family of outputs. No scales are passed to these builds, so finding both
    // 1x and 4x files also pins the default scales.
    for (const char* path :
         {"assets/data/game.jom", "assets/data/scenes.jom", "assets/data/resources.jom",
          "assets/data/behaviors.jom", "assets/data/scene-0.jom", "assets/data/scene-0.scn",
          "assets/graphics/default-font.fnt", "assets/graphics/default-font.png",
          "assets/graphics/1x/font-13.fnt", "assets/graphics/4x/font-170.png",
          "assets/graphics/1x/background-62-3.png", "assets/graphics/4x/sprite-1023-0.png",
          "assets/sfx/sound-200.ogg", "assets/sfx/sound-228.ogg", "assets/music/sound-304.ogg",
          "manifest/default.json", "config/preloadPaths.txt"})
        EXPECT_TRUE(treeA.count(path)) << path;
    // No output names the build folder or the host.
    for (const auto& [path, bytes] : treeA) {
        // Binary files are searched as well. A string built from iterators keeps embedded zero
        // bytes, so the search covers the whole file and does not stop at the first zero.
        std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.find(a.string()), std::string::npos) << path;
    }
    auto manifest = nlohmann::json::parse(readText((a / "manifest/default.json").string()));
    EXPECT_EQ(manifest["name"], "default");
    // rfind with position 0 can match only at the start, which makes it a prefix test. Files under
    // manifest/ and config/ are left out of the count, so the manifest must have one entry per
    // file under assets/.
    std::size_t assets =
        std::count_if(treeA.begin(), treeA.end(), [](auto& e) { return e.first.rfind("assets/", 0) == 0; });
    EXPECT_EQ(manifest["assets"].size(), assets);
}

// Four builds share one output folder, and each is judged against what the one before it left
// there. The steps therefore depend on their order: the sound build must not rewrite the ring's
// sheets, although the ring's edit is still in the sources.
TEST(ContentBuild, AnUnchangedBuildTouchesNothingAndAChangeRewritesOnlyItsOwnFiles) {
    fs::path folder = freshFolder("incremental");
    // The test edits its sources, so it works on a copy and leaves the real content alone.
    std::string sources = copySources(contentSources, folder);
    std::string out = (folder / "out").string();
    ASSERT_EQ(build(sources, out).status, 0);
    auto before = modified(out + "/assets/data/resources.jom");
    // Gives a rewrite a visibly later time. Without the pause, a file rewritten within one tick of
    // the file clock could keep the same stamp and look untouched.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    auto unchanged = build(sources, out);
    ASSERT_EQ(unchanged.status, 0) << unchanged.errors();
    EXPECT_TRUE(unchanged.summary.written.empty());
    EXPECT_EQ(modified(out + "/assets/data/resources.jom"), before);

    // A pixel of the ring changes colour: its two sheets, nothing else.
    std::string ring = sources + "/art/sprites/Ring.txt";
    std::string art = readText(ring);
    // "frame\n" is 6 characters long, so the offset lands on the first character of the row below
    // it. The art file must contain such a line.
    auto pixel = art.find("frame\n") + 6; // the first pixel of the first frame
    // Swapping between '.' and 'k' changes the pixel whatever it was, and replacing one character
    // by one keeps the row width valid.
    art[pixel] = art[pixel] == '.' ? 'k' : '.';
    writeText(ring, art);
    auto sprite = build(sources, out);
    ASSERT_EQ(sprite.status, 0) << sprite.errors();
    // The loop sets the upper limit: nothing outside these four paths may be written, but none of
    // them is demanded. The check after it supplies the lower limit, because an empty list would
    // pass the loop.
    for (const auto& path : sprite.summary.written)
        EXPECT_TRUE(path == "assets/graphics/1x/sprite-1005-0.png" ||
                    path == "assets/graphics/4x/sprite-1005-0.png" || path == "assets/data/resources.jom" ||
                    path == "manifest/default.json")
            << path;
    EXPECT_TRUE(contains(sprite.summary.written, "assets/graphics/4x/sprite-1005-0.png"));

    // A recipe changes: that sound is encoded again, and no other.
    std::string recipe = sources + "/sounds/bubble1.json";
    std::string text = readText(recipe);
    // The search text, with its quotes, colon and space, is 13 characters, so the digit goes
    // directly in front of the number: 440, for example, would become 1440. Only the first
    // frequency in the recipe is altered.
    text.insert(text.find("\"frequency\": ") + 13, "1"); // a tone a thousand Hz higher
    writeText(recipe, text);
    auto sound = build(sources, out);
    ASSERT_EQ(sound.status, 0) << sound.errors();
    // Stricter than the sprite case: resources.jom is not allowed here, so a changed recipe must
    // leave the resource data as it was.
    for (const auto& path : sound.summary.written)
        EXPECT_TRUE(path == "assets/sfx/sound-200.ogg" || path == "manifest/default.json") << path;
    EXPECT_TRUE(contains(sound.summary.written, "assets/sfx/sound-200.ogg"));
}

// The third argument of build lists the scales and the fourth turns strict on. One scale is enough
// here, as the test looks at the summary and the status and not at the images.
TEST(ContentBuild, StandInsAreCountedPerKindAndStrictRefusesThem) {
    fs::path folder = freshFolder("standins");
    // The game's own content has a source for everything, so strict passes on it.
    auto game = build(contentSources, (folder / "game").string(), {"1x"}, true);
    ASSERT_EQ(game.status, 0) << game.errors();
    EXPECT_TRUE(game.summary.standIns.empty());
    // The small fixture without its sprite art: its sprite becomes a stand-in, counted, and strict refuses.
    fs::path partial = folder / "partial-sources";
    fs::copy(minimalSources, partial, fs::copy_options::recursive);
    fs::remove_all(partial / "art" / "sprites");
    auto loose = build(partial.string(), (folder / "loose").string(), {"1x"});
    ASSERT_EQ(loose.status, 0) << loose.errors();
    // Must be an ASSERT, because at() on the next line throws if the kind is missing.
    ASSERT_TRUE(loose.summary.standIns.count("sprite"));
    EXPECT_TRUE(contains(loose.summary.standIns.at("sprite"), "Blob"));
    EXPECT_FALSE(loose.summary.standIns.count("sound"));
    // Same sources and scale as the loose build, so the strict flag alone accounts for the
    // refusal. The separate output folder keeps the loose build's files out of it.
    auto strict = build(partial.string(), (folder / "strict").string(), {"1x"}, true);
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.errors().find("stand-in"), std::string::npos);
}

// Calls the two generators directly, without a build. The second argument is the wanted length in
// seconds, and effects must come out mono and music stereo. At 44100 Hz, the rate implied by the
// 22050 Hz limit in the table below, the tolerance of 1e-4 s is about four samples.
TEST(ContentBuild, StandInSoundsHaveTheCataloguesLengths) {
    content::Audio effect = content::standInEffect(207, 0.15);
    EXPECT_EQ(effect.channels, 1);
    EXPECT_NEAR(effect.seconds(), 0.15, 1e-4);
    content::Audio music = content::standInMusic(303, 60);
    EXPECT_EQ(music.channels, 2);
    EXPECT_NEAR(music.seconds(), 60, 1e-4);
}

// One fault per row: the file replaced, the position the error names and a piece of its message.
struct BadInput {
    // Used both as the trace label and as the name of the case's folder, so it must be unique in
    // the table and valid as a folder name.
    const char* name;
    // Relative to the root of the sources. It usually names a fixture file to replace, but may be
    // a new one, as with Blobb.txt.
    const char* file;
    // The whole new content, not a patch. The row keeps a bare pointer, so the text must outlive
    // the table.
    const char* text;
    // Searched for as a substring, in the form file:line:column. Rows that end after the line
    // accept any column. Where a JSON column is given it is that of the value, not the key: in `
    // "colour": 3,` the 3 stands in column 12.
    const char* where;
    const char* message;
};

// Deeper than any reader's stack.
const std::string deepJson = "{\n\"groups\": " + std::string(100000, '[') + std::string(100000, ']') + "}\n";

// Must stay below deepJson: objects in one file are constructed in order, and a row reads its
// c_str() during initialisation. Some rows lean on fixture values they do not show. Font ID 1003
// collides because actor type Blob has ID 3 and its sprite 1003. In "C4 . E4" the third entry
// starts at step 2, while a pattern of 2 steps has only steps 0 and 1.
const BadInput badInputs[] = {
    {"malformed JSON", "data/game.json", "{\n  \"groups\": [,]\n}\n",
     "content/data/game.json:2:", "malformed JSON"},
    {"nested too deep", "data/game.json", deepJson.c_str(),
     "content/data/game.json:2:", "nested deeper than 512"},
    {"number beyond a double", "data/game.json", "{\n  \"groups\": [1e3087]\n}\n",
     "content/data/game.json:2:", "number overflow parsing '1e3087'"},
    {"no glyphs", "fonts/glyphs.txt", "", "glyphs.txt:1:1", "defines no glyph"},
    {"advance beyond an int", "fonts/glyphs.txt", "glyph A 99999999999\n###\n",
     "glyphs.txt:1:", "is not a whole number up to 1024"},
    {"character beyond Unicode", "fonts/glyphs.txt", "glyph U+FFFFFFFFFFFF 3\n###\n",
     "glyphs.txt:1:", "not a character"},
    {"unknown field", "data/resources/actors/Blob.json",
     "{\n \"id\": 3, \"name\": \"Blob\",\n \"colour\": 3,\n \"animations\": [{\"name\": \"idle\", "
     "\"frames\": 2, "
     "\"size\": [4, 3]}, {\"name\": \"pop\", \"size\": [2, 2]}]\n}\n",
     "Blob.json:3:12", "no field 'colour'"},
    {"wrong kind", "data/resources/actors/Blob.json",
     "{\n \"id\": 3, \"name\": \"Blob\",\n \"groupID\": \"five\",\n \"animations\": [{\"name\": \"idle\", "
     "\"frames\": "
     "2, \"size\": [4, 3]}, {\"name\": \"pop\", \"size\": [2, 2]}]\n}\n",
     "Blob.json:3:13", "groupID"},
    {"unknown behaviour", "data/resources/actors/Blob.json",
     "{\n \"id\": 3, \"name\": \"Blob\",\n \"eventSnippetID\": \"Nope\",\n \"animations\": [{\"name\": "
     "\"idle\", "
     "\"frames\": 2, \"size\": [4, 3]}, {\"name\": \"pop\", \"size\": [2, 2]}]\n}\n",
     "Blob.json:3:20", "no behaviour named 'Nope'"},
    {"unknown background", "data/scenes/scene-0.json",
     "{\"id\": 0, \"name\": \"Pond\",\n \"layers\": [\n  {\"$type\": \"JomImageBackground\", \"id\": 1, "
     "\"name\": "
     "\"W\", \"resourceID\": \"Mud\"}]}\n",
     "scene-0.json:3:", "no background named 'Mud'"},
    {"unknown layer", "data/scenes/scene-0.json",
     "{\"id\": 0, \"name\": \"Pond\",\n \"actorInstances\": [\n  {\"aid\": 0, \"id\": \"Blob\", \"z\": "
     "\"Nowhere\"}]}\n",
     "scene-0.json:3:", "no layer named 'Nowhere'"},
    {"unknown actor type", "data/scenes/scene-0.json",
     "{\"id\": 0, \"name\": \"Pond\",\n \"layers\": [{\"$type\": \"JomInteractiveLayer\", \"id\": 0, "
     "\"name\": "
     "\"Play\"}],\n \"actorInstances\": [{\"aid\": 0, \"id\": \"Ghost\", \"z\": \"Play\"}]}\n",
     "scene-0.json:3:", "no actor type named 'Ghost'"},
    {"unknown sound field", "data/resources/sounds.json",
     "{\"sounds\": [\n {\"id\": 20, \"name\": \"click\", \"stream\": false, \"loudness\": 3},\n {\"id\": 21, "
     "\"name\": \"Tune\", \"stream\": true}]}\n",
     "sounds.json:2:", "loudness"},
    {"duplicate ID", "data/resources/sounds.json",
     "{\"sounds\": [\n {\"id\": 20, \"name\": \"click\"},\n {\"id\": 3, \"name\": \"Tune\", \"stream\": "
     "true}]}\n",
     "sounds.json:3:", "resource ID 3 of sound 'Tune' is taken by actor type 'Blob'"},
    {"sprite ID collision", "data/resources/fonts.json",
     "{\"fonts\": [\n {\"id\": 1003, \"name\": \"Plain\", \"fill\": \"#FFFFFFFF\", \"outline\": "
     "\"#000000FF\"}]}\n",
     "fonts.json:2:", "taken by sprite 'Blob'"},
    {"name used twice", "data/resources/sounds.json",
     "{\"sounds\": [\n {\"id\": 20, \"name\": \"click\"},\n {\"id\": 21, \"name\": \"click\", \"stream\": "
     "true}]}\n",
     "sounds.json:3:", "sound name 'click' is used twice"},
    {"row too wide", "art/sprites/Blob.txt",
     "sprite 2 2\nanimation idle\ndurations 100\nframe\nkkk\nkk\nanimation pop\nsize 2 2\ndurations "
     "50\nframe\nkk\nkk\n",
     "Blob.txt:5:3", "a row of 3 characters"},
    {"frame too short", "art/sprites/Blob.txt",
     "sprite 2 2\nanimation idle\ndurations 100\nframe\nkk\nanimation pop\nsize 2 2\ndurations "
     "50\nframe\nkk\nkk\n",
     "Blob.txt:4:", "has 1 rows; the frame is 2 high"},
    {"colour not in the palette", "art/sprites/Blob.txt",
     "sprite 2 2\nanimation idle\ndurations 100\nframe\nkk\nkZ\nanimation pop\nsize 2 2\ndurations "
     "50\nframe\nkk\nkk\n",
     "Blob.txt:6:2", "'Z' is not in the palette"},
    {"animation without frames", "art/sprites/Blob.txt",
     "sprite 2 2\nanimation idle\ndurations\nanimation pop\nsize 2 2\ndurations 50\nframe\nkk\nkk\n",
     "Blob.txt:2:", "has no frames"},
    {"durations for another frame count", "art/sprites/Blob.txt",
     "sprite 2 2\nanimation idle\ndurations 100 100\nframe\nkk\nkk\nanimation pop\nsize 2 2\ndurations "
     "50\nframe\nkk\nkk\n",
     "Blob.txt:2:", "2 durations for 1 frames"},
    {"shape outside the frame", "art/sprites/Blob.txt",
     "sprite 2 2\nanimation idle\ndurations 100\nshape box 1 1 4 4\nframe\nkk\nkk\nanimation pop\nsize 2 "
     "2\ndurations "
     "50\nframe\nkk\nkk\n",
     "Blob.txt:4:", "outside the 2 x 2 frame"},
    {"another palette", "art/sprites/Blob.txt", "palette mine.txt\nsprite 2 2\n", "Blob.txt:1:1",
     "the shared one"},
    {"art that no actor type has", "art/sprites/Blobb.txt", "sprite 2 2\n", "content/art/sprites/Blobb.txt",
     "no sprite is named 'Blobb'"},
    {"polygon of two points", "art/sprites/Blob.txt",
     "sprite 2 2\nanimation idle\ndurations 100\nshape polygon 0 0 1 1 0 0\nframe\nkk\nkk\n",
     "Blob.txt:4:", "three or more distinct points"},
    {"concave polygon", "art/sprites/Blob.txt",
     "sprite 4 4\nanimation idle\ndurations 100\nshape polygon 0 0 4 0 2 1 4 4 0 "
     "4\nframe\nkkkk\nkkkk\nkkkk\nkkkk\n",
     "Blob.txt:4:", "not convex"},
    {"glyph taller than the line", "fonts/glyphs.txt", "lineHeight 2\nglyph A 3\n###\n###\n###\n",
     "glyphs.txt:2:", "3 rows tall"},
    {"glyph twice", "fonts/glyphs.txt", "glyph A 3\n###\nglyph A 2\n##\n",
     "glyphs.txt:3:", "has a glyph already"},
    {"advance below 1", "fonts/glyphs.txt", "glyph A 0\n###\n", "glyphs.txt:1:", "below 1"},
    {"negative length", "sounds/click.json", "{\"length\": -1, \"layers\": [{\"wave\": \"sine\"}]}",
     "click.json:1:12", "length above 0"},
    {"frequency above half the rate", "sounds/click.json",
     "{\"length\": 0.1,\n \"layers\": [{\"wave\": \"sine\", \"frequency\": 30000}]}",
     "click.json:2:", "22050"},
    {"envelope longer than the sound", "sounds/click.json",
     "{\"length\": 0.1,\n \"layers\": [{\"envelope\": {\"attack\": 0.2}}]}",
     "click.json:2:", "envelope is longer than the sound"},
    {"silence", "sounds/click.json", "{\"length\": 0.1, \"layers\": [{\"gain\": 0.0001}]}", "click.json:1:1",
     "silent"},
    {"note outside its pattern", "music/Tune.json",
     "{\"instruments\": {\"a\": {}},\n \"patterns\": {\"p\": {\"steps\": 2, \"tracks\": {\"a\": \"C4 . "
     "E4\"}}},\n "
     "\"order\": [\"p\"]}",
     "Tune.json:2:", "starts outside its pattern"},
    {"list or map value without a value", "data/resources/actors/Blob.json",
     "{\n \"id\": 3, \"name\": \"Blob\",\n \"snippets\": [{\"id\": \"Wobble\", \"properties\": {\"_table\": "
     "null}}],\n "
     "\"animations\": [{\"name\": \"idle\", \"frames\": 2, \"size\": [4, 3]}, {\"name\": \"pop\", \"size\": "
     "[2, 2]}]\n}\n",
     "Blob.json:3:", "empties a list or map"},
    {"values for an event sheet", "data/resources/actors/Blob.json",
     "{\n \"id\": 3, \"name\": \"Blob\",\n \"snippets\": [{\"id\": \"BlobEvents\", \"properties\": {\"_x\": "
     "1}}],\n "
     "\"animations\": [{\"name\": \"idle\", \"frames\": 2, \"size\": [4, 3]}, {\"name\": \"pop\", \"size\": "
     "[2, 2]}]\n}\n",
     "Blob.json:3:", "no attribute '_x'"},
    {"art unlike the declaration", "data/resources/actors/Blob.json",
     "{\n \"id\": 3, \"name\": \"Blob\",\n \"animations\": [{\"name\": \"idle\", \"frames\": 3, \"size\": "
     "[4, 3]}, "
     "{\"name\": \"pop\", \"size\": [2, 2]}]\n}\n",
     "Blob.txt:2:", "differs from the declared 'idle'"},
};

// One good build fills the output folder, then each row's faulty build is aimed at that same
// folder and must leave its files byte for byte as they were. Checks inside the loop are EXPECTs,
// so one failing row does not hide the rest.
TEST(ContentBadInput, EachFaultNamesItsFileAndLineAndLeavesThePreviousOutputs) {
    fs::path folder = freshFolder("bad");
    std::string pristine = copySources(minimalSources, folder / "pristine");
    std::string out = (folder / "out").string();
    // If this build failed, there would be no previous outputs to protect and the comparison in
    // the loop would mean nothing.
    ASSERT_EQ(build(pristine, out, {"1x"}).status, 0);
    auto outputs = treeOf(out);
    for (const BadInput& row : badInputs) {
        SCOPED_TRACE(row.name);
        fs::path caseFolder = folder / "cases" / row.name;
        // Each row starts from the unspoilt copy, so faults do not pile up from one row to the
        // next.
        std::string sources = copySources(pristine, caseFolder);
        writeText(sources + "/" + row.file, row.text);
        auto result = build(sources, out, {"1x"});
        EXPECT_EQ(result.status, 1);
        std::string errors = result.errors();
        EXPECT_NE(errors.find(row.where), std::string::npos) << errors;
        EXPECT_NE(errors.find(row.message), std::string::npos) << errors;
        // Compares paths and contents, so added, removed and altered files all count. The folder
        // is not restored between rows: a row that spoils it makes the later ones fail here too,
        // so look at the first failure.
        EXPECT_EQ(treeOf(out), outputs);
    }
}

// The same source folder is used for both builds, and the faults of the first are still there
// during the second.
TEST(ContentBadInput, EveryErrorOfARunIsListedUpToFifty) {
    fs::path folder = freshFolder("many");
    std::string sources = copySources(minimalSources, folder);
    // Two faults in two files are both listed.
    writeText(sources + "/sounds/click.json", "{\"length\": -1, \"layers\": []}");
    // An advance of 0 is below the minimum of 1. With the negative length above, this puts a fault
    // in two unrelated readers, so the build must carry on past the first one it meets.
    writeText(sources + "/fonts/glyphs.txt", "glyph A 0\n#\n");
    auto two = build(sources, (folder / "out").string(), {"1x"});
    EXPECT_EQ(two.status, 1);
    EXPECT_NE(two.errors().find("click.json"), std::string::npos) << two.errors();
    EXPECT_NE(two.errors().find("glyphs.txt"), std::string::npos) << two.errors();
    // Sixty faults: fifty are listed, then a note.
    std::string palette;
    // Each line is a fault of its own, which takes the run well past the limit even without the
    // two faults left from before.
    for (int i = 0; i < 60; ++i)
        palette += "k nocolour\n";
    writeText(sources + "/art/palette.txt", palette);
    auto many = build(sources, (folder / "out").string(), {"1x"});
    EXPECT_EQ(many.status, 1);
    // 50 listed errors plus the closing note. The note counts as an entry and must be the last
    // one.
    EXPECT_EQ(many.summary.errors.size(), 51u);
    EXPECT_EQ(many.summary.errors.back(), "too many errors; the rest are not listed");
}

// Reads the outputs back and compares them with values known from the small fixture, so a change
// to the fixture's art, glyphs or song must be matched by the numbers here.
TEST(ContentSources, TheMinimalFixtureBuildsItsOwnFormats) {
    fs::path folder = freshFolder("minimal");
    auto result = build(minimalSources, folder.string(), {"1x", "2x"});
    ASSERT_EQ(result.status, 0) << result.errors();
    // The art's two frames side by side, the second animation at its own size.
    content::Image idle = loadPng((folder / "assets/graphics/1x/sprite-1003-0.png").string());
    // Two frames of 4 x 3 side by side give 8 x 3. Column 1 belongs to the first frame and column
    // 5 is the same pixel of the second, 4 + 1, so the checks below also prove the order of the
    // frames.
    ASSERT_EQ(idle.width, 8);
    ASSERT_EQ(idle.height, 3);
    EXPECT_EQ(idle.at(1, 0), 0xF4F7FFFFu);
    EXPECT_EQ(idle.at(0, 0), 0u);
    EXPECT_EQ(idle.at(5, 0), 0x1B1530FFu);
    content::Image pop = loadPng((folder / "assets/graphics/2x/sprite-1003-1.png").string());
    // The last number in the file name is the animation's index, here 1 for the second. Its single
    // frame is 2 wide, and at 2x that makes 4.
    EXPECT_EQ(pop.width, 4);
    // The glyph grid: fill and outline colours, the advance kept, the escape's glyph present.
    Fnt plain = parseFnt(readText((folder / "assets/graphics/1x/font-7.fnt").string()));
    EXPECT_EQ(plain.lineHeight, 4);
    EXPECT_EQ(plain.base, 3);
    EXPECT_EQ(plain.spacing, 1);
    EXPECT_EQ(plain.chars.at('A').xadvance, 3);
    // A space has nothing to draw but still needs an entry, since text layout takes its advance
    // from there.
    EXPECT_EQ(plain.chars.at(' ').width, 0);
    EXPECT_TRUE(plain.chars.count(0x2019));
    // Measured through the engine's font rather than the test's own parser. The 3 is A's advance
    // and the last 1 is the spacing, counted once for two characters, giving 6.
    EXPECT_EQ(engineFont((folder / "assets/graphics/1x/font-7.fnt").string())->getTextWidth("AB"), 3 + 2 + 1);
    content::Image sheet = loadPng((folder / "assets/graphics/1x/font-7.png").string());
    const FntChar& a = plain.chars.at('A');
    // Pixels are addressed from A's own cell, so the glyphs may be packed differently in the sheet
    // without breaking the test.
    EXPECT_EQ(sheet.at(a.x + 1, a.y), 0xF4F7FFFFu);
    EXPECT_EQ(sheet.at(a.x + 1, a.y + 1), 0x1B1530FFu);
    // The sounds were synthesised, not stood in: the song's two patterns of eight steps at 240 bpm.
    EXPECT_TRUE(result.summary.standIns.empty());
    // At 240 bpm a beat lasts 0.25 s. Sixteen steps at four to the beat are 4 beats, hence 1.000
    // s. The entry is compared as text, so its three decimals matter.
    EXPECT_TRUE(contains(result.summary.soundLengths, "Tune (21): 1.000 s"));
    // The streamed sound goes to the music folder and the other one to sfx, each named by its
    // resource ID.
    EXPECT_TRUE(fs::exists(folder / "assets/music/sound-21.ogg"));
    EXPECT_TRUE(fs::exists(folder / "assets/sfx/sound-20.ogg"));
}

// A number keeps the kind it was written with: 3 is an integer, while 3.0 stays a float although
// the values are equal.
TEST(ContentSources, NumberKindsFollowTheirJson) {
    content::Diagnostics diagnostics;
    content::JsonSource json("x.json", "{\"a\": 3, \"b\": 3.0, \"c\": {\"float\": 3}}");
    EXPECT_TRUE(json.root()["a"].is_number_integer());
    EXPECT_TRUE(json.root()["b"].is_number_float());
    // Takes a JSON pointer and gives the position of the value, counted from 1. The opening brace
    // of c's object is the 25th character; its key starts at the 20th.
    EXPECT_EQ(json.at("/c").column, 25);
}

// Renders one recipe twice with the same second argument. The samples are compared exactly,
// without a tolerance, so state carried over from the first call, such as a running noise
// generator, would fail the test.
TEST(ContentSources, SynthesisIsTheSameWhateverTheOrder) {
    content::JsonSource recipe("r.json", readText(minimalSources + "/sounds/click.json"));
    content::Audio a = content::renderEffect(recipe, 7);
    content::Audio b = content::renderEffect(recipe, 7);
    EXPECT_EQ(a.samples, b.samples);
    float peak = 0;
    // Takes absolute values, since the loudest point may lie on the negative side. An empty render
    // would leave the peak at 0 and fail below.
    for (float s : a.samples)
        peak = std::max(peak, std::abs(s));
    // 10 to the power of -1/20 is about 0.8913.
    EXPECT_NEAR(peak, 0.8913f, 1e-3); // -1 dBFS
}

} // namespace
