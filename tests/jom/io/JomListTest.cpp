/*
 * Checks how list views walk a block: setting an address loads the count, element type and stride
 * from the block and puts the cursor on the first element, and each read then steps the cursor by
 * that stride. The JomListTest cases take their blocks from listFile, which writes three lists and
 * reports their addresses, and move a view onto one of them. The bad input tests build a whole
 * file instead and expect getRoot to refuse counts that the file cannot hold.
 */
#include "jom/io/JomList.h"

#include "JomTestSupport.h"
#include "com/vantrel/io/jom/shape/JomCircle.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomBoolList.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomStringList.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>

namespace {

using namespace jomtest;
using com::vantrel::io::jom::shape::JomCircle;
using jom::core::JomTypes;

struct ListFile {
    std::shared_ptr<jom::io::JomReader> reader;
    int circles = 0;  // a block of three 12-byte circles
    int integers = 0; // a block of the integers 7, 8, 9
    int booleans = 0; // a block of the booleans 1, 0, 2, 0, 0
};

// No root is set, so the tests reach the blocks through the addresses returned here. The patch to
// the booleans has to go in before finish() hands over the bytes.
ListFile listFile() {
    auto writer = newWriter();
    ListFile file;
    runtime::Array circles;
    // The radii are 0.5, 1.5 and 2.5, so the elements can be told apart.
    for (int i = 0; i < 3; ++i)
        circles.push_back(map({{"radius", i + 0.5}}));
    file.circles = writer->writeList(JomCircle::staticType(), circles);
    file.integers = writer->writeList(JomTypes::INTEGER(), {7, 8, 9});
    file.booleans = writer->writeList(JomTypes::BOOLEAN(), {true, false, true, false, false});
    // The five boolean bytes lie at +8 to +12. This word covers +9 to +12 with 0, 2, 0, 0, so just
    // the third element changes, from 1 to 2, to give a true value other than 1.
    writer->writeInt(file.booleans + 9, 0x00020000);
    file.reader = openFile(writer->finish());
    return file;
}

TEST(JomListTest, AListAtZeroIsEmptyUntilMovedToABlock) {
    ListFile file = listFile();
    jom::io::JomIntList list(file.reader);
    list.setAddress(file.integers);
    // Moving to 0 from a real block must also clear what that block had set, its type and element
    // size included.
    list.setAddress(0);
    EXPECT_EQ(list.length(), 0);
    EXPECT_EQ(list.type, nullptr);
    EXPECT_EQ(list.elementSize, 0);
    list.setAddress(file.integers);
    EXPECT_EQ(list.length(), 3);
    EXPECT_EQ(list.type, JomTypes::INTEGER());
    EXPECT_EQ(list.elementSize, 4);
    EXPECT_EQ(list.elementAddress, file.integers + 8);
}

TEST(JomListTest, RecordListsHandBackOneViewMovedFromElementToElement) {
    ListFile file = listFile();
    auto list = JomCircle::new_JomCircle_list(file.reader);
    list->setAddress(file.circles);
    ASSERT_EQ(list->length(), 3);
    JomCircle* first = &list->getNextObject();
    EXPECT_EQ(first->getAddress(), file.circles + 8);
    EXPECT_EQ(first->getRadius(), 0.5);
    JomCircle& second = list->getNextObject();
    // The list reuses one view. Its address goes from +8 to +20 to +32 in 12-byte steps, and first
    // follows along, so its radius ends as 2.5.
    EXPECT_EQ(&second, first);
    EXPECT_EQ(second.getAddress(), file.circles + 20);
    EXPECT_EQ(list->getNextObject().getAddress(), file.circles + 32);
    EXPECT_EQ(first->getRadius(), 2.5);
}

TEST(JomListTest, TheStrideFollowsTheBlockNotTheClass) {
    ListFile file = listFile();
    jom::io::JomIntList list(file.reader);
    list.setAddress(file.booleans);
    EXPECT_EQ(list.type, JomTypes::BOOLEAN());
    EXPECT_EQ(list.elementSize, 1);
    // The element size comes from the block, so this read moves the cursor by 1 byte, from +8 to
    // +9, although the class reads whole integers.
    list.readInt();
    EXPECT_EQ(list.elementAddress, file.booleans + 9);
}

TEST(JomListTest, MovingAgainRestartsTheWalk) {
    ListFile file = listFile();
    jom::io::JomIntList list(file.reader);
    list.setAddress(file.integers);
    EXPECT_EQ(list.readInt(), 7);
    EXPECT_EQ(list.readInt(), 8);
    // The address is unchanged, yet setting it puts the cursor back on the first element.
    list.setAddress(file.integers);
    EXPECT_EQ(list.readInt(), 7);
}

TEST(JomListTest, ReadingPastTheLastElementReadsWhatFollows) {
    ListFile file = listFile();
    jom::io::JomBoolList list(file.reader);
    list.setAddress(file.booleans);
    std::vector<bool> values;
    for (int i = 0; i < list.length(); ++i)
        values.push_back(list.readBool());
    EXPECT_EQ(values, (std::vector<bool>{true, false, true, false, false}));
    jom::io::JomIntList integers(file.reader);
    integers.setAddress(file.integers);
    for (int i = 0; i < 3; ++i)
        integers.readInt();
    // Reads are not checked against length(): after three integers the cursor is at 8 + 3 * 4 =
    // 20, and the fourth read takes the word there.
    EXPECT_EQ(integers.readInt(), file.reader->readInt(file.integers + 20));
}

TEST(JomListTest, ListViewsHaveNoRecordType) {
    ListFile file = listFile();
    jom::io::JomStringList list(file.reader);
    try {
        list.getJomType();
        FAIL() << "typed";
    } catch (const runtime::TextError& error) {
        EXPECT_EQ(error.text(), "Must override getJomType in JomObject subclasses");
    }
}

TEST(JomListTest, WritingThroughAReaderLeavesTheCursor) {
    ListFile file = listFile();
    jom::io::JomIntList list(file.reader);
    list.setAddress(file.integers);
    list.readInt();
    int cursor = list.elementAddress;
    // The write throws before the cursor moves, so the view stays at +12, where the one read left
    // it.
    EXPECT_THROW(list.writeInt(5), runtime::TextError);
    EXPECT_EQ(list.elementAddress, cursor);
    try {
        list.allocateNew(4);
        FAIL() << "allocated";
    } catch (const runtime::TextError& error) {
        EXPECT_EQ(error.text(), "Can't allocate new objects when reading");
    }
    EXPECT_EQ(list.length(), 3);
    EXPECT_EQ(list.elementAddress, cursor);
    EXPECT_EQ(list.getAddress(), file.integers);
}

TEST(JomListBadInput, CountsBeyondTheFileAreRefused) {
    // Root: a list of integers at 24 whose count is patched below.
    auto writer = newWriter();
    writer->setRoot(runtime::Dynamic(map({{"$listOf", "integer"}, {"items", array({1, 2})}})));
    Bytes good = writer->finish();
    struct Case {
        const char* name;
        std::uint32_t count;
        bool refused;
    } cases[] = {{"as written", 2, false},
                 {"past the end", 1000, true},
                 {"negative", 0xFFFFFFFF, true},
                 {"largest int", 0x7FFFFFFF, true},
                 {"zero", 0, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = good;
        // The first word of the block is its count. As an int 0xFFFFFFFF is -1, and 0x7FFFFFFF
        // times 4 bytes does not fit in 32 bits.
        putWord(bytes, 24, c.count);
        // Opening succeeds even with a bad count; the block is looked at when getRoot builds the
        // view.
        auto reader = openFile(bytes);
        if (c.refused)
            EXPECT_THROW(reader->getRoot(), runtime::TextError);
        else
            EXPECT_EQ(reader->getRoot().objectAs<jom::io::JomIntList>()->length(), static_cast<int>(c.count));
    }
}

TEST(JomListBadInput, ZeroSizedElementsStillCountAgainstTheFile) {
    // A list of 100000 empty-shape records in a file of a few bytes.
    auto reader = openFile(words({1, engineHash, 0, 36, 4, 24, 100000, 41, 0, 0}));
    EXPECT_THROW(reader->getRoot(), runtime::TextError);
}

} // namespace
