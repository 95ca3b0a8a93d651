/*
 * Checks the reader from its header checks to its refusal of writes: what it accepts, how it
 * decodes numbers and strings, and when damaged files are turned away. Files are made by hand from
 * big-endian words or by the writer, then opened through openFile or newReader. A bad version,
 * hash or string table offset shows when the data is read, a bad root type or pointer when getRoot
 * is called, and a field's bad pointer when its getter is. Numbers outside the buffer read as
 * zeros, while bad pointers, counts and string indexes throw.
 */
#include "JomTestSupport.h"
#include "com/vantrel/io/jom/shape/JomPoint.h"
#include "com/vantrel/io/jom/shape/JomPolygon.h"
#include "jom/core/JomTypes.h"
#include "runtime/Error.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace jomtest;
using com::vantrel::io::jom::Typedefs;
using com::vantrel::io::jom::shape::JomPoint;
using com::vantrel::io::jom::shape::JomPolygon;
using jom::io::JomReader;

// Gives a reader without data. With initStrings all strings are decoded while the data is read;
// without it a string is decoded when first asked for.
std::shared_ptr<JomReader> newReader(bool storedTypes = false, bool initStrings = true) {
    return std::make_shared<JomReader>(Typedefs::get(), storedTypes, initStrings);
}

// The reader keeps this shared buffer, so a test that holds the pointer can change the bytes under
// an open reader.
std::shared_ptr<runtime::Bytes> shared(Bytes bytes) {
    return std::make_shared<runtime::Bytes>(std::move(bytes));
}

// Covers only what openFile does, so errors that first appear in getRoot do not show here. A file
// that opens gives "(read)", which matches no expected message.
std::string refusal(Bytes bytes, bool initStrings = true) {
    try {
        openFile(std::move(bytes), initStrings);
    } catch (const runtime::TextError& error) {
        return error.text();
    }
    return "(read)";
}

// The 36-byte file of a point (1.5, -2.0) as the root.
Bytes pointFile() {
    // The six header words end at 24. They put the string table at 32 and the root at 24, with
    // type code 40 for a point. The coordinates follow at 24 and 28, and the word at 32 is a
    // string count of 0.
    return words({1, engineHash, 0, 32, 40, 24, 0x3FC00000, 0xC0000000, 0});
}

// A file with the strings "first" and "second" whose second entry claims more bytes than the file has.
Bytes fileWithBrokenSecondString() {
    auto writer = newWriter();
    writer->setRoot(array({"first", "second"}));
    Bytes bytes = writer->finish();
    // The entry of "second" is the last thing in the file: its length word lies 10 bytes from the end.
    putWord(bytes, bytes.size() - 10, 1000);
    return bytes;
}

TEST(JomReaderHeader, RefusesFilesThatFailTheHeaderChecks) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"version 2 with a wrong hash too", words({2, 0x12345678, 0, 0}), "Can't read jom. Wrong version."},
        {"version 0", words({0, engineHash, 0, 0}), "Can't read jom. Wrong version."},
        {"wrong hash", words({1, 0x86c42c6b, 0, 24, 0, 0, 0}), "Can't read jom. Wrong typedef info."},
        {"empty", {}, "Can't read jom. Wrong version."},
        {"three bytes", {0, 0, 0}, "Can't read jom. Wrong version."},
    };
    // The version is checked before the hash, so a file with both wrong reports the version. With
    // fewer than four bytes the missing ones read as zero, and version 0 is refused.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.bytes), c.message);
    }
}

TEST(JomReaderHeader, NoBytesAtAllReadsAsAnEmptyFile) {
    auto reader = newReader();
    try {
        reader->readData(nullptr);
        FAIL() << "read";
    } catch (const runtime::TextError& error) {
        EXPECT_EQ(error.text(), "Can't read jom. Wrong version.");
    }
}

TEST(JomReaderHeader, KeepsTheBufferWhenRefusingIt) {
    auto reader = newReader();
    // The reader takes the buffer before the checks can refuse it, so all 16 bytes can still be
    // read afterwards.
    EXPECT_THROW(reader->readData(shared(words({2, 0, 0, 0}))), runtime::TextError);
    EXPECT_EQ(reader->getLength(), 16);
    EXPECT_EQ(reader->readInt(0), 2);
}

