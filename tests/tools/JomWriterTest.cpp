/*
 * Checks the Jom writer in three ways: exact bytes of two tiny files, values that come back
 * through the reader, and the messages of refused writes. The byte tests make records or lists on
 * a writer, set the root and call finish, which hands back the file. Most read-back tests go
 * through fileWithRoot and openFile and walk the resulting views. The refusal tests pass a write
 * to a helper that turns the thrown text into a string. The order matters: contents and root come
 * first and finish last, because the writer accepts no changes after it.
 */
#include "com/vantrel/io/jom/actortype/JomAnimation.h"
#include "com/vantrel/io/jom/actortype/JomSprite.h"
#include "com/vantrel/io/jom/game/JomCollisionGroup.h"
#include "com/vantrel/io/jom/shape/JomPoint.h"
#include "com/vantrel/io/jom/shape/JomPolygon.h"
#include "com/vantrel/io/jom/snippet/JomMapElement.h"
#include "jom/JomTestSupport.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomList.h"
#include "jom/io/JomStringList.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>

namespace {

using namespace jomtest;
using com::vantrel::io::jom::shape::JomPoint;
using runtime::Dynamic;

// Gives the text of the TextError that the write throws. A write that goes through gives
// "(written)", which matches none of the expected messages, so a missing refusal fails the
// comparison. Other exception types pass through to the test framework.
std::string refusal(const std::function<void()>& write) {
    try {
        write();
    } catch (const runtime::TextError& error) {
        return error.text();
    }
    return "(written)";
}

TEST(JomWriterExamples, APointAsTheRootIs36Bytes) {
    auto writer = newWriter();
    auto point = writer->newRecord<JomPoint>();
    point->setX(1.5);
    point->setY(-2.0);
    writer->setRoot(point);
    // Nine words of four bytes make the 36. The fourth word, 0x20 = 32, is the offset of the last
    // word, the string count, zero here. The sixth, 0x18 = 24, is where the point starts: 1.5 and
    // -2.0 as single-precision floats.
    EXPECT_EQ(writer->finish(), words({0x00000001, 0x86C42C6A, 0x00000000, 0x00000020, 0x00000028, 0x00000018,
                                       0x3FC00000, 0xC0000000, 0x00000000}));
}

TEST(JomWriterExamples, AListOfTwoStringsIs62Bytes) {
    auto writer = newWriter();
    auto list = std::make_shared<jom::io::JomStringList>(writer->self());
    list->allocateNew(2);
    list->writeString("Hi");
    list->writeString("");
    writer->setRoot(list);
    // The string table starts at 0x28 = 40 with the count 2 and the offsets 0x34 = 52 and 0x3A =
    // 58. At 52 lie the length 2 and, below, the two letters of "Hi", so the next string starts at
    // 52 + 4 + 2 = 58. The empty string is just a zero length, which ends the file at 62.
    Bytes expected =
        words({0x00000001, 0x86C42C6A, 0x00000000, 0x00000028, 0x00000004, 0x00000018, 0x00000002, 0x00000003,
               0x00000000, 0x00000001, 0x00000002, 0x00000034, 0x0000003A, 0x00000002});
    for (std::uint8_t byte : {0x48, 0x69, 0x00, 0x00, 0x00, 0x00})
        expected.push_back(byte);
    EXPECT_EQ(writer->finish(), expected);
}

TEST(JomWriterOutput, IsTheSameForTheSameCalls) {
    auto write = [] {
        return fileWithRoot(
            map({{"b", array({1, 2.5, "x"})}, {"a", map({{"c", nullptr}})}, {"d", record("JomPoint", {})}}));
    };
    // The lambda builds its values anew for both calls, so output that depended on addresses or on
    // leftover state would differ.
    EXPECT_EQ(write(), write());
}

TEST(JomWriterOutput, StringsKeepTheOrderTheyWereFirstWrittenIn) {
    // The second "zebra" adds no entry, hence three strings for four items. Sorted output would
    // put "apple" first.
    auto reader = openFile(fileWithRoot(array({"zebra", "apple", "zebra", "mango"})));
    ASSERT_EQ(reader->getStringCount(), 3);
    EXPECT_EQ(reader->getString(0), "zebra");
    EXPECT_EQ(reader->getString(1), "apple");
    EXPECT_EQ(reader->getString(2), "mango");
    EXPECT_EQ(openFile(fileWithRoot(1))->getStringCount(), 0);
}

TEST(JomWriterValues, EveryKindReadsBackAsWritten) {
    Dynamic nested = map({{"list", array({1, array({true, nullptr}), map({{"k", "v"}})})}, {"float", 0.5}});
    auto reader = openFile(fileWithRoot(nested));
    auto root = reader->getRoot().objectAs<jom::io::JomList>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->type, com::vantrel::io::jom::snippet::JomMapElement::JOM_MAP_ELEMENT);
    ASSERT_EQ(root->length(), 2);
    // The cast to a reference throws if the element has another type, so a wrong element type ends
    // the test here. Entries come back in the order they were written, "list" before "float".
    auto& element = dynamic_cast<com::vantrel::io::jom::snippet::JomMapElement&>(root->getNextObject());
    EXPECT_EQ(element.getKey(), "list");
    auto list = element.getValue().objectAs<jom::io::JomDynamicList>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 3);
    // Reads move through the list, so these calls must follow the order of the written array: 1,
    // the inner array, then the map.
    EXPECT_EQ(list->readObject(), Dynamic(1));
    auto inner = list->readObject().objectAs<jom::io::JomDynamicList>();
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->readObject(), Dynamic(true));
    EXPECT_TRUE(inner->readObject().isNull());
    auto innerMap = list->readObject().objectAs<jom::io::JomList>();
    ASSERT_TRUE(innerMap);
    auto& entry = dynamic_cast<com::vantrel::io::jom::snippet::JomMapElement&>(innerMap->getNextObject());
    EXPECT_EQ(entry.getKey(), "k");
    EXPECT_EQ(entry.getValue(), Dynamic("v"));
    auto& second = dynamic_cast<com::vantrel::io::jom::snippet::JomMapElement&>(root->getNextObject());
    EXPECT_EQ(second.getValue().kind(), Dynamic::Kind::Float);
}

