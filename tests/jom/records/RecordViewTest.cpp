/*
 * Checks how typed views read and write JOM records: a view holds an address, and its getters read
 * at offsets from it. Most tests open a reader on a small file built in memory or on a fixture,
 * take the root with objectAs, and compare values and addresses. List and nested views are reused
 * by their owner, so a reference obtained earlier can move when a getter is called again. The last
 * tests go through a writer and check record sizes and byte positions.
 */
#include "JomTestSupport.h"
#include "com/vantrel/io/jom/JomResource.h"
#include "com/vantrel/io/jom/game/JomAtlas.h"
#include "com/vantrel/io/jom/scene/JomActorInstance.h"
#include "com/vantrel/io/jom/scene/JomScene.h"
#include "com/vantrel/io/jom/scene/layers/JomImageBackground.h"
#include "com/vantrel/io/jom/scene/layers/JomInteractiveLayer.h"
#include "com/vantrel/io/jom/scene/physics/JomHingeJoint.h"
#include "com/vantrel/io/jom/scene/physics/JomTerrainRegion.h"
#include "com/vantrel/io/jom/shape/JomCircle.h"
#include "com/vantrel/io/jom/shape/JomPolyRegion.h"
#include "com/vantrel/io/jom/shape/JomPolygon.h"
#include "com/vantrel/io/jom/shape/JomWireframe.h"
#include "com/vantrel/io/jom/snippet/JomAttributeDef.h"
#include "jom/core/JomField.h"
#include "jom/io/JomDynamicList.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>