TEST(JomReaderHeader, ReadsTheFirstExampleAsAPoint) {
    auto reader = openFile(pointFile());
    auto point = reader->getRoot().objectAs<JomPoint>();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->getAddress(), 24);
    EXPECT_EQ(point->getX(), 1.5);
    EXPECT_EQ(point->getY(), -2.0);
    EXPECT_EQ(reader->getStringCount(), 0);
}

TEST(JomReaderHeader, GetRootGivesANewViewEachTime) {
    auto reader = openFile(pointFile());
    auto first = reader->getRoot().objectAs<JomPoint>();
    auto second = reader->getRoot().objectAs<JomPoint>();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getAddress(), second->getAddress());
}

TEST(JomReaderHeader, RootViewsKeepTheReaderAlive) {
    auto reader = openFile(pointFile());
    auto point = reader->getRoot().objectAs<JomPoint>();
    // Drops the test's own reference; the view can still read because it holds the reader too.
    reader.reset();
    EXPECT_EQ(point->getX(), 1.5);
}

TEST(JomReaderReads, NumbersOutsideTheBufferReadAsZeros) {
    Bytes bytes = pointFile();
    bytes.push_back(0xAB);
    bytes.push_back(0xCD);
    auto reader = openFile(bytes);
    // The file is now 38 bytes long, so the word at 36 has two real bytes, AB CD, and two that
    // read as zero.
    int end = static_cast<int>(bytes.size());
    EXPECT_EQ(static_cast<std::uint32_t>(reader->readInt(end - 2)), 0xABCD0000u);
    EXPECT_EQ(reader->readInt(end), 0);
    // INT_MAX + 4 would overflow an int, so a bounds check cannot rely on that sum.
    EXPECT_EQ(reader->readInt(INT_MAX), 0);
    EXPECT_EQ(reader->readInt(-1), 0);
    EXPECT_EQ(reader->readInt(INT_MIN), 0);
    EXPECT_FALSE(reader->readBool(end));
    EXPECT_FALSE(reader->readBool(-1));
    EXPECT_TRUE(reader->readBool(end - 1));
    EXPECT_EQ(reader->readFloat(end + 100), 0.0);
    // Type code 0 is BOOLEAN, so a code read from outside the buffer comes back as a boolean and
    // not as an error.
    EXPECT_EQ(reader->readTypecode(end), jom::core::JomTypes::BOOLEAN());
}

TEST(JomReaderReads, NumberEncodings) {
    Bytes bytes = pointFile();
    Bytes extra = words({0xFFFFFFFF, 0x3FC00000, 0x02000000});
    // The point file is 36 bytes, so the three words land at 36, 40 and 44. In the last one only
    // the first byte, 02, is set, and that is the byte readBool looks at.
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    auto reader = openFile(bytes);
    EXPECT_EQ(reader->readInt(36), -1);
    EXPECT_EQ(reader->readFloat(40), 1.5);
    EXPECT_TRUE(reader->readBool(44)); // any byte other than 0
}

TEST(JomReaderStrings, SameIndexReadsTheSameTextAndEmptyIsAString) {
    auto writer = newWriter();
    // Three string slots of four bytes, each holding an index into the string table.
    int block = writer->allocate(12);
    writer->writeString(block, "Hi");
    writer->writeString(block + 4, "");
    writer->writeString(block + 8, "Hi");
    auto reader = openFile(writer->finish());
    // Both "Hi" share one entry, so three writes make two strings. Comparing addresses below shows
    // that the two slots lead to the same decoded object.
    EXPECT_EQ(reader->getStringCount(), 2);
    EXPECT_EQ(reader->readString(block), "Hi");
    EXPECT_EQ(reader->readString(block + 4), "");
    EXPECT_EQ(&reader->readString(block + 8), &reader->readString(block));
}

TEST(JomReaderStrings, DecodedOnFirstUseWhenNotAllAtOnce) {
    auto reader = openFile(fileWithBrokenSecondString(), false);
    // The broken entry does no harm until it is read.
    auto list = reader->getRoot();
    EXPECT_EQ(reader->getString(0), "first");
    // The claimed length of 1000 is met only here, when the string is decoded.
    EXPECT_THROW(reader->getString(1), runtime::OutOfBounds);
}

TEST(JomReaderStrings, ABrokenEntryRefusesTheFileWhenAllAreDecoded) {
    EXPECT_THROW(openFile(fileWithBrokenSecondString(), true), runtime::OutOfBounds);
}

