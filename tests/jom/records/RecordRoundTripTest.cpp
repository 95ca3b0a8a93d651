// Every record type written by the writer from values by field name, then read back through its view's
// getters, inherited fields and nested lists included.
#include "JomTestSupport.h"
#include "com/vantrel/io/jom/JomBackground.h"
#include "com/vantrel/io/jom/JomBlank.h"
#include "com/vantrel/io/jom/JomCustomBlock.h"
#include "com/vantrel/io/jom/JomFont.h"
#include "com/vantrel/io/jom/JomMusic.h"
#include "com/vantrel/io/jom/JomResource.h"
#include "com/vantrel/io/jom/actortype/JomActorType.h"
#include "com/vantrel/io/jom/actortype/JomAnimShape.h"
#include "com/vantrel/io/jom/actortype/JomAnimation.h"
#include "com/vantrel/io/jom/actortype/JomSprite.h"
#include "com/vantrel/io/jom/game/JomAtlas.h"
#include "com/vantrel/io/jom/game/JomCollisionGroup.h"
#include "com/vantrel/io/jom/game/JomCollisionPair.h"
#include "com/vantrel/io/jom/game/JomCollisionShape.h"
#include "com/vantrel/io/jom/game/JomGame.h"
#include "com/vantrel/io/jom/game/autotile/JomAutotileFormat.h"
#include "com/vantrel/io/jom/game/autotile/JomCorners.h"
#include "com/vantrel/io/jom/scene/JomActorInstance.h"
#include "com/vantrel/io/jom/scene/JomScene.h"
#include "com/vantrel/io/jom/scene/JomSceneHeader.h"
#include "com/vantrel/io/jom/scene/JomTile.h"
#include "com/vantrel/io/jom/scene/JomTileset.h"
#include "com/vantrel/io/jom/scene/layers/JomColorBackground.h"
#include "com/vantrel/io/jom/scene/layers/JomGradientBackground.h"
#include "com/vantrel/io/jom/scene/layers/JomImageBackground.h"
#include "com/vantrel/io/jom/scene/layers/JomInteractiveLayer.h"
#include "com/vantrel/io/jom/scene/layers/JomLayer.h"
#include "com/vantrel/io/jom/scene/physics/JomHingeJoint.h"
#include "com/vantrel/io/jom/scene/physics/JomJoint.h"
#include "com/vantrel/io/jom/scene/physics/JomRegion.h"
#include "com/vantrel/io/jom/scene/physics/JomSlidingJoint.h"
#include "com/vantrel/io/jom/scene/physics/JomStickJoint.h"
#include "com/vantrel/io/jom/scene/physics/JomTerrainRegion.h"
#include "com/vantrel/io/jom/shape/JomCircle.h"
#include "com/vantrel/io/jom/shape/JomPoint.h"
#include "com/vantrel/io/jom/shape/JomPolyRegion.h"
#include "com/vantrel/io/jom/shape/JomPolygon.h"
#include "com/vantrel/io/jom/shape/JomShape.h"
#include "com/vantrel/io/jom/shape/JomWireframe.h"
#include "com/vantrel/io/jom/snippet/JomAttribute.h"
#include "com/vantrel/io/jom/snippet/JomAttributeDef.h"
#include "com/vantrel/io/jom/snippet/JomBlock.h"
#include "com/vantrel/io/jom/snippet/JomEvent.h"
#include "com/vantrel/io/jom/snippet/JomMapElement.h"
#include "com/vantrel/io/jom/snippet/JomSnippet.h"
#include "com/vantrel/io/jom/snippet/JomSnippetDef.h"
#include "jom/core/header/JomFieldInfo.h"
#include "jom/core/header/JomTypeInfo.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomList.h"

#include <gtest/gtest.h>

namespace {

using namespace jomtest;
using runtime::Dynamic;

// Checks a dynamic field that holds a JomPoint record. Equality is exact, which works because the
// numbers passed in are small whole ones that a four-byte float holds without rounding. A failed
// assertion leaves this helper only, so the calling test goes on with its next check.
void expectPoint(const Dynamic& value, double x, double y) {
    auto point = value.objectAs<com::vantrel::io::jom::shape::JomPoint>();
    // Null stands for a value that is no JomPoint, so it has to be ruled out before the getters
    // are used.
    ASSERT_TRUE(point);
    EXPECT_EQ(point->getX(), x);
    EXPECT_EQ(point->getY(), y);
}

// An array stored in a dynamic field has no declared element type, so it is read back as a
// JomDynamicList in which each item brings its own kind. The expected content is one integer
// followed by one text, as in array({52, "a"}).
void expectArrayOfIntAndText(const Dynamic& value, int number, const char* text) {
    auto list = value.objectAs<jom::io::JomDynamicList>();
    ASSERT_TRUE(list);
    // Checked before reading so that the two reads below stay within the list.
    ASSERT_EQ(list->length(), 2);
    // Each readObject call moves on to the next item, so these two lines must keep the order in
    // which the array was written.
    EXPECT_EQ(list->readObject(), Dynamic(number));
    EXPECT_EQ(list->readObject(), Dynamic(text));
}

// A map stored in a dynamic field comes back as a list of JomMapElement records, one for each
// entry. map({{"k", 13}}) is thus expected as a list of length 1 whose element has the key "k" and
// the value 13.
void expectOneEntryMap(const Dynamic& value, const char* key, int number) {
    auto list = value.objectAs<jom::io::JomList>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 1);
    // JomList is not tied to an element class here, so the element has to be cast. A cast to a
    // reference throws on a wrong type instead of giving null, which is why no null check follows.
    auto& element = dynamic_cast<com::vantrel::io::jom::snippet::JomMapElement&>(list->getNextObject());
    EXPECT_EQ(element.getKey(), key);
    EXPECT_EQ(element.getValue(), Dynamic(number));
}

// The steps here recur in the tests below: build a value for a named record type, write it as the
// root of a file, open that file and read the root through the typed view. Writer and getters are
// thus checked against each other with only the field names in common.
TEST(RecordRoundTrip, JomTypeInfo) {
    // The values tell where they came from. An integer is the type's code times 1000 plus the
    // running number of the value, so 7004 is value 4 of type 7, and some are negated to check the
    // sign. A text spells out type and field. A getter that reads the wrong field then gives
    // itself away in the failure message.
    Dynamic value = record("JomTypeInfo", {{"name", "JomTypeInfo.name"},
                                           {"parent", "JomTypeInfo.parent"},
                                           {"fieldsPointer", -7003},
                                           {"size", 7004}});
    // The reader is kept in a variable for the whole test, as the view and its lists are read
    // after this line.
    auto reader = openFile(fileWithRoot(value));
    // The root is a dynamic value, so the record arrives without a static type and has to be asked
    // for as the expected class.
    auto root = reader->getRoot().objectAs<jom::core::header::JomTypeInfo>();
    // Stops the test if the root is some other kind of value, since the next line already reads
    // through the pointer.
    ASSERT_TRUE(root);
    // Checks the schema type the view reports, which is stricter than having the right class: a
    // record of a derived type would name its own type here.
    EXPECT_EQ(root->getJomType(), jom::core::header::JomTypeInfo::staticType());
    // A reference to the object that root holds, so root has to stay in scope while view is used.
    auto& view = *root;
    EXPECT_EQ(view.getName(), "JomTypeInfo.name");
    EXPECT_EQ(view.getParent(), "JomTypeInfo.parent");
    // A negative number shows that the field is read as a signed integer although its name
    // suggests a position.
    EXPECT_EQ(view.getFieldsPointer(), -7003);
    EXPECT_EQ(view.getSize(), 7004);
}

// Three fields of four bytes each at 0, 4 and 8. The two texts differ in their last part, so
// exchanging getName and getType would fail.
TEST(RecordRoundTrip, JomFieldInfo) {
    Dynamic value =
        record("JomFieldInfo",
               {{"name", "JomFieldInfo.name"}, {"type", "JomFieldInfo.type"}, {"fieldAddress", -8003}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<jom::core::header::JomFieldInfo>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), jom::core::header::JomFieldInfo::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getName(), "JomFieldInfo.name");
    EXPECT_EQ(view.getType(), "JomFieldInfo.type");
    // The third value of type 8, written as a negative number to cover the sign.
    EXPECT_EQ(view.getFieldAddress(), -8003);
}