namespace {

using namespace jomtest;
using namespace com::vantrel::io::jom;
using runtime::Dynamic;

// The data is read before the reader is returned, so callers can ask for getRoot() at once. The
// expected values in the tests depend on the exact contents of these fixture files.
std::shared_ptr<jom::io::JomReader> fixture(const char* name) {
    auto bytes = runtime::Bytes::fromFile(std::string(VANTREL_FIXTURES "/jom/") + name);
    auto reader = std::make_shared<jom::io::JomReader>(Typedefs::get(), false, true);
    reader->readData(bytes);
    return reader;
}

// Turns the outcome of a write into text that can be compared. A write that goes through gives
// "(written)", which matches no expected message; an exception other than TextError is not caught
// and fails the test.
std::string refusal(const std::function<void()>& write) {
    try {
        write();
    } catch (const runtime::TextError& error) {
        return error.text();
    }
    return "(written)";
}

TEST(RecordViews, AListGetterHandsBackOneViewAndRestartsIt) {
    auto reader =
        openFile(fileWithRoot(record("JomPolygon", {{"points", array({map({{"x", 1}}), map({{"x", 2}})})}})));
    auto polygon = reader->getRoot().objectAs<shape::JomPolygon>();
    auto& points = polygon->getPoints();
    EXPECT_EQ(points.getNextObject().getX(), 1.0);
    // One point has already been consumed, yet the next read gives x = 1 and not 2. Since both
    // references name the same view, this call also rewinds points, so two walks over one
    // polygon's list cannot be interleaved.
    auto& again = polygon->getPoints();
    EXPECT_EQ(&again, &points);
    EXPECT_EQ(again.getNextObject().getX(), 1.0);
}

TEST(RecordViews, AListPointerOfZeroIsAnEmptyList) {
    auto reader = openFile(fileWithRoot(record("JomPolygon", {})));
    auto polygon = reader->getRoot().objectAs<shape::JomPolygon>();
    // The list pointer is the first int of the record, and leaving points out stores 0 there. The
    // length must then come out as 0 without following that pointer.
    EXPECT_EQ(reader->readInt(polygon->getAddress()), 0);
    EXPECT_EQ(polygon->getPoints().length(), 0);
}

TEST(RecordViews, FieldsLieAtTheirOffsetsFromTheViewsAddress) {
    auto reader = openFile(fileWithRoot(0));
    shape::JomCircle circle(reader);
    shape::JomWireframe wireframe(reader);
    shape::JomPolyRegion region(reader);
    // The address 100 is arbitrary, as only computed addresses are compared. A position is
    // embedded in its record, at offset 0 in the circle (100) and offset 4 in the wireframe (104).
    circle.setAddress(100);
    wireframe.setAddress(100);
    region.setAddress(100);
    EXPECT_EQ(circle.getPosition().getAddress(), 100);
    EXPECT_EQ(wireframe.getPosition().getAddress(), 104);
    EXPECT_EQ(&circle.getPosition(), &circle.getPosition());
    // On a static field, getAddress() is the offset inside the record, not a place in the data.
    EXPECT_EQ(shape::JomPolyRegion::width->getAddress(), 4);
    EXPECT_EQ(shape::JomPolyRegion::height->getAddress(), 8);
}

TEST(RecordViews, WritingThroughAReaderIsRefusedAndMovesNothing) {
    auto reader = openFile(fileWithRoot(record("JomCircle", {{"radius", 2}})));
    auto circle = reader->getRoot().objectAs<shape::JomCircle>();
    int address = circle->getAddress();
    EXPECT_EQ(refusal([&] { circle->getPosition().setX(1); }), "Can't write on an JOM reader");
    EXPECT_EQ(refusal([&] { circle->allocateNew(); }), "Can't allocate on an JOM reader");
    // A refused allocateNew must leave the address alone; otherwise the getters would go on to
    // read some other place, and the radius check at the end would fail too.
    EXPECT_EQ(circle->getAddress(), address);
    shape::JomPolygon polygon(reader);
    // Creating a list is refused with a message of its own, different from the one allocateNew
    // gives.
    EXPECT_EQ(refusal([&] { polygon.createPoints(2); }), "Can't allocate new objects when reading");
    scene::physics::JomRegion region(reader);
    EXPECT_EQ(refusal([&] { region.setShape(Dynamic(circle)); }), "Can't write on an JOM reader");
    EXPECT_EQ(circle->getRadius(), 2.0);
}

TEST(RecordViews, InnerListsFollowTheCurrentElement) {
    auto sceneView = fixture("scene-1.jom")->getRoot().objectAs<scene::JomScene>();
    ASSERT_TRUE(sceneView);
    auto& instances = sceneView->getActorInstances();
    ASSERT_EQ(instances.length(), 2);
    auto& first = instances.getNextObject();
    auto* snippets = &first.getSnippets();
    EXPECT_EQ(snippets->length(), 1);
    auto& second = instances.getNextObject();
    // Asking the second instance for its snippets repositions the list that the pointer already
    // refers to. That is why its length changes from 1 to 0 with no new assignment, and why the
    // first length has to be read before this step.
    EXPECT_EQ(&second.getSnippets(), snippets);
    EXPECT_EQ(snippets->length(), 0);
}

TEST(RecordViews, AChildViewReadsItsParentsFieldsWhereAParentViewDoes) {
    auto reader = fixture("scene-1.jom");
    auto sceneView = reader->getRoot().objectAs<scene::JomScene>();
    auto& terrain = sceneView->getTerrainRegions();
    auto& child = terrain.getNextObject();
    scene::physics::JomRegion parent(reader);
    // The parent's fields keep their offsets in the child record, so a plain JomRegion view placed
    // on a terrain region's address reads the same id, name, color and x.
    parent.setAddress(child.getAddress());
    EXPECT_EQ(parent.getId(), child.getId());
    EXPECT_EQ(parent.getName(), "Rock");
    EXPECT_EQ(parent.getColor(), 0x00FF00);
    EXPECT_EQ(parent.getX(), 35);
    EXPECT_EQ(child.getGroupID(), 1);
    EXPECT_EQ(child.getJomType(), scene::physics::JomTerrainRegion::JOM_TERRAIN_REGION);

    auto& layers = sceneView->getLayers();
    std::vector<std::string> kinds;
    for (int i = 0; i < layers.length(); ++i) {
        // Nothing else in the loop steps the list, so each readObject() call has to move on to the
        // next element.
        Dynamic element = layers.readObject();
        auto layer = element.objectAs<scene::layers::JomLayer>();
        // A null cast means the element is not a JomLayer, and it is labelled "background". A
        // layer that is neither an image background nor interactive would add no entry, so the
        // comparison below would fail on the shorter list.
        if (!layer)
            kinds.push_back("background");
        else if (auto image = element.objectAs<scene::layers::JomImageBackground>())
            kinds.push_back("image " + std::to_string(image->getResourceID()) + " " + image->getName());
        else if (element.objectAs<scene::layers::JomInteractiveLayer>())
            kinds.push_back("tiles " + layer->getName());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"background", "background", "tiles Tiles", "tiles Front",
                                               "image 10 Sea"}));
}