TEST(JomReaderStrings, EachStringIsDecodedOnce) {
    auto writer = newWriter();
    writer->setRoot("cached");
    Bytes bytes = writer->finish();
    auto data = shared(bytes);
    auto reader = newReader(false, false);
    reader->readData(data);
    // This first use decodes the string and keeps the result.
    EXPECT_EQ(reader->getString(0), "cached");
    // Changing the bytes afterwards shows the string is not decoded again.
    data->set(static_cast<int>(bytes.size()) - 1, 'X');
    EXPECT_EQ(reader->getString(0), "cached");
}

TEST(JomReaderBadInput, RefusesCountsIndicesAndCodesOutsideTheFile) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* fragment;
    } cases[] = {
        {"string table count past the end", words({1, engineHash, 0, 24, 1, 0, 1000}), "string table"},
        {"negative string table count", words({1, engineHash, 0, 24, 1, 0, 0xFFFFFFFF}), "string table"},
        {"string table count near the largest int", words({1, engineHash, 0, 24, 1, 0, 0x7FFFFFFF}),
         "string table"},
    };
    // The string table is at 24 in a file of 28 bytes, so nothing follows its count word. Only a
    // part of each message is compared.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(refusal(c.bytes).find(c.fragment), std::string::npos) << refusal(c.bytes);
    }
}

// A cut file would otherwise read as records and lists of zeros: every pointer must start inside the file.
TEST(JomReaderBadInput, RefusesPointersThatStartOutsideTheFile) {
    // The bit patterns of 1.5 and -2.0, the same coordinates as in pointFile.
    const std::uint32_t x = 0x3FC00000, y = 0xC0000000;
    struct Case {
        const char* name;
        Bytes bytes;
        // The calls needed to reach the bad pointer, or null where opening the file is enough.
        std::function<void(JomReader&)> walk;
        const char* message;
    } cases[] = {
        {"string table at the end", words({1, engineHash, 0, 36, 40, 24, x, y, 0}), nullptr,
         "jom: string table at offset 36 starts past the end of the data (36 bytes)"},
        {"negative string table", words({1, engineHash, 0, 0xFFFFFFF0, 40, 24, x, y, 0}), nullptr,
         "jom: string table at offset -16 lies before the start of the data (36 bytes)"},
        {"root record at the end", words({1, engineHash, 0, 32, 40, 36, x, y, 0}),
         [](JomReader& reader) { reader.getRoot(); },
         "jom: JomPoint at offset 36 starts past the end of the data (36 bytes)"},
        {"root list far past the end", words({1, engineHash, 0, 24, 4, 1000, 0}),
         [](JomReader& reader) { reader.getRoot(); },
         "jom: list at offset 1000 starts past the end of the data (28 bytes)"},
        {"list field of a record", words({1, engineHash, 0, 28, 43, 24, 5000, 0}),
         [](JomReader& reader) { reader.getRoot().objectAs<JomPolygon>()->getPoints(); },
         "jom: list at offset 5000 starts past the end of the data (32 bytes)"},
    };
    // An offset equal to the file's size is already outside: 36 is refused in a file of 36 bytes.
    // As an int 0xFFFFFFF0 is -16, which gets a message of its own.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            auto reader = openFile(c.bytes);
            if (c.walk)
                c.walk(*reader);
            FAIL() << "read";
        } catch (const runtime::TextError& error) {
            EXPECT_EQ(error.text(), c.message);
        }
    }
}

TEST(JomReaderBadInput, APointerToTheLastByteStillReads) {
    // Only the start is checked: the rest of a record that runs past the end reads as zeros.
    auto reader = openFile(words({1, engineHash, 0, 24, 40, 31, 0, 0x000000AB}));
    auto point = reader->getRoot().objectAs<JomPoint>();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->getAddress(), 31);
    EXPECT_EQ(static_cast<std::uint32_t>(reader->readInt(31)), 0xAB000000u);
    EXPECT_EQ(point->getY(), 0.0);
}

TEST(JomReaderBadInput, StringIndexOutsideTheTableIsAnError) {
    // Root: a string with index 5 in a file of no strings.
    auto reader = openFile(words({1, engineHash, 0, 24, 3, 5, 0}));
    try {
        reader->getRoot();
        FAIL() << "read";
    } catch (const runtime::TextError& error) {
        EXPECT_NE(error.text().find("string index 5"), std::string::npos) << error.text();
    }
    EXPECT_THROW(reader->getString(-1), runtime::TextError);
}

