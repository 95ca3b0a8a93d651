/*
 * Compares the record schema held by Typedefs with tables of expected codes, sizes, parents, field
 * offsets and list element types. layouts() drives the first test, which fetches types by code;
 * the second counts the table's list fields, then uses listFields to build a view of each record
 * and ask it for its lists by name. typeNamed serves the tests that start from a name. The last
 * two tests check that Typedefs::get gives one shared schema and that making or initializing again
 * yields the same type objects. A changed record has to be carried into these tables as well.
 */
#include "JomTestSupport.h"
#include "com/vantrel/io/jom/shape/JomWireframe.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListBase.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using com::vantrel::io::jom::Typedefs;
using jom::core::ComposedType;

// One expected field. It is a plain aggregate, so the table rows fill it by position as name,
// offset, kind, and reordering the members would change what the rows mean.
struct Field {
    const char* name;
    // Counted from the start of the whole record, inherited part included. The first own field of
    // JomBackground is at 16 because its parent JomResource takes up 0 to 15.
    int offset;
    // The kind also decides how far the next field moves on: 1 for a boolean, 4 for an integer,
    // float, string or list, 8 for a dynamic, and the full size of an embedded record, such as 8
    // for a JomPoint.
    const char* kind; // a basic type's name, or the embedded record's type name
};

// The expected shape of one record type. A derived record repeats nothing from its parent except
// through its size and the offset at which its own fields begin.
struct Layout {
    // The number that Typedefs::getType takes and Typedefs::getTypecode gives back. The rows run
    // from 6 to 54 without a gap.
    int code;
    const char* name;
    // The full size with inherited fields: JomInteractiveLayer is 34 because JomLayer takes 30 and
    // its own color adds 4.
    int size;
    // The name of the direct parent, or nullptr for a record that has none; the test then requires
    // the type's own parent pointer to be null too.
    const char* parent;
    // Fields the record declares itself, in the schema's order, because the test pairs them by
    // index. JomPolyRegion therefore lists width at 4 and height at 8 but not points, which sits
    // at 0 and belongs to JomPolygon.
    std::vector<Field> ownFields;
};

