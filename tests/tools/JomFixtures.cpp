/*
 * Builds the bytes of the fixture files in memory and hands them out, with their names, through
 * allFixtures. Small files are written through typed views or at raw offsets of a writer, larger
 * ones are described as Dynamic maps and arrays that fileWithRoot turns into bytes, and the tile
 * file goes through ScnWriter. The game, resources, behaviors and scene files refer to each other
 * by id, so a changed id has to be followed through the others. Most broken files are cut or
 * patched copies of good ones at fixed offsets, which move when the layout of the good file
 * changes.
 */
#include "JomFixtures.h"

#include "com/vantrel/io/jom/Typedefs.h"
#include "com/vantrel/io/jom/scene/JomSceneHeader.h"
#include "com/vantrel/io/jom/shape/JomPoint.h"
#include "jom/JomTestSupport.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomStringList.h"
#include "jomwrite/JomWriter.h"
#include "jomwrite/ScnWriter.h"

namespace jomfixtures {

using namespace jomtest;
using runtime::Dynamic;

namespace {

// The map carries no record name, unlike record("JomPoint", ...) in valuesFile. It is used where
// the surroundings tell what it is: in a field such as points or position, or in a list made by
// listOf("JomPoint", ...).
Dynamic point(double x, double y) {
    return map({{"x", x}, {"y", y}});
}

// Describes a list with a declared element type, where a bare array names none. "$listOf" holds
// the type name and "items" the values: listOf("integer", {1, -1}) appears in the dump as a list
// "of 2 integer".
Dynamic listOf(const char* element, std::initializer_list<Dynamic> items) {
    return map({{"$listOf", element}, {"items", array(items)}});
}

// The two examples of the format, written through the views.
Bytes pointFile() {
    // The finished file has 36 bytes. Its header takes 24 of them, with the root's type code at
    // offset 16 and the root's offset at 20, and the record starts at 24. The patched copies in
    // allFixtures rely on these positions.
    auto writer = newWriter();
    auto root = writer->newRecord<com::vantrel::io::jom::shape::JomPoint>();
    // Both values are exact in binary floating point, so the dump can print them back as 1.5 and
    // -2.0 without rounding digits.
    root->setX(1.5);
    root->setY(-2.0);
    writer->setRoot(root);
    return writer->finish();
}

// The file has 62 bytes: the list count at offset 24, the two string indices at 32 and 36, and the
// string table from 40 on, with the length of "Hi" at 52. Its last ten bytes are that length, the
// two letters and the zero length of the empty string. Other strings here would shift the offsets
// that allFixtures patches.
Bytes stringsFile() {
    auto writer = newWriter();
    auto list = std::make_shared<jom::io::JomStringList>(writer->self());
    // The list is given its size before anything is written into it, and the two writeString calls
    // below fill exactly these two places. The empty string is there to show that it gets an entry
    // of its own and comes back as "" and not as null.
    list->allocateNew(2);
    list->writeString("Hi");
    list->writeString("");
    writer->setRoot(list);
    return writer->finish();
}

// The broken-truncated fixture is the first 30 bytes of this file, and the test expects its
// message to name the string table at offset 546. Adding or removing values here changes that
// offset and the dump in game.txt, so both have to be brought up to date.
Bytes gameFile() {
    Dynamic shapes = array({
        map({{"id", 0}, {"points", array({point(0, 0), point(32, 0), point(32, 32), point(0, 32)})}}),
        map({{"id", 1}, {"points", array({point(0, 32), point(32, 0), point(32, 32)})}}),
    });
    Dynamic atlases = array({
        map({{"id", 0}, {"name", "Everywhere"}, {"members", array({1, 2, 3})}, {"allScenes", true}}),
        map({{"id", 1}, {"name", "Title"}, {"members", array({4})}, {"allScenes", false}}),
    });
    // Four named points spanning the unit square. The second entry of the corners list below gives
    // topLeft alone, so the file holds one complete record and one with three fields left out.
    Dynamic corners = map({{"topLeft", point(0, 0)},
                           {"topRight", point(1, 0)},
                           {"bottomLeft", point(0, 1)},
                           {"bottomRight", point(1, 1)}});
    // The id 3 is the one that tile 5 of the tileset in resourcesFile names in its autotile field.
    Dynamic autotiles = array({map({{"id", 3},
                                    {"name", "Rocks"},
                                    {"across", 3},
                                    {"down", 2},
                                    {"corners", array({corners, map({{"topLeft", point(2, 1)}})})},
                                    {"flags", array({1, 0, 1})}})});
    Dynamic groups = array({map({{"id", 4}, {"name", "Enemies"}}), map({{"id", 5}, {"name", "Shots"}})});
    // The first pair joins the two groups defined above, 4 and 5. The second uses group 0, which
    // this file does not define, together with 4.
    Dynamic pairs = array({map({{"group1", 4}, {"group2", 5}}), map({{"group1", 0}, {"group2", 4}})});
    // One attribute for each kind of value: int, float, string, bool, a list of mixed types and a
    // map within a map. The field has no fixed type, so each value must be stored along with its
    // own.
    Dynamic attributes = array({
        map({{"key", "Score"}, {"value", 0}}),
        map({{"key", "Volume"}, {"value", 0.75}}),
        map({{"key", "Player"}, {"value", "Fin"}}),
        map({{"key", "Muted"}, {"value", false}}),
        map({{"key", "Unlocked"}, {"value", array({1, "two", 3.5})}}),
        map({{"key", "Settings"}, {"value", map({{"keys", map({{"fire", "Z"}})}, {"speed", 2}})}}),
    });
    return fileWithRoot(record("JomGame", {{"shapes", shapes},
                                           {"atlases", atlases},
                                           {"autotileFormats", autotiles},
                                           {"groups", groups},
                                           {"cgroups", pairs},
                                           {"gameAttributes", attributes}}));
}

// With an empty list the "properties" field is still written, as an array of no items, which is
// different from leaving the field out. The call for snippet 2 in resourcesFile covers that case.
Dynamic snippet(int id, bool enabled, std::initializer_list<Dynamic> properties) {
    return map({{"enabled", enabled}, {"id", id}, {"properties", array(properties)}});
}

// The type is passed as text and is not compared with the value here, so the caller keeps the two
// in step, as in attribute(1, "float", 2.0).
Dynamic attribute(int id, const char* type, Dynamic value) {
    return map({{"id", id}, {"type", type}, {"value", std::move(value)}});
}

// The root is a plain array of seven different record types, so each item is made with record and
// carries its type name. The ids run from 10 to 16 without repeats and serve as references: the
// actor type names sprite 15, the scene places actor type 14 and shows background 10, and the tile
// file uses tileset 16.
Bytes resourcesFile() {
    Dynamic background = record("JomBackground", {{"atlasID", 0},
                                                  {"description", "Sea"},
                                                  {"id", 10},
                                                  {"name", "Sea"},
                                                  {"durations", array({100, 150})},
                                                  {"numFrames", 2},
                                                  {"repeats", true},
                                                  {"width", 80},
                                                  {"height", 140},
                                                  {"xParallaxFactor", 0.5},
                                                  {"yVelocity", -0.5}});
    Dynamic music = record("JomMusic", {{"atlasID", 0},
                                        {"id", 11},
                                        {"name", "Theme"},
                                        {"loop", true},
                                        {"pan", -20},
                                        {"stream", true},
                                        {"type", "ogg"},
                                        {"volume", 70}});
    Dynamic font = record("JomFont", {{"atlasID", 1}, {"id", 12}, {"name", "Small"}, {"rowHeight", 8}});
    Dynamic block =
        record("JomCustomBlock", {{"id", 13},
                                  {"name", "spawn"},
                                  {"blocktag", "spawn"},
                                  {"global", true},
                                  {"snippetID", 2},
                                  {"blanks", array({map({{"name", "count"}, {"type", "int"}})})}});
    // Sprite 15 is defined further down in the same array, so this is a reference to a later item.
    Dynamic actorType =
        record("JomActorType",
               {{"atlasID", 0},
                {"id", 14},
                {"name", "Dolphin"},
                {"angularDamping", 0.25},
                {"bodyType", 2},
                {"eventSnippetID", 3},
                {"fixedRotation", true},
                {"friction", 1.0},
                {"groupID", 0},
                {"mass", 2.5},
                {"physicsMode", 0},
                {"sprite", 15},
                {"snippets",
                 array({snippet(1, true, {attribute(0, "float", 4.5), attribute(1, "list", array({1, 2}))}),
                        snippet(2, false, {})})}});
    // The two shapes are built as named records because the shape field of an animation can hold
    // either type. The box has the size of one frame, 16 by 16.
    Dynamic circle = record("JomCircle", {{"position", point(2, 2)}, {"radius", 6}});
    Dynamic box =
        record("JomPolygon", {{"points", array({point(0, 0), point(16, 0), point(16, 16), point(0, 16)})}});
    // The numbers agree with each other: 3 across and 1 down make 3 frames, there are 3 durations,
    // and a width of 48 over 3 frames gives 16 for each, equal to the height.
    Dynamic animation =
        map({{"across", 3},
             {"down", 1},
             {"durations", array({100, 100, 15})},
             {"height", 16},
             {"id", 0},
             {"loop", true},
             {"name", "swim"},
             {"numFrames", 3},
             {"originX", 8},
             {"originY", 8},
             {"width", 48},
             {"shapes", array({map({{"shape", circle}, {"density", 1.0}, {"id", 0}, {"groupID", -1000}}),
                               map({{"shape", box}, {"id", 1}, {"sensor", true}})})}});
    // Gives only a few fields, without durations, shapes or size, so that an animation with most
    // of its fields unset is written next to the full one.
    Dynamic still = map({{"across", 1}, {"down", 1}, {"id", 1}, {"name", "hurt"}, {"numFrames", 1}});
    Dynamic sprite = record("JomSprite", {{"atlasID", 0},
                                          {"id", 15},
                                          {"name", "Dolphin"},
                                          {"defaultAnimation", 0},
                                          {"animations", array({animation, still})}});
    // Only tiles 0 and 5 of the 4 by 2 grid are listed, so ids in the tile list are not positions
    // in it. Tile 5 has two durations and is the animated tile that sceneTiles puts on layer 2.
    Dynamic tileset = record(
        "JomTileset",
        {{"atlasID", 0},
         {"id", 16},
         {"name", "Reef"},
         {"across", 4},
         {"down", 2},
         {"tileWidth", 8},
         {"tileHeight", 8},
         {"tiles",
          array({map({{"collision", 0}, {"metadata", "solid"}, {"frames", 0}, {"id", 0}, {"autotile", -1}}),
                 map({{"collision", -1},
                      {"durations", array({200, 200})},
                      {"frames", 1},
                      {"id", 5},
                      {"autotile", 3},
                      {"autotileMerge", array({0, 5})}})})}});
    return fileWithRoot(array({background, music, font, block, actorType, sprite, tileset}));
}

Bytes behaviorsFile() {
    // The default values change their type with the attribute: int, float, text, list, map and an
    // actor type given as -1. The list default holds a bool, a null and another list, so nested
    // and null values are written inside a record field too.
    Dynamic attributes = array({
        map({{"type", "int"}, {"defaultValue", 3}, {"fullname", "Lives"}, {"id", 0}, {"name", "lives"}}),
        map({{"type", "float"}, {"defaultValue", 0.5}, {"fullname", "Speed"}, {"id", 1}, {"name", "speed"}}),
        map({{"type", "text"},
             {"defaultValue", "go"},
             {"fullname", "Word"},
             {"id", 2},
             {"name", "word"},
             {"hidden", true}}),
        map({{"type", "list"},
             {"defaultValue", array({true, nullptr, array({1})})},
             {"id", 3},
             {"name", "items"}}),
        map({{"type", "map"},
             {"defaultValue", map({{"a", 1}, {"inner", map({{"b", "c"}})}})},
             {"id", 4},
             {"name", "table"}}),
        map({{"type", "actortype"}, {"defaultValue", -1}, {"id", 5}, {"name", "kind"}}),
    });
    Dynamic movement = map({{"attachedEvent", false},
                            {"classname", "scripts.Design_1_1_Movement"},
                            {"id", 1},
                            {"name", "Movement"},
                            {"type", "actor"},
                            {"attributes", attributes},
                            {"blocks", array({map({{"type", "action"}, {"id", 1}, {"blockID", 7}})})},
                            {"events", array({map({{"displayName", "Every frame"},
                                                   {"enabled", true},
                                                   {"id", 0},
                                                   {"name", "update"},
                                                   {"repeats", true}})})}});
    // Leaves out the attributes, blocks and events that the definition above fills. Its id 3 is
    // the eventSnippetID of both the actor type and the scene.
    Dynamic events = map({{"attachedEvent", true},
                          {"classname", "scripts.SceneEvents_0"},
                          {"id", 3},
                          {"name", "Scene Events"},
                          {"type", "scene"}});
    // Both definitions have the same type, so the root is a typed list; resourcesFile needs a
    // plain array because its items differ.
    return fileWithRoot(listOf("JomSnippetDef", {movement, events}));
}

// Writes a typed list of records through its view instead of from Dynamic values. The list is
// sized for two headers, and the loop asks for each one once. Index 1 gives the id 1 and the name
// "Run", the same pair that sceneFile writes in the scene itself.
Bytes scenesFile() {
    auto writer = newWriter();
    auto list = com::vantrel::io::jom::scene::JomSceneHeader::new_JomSceneHeader_list(writer->self());
    list->allocateNew(2);
    const char* names[] = {"Title", "Run"};
    for (int i = 0; i < 2; ++i) {
        auto& header = list->getNextObject();
        header.setId(i);
        header.setName(names[i]);
        header.setFormat("jom");
    }
    writer->setRoot(list);
    return writer->finish();
}

// Describes scene 1, which uses ids from the other files: background 10, actor type 14, group 4
// and event snippet 3. The layers 1 and 2 are the ones sceneTiles writes cells for, and the size
// of 80 by 140 with tiles of 8 by 8 sets its grid.
Bytes sceneFile() {
    // Four record types share this list, so each item names its own. The items are not sorted by
    // their order field: the image background has order 0 and stands last, after the layers with
    // orders 1 and 2.
    Dynamic layers = array({
        record("JomColorBackground", {{"color", 0x0A2A4A}}),
        record("JomGradientBackground", {{"color1", 0x000000}, {"color2", 0x1040A0}}),
        record("JomInteractiveLayer", {{"id", 1},
                                       {"name", "Tiles"},
                                       {"order", 1},
                                       {"opacity", 100},
                                       {"blendmode", "normal"},
                                       {"scrollFactorX", 1.0},
                                       {"scrollFactorY", 1.0},
                                       {"visible", true}}),
        record("JomInteractiveLayer", {{"id", 2},
                                       {"name", "Front"},
                                       {"order", 2},
                                       {"opacity", 50},
                                       {"blendmode", "add"},
                                       {"scrollFactorX", 1.0},
                                       {"scrollFactorY", 0.5}}),
        record("JomImageBackground", {{"id", 0},
                                      {"name", "Sea"},
                                      {"order", 0},
                                      {"opacity", 100},
                                      {"resourceID", 10},
                                      {"customScroll", true},
                                      {"scrollFactorY", 0.25}}),
    });
    // One joint of each type. The actor numbers 1 and 2 are the aid values of the instances below,
    // not their id, which is 14 for both. No instance has the aid -1 that two joints give as
    // actor2.
    Dynamic joints = array({
        record(
            "JomStickJoint",
            {{"id", 0}, {"actor1", 1}, {"actor2", 2}, {"collide", true}, {"damping", 0.5}, {"frequency", 4}}),
        record("JomHingeJoint", {{"id", 1},
                                 {"actor1", 1},
                                 {"actor2", -1},
                                 {"limit", true},
                                 {"lower", -1.5},
                                 {"upper", 1.5},
                                 {"torque", 10},
                                 {"speed", 2}}),
        record("JomSlidingJoint", {{"id", -1},
                                   {"actor1", 2},
                                   {"actor2", -1},
                                   {"motor", true},
                                   {"force", 3},
                                   {"speed", 1},
                                   {"x", 0},
                                   {"y", 1}}),
    });
    // Two instances of the same actor type, told apart by aid. The first fills nearly every field
    // and brings its own snippet values, while the second leaves out the angle, name, group and
    // snippets.
    Dynamic instances = array({
        map({{"angle", 89.5},
             {"aid", 1},
             {"customized", true},
             {"groupID", 4},
             {"id", 14},
             {"name", "Hero"},
             {"scaleX", 1.0},
             {"scaleY", 1.0},
             {"x", 40},
             {"y", 120},
             {"z", 1},
             {"orderInLayer", 0},
             {"snippets", array({snippet(1, true, {attribute(1, "float", 2.0)})})}}),
        map({{"aid", 2},
             {"id", 14},
             {"scaleX", 0.0},
             {"scaleY", 2.0},
             {"x", 10},
             {"y", 10},
             {"z", 2},
             {"orderInLayer", 1}}),
    });
    // Width and height are the extent of the points: x runs from 0 to 20 and y from 0 to 10. They
    // are written separately, so a moved point needs them adjusted by hand.
    Dynamic polyRegion =
        record("JomPolyRegion",
               {{"points", array({point(0, 0), point(20, 0), point(0, 10)})}, {"width", 20}, {"height", 10}});
    Dynamic regions = array({
        map({{"id", 0}, {"name", "Top"}, {"shape", polyRegion}, {"x", 5}, {"y", 6}}),
        map({{"color", 0xFF0000},
             {"id", 1},
             {"name", "Spot"},
             {"shape", record("JomCircle", {{"radius", 15}})},
             {"x", 30},
             {"y", 40}}),
    });
    // The points are relative to the position: the lowest one, at y 4, lands at 136 + 4 = 140, the
    // height of the scene, and the right edge at 80, its width.
    Dynamic terrain = array(
        {map({{"points", array({point(0, 0), point(80, 0), point(80, 4)})}, {"position", point(0, 136)}})});
    Dynamic terrainRegions = array({map({{"color", 0x00FF00},
                                         {"id", 0},
                                         {"name", "Rock"},
                                         {"shape", record("JomCircle", {{"radius", 15}})},
                                         {"x", 35},
                                         {"y", 70},
                                         {"groupID", 1}})});
    return fileWithRoot(record("JomScene", {{"retainAtlases", false},
                                            {"depth", 2},
                                            {"eventSnippetID", 3},
                                            {"format", "jom"},
                                            {"gravityX", 0.0},
                                            {"gravityY", 0.1},
                                            {"height", 140},
                                            {"id", 1},
                                            {"name", "Run"},
                                            {"tileHeight", 8},
                                            {"tileWidth", 8},
                                            {"width", 80},
                                            {"actorInstances", instances},
                                            {"atlasMembers", array({0, 1})},
                                            {"layers", layers},
                                            {"joints", joints},
                                            {"regions", regions},
                                            {"snippets", array({snippet(3, true, {attribute(0, "int", 5)})})},
                                            {"terrain", terrain},
                                            {"terrainRegions", terrainRegions}}));
}

// The tile file beside the scene: a row of reef tiles at the bottom of layer 1, one animated tile on layer 2.
Bytes sceneTiles() {
    using jomwrite::ScnWriter;
    // Follows from the scene's size and its tiles of 8: 80 / 8 gives 10 columns and 140 / 8 gives
    // 17 whole rows, with 4 units left over.
    const int columns = 10;
    const int rows = 17;
    // One cell for each place in the grid, 170 in all, stored row by row. Only the last row is
    // filled below; the others keep their initial value.
    std::vector<ScnWriter::Cell> cells(static_cast<std::size_t>(columns * rows));
    // The last row starts at index 16 * 10 = 160, so the loop fills 160 to 169. The third number
    // alternates between 0 and 1, which makes each cell differ from its neighbours and leaves
    // runsOf no equal pair in this row.
    for (int column = 0; column < columns; ++column)
        cells[static_cast<std::size_t>((rows - 1) * columns + column)] = {16, 0, column % 2};
    // Layer 1 gets its runs computed from the cells, and layer 2 has them written out by hand. In
    // the second of those, 16 and 5 are the tileset and the tile with two durations from
    // resourcesFile.
    std::vector<ScnWriter::Layer> layers = {{1, ScnWriter::runsOf(cells)},
                                            {2, {{0, -1, -1, 5}, {0, 16, 5, 1}}}};
    return ScnWriter::write(layers);
}

// A map from a label to a value of each kind, so that the dump can be searched by key. The pairs
// matter: 3 and 3.0 must stay an int and a float, and the last five lists differ from "list" in
// that they declare their element type.
Bytes valuesFile() {
    return fileWithRoot(map({
        {"null", nullptr},
        {"true", true},
        {"false", false},
        {"int", 3},
        {"float", 3.0},
        {"negative", -2147483647 - 1},
        {"text", "tab\tquote\"ü"},
        {"empty", ""},
        {"list", array({1, 2.5, "x", array({array({}), nullptr})})},
        {"map", map({{"inner", map({{"deeper", array({true})}})}})},
        {"ints", listOf("integer", {1, -1})},
        {"floats", listOf("float", {0.1, -0.5})},
        {"bools", listOf("boolean", {true, false})},
        {"strings", listOf("string", {"a", "text"})},
        {"points", listOf("JomPoint", {point(1, 2), point(3, 4)})},
        {"record", record("JomPoint", {{"x", 7}, {"y", 8}})},
    }));
}

// A list whose only element is the list itself.
Bytes cycleFile() {
    // Written at raw offsets, since the block has to contain its own offset. The 16 bytes are the
    // count, the element type and one dynamic element, which is a type code followed by an offset.
    auto writer = newWriter();
    int block = writer->allocate(16);
    writer->writeInt(block, 1);
    writer->writeTypecode(block + 4, jom::core::JomTypes::DYNAMIC());
    writer->writeTypecode(block + 8, jom::core::JomTypes::LIST());
    // The element points back to the block that holds it. This file is not marked broken: the dump
    // notices the repeat and prints "(shown above)" where it would otherwise go round forever.
    writer->writeInt(block + 12, block);
    // Offsets 16 and 20 in the header are the root's type code and offset. They are set directly
    // here because there is no view object to pass to setRoot.
    writer->writeTypecode(16, jom::core::JomTypes::LIST());
    writer->writeInt(20, block);
    return writer->finish();
}

// A chain of 80 lists, each holding the next: deeper than any reader follows.
Bytes deepFile() {
    auto writer = newWriter();
    const int depth = 80;
    // One allocation of 1280 bytes for the 80 lists keeps them next to each other, so the list at
    // a level starts 16 * level after the first.
    int first = writer->allocate(16 * depth);
    for (int level = 0; level < depth; ++level) {
        int block = first + 16 * level;
        writer->writeInt(block, 1);
        writer->writeTypecode(block + 4, jom::core::JomTypes::DYNAMIC());
        writer->writeTypecode(block + 8, jom::core::JomTypes::LIST());
        // Each list points to the one 16 bytes further on, and the last, at level 79, gets offset
        // 0 and ends the chain. The bytes are well formed; the file is refused only because 80
        // exceeds the limit of 64 levels.
        writer->writeInt(block + 12, level + 1 < depth ? block + 16 : 0);
    }
    writer->writeTypecode(16, jom::core::JomTypes::LIST());
    writer->writeInt(20, first);
    return writer->finish();
}

// Takes the bytes by value, so the good file stays unchanged and the same one can be patched again
// for the next fixture. The offset is where the four-byte word starts.
Bytes patched(Bytes bytes, std::size_t at, std::uint32_t word) {
    putWord(bytes, at, word);
    return bytes;
}

} // namespace

std::vector<Fixture> allFixtures() {
    // These three are kept in variables because the broken files below are made from them; the
    // others are built in place.
    Bytes point = pointFile();
    Bytes strings = stringsFile();
    Bytes game = gameFile();
    // A fixture without the final true counts as readable, and JomFixturesTest then expects a .txt
    // dump beside each one that is not a .scn file. Each broken file differs from its source in
    // one word or in its length, so that it meets one particular check: offset 36 in strings is
    // the index of the second string, which becomes 9 where the file has two strings, and offset
    // 20 in point is the root's offset, which becomes 4096 in a file of 36 bytes.
    std::vector<Fixture> fixtures = {
        {"point.jom", point},
        {"strings.jom", strings},
        {"game.jom", game},
        {"resources.jom", resourcesFile()},
        {"behaviors.jom", behaviorsFile()},
        {"scenes.jom", scenesFile()},
        {"scene-1.jom", sceneFile()},
        {"scene-1.scn", sceneTiles()},
        {"values.jom", valuesFile()},
        {"cycle.jom", cycleFile()},
        {"broken-empty.jom", {}, true},
        {"broken-short.jom", Bytes(point.begin(), point.begin() + 12), true},
        {"broken-version.jom", patched(point, 0, 2), true},
        {"broken-hash.jom", patched(point, 4, 0x12345678), true},
        {"broken-type-code.jom", patched(point, 16, 99), true},
        {"broken-string-index.jom", patched(strings, 36, 9), true},
        {"broken-string-length.jom", patched(strings, 52, 1000), true},
        {"broken-string-table.jom", patched(strings, 40, 0x7FFFFFFF), true},
        {"broken-list-count.jom", patched(strings, 24, 0x10000000), true},
        {"broken-deep.jom", deepFile(), true},
        // The header and the first 6 bytes of the root: the string table lies past the cut.
        {"broken-truncated.jom", Bytes(game.begin(), game.begin() + 30), true},
        {"broken-pointer.jom", patched(point, 20, 4096), true},
    };
    return fixtures;
}

} // namespace jomfixtures