TEST(JomReaderBadInput, TypeCodeOutsideTheSchemaIsAnError) {
    // The word at 16 is the root's type code, 55, which no type has. The word at 20 is 0, a valid
    // code.
    auto reader = openFile(words({1, engineHash, 0, 24, 55, 0, 0}));
    EXPECT_THROW(reader->getRoot(), runtime::TextError);
    EXPECT_THROW(reader->readTypecode(16), runtime::TextError);
    EXPECT_EQ(reader->readTypecode(20), jom::core::JomTypes::BOOLEAN());
}

TEST(JomReaderWriting, EveryWriteIsRefused) {
    auto reader = openFile(pointFile());
    EXPECT_TRUE(reader->isReader());
    EXPECT_FALSE(reader->isWriter());
    // Takes any callable, so one helper covers the write methods and allocate.
    auto refused = [](auto write) {
        try {
            write();
        } catch (const runtime::TextError& error) {
            return error.text();
        }
        return std::string("(written)");
    };
    const std::string cannotWrite = "Can't write on an JOM reader";
    EXPECT_EQ(refused([&] { reader->writeInt(24, 1); }), cannotWrite);
    EXPECT_EQ(refused([&] { reader->writeBool(24, true); }), cannotWrite);
    EXPECT_EQ(refused([&] { reader->writeFloat(24, 1.0); }), cannotWrite);
    EXPECT_EQ(refused([&] { reader->writeString(24, "x"); }), cannotWrite);
    EXPECT_EQ(refused([&] { reader->writeTypecode(24, jom::core::JomTypes::INTEGER()); }), cannotWrite);
    EXPECT_EQ(refused([&] { reader->allocate(8); }), "Can't allocate on an JOM reader");
    // The refused writes aimed at offset 24 have left the point's x as it was.
    EXPECT_EQ(reader->readFloat(24), 1.5);
}

TEST(JomReaderPreCheck, CanReadReportsTheLastFailingCheck) {
    Bytes good = pointFile();
    struct Case {
        const char* name;
        bool storedTypes;
        Bytes bytes;
        std::optional<std::string> message;
    } cases[] = {
        {"good file", false, good, std::nullopt},
        {"empty buffer", false, {}, "Mismatched typetable"},
        {"12 bytes with version and hash", false, words({1, engineHash, 0}), "Missing header"},
        {"12 bytes, type information required", true, words({1, engineHash, 0}),
         "Missing required type information"},
        {"wrong version only", false, words({3, engineHash, 0, 0, 0, 0}), "Mismatched version -- 3"},
        {"good file, type information required", true, good, "Missing required type information"},
    };
    // When several checks fail, the last one wins. An empty buffer also lacks a header, yet the
    // type table mismatch is reported; the 12-byte file reports the missing type information in
    // place of the header once that is required.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = newReader(c.storedTypes);
        EXPECT_EQ(reader->canRead(shared(c.bytes)), c.message);
        // canRead does not keep the buffer it was given.
        EXPECT_EQ(reader->getLength(), 0);
    }
    // A null buffer is not treated like an empty one: it reports the missing header.
    EXPECT_EQ(newReader()->canRead(nullptr), "Missing header");
}

TEST(JomReaderPreCheck, ACheckAfterReadingLeavesNoStringToDecode) {
    auto reader = newReader(false, false);
    reader->readData(shared(fileWithRoot("lazy")));
    // The other file passes, but the check also clears the reader: the first file's string is
    // gone, and the version word at 0 now reads as 0. canRead therefore belongs before readData,
    // not after it.
    EXPECT_EQ(reader->canRead(shared(pointFile())), std::nullopt);
    EXPECT_THROW(reader->getString(0), runtime::TextError);
    EXPECT_EQ(reader->readInt(0), 0);
}

TEST(JomReaderPreCheck, CanReadFileReadsTheHeaderOnly) {
    auto reader = newReader();
    // A pass comes back as nullopt and a failure as text, and a file that cannot be opened is
    // reported in the same way, not thrown.
    EXPECT_EQ(reader->canReadFile(VANTREL_FIXTURES "/jom/point.jom"), std::nullopt);
    EXPECT_EQ(reader->canReadFile(VANTREL_FIXTURES "/jom/broken-version.jom"), "Mismatched version -- 2");
    EXPECT_EQ(reader->canReadFile(VANTREL_FIXTURES "/jom/no-such-file.jom"),
              "Can't open " VANTREL_FIXTURES "/jom/no-such-file.jom");
}

} // namespace