// Every record type of the schema with its code, size, parent and own fields at their offsets.
const std::vector<Layout>& layouts() {
    // Built on the first call and shared by the tests after that. The offsets are packed without
    // alignment padding, so a wide field may start at an odd place: in JomMusic the one-byte loop
    // at 16 puts pan at 17. A size is where the last field ends, as volume at 26 plus 4 gives 30.
    // Putting a field into a parent therefore shifts the fields behind it and the own fields of
    // each record derived from it.
    static const std::vector<Layout> table = {
        {6,
         "JomHeader",
         24,
         nullptr,
         {{"version", 0, "integer"},
          {"typeTableHash", 4, "integer"},
          {"typeTablePointer", 8, "integer"},
          {"stringTablePointer", 12, "integer"},
          {"root", 16, "dynamic"}}},
        {7,
         "JomTypeInfo",
         16,
         nullptr,
         {{"name", 0, "string"},
          {"parent", 4, "string"},
          {"fieldsPointer", 8, "integer"},
          {"size", 12, "integer"}}},
        {8,
         "JomFieldInfo",
         12,
         nullptr,
         {{"name", 0, "string"}, {"type", 4, "string"}, {"fieldAddress", 8, "integer"}}},
        {9,
         "JomResource",
         16,
         nullptr,
         {{"atlasID", 0, "integer"},
          {"description", 4, "string"},
          {"id", 8, "integer"},
          {"name", 12, "string"}}},
        {10,
         "JomBackground",
         51,
         "JomResource",
         {{"readableImages", 16, "boolean"},
          {"durations", 17, "list"},
          {"height", 21, "integer"},
          {"numFrames", 25, "integer"},
          {"repeats", 29, "boolean"},
          {"resized", 30, "boolean"},
          {"width", 31, "integer"},
          {"xParallaxFactor", 35, "float"},
          {"xVelocity", 39, "float"},
          {"yParallaxFactor", 43, "float"},
          {"yVelocity", 47, "float"}}},
        {11,
         "JomCustomBlock",
         49,
         "JomResource",
         {{"blocktag", 16, "string"},
          {"blocktype", 20, "string"},
          {"code", 24, "string"},
          {"global", 28, "boolean"},
          {"gui", 29, "string"},
          {"message", 33, "string"},
          {"returnType", 37, "string"},
          {"snippetID", 41, "integer"},
          {"blanks", 45, "list"}}},
        {12, "JomBlank", 8, nullptr, {{"name", 0, "string"}, {"type", 4, "string"}}},
        {13,
         "JomFont",
         34,
         "JomResource",
         {{"alphabet", 16, "string"},
          {"readableImages", 20, "boolean"},
          {"height", 21, "integer"},
          {"offsets", 25, "string"},
          {"prerendered", 29, "boolean"},
          {"rowHeight", 30, "integer"}}},
        {14,
         "JomMusic",
         30,
         "JomResource",
         {{"loop", 16, "boolean"},
          {"pan", 17, "integer"},
          {"stream", 21, "boolean"},
          {"type", 22, "string"},
          {"volume", 26, "integer"}}},
        {15,
         "JomActorType",
         70,
         "JomResource",
         {{"angularDamping", 16, "float"},
          {"autoScale", 20, "boolean"},
          {"bodyType", 21, "integer"},
          {"continuous", 25, "boolean"},
          {"eventSnippetID", 26, "integer"},
          {"fixedRotation", 30, "boolean"},
          {"friction", 31, "float"},
          {"groupID", 35, "integer"},
          {"ignoreGravity", 39, "boolean"},
          {"inertia", 40, "float"},
          {"linearDamping", 44, "float"},
          {"mass", 48, "float"},
          {"pausable", 52, "boolean"},
          {"physicsMode", 53, "integer"},
          {"restitution", 57, "float"},
          {"sprite", 61, "integer"},
          {"isStatic", 65, "boolean"},
          {"snippets", 66, "list"}}},
        {16,
         "JomSprite",
         33,
         "JomResource",
         {{"defaultAnimation", 16, "integer"},
          {"readableImages", 20, "boolean"},
          {"height", 21, "integer"},
          {"width", 25, "integer"},
          {"animations", 29, "list"}}},
        {17,
         "JomAnimation",
         50,
         nullptr,
         {{"across", 0, "integer"},
          {"down", 4, "integer"},
          {"durations", 8, "list"},
          {"height", 12, "integer"},
          {"id", 16, "integer"},
          {"loop", 20, "boolean"},
          {"name", 21, "string"},
          {"numFrames", 25, "integer"},
          {"originX", 29, "integer"},
          {"originY", 33, "integer"},
          {"sync", 37, "boolean"},
          {"version", 38, "integer"},
          {"width", 42, "integer"},
          {"shapes", 46, "list"}}},
        {18,
         "JomAnimShape",
         33,
         nullptr,
         {{"shape", 0, "dynamic"},
          {"density", 8, "float"},
          {"friction", 12, "float"},
          {"groupID", 16, "integer"},
          {"id", 20, "integer"},
          {"name", 24, "string"},
          {"restitution", 28, "float"},
          {"sensor", 32, "boolean"}}},
        {19,
         "JomGame",
         24,
         nullptr,
         {{"shapes", 0, "list"},
          {"atlases", 4, "list"},
          {"autotileFormats", 8, "list"},
          {"groups", 12, "list"},
          {"cgroups", 16, "list"},
          {"gameAttributes", 20, "list"}}},
        {20,
         "JomAtlas",
         13,
         nullptr,
         {{"id", 0, "integer"}, {"name", 4, "string"}, {"members", 8, "list"}, {"allScenes", 12, "boolean"}}},
        {21, "JomCollisionShape", 8, nullptr, {{"id", 0, "integer"}, {"points", 4, "list"}}},
        {22, "JomCollisionGroup", 8, nullptr, {{"id", 0, "integer"}, {"name", 4, "string"}}},
        {23, "JomCollisionPair", 8, nullptr, {{"group1", 0, "integer"}, {"group2", 4, "integer"}}},
        {24,
         "JomSceneHeader",
         16,
         nullptr,
         {{"id", 0, "integer"},
          {"name", 4, "string"},
          {"description", 8, "string"},
          {"format", 12, "string"}}},
        {25,
         "JomTileset",
         37,
         "JomResource",
         {{"across", 16, "integer"},
          {"down", 20, "integer"},
          {"readableImages", 24, "boolean"},
          {"tileWidth", 25, "integer"},
          {"tileHeight", 29, "integer"},
          {"tiles", 33, "list"}}},
        {26,
         "JomTile",
         32,
         nullptr,
         {{"collision", 0, "integer"},
          {"metadata", 4, "string"},
          {"durations", 8, "list"},
          {"frames", 12, "integer"},
          {"id", 16, "integer"},
          {"order", 20, "integer"},
          {"autotile", 24, "integer"},
          {"autotileMerge", 28, "list"}}},
        {27,
         "JomScene",
         113,
         nullptr,
         {{"retainAtlases", 0, "boolean"},
          {"depth", 1, "integer"},
          {"description", 5, "string"},
          {"eventSnippetID", 9, "integer"},
          {"extendedHeight", 13, "integer"},
          {"extendedWidth", 17, "integer"},
          {"extendedX", 21, "integer"},
          {"extendedY", 25, "integer"},
          {"format", 29, "string"},
          {"gravityX", 33, "float"},
          {"gravityY", 37, "float"},
          {"height", 41, "integer"},
          {"id", 45, "integer"},
          {"name", 49, "string"},
          {"revision", 53, "string"},
          {"savecount", 57, "integer"},
          {"tileDepth", 61, "integer"},
          {"tileHeight", 65, "integer"},
          {"tileWidth", 69, "integer"},
          {"type", 73, "string"},
          {"width", 77, "integer"},
          {"actorInstances", 81, "list"},
          {"atlasMembers", 85, "list"},
          {"layers", 89, "list"},
          {"joints", 93, "list"},
          {"regions", 97, "list"},
          {"snippets", 101, "list"},
          {"terrain", 105, "list"},
          {"terrainRegions", 109, "list"}}},
        {28,
         "JomActorInstance",
         49,
         nullptr,
         {{"angle", 0, "float"},
          {"aid", 4, "integer"},
          {"customized", 8, "boolean"},
          {"groupID", 9, "integer"},
          {"id", 13, "integer"},
          {"name", 17, "string"},
          {"scaleX", 21, "float"},
          {"scaleY", 25, "float"},
          {"x", 29, "integer"},
          {"y", 33, "integer"},
          {"z", 37, "integer"},
          {"orderInLayer", 41, "integer"},
          {"snippets", 45, "list"}}},
        {29, "JomColorBackground", 4, nullptr, {{"color", 0, "integer"}}},
        {30, "JomGradientBackground", 8, nullptr, {{"color1", 0, "integer"}, {"color2", 4, "integer"}}},
        {31,
         "JomLayer",
         30,
         nullptr,
         {{"id", 0, "integer"},
          {"name", 4, "string"},
          {"order", 8, "integer"},
          {"opacity", 12, "integer"},
          {"blendmode", 16, "string"},
          {"scrollFactorX", 20, "float"},
          {"scrollFactorY", 24, "float"},
          {"visible", 28, "boolean"},
          {"locked", 29, "boolean"}}},
        {32, "JomInteractiveLayer", 34, "JomLayer", {{"color", 30, "integer"}}},
        {33,
         "JomImageBackground",
         35,
         "JomLayer",
         {{"resourceID", 30, "integer"}, {"customScroll", 34, "boolean"}}},
        {34,
         "JomJoint",
         17,
         nullptr,
         {{"id", 0, "integer"},
          {"name", 4, "string"},
          {"actor1", 8, "integer"},
          {"actor2", 12, "integer"},
          {"collide", 16, "boolean"}}},
        {35, "JomStickJoint", 25, "JomJoint", {{"damping", 17, "float"}, {"frequency", 21, "float"}}},
        {36,
         "JomHingeJoint",
         35,
         "JomJoint",
         {{"limit", 17, "boolean"},
          {"motor", 18, "boolean"},
          {"lower", 19, "float"},
          {"upper", 23, "float"},
          {"torque", 27, "float"},
          {"speed", 31, "float"}}},
        {37,
         "JomSlidingJoint",
         43,
         "JomJoint",
         {{"limit", 17, "boolean"},
          {"motor", 18, "boolean"},
          {"lower", 19, "float"},
          {"upper", 23, "float"},
          {"force", 27, "float"},
          {"speed", 31, "float"},
          {"x", 35, "float"},
          {"y", 39, "float"}}},
        {38,
         "JomRegion",
         28,
         nullptr,
         {{"color", 0, "integer"},
          {"id", 4, "integer"},
          {"name", 8, "string"},
          {"shape", 12, "dynamic"},
          {"x", 20, "integer"},
          {"y", 24, "integer"}}},
        {39, "JomTerrainRegion", 32, "JomRegion", {{"groupID", 28, "integer"}}},
        {40, "JomPoint", 8, nullptr, {{"x", 0, "float"}, {"y", 4, "float"}}},
        {41, "JomShape", 0, nullptr, {}},
        {42, "JomCircle", 12, "JomShape", {{"position", 0, "JomPoint"}, {"radius", 8, "float"}}},
        {43, "JomPolygon", 4, "JomShape", {{"points", 0, "list"}}},
        {44, "JomPolyRegion", 12, "JomPolygon", {{"width", 4, "integer"}, {"height", 8, "integer"}}},
        {45, "JomWireframe", 12, "JomPolygon", {{"position", 4, "JomPoint"}}},
        {46,
         "JomSnippetDef",
         50,
         nullptr,
         {{"attachedEvent", 0, "boolean"},
          {"actorID", 1, "integer"},
          {"classname", 5, "string"},
          {"description", 9, "string"},
          {"design", 13, "boolean"},
          {"drawOrder", 14, "integer"},
          {"id", 18, "integer"},
          {"name", 22, "string"},
          {"packageName", 26, "string"},
          {"sceneID", 30, "integer"},
          {"type", 34, "string"},
          {"attributes", 38, "list"},
          {"blocks", 42, "list"},
          {"events", 46, "list"}}},
        {47,
         "JomAttributeDef",
         37,
         nullptr,
         {{"type", 0, "string"},
          {"defaultValue", 4, "dynamic"},
          {"description", 12, "string"},
          {"dropdown", 16, "string"},
          {"fullname", 20, "string"},
          {"hidden", 24, "boolean"},
          {"id", 25, "integer"},
          {"name", 29, "string"},
          {"order", 33, "integer"}}},
        {48,
         "JomBlock",
         12,
         nullptr,
         {{"type", 0, "string"}, {"id", 4, "integer"}, {"blockID", 8, "integer"}}},
        {49,
         "JomEvent",
         18,
         nullptr,
         {{"displayName", 0, "string"},
          {"enabled", 4, "boolean"},
          {"id", 5, "integer"},
          {"name", 9, "string"},
          {"order", 13, "integer"},
          {"repeats", 17, "boolean"}}},
        {50,
         "JomSnippet",
         9,
         nullptr,
         {{"enabled", 0, "boolean"}, {"id", 1, "integer"}, {"properties", 5, "list"}}},
        {51,
         "JomAttribute",
         16,
         nullptr,
         {{"id", 0, "integer"}, {"type", 4, "string"}, {"value", 8, "dynamic"}}},
        {52, "JomMapElement", 12, nullptr, {{"key", 0, "string"}, {"value", 4, "dynamic"}}},
        {53,
         "JomAutotileFormat",
         24,
         nullptr,
         {{"id", 0, "integer"},
          {"name", 4, "string"},
          {"across", 8, "integer"},
          {"down", 12, "integer"},
          {"corners", 16, "list"},
          {"flags", 20, "list"}}},
        {54,
         "JomCorners",
         32,
         nullptr,
         {{"topLeft", 0, "JomPoint"},
          {"topRight", 8, "JomPoint"},
          {"bottomLeft", 16, "JomPoint"},
          {"bottomRight", 24, "JomPoint"}}},
    };
    // The table has static storage, so the reference stays valid after the return and no caller
    // copies the rows.
    return table;
}