TEST(JomWriterValues, FloatsAreStoredAsSinglePrecision) {
    auto reader = openFile(fileWithRoot(0.1));
    // 0.1 has no exact binary form, and the detour through float changes it to about
    // 0.10000000149, so comparing with the double 0.1 would fail.
    EXPECT_EQ(reader->getRoot(), Dynamic(static_cast<double>(0.1f)));
}

TEST(JomWriterViews, ListCreatorsAndSettersWriteThroughTheViews) {
    using com::vantrel::io::jom::actortype::JomSprite;
    auto writer = newWriter();
    auto sprite = writer->newRecord<JomSprite>();
    sprite->setId(7);
    sprite->setName("Fin");
    auto& animations = sprite->createAnimations(2);
    for (int i = 0; i < 2; ++i) {
        // Steps to the next of the two allocated animations. The second one gets id 1, loop true
        // and the single duration 101, which are the values checked after reading back.
        auto& animation = animations.getNextObject();
        animation.setId(i);
        animation.setLoop(i == 1);
        auto& durations = animation.createDurations(1);
        durations.writeInt(100 + i);
    }
    writer->setRoot(sprite);
    auto read = openFile(writer->finish())->getRoot().objectAs<JomSprite>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getId(), 7);
    EXPECT_EQ(read->getName(), "Fin");
    auto& list = read->getAnimations();
    ASSERT_EQ(list.length(), 2);
    // Skips the first animation; the list is read by stepping, so the next call yields the second.
    list.getNextObject();
    auto& second = list.getNextObject();
    EXPECT_EQ(second.getId(), 1);
    EXPECT_TRUE(second.getLoop());
    EXPECT_EQ(second.getDurations().readInt(), 101);
}

TEST(JomWriterRefusals, NamesKindsAndPlacesThatDoNotFit) {
    auto writer = newWriter();
    const auto* point = JomPoint::staticType();
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* message;
    } cases[] = {
        {"unknown field",
         [&] {
             writer->writeRecord(point, *map({{"z", 1}}).mapPtr());
         },
         "jomwrite: JomPoint has no field 'z'"},
        {"text for a float",
         [&] {
             writer->writeRecord(point, *map({{"x", "1"}}).mapPtr());
         },
         "jomwrite: field 'x' of JomPoint needs a number, not a value of kind"},
        {"fraction for an integer",
         [&] {
             writer->writeRecord(com::vantrel::io::jom::game::JomCollisionGroup::staticType(),
                                 *map({{"id", 1.5}}).mapPtr());
         },
         "jomwrite: field 'id' of JomCollisionGroup needs a whole number"},
        {"unknown record type", [&] { writer->setRoot(record("JomNothing", {})); },
         "jomwrite: no record type named 'JomNothing'"},
        {"list of lists", [&] { writer->writeList(jom::core::JomTypes::LIST(), {}); },
         "jomwrite: a list of lists is stored as a list of dynamic values"},
        {"outside the allocated bytes", [&] { writer->writeInt(writer->getLength(), 1); },
         "jomwrite: write of 4 bytes"},
        {"a function",
         [&] { writer->setRoot(Dynamic::newFunction([](runtime::Args) { return Dynamic(); })); },
         "jomwrite: a function cannot be stored"},
        {"a view of another file", [&] { writer->setRoot(newWriter()->newRecord<JomPoint>()); },
         "jomwrite: a view over another byte store"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares just the start of the message, so details after it may vary. The cases share
        // one writer, which must still give the right message after the refusals before it.
        EXPECT_EQ(refusal(c.write).rfind(c.message, 0), 0u) << refusal(c.write);
    }
}

TEST(JomWriterRefusals, AValueThatContainsItselfIsRefused) {
    Dynamic loop = Dynamic::newArray();
    // The array now holds itself, so a walk through it has no natural end and stops at the depth
    // limit.
    loop.push(loop);
    EXPECT_NE(refusal([&] { fileWithRoot(loop); }).find("nested deeper than 64 levels"), std::string::npos);
    loop.setAt(0, nullptr); // break the cycle for the leak checker
}

TEST(JomWriterRefusals, NothingIsWrittenAfterFinish) {
    auto writer = newWriter();
    writer->finish();
    EXPECT_EQ(refusal([&] { writer->allocate(4); }).rfind("jomwrite: the file is finished", 0), 0u);
    // Offset 0 lies inside the file's leading words, so it is the finished state and not the range
    // check that refuses this write.
    EXPECT_EQ(refusal([&] { writer->writeInt(0, 1); }).rfind("jomwrite: the file is finished", 0), 0u);
}

} // namespace
