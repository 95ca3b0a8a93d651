/*
 * Checks how dynamic values are read from a file: scalars, typed lists and records come back as
 * their own kinds, and writing through a reader is refused. The tests write a list of values to
 * bytes, open it through ValueFile and read single slots by address or, in the last test, with the
 * list's cursor. Some patch the reader's buffer between opening and reading. Pooled reads share
 * views through a pool that the caller keeps, so an earlier result can move when a later value is
 * read.
 */
#include "jom/io/JomDynamicHelper.h"

#include "JomTestSupport.h"
#include "com/vantrel/io/jom/shape/JomCircle.h"
#include "com/vantrel/io/jom/shape/JomPoint.h"
#include "com/vantrel/io/jom/snippet/JomMapElement.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomBoolList.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomFloatList.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomList.h"
#include "jom/io/JomStringList.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>

namespace {

using namespace jomtest;
using com::vantrel::io::jom::shape::JomCircle;
using com::vantrel::io::jom::shape::JomPoint;
using jom::io::JomDynamicHelper;
using runtime::Dynamic;

// A file whose root is a list of dynamic values; the values are read back one by one.
struct ValueFile {
    // The reader must exist before its root is asked for. If the root is not a list of dynamic
    // values, list is null and at() cannot be used, so the first test asserts it before reading.
    explicit ValueFile(const Dynamic& values) : reader(openFile(fileWithRoot(values))) {
        list = reader->getRoot().objectAs<jom::io::JomDynamicList>();
    }
    // The address of the k-th value.
    int at(int k) const { return list->getAddress() + 8 + 8 * k; }
    // A slot is 8 bytes, a type code word and then a payload word, and the block's own header
    // takes another 8. With the block at 24, value 2 lies at 24 + 8 + 16 = 48. Reading by address
    // lets a test read one slot twice.
    Dynamic read(int k) const { return JomDynamicHelper::readDynamic(reader, at(k)); }

    std::shared_ptr<jom::io::JomReader> reader;
    std::shared_ptr<jom::io::JomDynamicList> list;
};

// A list with a declared element type. A bare array is written as a list of dynamic values
// instead, as the fifth value of the list test shows.
Dynamic typedList(const char* element, std::initializer_list<Dynamic> items) {
    return map({{"$listOf", element}, {"items", array(items)}});
}

TEST(JomDynamicValues, ScalarsKeepTheirKinds) {
    ValueFile file(array({true, false, 3, 3.0, -1.5, "text", "", nullptr}));
    ASSERT_TRUE(file.list);
    struct Case {
        int index;
        Dynamic::Kind kind;
        Dynamic value;
    } cases[] = {{0, Dynamic::Kind::Bool, true},  {1, Dynamic::Kind::Bool, false},
                 {2, Dynamic::Kind::Int, 3},      {3, Dynamic::Kind::Float, 3.0},
                 {4, Dynamic::Kind::Float, -1.5}, {5, Dynamic::Kind::String, "text"},
                 {6, Dynamic::Kind::String, ""},  {7, Dynamic::Kind::Null, nullptr}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.index);
        Dynamic value = file.read(c.index);
        // The kind is compared as well as the value, so that 3 read back as a float would fail
        // even if 3 and 3.0 compare equal.
        EXPECT_EQ(value.kind(), c.kind);
        EXPECT_EQ(value, c.value);
    }
}

TEST(JomDynamicValues, ABooleanReadsOnlyItsFirstPayloadByte) {
    ValueFile file(array({false, true}));
    // getData gives the buffer the reader reads from, so the bytes set here are what the reads
    // below see.
    auto bytes = file.reader->getData();
    // The payload starts 4 bytes into the slot. The first value gets 2 in its first payload byte
    // and turns true; the second gets 7 in the next byte and 0 in the first, and turns false.
    bytes->set(file.at(0) + 4, 2);
    bytes->set(file.at(1) + 5, 7);
    bytes->set(file.at(1) + 4, 0);
    EXPECT_EQ(file.read(0), Dynamic(true));
    EXPECT_EQ(file.read(1), Dynamic(false));
}

TEST(JomDynamicValues, ListValuesBecomeTheListViewOfTheirElementType) {
    ValueFile file(array({typedList("string", {"a", "b"}), typedList("integer", {1}),
                          typedList("float", {2.5}), typedList("boolean", {true}), array({1, "x"}),
                          typedList("JomPoint", {map({{"x", 1}, {"y", 2}})})}));
    auto strings = file.read(0).objectAs<jom::io::JomStringList>();
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->length(), 2);
    EXPECT_EQ(strings->readString(), "a");
    EXPECT_TRUE(file.read(1).objectAs<jom::io::JomIntList>());
    EXPECT_EQ(file.read(2).objectAs<jom::io::JomFloatList>()->readFloat(), 2.5);
    EXPECT_TRUE(file.read(3).objectAs<jom::io::JomBoolList>()->readBool());
    auto dynamics = file.read(4).objectAs<jom::io::JomDynamicList>();
    ASSERT_TRUE(dynamics);
    EXPECT_EQ(dynamics->readObject(), Dynamic(1));
    EXPECT_EQ(dynamics->readObject(), Dynamic("x"));
    auto points = file.read(5).objectAs<jom::io::JomList>();
    ASSERT_TRUE(points);
    EXPECT_EQ(points->type, JomPoint::JOM_POINT);
    auto& first = dynamic_cast<JomPoint&>(points->getNextObject());
    // Elements start after the 8-byte block header, which holds the count and the element type.
    EXPECT_EQ(first.getAddress(), points->getAddress() + 8);
    EXPECT_EQ(first.getY(), 2.0);
}