// The element type that each record's list field holds.
struct ListField {
    // Has to be the name of a record type in the schema, since the test uses the result of
    // typeNamed straight away to create a view.
    const char* record;
    // May be a field the record inherits, as with points in the rows for JomPolyRegion and
    // JomWireframe.
    const char* field;
    // Either a basic kind or a record's name. For the lists declared as dynamic, layers and joints
    // of JomScene, it is "dynamic", so their items need not share one kind.
    const char* element;
};

// The layout table can say no more than "list" for such a field, so the element types are kept
// here. A list field added to layouts() needs a row here as well, or the count check in the test
// fails.
const ListField listFields[] = {
    {"JomBackground", "durations", "integer"},
    {"JomCustomBlock", "blanks", "JomBlank"},
    {"JomActorType", "snippets", "JomSnippet"},
    {"JomSprite", "animations", "JomAnimation"},
    {"JomAnimation", "durations", "integer"},
    {"JomAnimation", "shapes", "JomAnimShape"},
    {"JomGame", "shapes", "JomCollisionShape"},
    {"JomGame", "atlases", "JomAtlas"},
    {"JomGame", "autotileFormats", "JomAutotileFormat"},
    {"JomGame", "groups", "JomCollisionGroup"},
    {"JomGame", "cgroups", "JomCollisionPair"},
    {"JomGame", "gameAttributes", "JomMapElement"},
    {"JomAtlas", "members", "integer"},
    {"JomCollisionShape", "points", "JomPoint"},
    {"JomTileset", "tiles", "JomTile"},
    {"JomTile", "durations", "integer"},
    {"JomTile", "autotileMerge", "integer"},
    {"JomScene", "actorInstances", "JomActorInstance"},
    {"JomScene", "atlasMembers", "integer"},
    {"JomScene", "layers", "dynamic"},
    {"JomScene", "joints", "dynamic"},
    {"JomScene", "regions", "JomRegion"},
    {"JomScene", "snippets", "JomSnippet"},
    {"JomScene", "terrain", "JomWireframe"},
    {"JomScene", "terrainRegions", "JomTerrainRegion"},
    {"JomActorInstance", "snippets", "JomSnippet"},
    {"JomPolygon", "points", "JomPoint"},
    {"JomPolyRegion", "points", "JomPoint"},
    {"JomWireframe", "points", "JomPoint"},
    {"JomSnippetDef", "attributes", "JomAttributeDef"},
    {"JomSnippetDef", "blocks", "JomBlock"},
    {"JomSnippetDef", "events", "JomEvent"},
    {"JomSnippet", "properties", "JomAttribute"},
    {"JomAutotileFormat", "corners", "JomCorners"},
    {"JomAutotileFormat", "flags", "integer"},
};