// The record that JomBackground, JomFont, JomSprite and several others extend. Its four fields
// fill the first 16 bytes of each of them, so a failure here is likely to come with failures in
// their tests.
TEST(RecordRoundTrip, JomResource) {
    Dynamic value = record("JomResource", {{"atlasID", 9001},
                                           {"description", "JomResource.description"},
                                           {"id", -9003},
                                           {"name", "JomResource.name"}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::JomResource>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::JomResource::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getAtlasID(), 9001);
    EXPECT_EQ(view.getDescription(), "JomResource.description");
    // The id is negative here and in the records that inherit it, while atlasID is positive, so
    // mixing up the two integers at 0 and 8 would show in the sign as well as the number.
    EXPECT_EQ(view.getId(), -9003);
    EXPECT_EQ(view.getName(), "JomResource.name");
}

// Covers a derived record with an integer list in the middle of its fields. The first four values
// belong to the parent JomResource and are passed by name in the same flat list as the record's
// own.
TEST(RecordRoundTrip, JomBackground) {
    // A list takes one running number, whatever its length: durations is value 6 and height, right
    // after it, 10007. Floats are the running number plus 0.25, a fraction that binary floating
    // point holds exactly, so the checks can use plain equality.
    Dynamic value = record("JomBackground", {{"atlasID", 10001},
                                             {"description", "JomBackground.description"},
                                             {"id", -10003},
                                             {"name", "JomBackground.name"},
                                             {"readableImages", true},
                                             {"durations", array({6, 7, -6})},
                                             {"height", 10007},
                                             {"numFrames", 10008},
                                             {"repeats", true},
                                             {"resized", false},
                                             {"width", 10011},
                                             {"xParallaxFactor", 12.25},
                                             {"xVelocity", 13.25},
                                             {"yParallaxFactor", 14.25},
                                             {"yVelocity", 15.25}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::JomBackground>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::JomBackground::staticType());
    auto& view = *root;
    // Inherited fields are read through getters of the derived view, yet the number starts with
    // 10, the code of the record written, not with the 9 of the parent.
    EXPECT_EQ(view.getAtlasID(), 10001);
    EXPECT_EQ(view.getDescription(), "JomBackground.description");
    EXPECT_EQ(view.getId(), -10003);
    EXPECT_EQ(view.getName(), "JomBackground.name");
    EXPECT_TRUE(view.getReadableImages());
    // Taken by reference and kept, so the three reads below go on from one position in one list.
    auto& ints1 = view.getDurations();
    ASSERT_EQ(ints1.length(), 3);
    // readInt gives the next integer with each call, so the reads have to follow the order of the
    // array.
    EXPECT_EQ(ints1.readInt(), 6);
    EXPECT_EQ(ints1.readInt(), 7);
    // The last item repeats the first with its sign turned, which tells a signed read from an
    // unsigned one.
    EXPECT_EQ(ints1.readInt(), -6);
    EXPECT_EQ(view.getHeight(), 10007);
    EXPECT_EQ(view.getNumFrames(), 10008);
    // repeats and resized are neighbours of one byte each, at 29 and 30. Giving them different
    // values makes a read that is one byte off fail.
    EXPECT_TRUE(view.getRepeats());
    EXPECT_FALSE(view.getResized());
    EXPECT_EQ(view.getWidth(), 10011);
    // Four floats in a row from 35 on, each with its own value, so a shift by one field cannot
    // pass.
    EXPECT_EQ(view.getXParallaxFactor(), 12.25);
    EXPECT_EQ(view.getXVelocity(), 13.25);
    EXPECT_EQ(view.getYParallaxFactor(), 14.25);
    EXPECT_EQ(view.getYVelocity(), 15.25);
}

// Adds a list of records to the inherited and own fields. The one-byte global at 28 stands among
// texts, so the fields behind it start at odd offsets, gui at 29 and snippetID at 41.
TEST(RecordRoundTrip, JomCustomBlock) {
    // The blanks are plain maps without a type name. The list field itself declares JomBlank as
    // its element type, which is enough to turn each map into such a record.
    Dynamic value = record(
        "JomCustomBlock", {{"atlasID", 11001},
                           {"description", "JomCustomBlock.description"},
                           {"id", -11003},
                           {"name", "JomCustomBlock.name"},
                           {"blocktag", "JomCustomBlock.blocktag"},
                           {"blocktype", "JomCustomBlock.blocktype"},
                           {"code", "JomCustomBlock.code"},
                           {"global", false},
                           {"gui", "JomCustomBlock.gui"},
                           {"message", "JomCustomBlock.message"},
                           {"returnType", "JomCustomBlock.returnType"},
                           {"snippetID", -11012},
                           {"blanks", array({map({{"name", "JomBlank.name"}, {"type", "JomBlank.type"}}),
                                             map({{"name", "JomBlank.name"}, {"type", "JomBlank.type"}})})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::JomCustomBlock>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::JomCustomBlock::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getAtlasID(), 11001);
    EXPECT_EQ(view.getDescription(), "JomCustomBlock.description");
    EXPECT_EQ(view.getId(), -11003);
    EXPECT_EQ(view.getName(), "JomCustomBlock.name");
    EXPECT_EQ(view.getBlocktag(), "JomCustomBlock.blocktag");
    EXPECT_EQ(view.getBlocktype(), "JomCustomBlock.blocktype");
    EXPECT_EQ(view.getCode(), "JomCustomBlock.code");
    // A false in the middle of the record also guards the texts after it, which would be read from
    // the wrong place if a boolean took more than one byte.
    EXPECT_FALSE(view.getGlobal());
    EXPECT_EQ(view.getGui(), "JomCustomBlock.gui");
    EXPECT_EQ(view.getMessage(), "JomCustomBlock.message");
    EXPECT_EQ(view.getReturnType(), "JomCustomBlock.returnType");
    EXPECT_EQ(view.getSnippetID(), -11012);
    // The list is typed, so getNextObject gives JomBlank elements and needs no cast, unlike the
    // map helper above.
    auto& list1 = view.getBlanks();
    ASSERT_EQ(list1.length(), 2);
    {
        // Each element is read inside its own block and is finished before the next one is
        // fetched.
        auto& element2 = list1.getNextObject();
        EXPECT_EQ(element2.getName(), "JomBlank.name");
        EXPECT_EQ(element2.getType(), "JomBlank.type");
    }
    {
        // Both blanks carry the same texts, so this block shows that a second complete element
        // follows the first, not that the order is kept. Lists whose elements have numbered ids
        // cover the order.
        auto& element3 = list1.getNextObject();
        EXPECT_EQ(element3.getName(), "JomBlank.name");
        EXPECT_EQ(element3.getType(), "JomBlank.type");
    }
}

// The smallest text-only record, two strings at 0 and 4. It is the element type of the list in
// JomCustomBlock and is written here as a root with its type name given.
TEST(RecordRoundTrip, JomBlank) {
    Dynamic value = record("JomBlank", {{"name", "JomBlank.name"}, {"type", "JomBlank.type"}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::JomBlank>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::JomBlank::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getName(), "JomBlank.name");
    EXPECT_EQ(view.getType(), "JomBlank.type");
}

// Two booleans at 20 and 29 lie between wider fields. They have opposite values, so reading one
// for the other fails.
TEST(RecordRoundTrip, JomFont) {
    Dynamic value = record("JomFont", {{"atlasID", 13001},
                                       {"description", "JomFont.description"},
                                       {"id", -13003},
                                       {"name", "JomFont.name"},
                                       {"alphabet", "JomFont.alphabet"},
                                       {"readableImages", false},
                                       {"height", 13007},
                                       {"offsets", "JomFont.offsets"},
                                       {"prerendered", true},
                                       {"rowHeight", 13010}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::JomFont>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::JomFont::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getAtlasID(), 13001);
    EXPECT_EQ(view.getDescription(), "JomFont.description");
    EXPECT_EQ(view.getId(), -13003);
    EXPECT_EQ(view.getName(), "JomFont.name");
    EXPECT_EQ(view.getAlphabet(), "JomFont.alphabet");
    EXPECT_FALSE(view.getReadableImages());
    EXPECT_EQ(view.getHeight(), 13007);
    // offsets is declared as a string, not as a list, so it comes back as plain text.
    EXPECT_EQ(view.getOffsets(), "JomFont.offsets");
    EXPECT_TRUE(view.getPrerendered());
    // The last field starts at 30 and ends the record at 34. It is the tenth value, hence 13010.
    EXPECT_EQ(view.getRowHeight(), 13010);
}

// Both booleans of this record are true and each is followed by a four-byte field: loop at 16 by
// pan at 17, stream at 21 by type at 22.
TEST(RecordRoundTrip, JomMusic) {
    Dynamic value = record("JomMusic", {{"atlasID", 14001},
                                        {"description", "JomMusic.description"},
                                        {"id", -14003},
                                        {"name", "JomMusic.name"},
                                        {"loop", true},
                                        {"pan", -14006},
                                        {"stream", true},
                                        {"type", "JomMusic.type"},
                                        {"volume", -14009}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::JomMusic>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::JomMusic::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getAtlasID(), 14001);
    EXPECT_EQ(view.getDescription(), "JomMusic.description");
    EXPECT_EQ(view.getId(), -14003);
    EXPECT_EQ(view.getName(), "JomMusic.name");
    EXPECT_TRUE(view.getLoop());
    // Negative like volume below, which covers the sign at an odd offset.
    EXPECT_EQ(view.getPan(), -14006);
    EXPECT_TRUE(view.getStream());
    EXPECT_EQ(view.getType(), "JomMusic.type");
    EXPECT_EQ(view.getVolume(), -14009);
}

// The largest of the records derived from JomResource, at 70 bytes, with six booleans spread among
// its own fields. It also ends in a list of records that hold lists themselves, so reading goes
// three levels down.
TEST(RecordRoundTrip, JomActorType) {
    // The running number continues into nested records while the thousands change to the nested
    // type's code. The first snippet's id is 50023 as JomSnippet has code 50, and the property
    // inside it has id -51024 for code 51.
    Dynamic value = record(
        "JomActorType",
        {{"atlasID", 15001},
         {"description", "JomActorType.description"},
         {"id", -15003},
         {"name", "JomActorType.name"},
         {"angularDamping", 5.25},
         {"autoScale", false},
         {"bodyType", 15007},
         {"continuous", false},
         {"eventSnippetID", -15009},
         {"fixedRotation", false},
         {"friction", 11.25},
         {"groupID", -15012},
         {"ignoreGravity", true},
         {"inertia", 14.25},
         {"linearDamping", 15.25},
         {"mass", 16.25},
         {"pausable", true},
         {"physicsMode", -15018},
         {"restitution", 19.25},
         {"sprite", 15020},
         {"isStatic", true},
         {"snippets",
          array(
              {map({{"enabled", false},
                    {"id", 50023},
                    {"properties",
                     array({map({{"id", -51024}, {"type", "JomAttribute.type"}, {"value", "d26"}})})}}),
               map({{"enabled", true},
                    {"id", 50028},
                    {"properties",
                     array({map({{"id", 51029}, {"type", "JomAttribute.type"}, {"value", nullptr}})})}})})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::actortype::JomActorType>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::actortype::JomActorType::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getAtlasID(), 15001);
    EXPECT_EQ(view.getDescription(), "JomActorType.description");
    EXPECT_EQ(view.getId(), -15003);
    EXPECT_EQ(view.getName(), "JomActorType.name");
    // The first own field, at 16, directly behind the inherited part.
    EXPECT_EQ(view.getAngularDamping(), 5.25);
    // The first three of the record's booleans are false and the last three true. They stand at
    // 20, 25, 30, 39, 52 and 65, so no two are neighbours.
    EXPECT_FALSE(view.getAutoScale());
    EXPECT_EQ(view.getBodyType(), 15007);
    EXPECT_FALSE(view.getContinuous());
    EXPECT_EQ(view.getEventSnippetID(), -15009);
    EXPECT_FALSE(view.getFixedRotation());
    EXPECT_EQ(view.getFriction(), 11.25);
    EXPECT_EQ(view.getGroupID(), -15012);
    EXPECT_TRUE(view.getIgnoreGravity());
    EXPECT_EQ(view.getInertia(), 14.25);
    EXPECT_EQ(view.getLinearDamping(), 15.25);
    EXPECT_EQ(view.getMass(), 16.25);
    EXPECT_TRUE(view.getPausable());
    EXPECT_EQ(view.getPhysicsMode(), -15018);
    EXPECT_EQ(view.getRestitution(), 19.25);
    EXPECT_EQ(view.getSprite(), 15020);
    // One byte at 65; the list right behind it starts at 66.
    EXPECT_TRUE(view.getIsStatic());
    // Outer and inner lists are read independently: each snippet's properties are read to the end
    // before the next snippet is fetched.
    auto& list1 = view.getSnippets();
    ASSERT_EQ(list1.length(), 2);
    {
        auto& element2 = list1.getNextObject();
        EXPECT_FALSE(element2.getEnabled());
        EXPECT_EQ(element2.getId(), 50023);
        // The inner list belongs to the element and not to the root view, so it is asked for again
        // on each snippet.
        auto& list3 = element2.getProperties();
        ASSERT_EQ(list3.length(), 1);
        {
            auto& element4 = list3.getNextObject();
            EXPECT_EQ(element4.getId(), -51024);
            EXPECT_EQ(element4.getType(), "JomAttribute.type");
            // The value field of a property is dynamic. The text "d26" has only its running number
            // behind the letter, as no field type is there to name.
            EXPECT_EQ(element4.getValue(), Dynamic("d26"));
        }
    }
    {
        auto& element5 = list1.getNextObject();
        EXPECT_TRUE(element5.getEnabled());
        EXPECT_EQ(element5.getId(), 50028);
        auto& list6 = element5.getProperties();
        ASSERT_EQ(list6.length(), 1);
        {
            auto& element7 = list6.getNextObject();
            EXPECT_EQ(element7.getId(), 51029);
            EXPECT_EQ(element7.getType(), "JomAttribute.type");
            // A null in a dynamic field has to come back as null and not as 0, false or an empty
            // text, so it is tested directly.
            EXPECT_TRUE(element7.getValue().isNull());
        }
    }
}

// Goes four levels down: sprite, animations, shapes and, in the first animation, a point stored in
// a dynamic field. The two animations differ in what their shape holds, a record in one and a
// boolean in the other.
TEST(RecordRoundTrip, JomSprite) {
    // The shape of the first animation is built with record and a type name, because a dynamic
    // field declares no type that a plain map could take on. The animations and the shapes list do
    // declare one, so maps are enough there.
    Dynamic value =
        record("JomSprite",
               {{"atlasID", 16001},
                {"description", "JomSprite.description"},
                {"id", -16003},
                {"name", "JomSprite.name"},
                {"defaultAnimation", 16005},
                {"readableImages", false},
                {"height", 16007},
                {"width", 16008},
                {"animations",
                 array({map({{"across", -17009},
                             {"down", 17010},
                             {"durations", array({11, 12, -11})},
                             {"height", -17012},
                             {"id", 17013},
                             {"loop", false},
                             {"name", "JomAnimation.name"},
                             {"numFrames", 17016},
                             {"originX", 17017},
                             {"originY", -17018},
                             {"sync", true},
                             {"version", 17020},
                             {"width", -17021},
                             {"shapes", array({map({{"shape", record("JomPoint", {{"x", 22}, {"y", 23}})},
                                                    {"density", 23.25},
                                                    {"friction", 24.25},
                                                    {"groupID", 18025},
                                                    {"id", 18026},
                                                    {"name", "JomAnimShape.name"},
                                                    {"restitution", 28.25},
                                                    {"sensor", true}})})}}),
                        map({{"across", -17030},
                             {"down", 17031},
                             {"durations", array({32, 33, -32})},
                             {"height", -17033},
                             {"id", 17034},
                             {"loop", true},
                             {"name", "JomAnimation.name"},
                             {"numFrames", 17037},
                             {"originX", 17038},
                             {"originY", -17039},
                             {"sync", false},
                             {"version", 17041},
                             {"width", -17042},
                             {"shapes", array({map({{"shape", true},
                                                    {"density", 44.25},
                                                    {"friction", 45.25},
                                                    {"groupID", 18046},
                                                    {"id", 18047},
                                                    {"name", "JomAnimShape.name"},
                                                    {"restitution", 49.25},
                                                    {"sensor", false}})})}})})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::actortype::JomSprite>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::actortype::JomSprite::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getAtlasID(), 16001);
    EXPECT_EQ(view.getDescription(), "JomSprite.description");
    EXPECT_EQ(view.getId(), -16003);
    EXPECT_EQ(view.getName(), "JomSprite.name");
    // 16005 is an ordinary integer here; it is not the id of either animation in the list, which
    // are 17013 and 17034.
    EXPECT_EQ(view.getDefaultAnimation(), 16005);
    EXPECT_FALSE(view.getReadableImages());
    EXPECT_EQ(view.getHeight(), 16007);
    EXPECT_EQ(view.getWidth(), 16008);
    // The inherited and own scalars take values 1 to 8, so the first animation starts at 17009.
    auto& list1 = view.getAnimations();
    ASSERT_EQ(list1.length(), 2);
    {
        auto& element2 = list1.getNextObject();
        EXPECT_EQ(element2.getAcross(), -17009);
        EXPECT_EQ(element2.getDown(), 17010);
        // A list of integers inside an element of a list of records. It is read out fully here,
        // while the outer list still stands at the first animation.
        auto& ints3 = element2.getDurations();
        ASSERT_EQ(ints3.length(), 3);
        EXPECT_EQ(ints3.readInt(), 11);
        EXPECT_EQ(ints3.readInt(), 12);
        EXPECT_EQ(ints3.readInt(), -11);
        EXPECT_EQ(element2.getHeight(), -17012);
        EXPECT_EQ(element2.getId(), 17013);
        // loop at 20 and sync at 37 are the one-byte fields of an animation. They have opposite
        // values in both animations, and the pair is turned around in the second.
        EXPECT_FALSE(element2.getLoop());
        EXPECT_EQ(element2.getName(), "JomAnimation.name");
        EXPECT_EQ(element2.getNumFrames(), 17016);
        EXPECT_EQ(element2.getOriginX(), 17017);
        EXPECT_EQ(element2.getOriginY(), -17018);
        EXPECT_TRUE(element2.getSync());
        EXPECT_EQ(element2.getVersion(), 17020);
        EXPECT_EQ(element2.getWidth(), -17021);
        // This one-element list follows the scalars of the same animation and has its own reading
        // position, separate from durations.
        auto& list4 = element2.getShapes();
        ASSERT_EQ(list4.length(), 1);
        {
            auto& element5 = list4.getNextObject();
            // The point was written with the integers 22 and 23, but x and y are float fields of
            // JomPoint, so they come back as 22.0 and 23.0.
            expectPoint(element5.getShape(), 22, 23);
            EXPECT_EQ(element5.getDensity(), 23.25);
            EXPECT_EQ(element5.getFriction(), 24.25);
            EXPECT_EQ(element5.getGroupID(), 18025);
            EXPECT_EQ(element5.getId(), 18026);
            EXPECT_EQ(element5.getName(), "JomAnimShape.name");
            EXPECT_EQ(element5.getRestitution(), 28.25);
            EXPECT_TRUE(element5.getSensor());
        }
    }
    {
        // The second fetch moves to the animation whose values go from 17030 on. Had the list
        // stayed on the first element, the next line would read -17009.
        auto& element6 = list1.getNextObject();
        EXPECT_EQ(element6.getAcross(), -17030);
        EXPECT_EQ(element6.getDown(), 17031);
        // Holds 32, 33 and -32 as against 11, 12 and -11 in the first animation, so a list left
        // over from that element would fail at once.
        auto& ints7 = element6.getDurations();
        ASSERT_EQ(ints7.length(), 3);
        EXPECT_EQ(ints7.readInt(), 32);
        EXPECT_EQ(ints7.readInt(), 33);
        EXPECT_EQ(ints7.readInt(), -32);
        EXPECT_EQ(element6.getHeight(), -17033);
        EXPECT_EQ(element6.getId(), 17034);
        EXPECT_TRUE(element6.getLoop());
        EXPECT_EQ(element6.getName(), "JomAnimation.name");
        EXPECT_EQ(element6.getNumFrames(), 17037);
        EXPECT_EQ(element6.getOriginX(), 17038);
        EXPECT_EQ(element6.getOriginY(), -17039);
        EXPECT_FALSE(element6.getSync());
        EXPECT_EQ(element6.getVersion(), 17041);
        EXPECT_EQ(element6.getWidth(), -17042);
        auto& list8 = element6.getShapes();
        ASSERT_EQ(list8.length(), 1);
        {
            auto& element9 = list8.getNextObject();
            // The same dynamic field now holds a boolean. The kind is stored with each value, so
            // two elements of one list can differ in it.
            EXPECT_EQ(element9.getShape(), Dynamic(true));
            EXPECT_EQ(element9.getDensity(), 44.25);
            EXPECT_EQ(element9.getFriction(), 45.25);
            EXPECT_EQ(element9.getGroupID(), 18046);
            EXPECT_EQ(element9.getId(), 18047);
            EXPECT_EQ(element9.getName(), "JomAnimShape.name");
            EXPECT_EQ(element9.getRestitution(), 49.25);
            EXPECT_FALSE(element9.getSensor());
        }
    }
}

// The record that was an element in the sprite test is the root here, with its type name given. It
// has 12 fields of four bytes and two booleans, which makes 50.
TEST(RecordRoundTrip, JomAnimation) {
    // Three positions after durations the integers carry on with 17004, 17005 and so forth; both
    // shapes in the list hold a point in their dynamic field.
    Dynamic value =
        record("JomAnimation", {{"across", 17001},
                                {"down", 17002},
                                {"durations", array({3, 4, -3})},
                                {"height", 17004},
                                {"id", 17005},
                                {"loop", false},
                                {"name", "JomAnimation.name"},
                                {"numFrames", 17008},
                                {"originX", -17009},
                                {"originY", 17010},
                                {"sync", true},
                                {"version", -17012},
                                {"width", 17013},
                                {"shapes", array({map({{"shape", record("JomPoint", {{"x", 14}, {"y", 15}})},
                                                       {"density", 15.25},
                                                       {"friction", 16.25},
                                                       {"groupID", 18017},
                                                       {"id", -18018},
                                                       {"name", "JomAnimShape.name"},
                                                       {"restitution", 20.25},
                                                       {"sensor", true}}),
                                                  map({{"shape", record("JomPoint", {{"x", 22}, {"y", 23}})},
                                                       {"density", 23.25},
                                                       {"friction", 24.25},
                                                       {"groupID", 18025},
                                                       {"id", 18026},
                                                       {"name", "JomAnimShape.name"},
                                                       {"restitution", 28.25},
                                                       {"sensor", true}})})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::actortype::JomAnimation>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::actortype::JomAnimation::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getAcross(), 17001);
    EXPECT_EQ(view.getDown(), 17002);
    auto& ints1 = view.getDurations();
    ASSERT_EQ(ints1.length(), 3);
    // The array starts at its own running number, 3, and goes on with 4 and -3.
    EXPECT_EQ(ints1.readInt(), 3);
    EXPECT_EQ(ints1.readInt(), 4);
    EXPECT_EQ(ints1.readInt(), -3);
    EXPECT_EQ(view.getHeight(), 17004);
    EXPECT_EQ(view.getId(), 17005);
    EXPECT_FALSE(view.getLoop());
    EXPECT_EQ(view.getName(), "JomAnimation.name");
    EXPECT_EQ(view.getNumFrames(), 17008);
    // originX is negative and originY positive, the reverse of the animations in the sprite test,
    // so both fields are covered with both signs.
    EXPECT_EQ(view.getOriginX(), -17009);
    EXPECT_EQ(view.getOriginY(), 17010);
    EXPECT_TRUE(view.getSync());
    EXPECT_EQ(view.getVersion(), -17012);
    EXPECT_EQ(view.getWidth(), 17013);
    // Here the list has two elements, so it also shows that the step from one shape to the next is
    // right for a record of 33 bytes.
    auto& list2 = view.getShapes();
    ASSERT_EQ(list2.length(), 2);
    {
        auto& element3 = list2.getNextObject();
        // The helper compares against whole numbers; the density that follows is 15.25 and comes
        // from the shape itself, not from the point.
        expectPoint(element3.getShape(), 14, 15);
        EXPECT_EQ(element3.getDensity(), 15.25);
        EXPECT_EQ(element3.getFriction(), 16.25);
        EXPECT_EQ(element3.getGroupID(), 18017);
        EXPECT_EQ(element3.getId(), -18018);
        EXPECT_EQ(element3.getName(), "JomAnimShape.name");
        EXPECT_EQ(element3.getRestitution(), 20.25);
        EXPECT_TRUE(element3.getSensor());
    }
    {
        // A different point and different numbers in each field that is not a text or a boolean,
        // so the first shape cannot pass for the second.
        auto& element4 = list2.getNextObject();
        expectPoint(element4.getShape(), 22, 23);
        EXPECT_EQ(element4.getDensity(), 23.25);
        EXPECT_EQ(element4.getFriction(), 24.25);
        EXPECT_EQ(element4.getGroupID(), 18025);
        EXPECT_EQ(element4.getId(), 18026);
        EXPECT_EQ(element4.getName(), "JomAnimShape.name");
        EXPECT_EQ(element4.getRestitution(), 28.25);
        EXPECT_TRUE(element4.getSensor());
    }
}

// Starts with a dynamic field, which takes 8 bytes and puts density at 8. A width of 4 would spoil
// all the fields that follow.
TEST(RecordRoundTrip, JomAnimShape) {
    Dynamic value = record("JomAnimShape", {{"shape", 1.5},
                                            {"density", 2.25},
                                            {"friction", 3.25},
                                            {"groupID", 18004},
                                            {"id", 18005},
                                            {"name", "JomAnimShape.name"},
                                            {"restitution", 7.25},
                                            {"sensor", false}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::actortype::JomAnimShape>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::actortype::JomAnimShape::staticType());
    auto& view = *root;
    // 1.5 has an exact binary form, so it survives storage in a dynamic value without rounding.
    EXPECT_EQ(view.getShape(), Dynamic(1.5));
    // Checks the stored kind as well as the number, so the result does not hang on how Dynamic
    // compares values of different kinds.
    EXPECT_TRUE(view.getShape().isFloat());
    EXPECT_EQ(view.getDensity(), 2.25);
    EXPECT_EQ(view.getFriction(), 3.25);
    EXPECT_EQ(view.getGroupID(), 18004);
    EXPECT_EQ(view.getId(), 18005);
    EXPECT_EQ(view.getName(), "JomAnimShape.name");
    EXPECT_EQ(view.getRestitution(), 7.25);
    // The last byte of the record, at 32.
    EXPECT_FALSE(view.getSensor());
}

// Consists of six lists and no scalar of its own. Each list has another element type, so the test
// mainly shows that each getter leads to its own list and that the lists do not run into one
// another.
TEST(RecordRoundTrip, JomGame) {
    // The thousands change with the element type as one goes through the lists: 21 for shapes, 20
    // for atlases, 53 for formats, 22 for groups and 23 for pairs. The last number in use stays
    // the same count throughout, up to 52 in the final array.
    Dynamic value = record(
        "JomGame",
        {{"shapes", array({map({{"id", 21001}, {"points", array({map({{"x", 2.25}, {"y", 3.25}})})}}),
                           map({{"id", 21004}, {"points", array({map({{"x", 5.25}, {"y", 6.25}})})}})})},
         {"atlases", array({map({{"id", 20007},
                                 {"name", "JomAtlas.name"},
                                 {"members", array({9, 10, -9})},
                                 {"allScenes", false}}),
                            map({{"id", 20011},
                                 {"name", "JomAtlas.name"},
                                 {"members", array({13, 14, -13})},
                                 {"allScenes", false}})})},
         {"autotileFormats",
          array({map({{"id", -53015},
                      {"name", "JomAutotileFormat.name"},
                      {"across", 53017},
                      {"down", -53018},
                      {"corners", array({map({{"topLeft", map({{"x", 19.25}, {"y", 20.25}})},
                                              {"topRight", map({{"x", 21.25}, {"y", 22.25}})},
                                              {"bottomLeft", map({{"x", 23.25}, {"y", 24.25}})},
                                              {"bottomRight", map({{"x", 25.25}, {"y", 26.25}})}})})},
                      {"flags", array({27, 28, -27})}}),
                 map({{"id", 53028},
                      {"name", "JomAutotileFormat.name"},
                      {"across", -53030},
                      {"down", 53031},
                      {"corners", array({map({{"topLeft", map({{"x", 32.25}, {"y", 33.25}})},
                                              {"topRight", map({{"x", 34.25}, {"y", 35.25}})},
                                              {"bottomLeft", map({{"x", 36.25}, {"y", 37.25}})},
                                              {"bottomRight", map({{"x", 38.25}, {"y", 39.25}})}})})},
                      {"flags", array({40, 41, -40})}})})},
         {"groups", array({map({{"id", 22041}, {"name", "JomCollisionGroup.name"}}),
                           map({{"id", 22043}, {"name", "JomCollisionGroup.name"}})})},
         {"cgroups", array({map({{"group1", -23045}, {"group2", 23046}}),
                            map({{"group1", 23047}, {"group2", -23048}})})},
         {"gameAttributes", array({map({{"key", "JomMapElement.key"}, {"value", "d50"}}),
                                   map({{"key", "JomMapElement.key"}, {"value", array({52, "a"})}})})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::game::JomGame>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::game::JomGame::staticType());
    auto& view = *root;
    // Two shapes with one point each. The list of points is small, but having one in each shape
    // shows that the second shape leads to its own points.
    auto& list1 = view.getShapes();
    ASSERT_EQ(list1.length(), 2);
    {
        auto& element2 = list1.getNextObject();
        EXPECT_EQ(element2.getId(), 21001);
        // Points are declared as the element type of this list, so the plain maps become JomPoint
        // records and getX is available without a cast.
        auto& list3 = element2.getPoints();
        ASSERT_EQ(list3.length(), 1);
        {
            auto& element4 = list3.getNextObject();
            // The coordinates continue the count of the id: 21001 is value 1, so x is 2.25 and y
            // 3.25.
            EXPECT_EQ(element4.getX(), 2.25);
            EXPECT_EQ(element4.getY(), 3.25);
        }
    }
    {
        auto& element5 = list1.getNextObject();
        EXPECT_EQ(element5.getId(), 21004);
        auto& list6 = element5.getPoints();
        ASSERT_EQ(list6.length(), 1);
        {
            auto& element7 = list6.getNextObject();
            EXPECT_EQ(element7.getX(), 5.25);
            EXPECT_EQ(element7.getY(), 6.25);
        }
    }
    // The list after shapes, with fresh elements of a different size: an atlas takes 13 bytes,
    // four of them for its own list of members.
    auto& list8 = view.getAtlases();
    ASSERT_EQ(list8.length(), 2);
    {
        auto& element9 = list8.getNextObject();
        EXPECT_EQ(element9.getId(), 20007);
        EXPECT_EQ(element9.getName(), "JomAtlas.name");
        // Each atlas has its own integers, 9, 10, -9 in the first and 13, 14, -13 in the second.
        auto& ints10 = element9.getMembers();
        ASSERT_EQ(ints10.length(), 3);
        EXPECT_EQ(ints10.readInt(), 9);
        EXPECT_EQ(ints10.readInt(), 10);
        EXPECT_EQ(ints10.readInt(), -9);
        EXPECT_FALSE(element9.getAllScenes());
    }
    {
        auto& element11 = list8.getNextObject();
        EXPECT_EQ(element11.getId(), 20011);
        EXPECT_EQ(element11.getName(), "JomAtlas.name");
        auto& ints12 = element11.getMembers();
        ASSERT_EQ(ints12.length(), 3);
        EXPECT_EQ(ints12.readInt(), 13);
        EXPECT_EQ(ints12.readInt(), 14);
        EXPECT_EQ(ints12.readInt(), -13);
        EXPECT_FALSE(element11.getAllScenes());
    }
    // The deepest part of this test: each format has a list of corners, and each of these embeds
    // four points.
    auto& list13 = view.getAutotileFormats();
    ASSERT_EQ(list13.length(), 2);
    {
        auto& element14 = list13.getNextObject();
        EXPECT_EQ(element14.getId(), -53015);
        EXPECT_EQ(element14.getName(), "JomAutotileFormat.name");
        EXPECT_EQ(element14.getAcross(), 53017);
        EXPECT_EQ(element14.getDown(), -53018);
        // Read to its end before the flags, although nothing is shared between the two lists of a
        // format.
        auto& list15 = element14.getCorners();
        ASSERT_EQ(list15.length(), 1);
        {
            auto& element16 = list15.getNextObject();
            {
                // The corner points are embedded, not listed: the getter gives the part of the
                // record at a fixed offset, so there is no length and no next element.
                auto& embedded17 = element16.getTopLeft();
                EXPECT_EQ(embedded17.getX(), 19.25);
                EXPECT_EQ(embedded17.getY(), 20.25);
            }
            {
                auto& embedded18 = element16.getTopRight();
                EXPECT_EQ(embedded18.getX(), 21.25);
                EXPECT_EQ(embedded18.getY(), 22.25);
            }
            {
                // bottomLeft is the third point, at 16 within its record of 32 bytes. Its values
                // 23.25 and 24.25 lie between those of topRight and bottomRight, which makes a
                // swap of two corners visible.
                auto& embedded19 = element16.getBottomLeft();
                EXPECT_EQ(embedded19.getX(), 23.25);
                EXPECT_EQ(embedded19.getY(), 24.25);
            }
            {
                auto& embedded20 = element16.getBottomRight();
                EXPECT_EQ(embedded20.getX(), 25.25);
                EXPECT_EQ(embedded20.getY(), 26.25);
            }
        }
        // The field behind corners in a format, at 20. Its items follow the last coordinate of the
        // corners in the count, 26.25 and then 27.
        auto& ints21 = element14.getFlags();
        ASSERT_EQ(ints21.length(), 3);
        EXPECT_EQ(ints21.readInt(), 27);
        EXPECT_EQ(ints21.readInt(), 28);
        EXPECT_EQ(ints21.readInt(), -27);
    }
    {
        auto& element22 = list13.getNextObject();
        EXPECT_EQ(element22.getId(), 53028);
        EXPECT_EQ(element22.getName(), "JomAutotileFormat.name");
        // across is negative and down positive here, the opposite of the first format.
        EXPECT_EQ(element22.getAcross(), -53030);
        EXPECT_EQ(element22.getDown(), 53031);
        auto& list23 = element22.getCorners();
        ASSERT_EQ(list23.length(), 1);
        {
            auto& element24 = list23.getNextObject();
            {
                // A second format brings a second set of embedded points. Values from 32.25 on
                // show that the embedded views belong to this element and not to the one read
                // before.
                auto& embedded25 = element24.getTopLeft();
                EXPECT_EQ(embedded25.getX(), 32.25);
                EXPECT_EQ(embedded25.getY(), 33.25);
            }
            {
                auto& embedded26 = element24.getTopRight();
                EXPECT_EQ(embedded26.getX(), 34.25);
                EXPECT_EQ(embedded26.getY(), 35.25);
            }
            {
                auto& embedded27 = element24.getBottomLeft();
                EXPECT_EQ(embedded27.getX(), 36.25);
                EXPECT_EQ(embedded27.getY(), 37.25);
            }
            {
                auto& embedded28 = element24.getBottomRight();
                EXPECT_EQ(embedded28.getX(), 38.25);
                EXPECT_EQ(embedded28.getY(), 39.25);
            }
        }
        // Two flags lists exist in this file, and this one begins with 40 instead of 27.
        auto& ints29 = element22.getFlags();
        ASSERT_EQ(ints29.length(), 3);
        EXPECT_EQ(ints29.readInt(), 40);
        EXPECT_EQ(ints29.readInt(), 41);
        EXPECT_EQ(ints29.readInt(), -40);
    }
    // Groups share one name text, so the ids 22041 and 22043 are what tells the elements apart.
    // They differ by two because the name takes a number as well.
    auto& list30 = view.getGroups();
    ASSERT_EQ(list30.length(), 2);
    {
        auto& element31 = list30.getNextObject();
        EXPECT_EQ(element31.getId(), 22041);
        EXPECT_EQ(element31.getName(), "JomCollisionGroup.name");
    }
    {
        auto& element32 = list30.getNextObject();
        EXPECT_EQ(element32.getId(), 22043);
        EXPECT_EQ(element32.getName(), "JomCollisionGroup.name");
    }
    // Pairs of integers with one negative member each, first in group1 and then in group2, so
    // exchanged getters fail in both elements.
    auto& list33 = view.getCgroups();
    ASSERT_EQ(list33.length(), 2);
    {
        auto& element34 = list33.getNextObject();
        EXPECT_EQ(element34.getGroup1(), -23045);
        EXPECT_EQ(element34.getGroup2(), 23046);
    }
    {
        auto& element35 = list33.getNextObject();
        EXPECT_EQ(element35.getGroup1(), 23047);
        EXPECT_EQ(element35.getGroup2(), -23048);
    }
    // The list of JomMapElement is declared here as a typed field, so the elements need no cast.
    // The two entries have the same key and are both kept, as this is a plain list and not a
    // lookup by key.
    auto& list36 = view.getGameAttributes();
    ASSERT_EQ(list36.length(), 2);
    {
        auto& element37 = list36.getNextObject();
        EXPECT_EQ(element37.getKey(), "JomMapElement.key");
        EXPECT_EQ(element37.getValue(), Dynamic("d50"));
    }
    {
        auto& element38 = list36.getNextObject();
        EXPECT_EQ(element38.getKey(), "JomMapElement.key");
        // An array inside the dynamic value of a list element: the element is typed, but its value
        // brings its own list with items of mixed kinds.
        expectArrayOfIntAndText(element38.getValue(), 52, "a");
    }
}

// A single atlas as root, with the integer list between a text and a boolean.
TEST(RecordRoundTrip, JomAtlas) {
    Dynamic value = record(
        "JomAtlas",
        {{"id", 20001}, {"name", "JomAtlas.name"}, {"members", array({3, 4, -3})}, {"allScenes", false}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::game::JomAtlas>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::game::JomAtlas::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getId(), 20001);
    EXPECT_EQ(view.getName(), "JomAtlas.name");
    // The list field itself takes four bytes at 8 whatever the number of items, which is why
    // allScenes can follow at the fixed offset 12.
    auto& ints1 = view.getMembers();
    ASSERT_EQ(ints1.length(), 3);
    EXPECT_EQ(ints1.readInt(), 3);
    EXPECT_EQ(ints1.readInt(), 4);
    EXPECT_EQ(ints1.readInt(), -3);
    // The one-byte field that ends the record at 13.
    EXPECT_FALSE(view.getAllScenes());
}

// An id followed by a list of points, 8 bytes in all. Two points are written so that the step
// between list elements is covered too.
TEST(RecordRoundTrip, JomCollisionShape) {
    Dynamic value =
        record("JomCollisionShape",
               {{"id", 21001},
                {"points", array({map({{"x", 2.25}, {"y", 3.25}}), map({{"x", 4.25}, {"y", 5.25}})})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::game::JomCollisionShape>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::game::JomCollisionShape::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getId(), 21001);
    // JomPoint is 8 bytes, two floats. The second point's values 4.25 and 5.25 continue those of
    // the first, so a step of the wrong size or a repeated element would show.
    auto& list1 = view.getPoints();
    ASSERT_EQ(list1.length(), 2);
    {
        auto& element2 = list1.getNextObject();
        EXPECT_EQ(element2.getX(), 2.25);
        EXPECT_EQ(element2.getY(), 3.25);
    }
    {
        auto& element3 = list1.getNextObject();
        EXPECT_EQ(element3.getX(), 4.25);
        EXPECT_EQ(element3.getY(), 5.25);
    }
}

// An integer and a text at 0 and 4. The same record serves as the element of the groups list in
// JomGame.
TEST(RecordRoundTrip, JomCollisionGroup) {
    Dynamic value = record("JomCollisionGroup", {{"id", 22001}, {"name", "JomCollisionGroup.name"}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::game::JomCollisionGroup>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::game::JomCollisionGroup::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getId(), 22001);
    EXPECT_EQ(view.getName(), "JomCollisionGroup.name");
}

// Two integers of the same kind side by side, told apart by nothing but their offset, so the
// values differ by their last digit to catch an exchange.
TEST(RecordRoundTrip, JomCollisionPair) {
    Dynamic value = record("JomCollisionPair", {{"group1", 23001}, {"group2", 23002}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::game::JomCollisionPair>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::game::JomCollisionPair::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getGroup1(), 23001);
    EXPECT_EQ(view.getGroup2(), 23002);
}

// A record of its own with no parent in the schema, although JomScene also has fields called id,
// name, description and format. There they stand at other offsets, so the two types cannot be read
// for one another.
TEST(RecordRoundTrip, JomSceneHeader) {
    Dynamic value = record("JomSceneHeader", {{"id", 24001},
                                              {"name", "JomSceneHeader.name"},
                                              {"description", "JomSceneHeader.description"},
                                              {"format", "JomSceneHeader.format"}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::JomSceneHeader>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::JomSceneHeader::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getId(), 24001);
    EXPECT_EQ(view.getName(), "JomSceneHeader.name");
    EXPECT_EQ(view.getDescription(), "JomSceneHeader.description");
    EXPECT_EQ(view.getFormat(), "JomSceneHeader.format");
}

// Extends JomResource with the tile grid and a list of tiles. Each tile has two integer lists,
// which makes it the case for several lists in one list element.
TEST(RecordRoundTrip, JomTileset) {
    // The running number goes on through both lists of a tile: durations starts at 12 and
    // autotileMerge at 17, and the second tile carries on with -26018.
    Dynamic value =
        record("JomTileset", {{"atlasID", 25001},
                              {"description", "JomTileset.description"},
                              {"id", -25003},
                              {"name", "JomTileset.name"},
                              {"across", 25005},
                              {"down", -25006},
                              {"readableImages", true},
                              {"tileWidth", 25008},
                              {"tileHeight", -25009},
                              {"tiles", array({map({{"collision", 26010},
                                                    {"metadata", "JomTile.metadata"},
                                                    {"durations", array({12, 13, -12})},
                                                    {"frames", 26013},
                                                    {"id", 26014},
                                                    {"order", -26015},
                                                    {"autotile", 26016},
                                                    {"autotileMerge", array({17, 18, -17})}}),
                                               map({{"collision", -26018},
                                                    {"metadata", "JomTile.metadata"},
                                                    {"durations", array({20, 21, -20})},
                                                    {"frames", -26021},
                                                    {"id", 26022},
                                                    {"order", 26023},
                                                    {"autotile", -26024},
                                                    {"autotileMerge", array({25, 26, -25})}})})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::JomTileset>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::JomTileset::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getAtlasID(), 25001);
    EXPECT_EQ(view.getDescription(), "JomTileset.description");
    EXPECT_EQ(view.getId(), -25003);
    EXPECT_EQ(view.getName(), "JomTileset.name");
    EXPECT_EQ(view.getAcross(), 25005);
    // across and down have opposite signs, as do tileWidth and tileHeight below, so a swap within
    // either pair shows up in the sign.
    EXPECT_EQ(view.getDown(), -25006);
    // One byte at 24 between the two pairs of integers, which puts tileWidth at 25.
    EXPECT_TRUE(view.getReadableImages());
    EXPECT_EQ(view.getTileWidth(), 25008);
    EXPECT_EQ(view.getTileHeight(), -25009);
    // The last field of the record, at 33, so it also depends on the parent's 16 bytes and the
    // width of the boolean before it.
    auto& list1 = view.getTiles();
    ASSERT_EQ(list1.length(), 2);
    {
        auto& element2 = list1.getNextObject();
        EXPECT_EQ(element2.getCollision(), 26010);
        EXPECT_EQ(element2.getMetadata(), "JomTile.metadata");
        // First of the two integer lists of this tile. Four integers lie between it and the other
        // one.
        auto& ints3 = element2.getDurations();
        ASSERT_EQ(ints3.length(), 3);
        EXPECT_EQ(ints3.readInt(), 12);
        EXPECT_EQ(ints3.readInt(), 13);
        EXPECT_EQ(ints3.readInt(), -12);
        EXPECT_EQ(element2.getFrames(), 26013);
        EXPECT_EQ(element2.getId(), 26014);
        EXPECT_EQ(element2.getOrder(), -26015);
        EXPECT_EQ(element2.getAutotile(), 26016);
        // Has to give 17, 18, -17. The contents of durations here would mean that the two fields
        // share one list.
        auto& ints4 = element2.getAutotileMerge();
        ASSERT_EQ(ints4.length(), 3);
        EXPECT_EQ(ints4.readInt(), 17);
        EXPECT_EQ(ints4.readInt(), 18);
        EXPECT_EQ(ints4.readInt(), -17);
    }
    {
        // The second tile repeats the text but has other numbers and mostly other signs, and its
        // two lists start at 20 and 25.
        auto& element5 = list1.getNextObject();
        EXPECT_EQ(element5.getCollision(), -26018);
        EXPECT_EQ(element5.getMetadata(), "JomTile.metadata");
        auto& ints6 = element5.getDurations();
        ASSERT_EQ(ints6.length(), 3);
        EXPECT_EQ(ints6.readInt(), 20);
        EXPECT_EQ(ints6.readInt(), 21);
        EXPECT_EQ(ints6.readInt(), -20);
        EXPECT_EQ(element5.getFrames(), -26021);
        EXPECT_EQ(element5.getId(), 26022);
        EXPECT_EQ(element5.getOrder(), 26023);
        EXPECT_EQ(element5.getAutotile(), -26024);
        auto& ints7 = element5.getAutotileMerge();
        ASSERT_EQ(ints7.length(), 3);
        EXPECT_EQ(ints7.readInt(), 25);
        EXPECT_EQ(ints7.readInt(), 26);
        EXPECT_EQ(ints7.readInt(), -25);
    }
}

// Eight fields of four bytes each, so the record has no odd offsets; the two lists stand at 8 and
// 28.
TEST(RecordRoundTrip, JomTile) {
    Dynamic value = record("JomTile", {{"collision", 26001},
                                       {"metadata", "JomTile.metadata"},
                                       {"durations", array({3, 4, -3})},
                                       {"frames", 26004},
                                       {"id", 26005},
                                       {"order", -26006},
                                       {"autotile", 26007},
                                       {"autotileMerge", array({8, 9, -8})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::JomTile>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::JomTile::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getCollision(), 26001);
    EXPECT_EQ(view.getMetadata(), "JomTile.metadata");
    // The getter and the element kind are the same as in JomBackground and JomAnimation, but here
    // the field belongs to a record without a parent.
    auto& ints1 = view.getDurations();
    ASSERT_EQ(ints1.length(), 3);
    EXPECT_EQ(ints1.readInt(), 3);
    EXPECT_EQ(ints1.readInt(), 4);
    EXPECT_EQ(ints1.readInt(), -3);
    EXPECT_EQ(view.getFrames(), 26004);
    EXPECT_EQ(view.getId(), 26005);
    EXPECT_EQ(view.getOrder(), -26006);
    EXPECT_EQ(view.getAutotile(), 26007);
    // The final field. Its numbers start at 8, the position of the field in the record.
    auto& ints2 = view.getAutotileMerge();
    ASSERT_EQ(ints2.length(), 3);
    EXPECT_EQ(ints2.readInt(), 8);
    EXPECT_EQ(ints2.readInt(), 9);
    EXPECT_EQ(ints2.readInt(), -8);
}

// The largest record of the schema at 113 bytes, one boolean and 28 fields of four bytes. It
// brings together scalars, integer lists, dynamic lists and lists of records, two of which hold
// embedded or further nested records.
TEST(RecordRoundTrip, JomScene) {
    // Nested values were chosen to differ in kind: the dynamic fields inside hold points, arrays,
    // a boolean, an integer and null. Those that hold a record name its type, while the elements
    // of typed lists are plain maps.
    Dynamic value = record(
        "JomScene",
        {{"retainAtlases", true},
         {"depth", 27002},
         {"description", "JomScene.description"},
         {"eventSnippetID", 27004},
         {"extendedHeight", 27005},
         {"extendedWidth", -27006},
         {"extendedX", 27007},
         {"extendedY", 27008},
         {"format", "JomScene.format"},
         {"gravityX", 10.25},
         {"gravityY", 11.25},
         {"height", -27012},
         {"id", 27013},
         {"name", "JomScene.name"},
         {"revision", "JomScene.revision"},
         {"savecount", 27016},
         {"tileDepth", 27017},
         {"tileHeight", -27018},
         {"tileWidth", 27019},
         {"type", "JomScene.type"},
         {"width", -27021},
         {"actorInstances",
          array({map({{"angle", 22.25},
                      {"aid", 28023},
                      {"customized", false},
                      {"groupID", 28025},
                      {"id", 28026},
                      {"name", "JomActorInstance.name"},
                      {"scaleX", 28.25},
                      {"scaleY", 29.25},
                      {"x", -28030},
                      {"y", 28031},
                      {"z", 28032},
                      {"orderInLayer", -28033},
                      {"snippets",
                       array({map(
                           {{"enabled", false},
                            {"id", 50035},
                            {"properties",
                             array({map({{"id", -51036},
                                         {"type", "JomAttribute.type"},
                                         {"value", record("JomPoint", {{"x", 38}, {"y", 39}})}})})}})})}}),
                 map({{"angle", 39.25},
                      {"aid", 28040},
                      {"customized", true},
                      {"groupID", -28042},
                      {"id", 28043},
                      {"name", "JomActorInstance.name"},
                      {"scaleX", 45.25},
                      {"scaleY", 46.25},
                      {"x", 28047},
                      {"y", -28048},
                      {"z", 28049},
                      {"orderInLayer", 28050},
                      {"snippets", array({map({{"enabled", true},
                                               {"id", 50052},
                                               {"properties", array({map({{"id", 51053},
                                                                          {"type", "JomAttribute.type"},
                                                                          {"value", nullptr}})})}})})}})})},
         {"atlasMembers", array({56, 57, -56})},
         {"layers", array({57, "s57", 57.5})},
         {"joints", array({58, "s58", 58.5})},
         {"regions", array({map({{"color", 38059},
                                 {"id", -38060},
                                 {"name", "JomRegion.name"},
                                 {"shape", record("JomPoint", {{"x", 62}, {"y", 63}})},
                                 {"x", -38063},
                                 {"y", 38064}}),
                            map({{"color", 38065},
                                 {"id", -38066},
                                 {"name", "JomRegion.name"},
                                 {"shape", array({68, "a"})},
                                 {"x", -38069},
                                 {"y", 38070}})})},
         {"snippets",
          array({map({{"enabled", true},
                      {"id", -50072},
                      {"properties",
                       array({map({{"id", 51073}, {"type", "JomAttribute.type"}, {"value", true}})})}}),
                 map({{"enabled", false},
                      {"id", 50077},
                      {"properties",
                       array({map({{"id", -51078}, {"type", "JomAttribute.type"}, {"value", 80}})})}})})},
         {"terrain", array({map({{"points", array({map({{"x", 81.25}, {"y", 82.25}})})},
                                 {"position", map({{"x", 83.25}, {"y", 84.25}})}}),
                            map({{"points", array({map({{"x", 85.25}, {"y", 86.25}})})},
                                 {"position", map({{"x", 87.25}, {"y", 88.25}})}})})},
         {"terrainRegions", array({map({{"color", 39089},
                                        {"id", -39090},
                                        {"name", "JomTerrainRegion.name"},
                                        {"shape", array({92, "a"})},
                                        {"x", -39093},
                                        {"y", 39094},
                                        {"groupID", 39095}}),
                                   map({{"color", -39096},
                                        {"id", 39097},
                                        {"name", "JomTerrainRegion.name"},
                                        {"shape", true},
                                        {"x", 39100},
                                        {"y", 39101},
                                        {"groupID", -39102}})})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::JomScene>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::JomScene::staticType());
    auto& view = *root;
    // The only one-byte field of the scene comes first, so the fields behind it all start at odd
    // offsets, beginning with depth at 1.
    EXPECT_TRUE(view.getRetainAtlases());
    EXPECT_EQ(view.getDepth(), 27002);
    EXPECT_EQ(view.getDescription(), "JomScene.description");
    EXPECT_EQ(view.getEventSnippetID(), 27004);
    // extendedHeight is stored ahead of extendedWidth, at 13 and 17. The checks follow this order,
    // and the differing signs tell the two apart.
    EXPECT_EQ(view.getExtendedHeight(), 27005);
    EXPECT_EQ(view.getExtendedWidth(), -27006);
    EXPECT_EQ(view.getExtendedX(), 27007);
    EXPECT_EQ(view.getExtendedY(), 27008);
    EXPECT_EQ(view.getFormat(), "JomScene.format");
    // The two floats among many integers. Read as an integer, the bits of 10.25 would give a very
    // different number.
    EXPECT_EQ(view.getGravityX(), 10.25);
    EXPECT_EQ(view.getGravityY(), 11.25);
    // height at 41 and width at 77 are far apart in the record. Both are negative, but they end in
    // 012 and 021.
    EXPECT_EQ(view.getHeight(), -27012);
    EXPECT_EQ(view.getId(), 27013);
    EXPECT_EQ(view.getName(), "JomScene.name");
    EXPECT_EQ(view.getRevision(), "JomScene.revision");
    EXPECT_EQ(view.getSavecount(), 27016);
    EXPECT_EQ(view.getTileDepth(), 27017);
    EXPECT_EQ(view.getTileHeight(), -27018);
    EXPECT_EQ(view.getTileWidth(), 27019);
    EXPECT_EQ(view.getType(), "JomScene.type");
    // The last scalar; the eight lists follow from 81 on.
    EXPECT_EQ(view.getWidth(), -27021);
    // Each instance has one snippet with one property, so the lists go down three levels below the
    // scene.
    auto& list1 = view.getActorInstances();
    ASSERT_EQ(list1.length(), 2);
    {
        auto& element2 = list1.getNextObject();
        EXPECT_EQ(element2.getAngle(), 22.25);
        EXPECT_EQ(element2.getAid(), 28023);
        EXPECT_FALSE(element2.getCustomized());
        EXPECT_EQ(element2.getGroupID(), 28025);
        EXPECT_EQ(element2.getId(), 28026);
        EXPECT_EQ(element2.getName(), "JomActorInstance.name");
        EXPECT_EQ(element2.getScaleX(), 28.25);
        EXPECT_EQ(element2.getScaleY(), 29.25);
        // x and y of an actor instance are integers, whereas in JomPoint the fields of the same
        // names are floats.
        EXPECT_EQ(element2.getX(), -28030);
        EXPECT_EQ(element2.getY(), 28031);
        EXPECT_EQ(element2.getZ(), 28032);
        EXPECT_EQ(element2.getOrderInLayer(), -28033);
        // The snippet type is shared with JomActorType and with the scene's own snippets; each
        // owner has its own list.
        auto& list3 = element2.getSnippets();
        ASSERT_EQ(list3.length(), 1);
        {
            auto& element4 = list3.getNextObject();
            EXPECT_FALSE(element4.getEnabled());
            EXPECT_EQ(element4.getId(), 50035);
            auto& list5 = element4.getProperties();
            ASSERT_EQ(list5.length(), 1);
            {
                auto& element6 = list5.getNextObject();
                EXPECT_EQ(element6.getId(), -51036);
                EXPECT_EQ(element6.getType(), "JomAttribute.type");
                // The property holds a point through its dynamic value, so the helper has to ask
                // for the type, while the property itself came from a typed list.
                expectPoint(element6.getValue(), 38, 39);
            }
        }
    }
    {
        // Moves on to the second instance after the nested lists of the first have been read,
        // which shows that reading the inner lists does not disturb the outer position.
        auto& element7 = list1.getNextObject();
        EXPECT_EQ(element7.getAngle(), 39.25);
        EXPECT_EQ(element7.getAid(), 28040);
        EXPECT_TRUE(element7.getCustomized());
        EXPECT_EQ(element7.getGroupID(), -28042);
        EXPECT_EQ(element7.getId(), 28043);
        EXPECT_EQ(element7.getName(), "JomActorInstance.name");
        EXPECT_EQ(element7.getScaleX(), 45.25);
        EXPECT_EQ(element7.getScaleY(), 46.25);
        EXPECT_EQ(element7.getX(), 28047);
        EXPECT_EQ(element7.getY(), -28048);
        EXPECT_EQ(element7.getZ(), 28049);
        EXPECT_EQ(element7.getOrderInLayer(), 28050);
        auto& list8 = element7.getSnippets();
        ASSERT_EQ(list8.length(), 1);
        {
            auto& element9 = list8.getNextObject();
            EXPECT_TRUE(element9.getEnabled());
            EXPECT_EQ(element9.getId(), 50052);
            auto& list10 = element9.getProperties();
            ASSERT_EQ(list10.length(), 1);
            {
                auto& element11 = list10.getNextObject();
                EXPECT_EQ(element11.getId(), 51053);
                EXPECT_EQ(element11.getType(), "JomAttribute.type");
                // The second instance's property was written with null in the field where the
                // first one has a point.
                EXPECT_TRUE(element11.getValue().isNull());
            }
        }
    }
    // A plain integer list among lists of records. The next list, layers, starts with 57, a number
    // that also occurs here, but as the first item.
    auto& ints12 = view.getAtlasMembers();
    ASSERT_EQ(ints12.length(), 3);
    EXPECT_EQ(ints12.readInt(), 56);
    EXPECT_EQ(ints12.readInt(), 57);
    EXPECT_EQ(ints12.readInt(), -56);
    // Layers are declared as a list of dynamic values, so it is read with readObject, and integer,
    // text and float can stand side by side. Numbers and texts are used here in place of layer
    // records to check that mixture.
    auto& values13 = view.getLayers();
    ASSERT_EQ(values13.length(), 3);
    // The three reads must keep this order, as each takes the next value. All three are built
    // around 57, so they are told apart by kind and not by position in the count.
    EXPECT_EQ(values13.readObject(), Dynamic(57));
    EXPECT_EQ(values13.readObject(), Dynamic("s57"));
    EXPECT_EQ(values13.readObject(), Dynamic(57.5));
    // The same mixture with 58. As both fields have the same type, the different number is what
    // shows that getJoints does not return the layers.
    auto& values14 = view.getJoints();
    ASSERT_EQ(values14.length(), 3);
    EXPECT_EQ(values14.readObject(), Dynamic(58));
    EXPECT_EQ(values14.readObject(), Dynamic("s58"));
    EXPECT_EQ(values14.readObject(), Dynamic(58.5));
    // A typed list of regions in which the dynamic shape differs from element to element.
    auto& list15 = view.getRegions();
    ASSERT_EQ(list15.length(), 2);
    {
        auto& element16 = list15.getNextObject();
        EXPECT_EQ(element16.getColor(), 38059);
        EXPECT_EQ(element16.getId(), -38060);
        EXPECT_EQ(element16.getName(), "JomRegion.name");
        // A record kept in the dynamic shape. The region's own x that follows is an integer and
        // has nothing to do with the point's x.
        expectPoint(element16.getShape(), 62, 63);
        EXPECT_EQ(element16.getX(), -38063);
        EXPECT_EQ(element16.getY(), 38064);
    }
    {
        auto& element17 = list15.getNextObject();
        EXPECT_EQ(element17.getColor(), 38065);
        EXPECT_EQ(element17.getId(), -38066);
        EXPECT_EQ(element17.getName(), "JomRegion.name");
        // The same field holds an array in the second region, which shows that the kind is taken
        // from each value.
        expectArrayOfIntAndText(element17.getShape(), 68, "a");
        EXPECT_EQ(element17.getX(), -38069);
        EXPECT_EQ(element17.getY(), 38070);
    }
    // These are the snippets of the scene itself. Their ids -50072 and 50077 differ from the 50035
    // and 50052 of the snippets under the actor instances.
    auto& list18 = view.getSnippets();
    ASSERT_EQ(list18.length(), 2);
    {
        auto& element19 = list18.getNextObject();
        EXPECT_TRUE(element19.getEnabled());
        EXPECT_EQ(element19.getId(), -50072);
        auto& list20 = element19.getProperties();
        ASSERT_EQ(list20.length(), 1);
        {
            auto& element21 = list20.getNextObject();
            EXPECT_EQ(element21.getId(), 51073);
            EXPECT_EQ(element21.getType(), "JomAttribute.type");
            EXPECT_EQ(element21.getValue(), Dynamic(true));
        }
    }
    {
        auto& element22 = list18.getNextObject();
        EXPECT_FALSE(element22.getEnabled());
        EXPECT_EQ(element22.getId(), 50077);
        auto& list23 = element22.getProperties();
        ASSERT_EQ(list23.length(), 1);
        {
            auto& element24 = list23.getNextObject();
            EXPECT_EQ(element24.getId(), -51078);
            EXPECT_EQ(element24.getType(), "JomAttribute.type");
            // 80 is the running number of this value alone, without a type code, since dynamic
            // values carry no thousands.
            EXPECT_EQ(element24.getValue(), Dynamic(80));
            // Makes sure the value is stored as an integer. A value that came back as 80.0 would
            // fail here even if Dynamic counted the two as equal.
            EXPECT_TRUE(element24.getValue().isInt());
        }
    }
    // Wireframes inherit their points from JomPolygon and add an embedded position, so each
    // element combines a list and a fixed part.
    auto& list25 = view.getTerrain();
    ASSERT_EQ(list25.length(), 2);
    {
        auto& element26 = list25.getNextObject();
        // An inherited list read through an element of the derived type; the maps in the input
        // name it just like an own field.
        auto& list27 = element26.getPoints();
        ASSERT_EQ(list27.length(), 1);
        {
            auto& element28 = list27.getNextObject();
            EXPECT_EQ(element28.getX(), 81.25);
            EXPECT_EQ(element28.getY(), 82.25);
        }
        {
            // position is embedded at offset 4 of the element, right behind the list field. Its
            // coordinates 83.25 and 84.25 continue from those of the listed point.
            auto& embedded29 = element26.getPosition();
            EXPECT_EQ(embedded29.getX(), 83.25);
            EXPECT_EQ(embedded29.getY(), 84.25);
        }
    }
    {
        auto& element30 = list25.getNextObject();
        auto& list31 = element30.getPoints();
        ASSERT_EQ(list31.length(), 1);
        {
            auto& element32 = list31.getNextObject();
            EXPECT_EQ(element32.getX(), 85.25);
            EXPECT_EQ(element32.getY(), 86.25);
        }
        {
            // With a second element this also shows that the embedded view follows its own element
            // instead of staying at the first one.
            auto& embedded33 = element30.getPosition();
            EXPECT_EQ(embedded33.getX(), 87.25);
            EXPECT_EQ(embedded33.getY(), 88.25);
        }
    }
    // A typed list of a derived record: the six fields of JomRegion come first and groupID, added
    // by JomTerrainRegion, last.
    auto& list34 = view.getTerrainRegions();
    ASSERT_EQ(list34.length(), 2);
    {
        auto& element35 = list34.getNextObject();
        EXPECT_EQ(element35.getColor(), 39089);
        EXPECT_EQ(element35.getId(), -39090);
        EXPECT_EQ(element35.getName(), "JomTerrainRegion.name");
        // The inherited dynamic shape works the same in the derived record, with an array here and
        // a boolean in the next element.
        expectArrayOfIntAndText(element35.getShape(), 92, "a");
        EXPECT_EQ(element35.getX(), -39093);
        EXPECT_EQ(element35.getY(), 39094);
        // The element's own field at 28, where the inherited part ends. The code in its value is
        // 39, that of the derived type.
        EXPECT_EQ(element35.getGroupID(), 39095);
    }
    {
        auto& element36 = list34.getNextObject();
        EXPECT_EQ(element36.getColor(), -39096);
        EXPECT_EQ(element36.getId(), 39097);
        EXPECT_EQ(element36.getName(), "JomTerrainRegion.name");
        // A boolean in the same 8-byte field that held an array before, so x stays at 20 in both.
        EXPECT_EQ(element36.getShape(), Dynamic(true));
        EXPECT_EQ(element36.getX(), 39100);
        EXPECT_EQ(element36.getY(), 39101);
        EXPECT_EQ(element36.getGroupID(), -39102);
    }
}

// One boolean at 8 lies behind two four-byte fields, so groupID and the fields after it start at
// odd offsets and the record ends at 49.
TEST(RecordRoundTrip, JomActorInstance) {
    Dynamic value = record(
        "JomActorInstance",
        {{"angle", 1.25},
         {"aid", 28002},
         {"customized", true},
         {"groupID", 28004},
         {"id", 28005},
         {"name", "JomActorInstance.name"},
         {"scaleX", 7.25},
         {"scaleY", 8.25},
         {"x", -28009},
         {"y", 28010},
         {"z", 28011},
         {"orderInLayer", -28012},
         {"snippets",
          array({map({{"enabled", true},
                      {"id", 50014},
                      {"properties",
                       array({map({{"id", -51015}, {"type", "JomAttribute.type"}, {"value", 17.5}})})}}),
                 map({{"enabled", false},
                      {"id", 50019},
                      {"properties",
                       array({map({{"id", 51020},
                                   {"type", "JomAttribute.type"},
                                   {"value", record("JomPoint", {{"x", 22}, {"y", 23}})}})})}})})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::JomActorInstance>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::JomActorInstance::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getAngle(), 1.25);
    EXPECT_EQ(view.getAid(), 28002);
    EXPECT_TRUE(view.getCustomized());
    EXPECT_EQ(view.getGroupID(), 28004);
    EXPECT_EQ(view.getId(), 28005);
    EXPECT_EQ(view.getName(), "JomActorInstance.name");
    EXPECT_EQ(view.getScaleX(), 7.25);
    EXPECT_EQ(view.getScaleY(), 8.25);
    // x is negative and y positive; both are integers, so a fraction could not be stored in them.
    EXPECT_EQ(view.getX(), -28009);
    EXPECT_EQ(view.getY(), 28010);
    EXPECT_EQ(view.getZ(), 28011);
    EXPECT_EQ(view.getOrderInLayer(), -28012);
    // Two snippets with one property each, so both the outer step and the separate inner lists are
    // covered.
    auto& list1 = view.getSnippets();
    ASSERT_EQ(list1.length(), 2);
    {
        auto& element2 = list1.getNextObject();
        EXPECT_TRUE(element2.getEnabled());
        EXPECT_EQ(element2.getId(), 50014);
        auto& list3 = element2.getProperties();
        ASSERT_EQ(list3.length(), 1);
        {
            auto& element4 = list3.getNextObject();
            EXPECT_EQ(element4.getId(), -51015);
            EXPECT_EQ(element4.getType(), "JomAttribute.type");
            EXPECT_EQ(element4.getValue(), Dynamic(17.5));
            // A float must stay a float in a dynamic value, so the kind is checked besides the
            // number.
            EXPECT_TRUE(element4.getValue().isFloat());
        }
    }
    {
        auto& element5 = list1.getNextObject();
        EXPECT_FALSE(element5.getEnabled());
        EXPECT_EQ(element5.getId(), 50019);
        auto& list6 = element5.getProperties();
        ASSERT_EQ(list6.length(), 1);
        {
            auto& element7 = list6.getNextObject();
            EXPECT_EQ(element7.getId(), 51020);
            EXPECT_EQ(element7.getType(), "JomAttribute.type");
            // The second property holds a record where the first holds a float, though both have
            // the same type text. The value's kind is stored apart from that text.
            expectPoint(element7.getValue(), 22, 23);
        }
    }
}

// The shortest record with a field: a single integer that fills all 4 bytes.
TEST(RecordRoundTrip, JomColorBackground) {
    Dynamic value = record("JomColorBackground", {{"color", 29001}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::layers::JomColorBackground>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::layers::JomColorBackground::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getColor(), 29001);
}

// Two integers at 0 and 4 whose names differ only in the final digit, as do their values, so
// exchanged getters are caught.
TEST(RecordRoundTrip, JomGradientBackground) {
    Dynamic value = record("JomGradientBackground", {{"color1", 30001}, {"color2", 30002}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::layers::JomGradientBackground>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::layers::JomGradientBackground::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getColor1(), 30001);
    EXPECT_EQ(view.getColor2(), 30002);
}

// Serves as the parent of JomInteractiveLayer and JomImageBackground, so its 30 bytes are the
// fixed start of both.
TEST(RecordRoundTrip, JomLayer) {
    Dynamic value = record("JomLayer", {{"id", 31001},
                                        {"name", "JomLayer.name"},
                                        {"order", -31003},
                                        {"opacity", 31004},
                                        {"blendmode", "JomLayer.blendmode"},
                                        {"scrollFactorX", 6.25},
                                        {"scrollFactorY", 7.25},
                                        {"visible", false},
                                        {"locked", true}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::layers::JomLayer>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::layers::JomLayer::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getId(), 31001);
    EXPECT_EQ(view.getName(), "JomLayer.name");
    EXPECT_EQ(view.getOrder(), -31003);
    EXPECT_EQ(view.getOpacity(), 31004);
    EXPECT_EQ(view.getBlendmode(), "JomLayer.blendmode");
    EXPECT_EQ(view.getScrollFactorX(), 6.25);
    EXPECT_EQ(view.getScrollFactorY(), 7.25);
    // visible and locked are the last two bytes, at 28 and 29. With false and true next to each
    // other, reading either one a byte off gives the wrong answer.
    EXPECT_FALSE(view.getVisible());
    EXPECT_TRUE(view.getLocked());
}

// Repeats the nine inherited fields with values of its own and adds one. The derived view has to
// read the parent's part at the parent's offsets.
TEST(RecordRoundTrip, JomInteractiveLayer) {
    Dynamic value = record("JomInteractiveLayer", {{"id", 32001},
                                                   {"name", "JomInteractiveLayer.name"},
                                                   {"order", -32003},
                                                   {"opacity", 32004},
                                                   {"blendmode", "JomInteractiveLayer.blendmode"},
                                                   {"scrollFactorX", 6.25},
                                                   {"scrollFactorY", 7.25},
                                                   {"visible", false},
                                                   {"locked", true},
                                                   {"color", 32010}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::layers::JomInteractiveLayer>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::layers::JomInteractiveLayer::staticType());
    auto& view = *root;
    // The inherited getters are called on the derived view, and the code in the values is 32, so
    // nothing here could come from a plain JomLayer.
    EXPECT_EQ(view.getId(), 32001);
    EXPECT_EQ(view.getName(), "JomInteractiveLayer.name");
    EXPECT_EQ(view.getOrder(), -32003);
    EXPECT_EQ(view.getOpacity(), 32004);
    EXPECT_EQ(view.getBlendmode(), "JomInteractiveLayer.blendmode");
    EXPECT_EQ(view.getScrollFactorX(), 6.25);
    EXPECT_EQ(view.getScrollFactorY(), 7.25);
    EXPECT_FALSE(view.getVisible());
    EXPECT_TRUE(view.getLocked());
    // The own field at 30 directly follows the inherited locked at 29. It is value 10, hence
    // 32010.
    EXPECT_EQ(view.getColor(), 32010);
}

// The second record derived from JomLayer, this time with an integer and a boolean behind the
// inherited part.
TEST(RecordRoundTrip, JomImageBackground) {
    Dynamic value = record("JomImageBackground", {{"id", 33001},
                                                  {"name", "JomImageBackground.name"},
                                                  {"order", -33003},
                                                  {"opacity", 33004},
                                                  {"blendmode", "JomImageBackground.blendmode"},
                                                  {"scrollFactorX", 6.25},
                                                  {"scrollFactorY", 7.25},
                                                  {"visible", false},
                                                  {"locked", true},
                                                  {"resourceID", 33010},
                                                  {"customScroll", true}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::layers::JomImageBackground>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::layers::JomImageBackground::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getId(), 33001);
    EXPECT_EQ(view.getName(), "JomImageBackground.name");
    EXPECT_EQ(view.getOrder(), -33003);
    EXPECT_EQ(view.getOpacity(), 33004);
    EXPECT_EQ(view.getBlendmode(), "JomImageBackground.blendmode");
    EXPECT_EQ(view.getScrollFactorX(), 6.25);
    EXPECT_EQ(view.getScrollFactorY(), 7.25);
    EXPECT_FALSE(view.getVisible());
    EXPECT_TRUE(view.getLocked());
    // Stands at the same offset, 30, as color in JomInteractiveLayer, since both types begin where
    // their common parent ends.
    EXPECT_EQ(view.getResourceID(), 33010);
    // The final byte of the record, at 34. It is true like locked, which is five bytes further up.
    EXPECT_TRUE(view.getCustomScroll());
}

// The parent of the stick, hinge and sliding joints. It ends with a boolean at 16, so it takes 17
// bytes and the own fields of those three start at an odd offset.
TEST(RecordRoundTrip, JomJoint) {
    Dynamic value = record(
        "JomJoint",
        {{"id", 34001}, {"name", "JomJoint.name"}, {"actor1", -34003}, {"actor2", 34004}, {"collide", true}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::physics::JomJoint>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::physics::JomJoint::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getId(), 34001);
    EXPECT_EQ(view.getName(), "JomJoint.name");
    // actor1 is negative and actor2 positive, which tells apart two integers that lie next to each
    // other at 8 and 12.
    EXPECT_EQ(view.getActor1(), -34003);
    EXPECT_EQ(view.getActor2(), 34004);
    EXPECT_TRUE(view.getCollide());
}

// Two floats follow the inherited 17 bytes, at 17 and 21.
TEST(RecordRoundTrip, JomStickJoint) {
    Dynamic value = record("JomStickJoint", {{"id", 35001},
                                             {"name", "JomStickJoint.name"},
                                             {"actor1", -35003},
                                             {"actor2", 35004},
                                             {"collide", true},
                                             {"damping", 6.25},
                                             {"frequency", 7.25}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::physics::JomStickJoint>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::physics::JomStickJoint::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getId(), 35001);
    EXPECT_EQ(view.getName(), "JomStickJoint.name");
    EXPECT_EQ(view.getActor1(), -35003);
    EXPECT_EQ(view.getActor2(), 35004);
    EXPECT_TRUE(view.getCollide());
    // The first float starts right behind the one-byte collide. Rounding its place up to a
    // multiple of four would read from 20 and miss it.
    EXPECT_EQ(view.getDamping(), 6.25);
    EXPECT_EQ(view.getFrequency(), 7.25);
}

// Three booleans in a row are formed across the border between parent and child: the inherited
// collide at 16, then limit at 17 and motor at 18.
TEST(RecordRoundTrip, JomHingeJoint) {
    Dynamic value = record("JomHingeJoint", {{"id", 36001},
                                             {"name", "JomHingeJoint.name"},
                                             {"actor1", -36003},
                                             {"actor2", 36004},
                                             {"collide", true},
                                             {"limit", false},
                                             {"motor", true},
                                             {"lower", 8.25},
                                             {"upper", 9.25},
                                             {"torque", 10.25},
                                             {"speed", 11.25}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::physics::JomHingeJoint>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::physics::JomHingeJoint::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getId(), 36001);
    EXPECT_EQ(view.getName(), "JomHingeJoint.name");
    EXPECT_EQ(view.getActor1(), -36003);
    EXPECT_EQ(view.getActor2(), 36004);
    EXPECT_TRUE(view.getCollide());
    // The three bytes hold true, false, true. A shift by one changes at least one of the results.
    EXPECT_FALSE(view.getLimit());
    EXPECT_TRUE(view.getMotor());
    EXPECT_EQ(view.getLower(), 8.25);
    EXPECT_EQ(view.getUpper(), 9.25);
    // torque lies at 27, where JomSlidingJoint has force. The two records match in their other
    // fields up to speed.
    EXPECT_EQ(view.getTorque(), 10.25);
    EXPECT_EQ(view.getSpeed(), 11.25);
}

// Has the same start as JomHingeJoint and goes on with x and y, which brings it to 43 bytes. The
// types are kept apart by their code, so equal offsets do not make them interchangeable.
TEST(RecordRoundTrip, JomSlidingJoint) {
    Dynamic value = record("JomSlidingJoint", {{"id", 37001},
                                               {"name", "JomSlidingJoint.name"},
                                               {"actor1", -37003},
                                               {"actor2", 37004},
                                               {"collide", true},
                                               {"limit", false},
                                               {"motor", true},
                                               {"lower", 8.25},
                                               {"upper", 9.25},
                                               {"force", 10.25},
                                               {"speed", 11.25},
                                               {"x", 12.25},
                                               {"y", 13.25}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::physics::JomSlidingJoint>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::physics::JomSlidingJoint::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getId(), 37001);
    EXPECT_EQ(view.getName(), "JomSlidingJoint.name");
    EXPECT_EQ(view.getActor1(), -37003);
    EXPECT_EQ(view.getActor2(), 37004);
    EXPECT_TRUE(view.getCollide());
    EXPECT_FALSE(view.getLimit());
    EXPECT_TRUE(view.getMotor());
    EXPECT_EQ(view.getLower(), 8.25);
    EXPECT_EQ(view.getUpper(), 9.25);
    // The field that takes the place of torque; it is read with its own getter and has the same
    // value, 10.25, as the tenth in order.
    EXPECT_EQ(view.getForce(), 10.25);
    EXPECT_EQ(view.getSpeed(), 11.25);
    // Floats here, unlike x and y of a region or an actor instance, so they are written with a
    // fraction that an integer field would lose.
    EXPECT_EQ(view.getX(), 12.25);
    EXPECT_EQ(view.getY(), 13.25);
}

// The dynamic shape at 12 takes 8 bytes, which puts x at 20. The other fields are four bytes wide.
TEST(RecordRoundTrip, JomRegion) {
    Dynamic value = record("JomRegion", {{"color", 38001},
                                         {"id", 38002},
                                         {"name", "JomRegion.name"},
                                         {"shape", array({4, "a"})},
                                         {"x", 38005},
                                         {"y", -38006}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::physics::JomRegion>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::physics::JomRegion::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getColor(), 38001);
    EXPECT_EQ(view.getId(), 38002);
    EXPECT_EQ(view.getName(), "JomRegion.name");
    // Any value is allowed in shape, and an array of mixed kinds is the one chosen here. In the
    // scene test the same field holds a point.
    expectArrayOfIntAndText(view.getShape(), 4, "a");
    // If the dynamic field were taken as four bytes wide, x would be read from its second half and
    // this check would fail.
    EXPECT_EQ(view.getX(), 38005);
    EXPECT_EQ(view.getY(), -38006);
}

// Derives from JomRegion and adds one integer. As the parent contains a dynamic field, this also
// shows that such a field is inherited at full width.
TEST(RecordRoundTrip, JomTerrainRegion) {
    Dynamic value = record("JomTerrainRegion", {{"color", 39001},
                                                {"id", 39002},
                                                {"name", "JomTerrainRegion.name"},
                                                {"shape", array({4, "a"})},
                                                {"x", 39005},
                                                {"y", -39006},
                                                {"groupID", 39007}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::scene::physics::JomTerrainRegion>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::scene::physics::JomTerrainRegion::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getColor(), 39001);
    EXPECT_EQ(view.getId(), 39002);
    EXPECT_EQ(view.getName(), "JomTerrainRegion.name");
    expectArrayOfIntAndText(view.getShape(), 4, "a");
    EXPECT_EQ(view.getX(), 39005);
    EXPECT_EQ(view.getY(), -39006);
    // Placed at 28 behind the whole of the parent, and the seventh value, hence 39007.
    EXPECT_EQ(view.getGroupID(), 39007);
}

// Written with fractions as a root, whereas the points in dynamic fields elsewhere use whole
// numbers. Together they cover both kinds of input for the float fields.
TEST(RecordRoundTrip, JomPoint) {
    Dynamic value = record("JomPoint", {{"x", 1.25}, {"y", 2.25}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::shape::JomPoint>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::shape::JomPoint::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getX(), 1.25);
    EXPECT_EQ(view.getY(), 2.25);
}

// A record without any field, of size 0. It is the parent of JomCircle and JomPolygon, whose own
// fields for that reason begin at 0.
TEST(RecordRoundTrip, JomShape) {
    // The empty field list is the point of the test: writer and reader must cope with a record
    // that takes up no space.
    Dynamic value = record("JomShape", {});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::shape::JomShape>();
    ASSERT_TRUE(root);
    // With no getters to call, the type is all there is to check. A circle or polygon, which
    // derive from it, would report another type.
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::shape::JomShape::staticType());
}

// Embeds a point at offset 0 and puts radius behind it at 8, so the embedded record takes its full
// size inside the circle.
TEST(RecordRoundTrip, JomCircle) {
    // position is given as a plain map because the field's declared type is JomPoint; naming the
    // type is needed only where the field is dynamic.
    Dynamic value = record("JomCircle", {{"position", map({{"x", 1.25}, {"y", 2.25}})}, {"radius", 3.25}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::shape::JomCircle>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::shape::JomCircle::staticType());
    auto& view = *root;
    {
        // The getter gives a reference to a view of the embedded part, so no null check is needed
        // as it was for the root.
        auto& embedded1 = view.getPosition();
        EXPECT_EQ(embedded1.getX(), 1.25);
        EXPECT_EQ(embedded1.getY(), 2.25);
    }
    // Follows the two coordinates in the count and in the record; an embedded point with the wrong
    // size would make this fail first.
    EXPECT_EQ(view.getRadius(), 3.25);
}

// A record with one list as its only field. Two further types inherit that list, so their tests
// depend on what is checked here.
TEST(RecordRoundTrip, JomPolygon) {
    Dynamic value =
        record("JomPolygon",
               {{"points", array({map({{"x", 1.25}, {"y", 2.25}}), map({{"x", 3.25}, {"y", 4.25}})})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::shape::JomPolygon>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::shape::JomPolygon::staticType());
    auto& view = *root;
    // Element records are reached through the list and are not part of the polygon's own size,
    // which stays 4 for any number of points.
    auto& list1 = view.getPoints();
    ASSERT_EQ(list1.length(), 2);
    {
        auto& element2 = list1.getNextObject();
        EXPECT_EQ(element2.getX(), 1.25);
        EXPECT_EQ(element2.getY(), 2.25);
    }
    {
        auto& element3 = list1.getNextObject();
        EXPECT_EQ(element3.getX(), 3.25);
        EXPECT_EQ(element3.getY(), 4.25);
    }
}

// Puts two integers behind the inherited list, at 4 and 8.
TEST(RecordRoundTrip, JomPolyRegion) {
    Dynamic value =
        record("JomPolyRegion",
               {{"points", array({map({{"x", 1.25}, {"y", 2.25}}), map({{"x", 3.25}, {"y", 4.25}})})},
                {"width", 44005},
                {"height", -44006}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::shape::JomPolyRegion>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::shape::JomPolyRegion::staticType());
    auto& view = *root;
    // The inherited list must have JomPoint elements on the derived view as well, or the
    // coordinates could not be read from its elements.
    auto& list1 = view.getPoints();
    ASSERT_EQ(list1.length(), 2);
    {
        auto& element2 = list1.getNextObject();
        EXPECT_EQ(element2.getX(), 1.25);
        EXPECT_EQ(element2.getY(), 2.25);
    }
    {
        auto& element3 = list1.getNextObject();
        EXPECT_EQ(element3.getX(), 3.25);
        EXPECT_EQ(element3.getY(), 4.25);
    }
    // 44005 because the four coordinates of the points took the numbers 1 to 4. The number of
    // points therefore decides the expected values after the list.
    EXPECT_EQ(view.getWidth(), 44005);
    EXPECT_EQ(view.getHeight(), -44006);
}

// Combines an inherited list of points with an own embedded point, so points are reached in two
// different ways from one view.
TEST(RecordRoundTrip, JomWireframe) {
    Dynamic value =
        record("JomWireframe",
               {{"points", array({map({{"x", 1.25}, {"y", 2.25}}), map({{"x", 3.25}, {"y", 4.25}})})},
                {"position", map({{"x", 5.25}, {"y", 6.25}})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::shape::JomWireframe>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::shape::JomWireframe::staticType());
    auto& view = *root;
    // Reading the two listed points does not touch position, which has its place in the record
    // itself.
    auto& list1 = view.getPoints();
    ASSERT_EQ(list1.length(), 2);
    {
        auto& element2 = list1.getNextObject();
        EXPECT_EQ(element2.getX(), 1.25);
        EXPECT_EQ(element2.getY(), 2.25);
    }
    {
        auto& element3 = list1.getNextObject();
        EXPECT_EQ(element3.getX(), 3.25);
        EXPECT_EQ(element3.getY(), 4.25);
    }
    {
        // The embedded point at 4. Values 5.25 and 6.25 differ from both listed points, so a
        // mix-up between the list and the embedded part would show.
        auto& embedded4 = view.getPosition();
        EXPECT_EQ(embedded4.getX(), 5.25);
        EXPECT_EQ(embedded4.getY(), 6.25);
    }
}

// Starts with a boolean, has another in the middle and ends with three lists of different record
// types. The thirteen one-byte and four-byte steps before the last list put it at 46.
TEST(RecordRoundTrip, JomSnippetDef) {
    // The two default values differ in form on purpose: a plain map, which a dynamic field keeps
    // as a map, and a record with a type name, which comes back as that record.
    Dynamic value =
        record("JomSnippetDef",
               {{"attachedEvent", true},
                {"actorID", 46002},
                {"classname", "JomSnippetDef.classname"},
                {"description", "JomSnippetDef.description"},
                {"design", true},
                {"drawOrder", -46006},
                {"id", 46007},
                {"name", "JomSnippetDef.name"},
                {"packageName", "JomSnippetDef.packageName"},
                {"sceneID", 46010},
                {"type", "JomSnippetDef.type"},
                {"attributes", array({map({{"type", "JomAttributeDef.type"},
                                           {"defaultValue", map({{"k", 13}})},
                                           {"description", "JomAttributeDef.description"},
                                           {"dropdown", "JomAttributeDef.dropdown"},
                                           {"fullname", "JomAttributeDef.fullname"},
                                           {"hidden", true},
                                           {"id", -47018},
                                           {"name", "JomAttributeDef.name"},
                                           {"order", 47020}}),
                                      map({{"type", "JomAttributeDef.type"},
                                           {"defaultValue", record("JomPoint", {{"x", 22}, {"y", 23}})},
                                           {"description", "JomAttributeDef.description"},
                                           {"dropdown", "JomAttributeDef.dropdown"},
                                           {"fullname", "JomAttributeDef.fullname"},
                                           {"hidden", false},
                                           {"id", -47027},
                                           {"name", "JomAttributeDef.name"},
                                           {"order", 47029}})})},
                {"blocks", array({map({{"type", "JomBlock.type"}, {"id", 48031}, {"blockID", 48032}}),
                                  map({{"type", "JomBlock.type"}, {"id", 48034}, {"blockID", 48035}})})},
                {"events", array({map({{"displayName", "JomEvent.displayName"},
                                       {"enabled", true},
                                       {"id", 49038},
                                       {"name", "JomEvent.name"},
                                       {"order", 49040},
                                       {"repeats", true}}),
                                  map({{"displayName", "JomEvent.displayName"},
                                       {"enabled", true},
                                       {"id", 49044},
                                       {"name", "JomEvent.name"},
                                       {"order", 49046},
                                       {"repeats", true}})})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::snippet::JomSnippetDef>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::snippet::JomSnippetDef::staticType());
    auto& view = *root;
    EXPECT_TRUE(view.getAttachedEvent());
    // Lies at offset 1 because of the single byte before it.
    EXPECT_EQ(view.getActorID(), 46002);
    EXPECT_EQ(view.getClassname(), "JomSnippetDef.classname");
    EXPECT_EQ(view.getDescription(), "JomSnippetDef.description");
    // design at 13 is the second boolean, so drawOrder follows at 14 and the later fields are at
    // even offsets.
    EXPECT_TRUE(view.getDesign());
    EXPECT_EQ(view.getDrawOrder(), -46006);
    EXPECT_EQ(view.getId(), 46007);
    EXPECT_EQ(view.getName(), "JomSnippetDef.name");
    EXPECT_EQ(view.getPackageName(), "JomSnippetDef.packageName");
    EXPECT_EQ(view.getSceneID(), 46010);
    EXPECT_EQ(view.getType(), "JomSnippetDef.type");
    // The attributes have 9 fields, one of them dynamic, which makes 37 bytes an element; reading
    // the second one depends on that size being right.
    auto& list1 = view.getAttributes();
    ASSERT_EQ(list1.length(), 2);
    {
        auto& element2 = list1.getNextObject();
        EXPECT_EQ(element2.getType(), "JomAttributeDef.type");
        // A map with one entry, read back as a list holding one JomMapElement. No type name was
        // given in the input, so it did not become any other record.
        expectOneEntryMap(element2.getDefaultValue(), "k", 13);
        EXPECT_EQ(element2.getDescription(), "JomAttributeDef.description");
        EXPECT_EQ(element2.getDropdown(), "JomAttributeDef.dropdown");
        EXPECT_EQ(element2.getFullname(), "JomAttributeDef.fullname");
        EXPECT_TRUE(element2.getHidden());
        EXPECT_EQ(element2.getId(), -47018);
        EXPECT_EQ(element2.getName(), "JomAttributeDef.name");
        EXPECT_EQ(element2.getOrder(), 47020);
    }
    {
        auto& element3 = list1.getNextObject();
        EXPECT_EQ(element3.getType(), "JomAttributeDef.type");
        // The same field in the second attribute holds a point, written from integers and read as
        // floats.
        expectPoint(element3.getDefaultValue(), 22, 23);
        EXPECT_EQ(element3.getDescription(), "JomAttributeDef.description");
        EXPECT_EQ(element3.getDropdown(), "JomAttributeDef.dropdown");
        EXPECT_EQ(element3.getFullname(), "JomAttributeDef.fullname");
        // The opposite of the first attribute's value. The byte follows four texts that are equal
        // in both elements.
        EXPECT_FALSE(element3.getHidden());
        EXPECT_EQ(element3.getId(), -47027);
        EXPECT_EQ(element3.getName(), "JomAttributeDef.name");
        EXPECT_EQ(element3.getOrder(), 47029);
    }
    // Blocks have two integers with consecutive numbers, such as 48031 and 48032, so exchanging id
    // and blockID is caught in both elements.
    auto& list4 = view.getBlocks();
    ASSERT_EQ(list4.length(), 2);
    {
        auto& element5 = list4.getNextObject();
        EXPECT_EQ(element5.getType(), "JomBlock.type");
        EXPECT_EQ(element5.getId(), 48031);
        EXPECT_EQ(element5.getBlockID(), 48032);
    }
    {
        auto& element6 = list4.getNextObject();
        EXPECT_EQ(element6.getType(), "JomBlock.type");
        EXPECT_EQ(element6.getId(), 48034);
        EXPECT_EQ(element6.getBlockID(), 48035);
    }
    // The last of the three lists. Its elements have two booleans at 4 and 17 with a size of 18,
    // so the second event starts on an even step while its inner integers are at odd offsets.
    auto& list7 = view.getEvents();
    ASSERT_EQ(list7.length(), 2);
    {
        auto& element8 = list7.getNextObject();
        EXPECT_EQ(element8.getDisplayName(), "JomEvent.displayName");
        EXPECT_TRUE(element8.getEnabled());
        // An event has a displayName and a name; the enabled flag lies between them, and the id
        // after it starts at 5.
        EXPECT_EQ(element8.getId(), 49038);
        EXPECT_EQ(element8.getName(), "JomEvent.name");
        EXPECT_EQ(element8.getOrder(), 49040);
        EXPECT_TRUE(element8.getRepeats());
    }
    {
        auto& element9 = list7.getNextObject();
        EXPECT_EQ(element9.getDisplayName(), "JomEvent.displayName");
        EXPECT_TRUE(element9.getEnabled());
        EXPECT_EQ(element9.getId(), 49044);
        EXPECT_EQ(element9.getName(), "JomEvent.name");
        EXPECT_EQ(element9.getOrder(), 49046);
        EXPECT_TRUE(element9.getRepeats());
    }
}

// A text in front of the dynamic defaultValue puts it at 4, and the fields behind it start at 12.
// The one-byte hidden at 24 then moves id to 25.
TEST(RecordRoundTrip, JomAttributeDef) {
    Dynamic value = record("JomAttributeDef", {{"type", "JomAttributeDef.type"},
                                               {"defaultValue", "d2"},
                                               {"description", "JomAttributeDef.description"},
                                               {"dropdown", "JomAttributeDef.dropdown"},
                                               {"fullname", "JomAttributeDef.fullname"},
                                               {"hidden", false},
                                               {"id", 47007},
                                               {"name", "JomAttributeDef.name"},
                                               {"order", -47009}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::snippet::JomAttributeDef>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::snippet::JomAttributeDef::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getType(), "JomAttributeDef.type");
    // A plain text as default value. The snippet definition test puts a map and a record into this
    // field, so three kinds of content are covered in all.
    EXPECT_EQ(view.getDefaultValue(), Dynamic("d2"));
    EXPECT_EQ(view.getDescription(), "JomAttributeDef.description");
    EXPECT_EQ(view.getDropdown(), "JomAttributeDef.dropdown");
    EXPECT_EQ(view.getFullname(), "JomAttributeDef.fullname");
    EXPECT_FALSE(view.getHidden());
    EXPECT_EQ(view.getId(), 47007);
    EXPECT_EQ(view.getName(), "JomAttributeDef.name");
    EXPECT_EQ(view.getOrder(), -47009);
}

// A text and two integers, with the second integer negative so that it cannot be taken for id.
TEST(RecordRoundTrip, JomBlock) {
    Dynamic value = record("JomBlock", {{"type", "JomBlock.type"}, {"id", 48002}, {"blockID", -48003}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::snippet::JomBlock>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::snippet::JomBlock::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getType(), "JomBlock.type");
    EXPECT_EQ(view.getId(), 48002);
    EXPECT_EQ(view.getBlockID(), -48003);
}

// Both booleans are false here and true in the events of the snippet definition test, so each
// getter is seen with either result.
TEST(RecordRoundTrip, JomEvent) {
    Dynamic value = record("JomEvent", {{"displayName", "JomEvent.displayName"},
                                        {"enabled", false},
                                        {"id", -49003},
                                        {"name", "JomEvent.name"},
                                        {"order", 49005},
                                        {"repeats", false}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::snippet::JomEvent>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::snippet::JomEvent::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getDisplayName(), "JomEvent.displayName");
    EXPECT_FALSE(view.getEnabled());
    // Negative and at offset 5, an integer that is both signed and placed behind a single byte.
    EXPECT_EQ(view.getId(), -49003);
    EXPECT_EQ(view.getName(), "JomEvent.name");
    EXPECT_EQ(view.getOrder(), 49005);
    EXPECT_FALSE(view.getRepeats());
}

// The boolean comes first, so id is at 1 and the list at 5, which ends the record at 9.
TEST(RecordRoundTrip, JomSnippet) {
    // The values of the properties take the numbers on from the id: -51003 for the first property
    // and -51006 for the second, as type and value are counted too.
    Dynamic value =
        record("JomSnippet",
               {{"enabled", true},
                {"id", 50002},
                {"properties",
                 array({map({{"id", -51003}, {"type", "JomAttribute.type"}, {"value", map({{"k", 5}})}}),
                        map({{"id", -51006}, {"type", "JomAttribute.type"}, {"value", 8}})})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::snippet::JomSnippet>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::snippet::JomSnippet::staticType());
    auto& view = *root;
    EXPECT_TRUE(view.getEnabled());
    EXPECT_EQ(view.getId(), 50002);
    // The list field lies at an odd offset, but its elements are records of their own with dynamic
    // values of different kinds.
    auto& list1 = view.getProperties();
    ASSERT_EQ(list1.length(), 2);
    {
        auto& element2 = list1.getNextObject();
        EXPECT_EQ(element2.getId(), -51003);
        EXPECT_EQ(element2.getType(), "JomAttribute.type");
        // A map inside the dynamic value of a property, so a list of map elements is found inside
        // an element of another list.
        expectOneEntryMap(element2.getValue(), "k", 5);
    }
    {
        auto& element3 = list1.getNextObject();
        EXPECT_EQ(element3.getId(), -51006);
        EXPECT_EQ(element3.getType(), "JomAttribute.type");
        // A bare number, since dynamic values are written without the type code. The kind is
        // checked on the next line so that 8.0 is not accepted for 8.
        EXPECT_EQ(element3.getValue(), Dynamic(8));
        EXPECT_TRUE(element3.getValue().isInt());
    }
}

// A dynamic value at 8 ends the record at 16. Lists of this record carry most of the mixed values
// in the tests above.
TEST(RecordRoundTrip, JomAttribute) {
    Dynamic value = record("JomAttribute", {{"id", 51001}, {"type", "JomAttribute.type"}, {"value", true}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::snippet::JomAttribute>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::snippet::JomAttribute::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getId(), 51001);
    EXPECT_EQ(view.getType(), "JomAttribute.type");
    // Compared with a boolean Dynamic and not with EXPECT_TRUE, as the getter gives a dynamic
    // value and no plain bool.
    EXPECT_EQ(view.getValue(), Dynamic(true));
}

// The record that maps in dynamic fields are made of, written here directly as a root. Its key is
// a text at 0 and its value a dynamic at 4.
TEST(RecordRoundTrip, JomMapElement) {
    Dynamic value = record("JomMapElement", {{"key", "JomMapElement.key"}, {"value", "d2"}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::snippet::JomMapElement>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::snippet::JomMapElement::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getKey(), "JomMapElement.key");
    // The value takes 8 bytes from offset 4, so a dynamic need not start at a multiple of its own
    // width.
    EXPECT_EQ(view.getValue(), Dynamic("d2"));
}

// Holds a list of corner records and a list of integers next to each other, at 16 and 20. Each
// corner record in turn embeds four points.
TEST(RecordRoundTrip, JomAutotileFormat) {
    // Only the integers of the format have the code 53 in them. The coordinates are floats with
    // running numbers from 5.25 to 20.25, and the flags go on with 21.
    Dynamic value = record("JomAutotileFormat",
                           {{"id", 53001},
                            {"name", "JomAutotileFormat.name"},
                            {"across", -53003},
                            {"down", 53004},
                            {"corners", array({map({{"topLeft", map({{"x", 5.25}, {"y", 6.25}})},
                                                    {"topRight", map({{"x", 7.25}, {"y", 8.25}})},
                                                    {"bottomLeft", map({{"x", 9.25}, {"y", 10.25}})},
                                                    {"bottomRight", map({{"x", 11.25}, {"y", 12.25}})}}),
                                               map({{"topLeft", map({{"x", 13.25}, {"y", 14.25}})},
                                                    {"topRight", map({{"x", 15.25}, {"y", 16.25}})},
                                                    {"bottomLeft", map({{"x", 17.25}, {"y", 18.25}})},
                                                    {"bottomRight", map({{"x", 19.25}, {"y", 20.25}})}})})},
                            {"flags", array({21, 22, -21})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::game::autotile::JomAutotileFormat>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::game::autotile::JomAutotileFormat::staticType());
    auto& view = *root;
    EXPECT_EQ(view.getId(), 53001);
    EXPECT_EQ(view.getName(), "JomAutotileFormat.name");
    EXPECT_EQ(view.getAcross(), -53003);
    EXPECT_EQ(view.getDown(), 53004);
    // Two elements are written so that the step of 32 bytes, four points of 8, is checked along
    // with the offsets inside an element.
    auto& list1 = view.getCorners();
    ASSERT_EQ(list1.length(), 2);
    {
        auto& element2 = list1.getNextObject();
        {
            // The embedded view is reached from the element and read in its own block, which keeps
            // the four similar names apart.
            auto& embedded3 = element2.getTopLeft();
            EXPECT_EQ(embedded3.getX(), 5.25);
            EXPECT_EQ(embedded3.getY(), 6.25);
        }
        {
            auto& embedded4 = element2.getTopRight();
            EXPECT_EQ(embedded4.getX(), 7.25);
            EXPECT_EQ(embedded4.getY(), 8.25);
        }
        {
            // Third in the record, behind both top corners. Reading the corners clockwise instead
            // would give the values of bottomRight here.
            auto& embedded5 = element2.getBottomLeft();
            EXPECT_EQ(embedded5.getX(), 9.25);
            EXPECT_EQ(embedded5.getY(), 10.25);
        }
        {
            auto& embedded6 = element2.getBottomRight();
            EXPECT_EQ(embedded6.getX(), 11.25);
            EXPECT_EQ(embedded6.getY(), 12.25);
        }
    }
    {
        // The coordinates of this element start at 13.25, eight values after those of the first,
        // as each element has four points with two numbers.
        auto& element7 = list1.getNextObject();
        {
            auto& embedded8 = element7.getTopLeft();
            EXPECT_EQ(embedded8.getX(), 13.25);
            EXPECT_EQ(embedded8.getY(), 14.25);
        }
        {
            auto& embedded9 = element7.getTopRight();
            EXPECT_EQ(embedded9.getX(), 15.25);
            EXPECT_EQ(embedded9.getY(), 16.25);
        }
        {
            auto& embedded10 = element7.getBottomLeft();
            EXPECT_EQ(embedded10.getX(), 17.25);
            EXPECT_EQ(embedded10.getY(), 18.25);
        }
        {
            auto& embedded11 = element7.getBottomRight();
            EXPECT_EQ(embedded11.getX(), 19.25);
            EXPECT_EQ(embedded11.getY(), 20.25);
        }
    }
    // The field after the corners, with a reading position of its own; it holds plain integers and
    // so is read with readInt.
    auto& ints12 = view.getFlags();
    ASSERT_EQ(ints12.length(), 3);
    EXPECT_EQ(ints12.readInt(), 21);
    EXPECT_EQ(ints12.readInt(), 22);
    EXPECT_EQ(ints12.readInt(), -21);
}

// Made up of embedded points alone, with no list or scalar. The four parts lie at 0, 8, 16 and 24.
TEST(RecordRoundTrip, JomCorners) {
    // Each field declares JomPoint as its type, so maps are enough. The eight coordinates are all
    // different, which pins each number to one corner and one axis.
    Dynamic value = record("JomCorners", {{"topLeft", map({{"x", 1.25}, {"y", 2.25}})},
                                          {"topRight", map({{"x", 3.25}, {"y", 4.25}})},
                                          {"bottomLeft", map({{"x", 5.25}, {"y", 6.25}})},
                                          {"bottomRight", map({{"x", 7.25}, {"y", 8.25}})}});
    auto reader = openFile(fileWithRoot(value));
    auto root = reader->getRoot().objectAs<com::vantrel::io::jom::game::autotile::JomCorners>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getJomType(), com::vantrel::io::jom::game::autotile::JomCorners::staticType());
    auto& view = *root;
    {
        // Starts at offset 0, the same place as the record itself, yet it is a JomPoint view with
        // its own getters.
        auto& embedded1 = view.getTopLeft();
        EXPECT_EQ(embedded1.getX(), 1.25);
        EXPECT_EQ(embedded1.getY(), 2.25);
    }
    {
        auto& embedded2 = view.getTopRight();
        EXPECT_EQ(embedded2.getX(), 3.25);
        EXPECT_EQ(embedded2.getY(), 4.25);
    }
    {
        // 5.25 is the fifth number written, so this corner has to be the third point in the
        // record's order.
        auto& embedded3 = view.getBottomLeft();
        EXPECT_EQ(embedded3.getX(), 5.25);
        EXPECT_EQ(embedded3.getY(), 6.25);
    }
    {
        // The last point ends at 32, the size given for the record.
        auto& embedded4 = view.getBottomRight();
        EXPECT_EQ(embedded4.getX(), 7.25);
        EXPECT_EQ(embedded4.getY(), 8.25);
    }
}

} // namespace