TEST(JomDynamicValues, RecordValuesAreNewViewsUnlessPooled) {
    ValueFile file(array({record("JomPoint", {{"x", 1.5}}), record("JomCircle", {{"radius", 4}}),
                          record("JomPoint", {{"x", 9.5}})}));
    auto first = file.read(0).objectAs<JomPoint>();
    auto again = file.read(0).objectAs<JomPoint>();
    ASSERT_TRUE(first && again);
    // The pointers are compared, not the contents: two plain reads of one slot make two views with
    // the same address.
    EXPECT_NE(first, again);
    EXPECT_EQ(first->getAddress(), again->getAddress());

    auto pool = JomDynamicHelper::createObjectPool();
    auto pooled = JomDynamicHelper::readDynamicUsingPool(file.reader, file.at(0), pool).objectAs<JomPoint>();
    EXPECT_EQ(JomDynamicHelper::readDynamicUsingPool(file.reader, file.at(0), pool).objectAs<JomPoint>(),
              pooled);
    auto circle = JomDynamicHelper::readDynamicUsingPool(file.reader, file.at(1), pool).objectAs<JomCircle>();
    ASSERT_TRUE(circle);
    // The pool holds one view per record type: the point, read twice, takes one entry and the
    // circle another.
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(pooled->getX(), 1.5);
    // The third read moves the first pooled view to the new record.
    JomDynamicHelper::readDynamicUsingPool(file.reader, file.at(2), pool);
    EXPECT_EQ(pooled->getX(), 9.5);
    EXPECT_EQ(circle->getRadius(), 4.0);
}

TEST(JomDynamicValues, BasicTypesHaveNoViews) {
    ValueFile file(array({1, typedList("integer", {1})}));
    auto bytes = file.reader->getData();
    // Type code 5 as a value's own type, and 4 as a list block's element type.
    bytes->set(file.at(0) + 3, 5);
    // The payload of a list value is the address of its block. The block's second word is the
    // element type, so the low byte of that code is at block + 7.
    int block = file.reader->readInt(file.at(1) + 4);
    bytes->set(block + 7, 4);
    // Returns the error text, or a marker if nothing was thrown, so that a read that succeeds
    // fails the comparison.
    auto message = [&](int k) {
        try {
            file.read(k);
        } catch (const runtime::TextError& error) {
            return error.text();
        }
        return std::string("(read)");
    };
    EXPECT_EQ(message(0), "Can't create an instance of type dynamic");
    EXPECT_EQ(message(1), "Can't create an instance of type list");
}

TEST(JomDynamicValues, WritingThroughAReaderIsRefused) {
    ValueFile file(array({1, record("JomPoint", {})}));
    auto point = file.read(1).objectAs<JomPoint>();
    auto refused = [&](const Dynamic& value) {
        try {
            JomDynamicHelper::writeDynamic(*file.reader, file.at(0), value);
        } catch (const runtime::TextError& error) {
            return error.text();
        }
        return std::string("(written)");
    };
    for (const Dynamic& value : {Dynamic(true), Dynamic(2), Dynamic(2.5), Dynamic("x"), Dynamic(point)})
        EXPECT_EQ(refused(value), "Can't write on an JOM reader");
    // A list view is refused for another reason: its record type is asked for before anything is
    // written, and list views have none.
    EXPECT_EQ(refused(Dynamic(file.list)), "Must override getJomType in JomObject subclasses");
    EXPECT_EQ(file.read(0), Dynamic(1));
    EXPECT_THROW(file.list->writeObject(3), runtime::TextError);
}

TEST(JomDynamicValues, ListsReadWithTheCursorAndThePool) {
    ValueFile file(array({record("JomPoint", {{"x", 1}}), record("JomPoint", {{"x", 2}})}));
    auto pool = JomDynamicHelper::createObjectPool();
    auto first = file.list->readObjectUsingPool(pool).objectAs<JomPoint>();
    auto second = file.list->readObjectUsingPool(pool).objectAs<JomPoint>();
    // Both reads give the same pooled view, so after the second read first shows x = 2 as well.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->getX(), 2.0);
    EXPECT_EQ(file.list->elementAddress, file.at(2));
}

} // namespace