// Looks a record type up by name with a linear scan over the shared schema. The result is null
// both for an unknown name and for a name that belongs to a type which is not a ComposedType, such
// as a basic kind.
const ComposedType* typeNamed(const std::string& name) {
    for (const auto* type : Typedefs::get().getTypes()) {
        // The first type with the name decides the outcome: if the cast fails, the search ends
        // with null and does not go on to later types.
        if (type->getName() == name)
            return dynamic_cast<const ComposedType*>(type);
    }
    // Reached when the scan ends without a match.
    return nullptr;
}

// Walks the expected table and asks the schema for each type by code, so a type registered under
// another number fails even if its fields are right. The checks that are asserted guard the
// pointer uses and indexing that follow them; the rest let one run report several differences.
TEST(RecordLayout, EveryRecordTypeHasItsCodeSizeParentAndFieldOffsets) {
    const auto& schema = Typedefs::get();
    // The table covers the 49 codes from 6 to 54, which leaves six types outside it. The total
    // catches a type added to the schema without a row here, which the loop alone would not
    // notice.
    ASSERT_EQ(schema.getTypes().size(), 55u);
    for (const Layout& layout : layouts()) {
        // Adds the record's name to any failure inside this pass of the loop; without it a wrong
        // offset could not be traced to its row.
        SCOPED_TRACE(layout.name);
        // The schema hands out a general type, while parent, size and fields are read through
        // ComposedType. The cast gives null if the code belongs to some other sort of type.
        auto* type = dynamic_cast<const ComposedType*>(schema.getType(layout.code));
        ASSERT_TRUE(type);
        EXPECT_EQ(type->getName(), layout.name);
        // The way back from type to code is checked too, so the two lookups have to agree.
        EXPECT_EQ(schema.getTypecode(type), layout.code);
        EXPECT_EQ(type->getSize(), layout.size);
        // Splitting the cases keeps the parent's name from being read through a null pointer. A
        // record without a parent in the table must have none in the schema.
        if (layout.parent) {
            ASSERT_TRUE(type->getParent());
            EXPECT_EQ(type->getParent()->getName(), layout.parent);
        } else {
            EXPECT_EQ(type->getParent(), nullptr);
        }
        // Own fields only, so 1 for JomWireframe although it also has the inherited points. The
        // counts have to match before the loop, as it indexes both lists with the same i.
        ASSERT_EQ(type->getFields().size(), layout.ownFields.size());
        for (std::size_t i = 0; i < layout.ownFields.size(); ++i) {
            const auto& field = *type->getFields()[i];
            const Field& expected = layout.ownFields[i];
            // A second trace inside the record's one, so a failure names both, such as JomMusic
            // and then pan.
            SCOPED_TRACE(expected.name);
            EXPECT_EQ(field.getName(), expected.name);
            EXPECT_EQ(field.getAddress(), expected.offset);
            // For an embedded record this is the record's own name, for example "JomPoint" for
            // position in JomCircle.
            EXPECT_EQ(field.getType()->getName(), expected.kind);
        }
    }
}

