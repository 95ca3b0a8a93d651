/*
 * Exercises ByteArray as a growable run of bytes with one cursor: typed reads and writes start at
 * the position, move it past what they handled, and follow the byte order currently set on the
 * array. Most tests read a shared eight-byte sample whose values change with width, sign and byte
 * order, moving the cursor back by hand to read the same bytes again. The others check that a
 * failed read or copy leaves the array as it was, and that contents survive the way from and to
 * runtime::Bytes.
 */
#include "platform/utils/ByteArray.h"

#include "platform/utils/EOFError.h"
#include "runtime/Bytes.h"
#include "runtime/Error.h"

#include <functional>
#include <gtest/gtest.h>

using platform::utils::ByteArray;
using platform::utils::Endian;
using platform::utils::EOFError;

namespace {

// Read big-endian, this is 0x8001, 0xFFFE and 0x3F800000, the last being the float 1.0. The first
// two have their top bit set, so signed and unsigned reads of them give different results.
ByteArray sample() {
    return ByteArray({0x80, 0x01, 0xFF, 0xFE, 0x3F, 0x80, 0x00, 0x00});
}

} // namespace

TEST(ByteArrayTest, ReadsBigEndianByDefault) {
    ByteArray b = sample();
    EXPECT_EQ(b.endian(), Endian::bigEndian);
    // 0x8001 is 32769, which as a signed 16-bit value is 32769 - 65536 = -32767.
    EXPECT_EQ(b.readShort(), -32767);
    EXPECT_EQ(b.readUnsignedShort(), 0xFFFE);
    EXPECT_EQ(b.readFloat(), 1.0);
    EXPECT_EQ(b.position(), 8);
    EXPECT_EQ(b.bytesAvailable(), 0);

    b.setPosition(0);
    EXPECT_EQ(b.readInt(), static_cast<int>(0x8001FFFEu));
    b.setPosition(0);
    EXPECT_EQ(b.readUnsignedInt(), 0x8001FFFEu);
    b.setPosition(2);
    EXPECT_EQ(b.readUnsignedByte(), 0xFF);
}

TEST(ByteArrayTest, LittleEndianReversesMultiByteValues) {
    ByteArray b = sample();
    b.setEndian(Endian::littleEndian);
    EXPECT_EQ(b.readUnsignedShort(), 0x0180);
    // The cursor is now at 2, where FF FE read low byte first is 0xFEFF, or -257 once signed.
    EXPECT_EQ(b.readShort(), static_cast<std::int16_t>(0xFEFF));
    b.setPosition(4);
    EXPECT_EQ(b.readUnsignedInt(), 0x0000803Fu);
}

TEST(ByteArrayTest, ReadPastTheEndThrowsEOFErrorAndKeepsThePosition) {
    struct Case {
        const char* name;
        int position;
        std::function<void(ByteArray&)> read;
    };
    // Each position leaves fewer bytes than the read needs: an int at 5 finds three of its four, a
    // short at 7 finds one of two.
    const Case cases[] = {
        {"int at 5", 5, [](ByteArray& b) { b.readInt(); }},
        {"unsigned int at 6", 6, [](ByteArray& b) { b.readUnsignedInt(); }},
        {"float at 7", 7, [](ByteArray& b) { b.readFloat(); }},
        {"short at 7", 7, [](ByteArray& b) { b.readShort(); }},
        {"unsigned short at 8", 8, [](ByteArray& b) { b.readUnsignedShort(); }},
        {"byte at the end", 8, [](ByteArray& b) { b.readUnsignedByte(); }},
        {"byte far past the end", 1000, [](ByteArray& b) { b.readUnsignedByte(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray b = sample();
        // Placing the cursor past the end, even at 1000 in eight bytes, must not throw; only the
        // read does. This call is outside the try, so an error here would fail the test.
        b.setPosition(c.position);
        try {
            c.read(b);
            ADD_FAILURE() << "no error";
        } catch (const EOFError& e) {
            EXPECT_STREQ(e.what(), "End of file was encountered");
        }
        EXPECT_EQ(b.position(), c.position);
    }
}

TEST(ByteArrayTest, EOFErrorIsNotATextError) {
    ByteArray b;
    // The order of the handlers matters: were EOFError a kind of TextError, the first one would
    // take it and fail the test.
    try {
        b.readInt();
        FAIL() << "no error";
    } catch (const runtime::TextError&) {
        FAIL() << "caught as a text error";
    } catch (const EOFError&) {
    }
}

TEST(ByteArrayTest, WritesGrowTheBufferAtTheCursor) {
    ByteArray b;
    b.writeUnsignedInt(0xFF102030u);
    EXPECT_EQ(b.length(), 4);
    EXPECT_EQ(b.position(), 4);
    // Two bytes remain after position 2, so the next write replaces those two and appends two
    // more, taking the length from 4 to 6.
    b.setPosition(2);
    b.writeUnsignedInt(0x01020304u);
    EXPECT_EQ(b.vector(), (std::vector<std::uint8_t>{0xFF, 0x10, 0x01, 0x02, 0x03, 0x04}));

    b.setEndian(Endian::littleEndian);
    b.setPosition(0);
    b.writeUnsignedInt(0x0A0B0C0Du);
    EXPECT_EQ(b.vector()[0], 0x0D);
    EXPECT_EQ(b.vector()[3], 0x0A);
}

TEST(ByteArrayTest, WriteBytesCopiesARangeOrTheRest) {
    ByteArray source = sample();
    ByteArray b;
    // Without a length the copy runs from the offset to the end of the source, here bytes 6 and 7.
    b.writeBytes(source, 6);
    EXPECT_EQ(b.vector(), (std::vector<std::uint8_t>{0x00, 0x00}));
    b.writeBytes(source, 0, 2);
    EXPECT_EQ(b.vector(), (std::vector<std::uint8_t>{0x00, 0x00, 0x80, 0x01}));
    // Offset 7 plus length 2 ends at 9, past the eight source bytes. The length check below shows
    // that neither refused copy wrote a part of its range.
    EXPECT_THROW(b.writeBytes(source, 7, 2), runtime::OutOfBounds);
    EXPECT_THROW(b.writeBytes(source, -1), runtime::OutOfBounds);
    EXPECT_EQ(b.length(), 4);

    // Appending an array to itself reads its old contents.
    b.writeBytes(b);
    EXPECT_EQ(b.vector(), (std::vector<std::uint8_t>{0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x01}));
}

TEST(ByteArrayTest, RoundTripsThroughBytes) {
    runtime::Bytes bytes({1, 2, 3});
    auto b = ByteArray::fromBytes(bytes);
    EXPECT_EQ(b->position(), 0);
    EXPECT_EQ(b->readUnsignedByte(), 1);
    // The cursor is at 1 by now, yet the result holds all three bytes: toBytes does not start from
    // the position.
    EXPECT_EQ(b->toBytes()->vector(), bytes.vector());
    EXPECT_THROW(b->setPosition(-1), runtime::OutOfBounds);
}