TEST(RecordViews, TheResourceHeadReadsEveryResourceRecord) {
    auto reader = fixture("resources.jom");
    auto root = reader->getRoot().objectAs<jom::io::JomDynamicList>();
    ASSERT_TRUE(root);
    // One JomResource view serves seven record types, which works because id and name lie at the
    // same offsets in each of them.
    JomResource head(reader);
    std::vector<std::string> names;
    for (int i = 0; i < root->length(); ++i) {
        // The record pointer is the element's payload, as the data registry reads it.
        head.setAddress(reader->readInt(root->elementAddress + 4));
        // The head view cannot tell which type it stands on, so the type name comes from the code
        // at the start of the element, four bytes before the payload.
        names.push_back(reader->readTypecode(root->elementAddress)->getName() + " " +
                        std::to_string(head.getId()) + " " + head.getName());
        // Raw reads at elementAddress do not advance the list, so the loop steps by hand, after
        // both reads of the element.
        root->elementAddress += root->elementSize;
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"JomBackground 10 Sea", "JomMusic 11 Theme", "JomFont 12 Small",
                                        "JomCustomBlock 13 spawn", "JomActorType 14 Dolphin",
                                        "JomSprite 15 Dolphin", "JomTileset 16 Reef"}));
}

TEST(RecordViews, DynamicGettersMakeANewViewEachCall) {
    auto sceneView = fixture("scene-1.jom")->getRoot().objectAs<scene::JomScene>();
    auto& region = sceneView->getRegions().getNextObject();
    auto first = region.getShape().objectAs<shape::JomPolyRegion>();
    auto second = region.getShape().objectAs<shape::JomPolyRegion>();
    ASSERT_TRUE(first && second);
    // Unlike the list getters, getShape() gives separate view objects, so these pointers differ
    // while both views stand on the same record address.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getAddress(), second->getAddress());
    EXPECT_EQ(first->getWidth(), 20);
    EXPECT_EQ(first->getPoints().length(), 3);
}

TEST(RecordViews, AllocateNewReservesTheSizeOfTheViewsOwnType) {
    auto writer = newWriter();
    scene::physics::JomHingeJoint hinge(writer->self());
    scene::physics::JomJoint& joint = hinge;
    int before = writer->getLength();
    // The call goes through a JomJoint reference but must reserve the 35 bytes of a hinge joint.
    // The new record starts at the old end of the data, which is why the length is taken first.
    joint.allocateNew();
    EXPECT_EQ(joint.getAddress(), before);
    EXPECT_EQ(writer->getLength() - before, 35);
}

TEST(RecordViews, PackedRecordsSitAtOddOffsetsInTheirLists) {
    auto writer = newWriter();
    runtime::Array atlases;
    for (int i = 0; i < 3; ++i)
        atlases.push_back(map({{"id", i}, {"allScenes", i == 1}}));
    int block = writer->writeList(game::JomAtlas::staticType(), atlases);
    auto attribute = writer->newRecord<snippet::JomAttributeDef>();
    attribute->setHidden(true);
    attribute->setId(7);
    auto reader = openFile(writer->finish());
    game::JomAtlas atlas(reader);
    // The elements start 8 bytes into the block and are 13 bytes long with no padding. Element 1
    // is thus at block + 21, its allScenes byte 12 bytes further on, and element 2 at block + 34.
    atlas.setAddress(block + 8 + 13);
    EXPECT_EQ(atlas.getId(), 1);
    EXPECT_TRUE(reader->readBool(block + 8 + 13 + 12));
    EXPECT_EQ(reader->readInt(block + 8 + 26), 2);
    // Element 0 was written with allScenes false, so a true result below can only come from this
    // changed byte.
    reader->getData()->set(block + 8 + 12, 2); // any byte but 0 is set
    atlas.setAddress(block + 8);
    EXPECT_TRUE(atlas.getAllScenes());
    const auto& bytes = reader->getData()->vector();
    auto at = static_cast<std::size_t>(attribute->getAddress());
    // The hidden flag takes the single byte at offset 24 and the id follows directly at 25 as a
    // big-endian int, so 7 appears as 0, 0, 0, 7.
    EXPECT_EQ(Bytes(bytes.begin() + at + 24, bytes.begin() + at + 29), (Bytes{1, 0, 0, 0, 7}));
}

} // namespace