// Builds a view of each record that has a list and checks the list object the view hands out for
// the field name. No list contents are read; the concern is which element type each list was set
// up with.
TEST(RecordLayout, EveryListFieldHoldsItsElementType) {
    // The views need a reader to be created on. The root value 0 plays no part in the checks.
    auto reader = jomtest::openFile(jomtest::fileWithRoot(0));
    // Counts the fields of kind "list" in the layout table; each comparison adds 1 when true and 0
    // when false.
    int listFieldCount = 0;
    for (const Layout& layout : layouts()) {
        for (const Field& field : layout.ownFields)
            listFieldCount += std::string(field.kind) == "list";
    }
    // The own fields in layouts() include 33 lists and listFields has 35 rows. A new record that
    // inherits a list and gets a row here raises the 2.
    EXPECT_EQ(std::size(listFields), static_cast<std::size_t>(listFieldCount + 2)); // inherited points twice
    for (const ListField& list : listFields) {
        SCOPED_TRACE(std::string(list.record) + "." + list.field);
        // Created through the type rather than a concrete class, so the record's name in the row
        // is enough to pick the view. The view is held for the whole pass while its list is in
        // use.
        auto view = typeNamed(list.record)->createInstance(reader);
        jom::io::JomListBase* cached = view->listNamed(list.field);
        // Null would mean the view does not know the field as a list. Both this and the element
        // type are asserted since the next line reads through them.
        ASSERT_TRUE(cached);
        ASSERT_TRUE(cached->type);
        EXPECT_EQ(cached->type->getName(), list.element);
        // Compares addresses. Code that reads a list step by step relies on getting the same
        // object back when it asks again.
        EXPECT_EQ(view->listNamed(list.field), cached); // the same cached view every time
    }
    // width is an integer field of JomScene, so asking for it as a list gives null and not a list
    // over unrelated bytes.
    EXPECT_EQ(typeNamed("JomScene")->createInstance(reader)->listNamed("width"), nullptr);
}

// Type objects are compared by address across the shared schema, a second Typedefs and lookups by
// name, so the test fails if any of these makes its own copies.
TEST(EngineSchema, IsMadeOnceAndNumbersTheSameTypesEveryTime) {
    auto& schema = Typedefs::get();
    // Both calls must yield the same object, not merely an equal one.
    EXPECT_EQ(&Typedefs::get(), &schema);
    // The literal is too large for a signed 32-bit int, so it starts as unsigned and the cast
    // turns it into the negative number with the same bits, -2033963926, to match the signed
    // result of getHash. The value is pinned, so a schema change that alters the hash shows up
    // here.
    EXPECT_EQ(schema.getHash(), static_cast<int>(0x86c42c6au));
    // A separate instance made after the shared one; its construction has to reuse the types that
    // already exist.
    Typedefs fresh;
    // The elements are pointers, so equality means the same type objects in the same order. As
    // types are numbered, the order matters as much as the set.
    EXPECT_EQ(fresh.getTypes(), schema.getTypes());
    auto* point = typeNamed("JomPoint");
    auto* corners = typeNamed("JomCorners");
    // Ties the name and the code to one object: the name lookup and code 40 must lead to the same
    // address.
    EXPECT_EQ(schema.getType(40), point);
    EXPECT_EQ(schema.getTypecode(corners), 54);
    // A record with a parent is numbered like the others, with 39 next to the 38 of its parent
    // JomRegion.
    EXPECT_EQ(schema.getTypecode(typeNamed("JomTerrainRegion")), 39);
}

// Calls the initialization of one type a second time and checks that its static pointers and its
// contents stay as they were.
TEST(EngineSchema, InitializeTypeRunsOnce) {
    using com::vantrel::io::jom::shape::JomWireframe;
    // Makes the schema before the static pointers are read, so the test does not depend on another
    // test having run earlier in the same process.
    Typedefs::get();
    auto* type = JomWireframe::JOM_WIREFRAME;
    auto* position = JomWireframe::position;
    // The repeated call. New objects here would leave pointers held elsewhere, such as those in
    // the schema, on the old type.
    JomWireframe::initializeType();
    EXPECT_EQ(JomWireframe::JOM_WIREFRAME, type);
    EXPECT_EQ(JomWireframe::position, position);
    // Adding position a second time to the same type would leave the pointers equal but show here
    // as 2 fields.
    EXPECT_EQ(type->getFields().size(), 1u);
    // The inherited points take 4 and the embedded JomPoint 8. A second position would bring the
    // size to 20.
    EXPECT_EQ(type->getSize(), 12);
}

} // namespace
