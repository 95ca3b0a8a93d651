/*
 * Keeps bytes in a growable vector behind one cursor that reads and writes share. Reads pass
 * through take, which checks the range before moving the cursor, and readRaw, which assembles the
 * value in the current byte order. Writes call makeRoom first, then store and advance. A changed
 * byte order affects later calls only, not bytes already stored.
 */
#include "platform/bytes/ByteArray.h"

#include "platform/bytes/EOFError.h"
#include "runtime/Bytes.h"
#include "runtime/Error.h"

#include <algorithm>
#include <bit>
#include <string>

namespace platform::bytes {

std::shared_ptr<ByteArray> ByteArray::fromBytes(const runtime::Bytes& bytes) {
    return std::make_shared<ByteArray>(bytes.vector());
}

std::shared_ptr<runtime::Bytes> ByteArray::toBytes() const {
    return std::make_shared<runtime::Bytes>(m_data);
}

void ByteArray::setPosition(int position) {
    if (position < 0)
        throw runtime::OutOfBounds("ByteArray: negative position " + std::to_string(position));
    m_position = position;
}

void ByteArray::setLength(int length) {
    if (length < 0)
        throw runtime::OutOfBounds("ByteArray: negative length " + std::to_string(length));
    m_data.resize(static_cast<std::size_t>(length), 0);
}

int ByteArray::bytesAvailable() const {
    // A cursor may lie past the end, so the difference is held at 0 and not allowed to go
    // negative.
    return m_position < length() ? length() - m_position : 0;
}

const std::uint8_t* ByteArray::take(int count) {
    // The sum is widened so that a large position plus count cannot overflow an int. With 8 bytes
    // and the cursor at 6, a read of 4 throws.
    if (static_cast<long long>(m_position) + count > static_cast<long long>(m_data.size()))
        throw EOFError();
    const std::uint8_t* first = m_data.data() + m_position;
    m_position += count;
    return first;
}

std::uint32_t ByteArray::readRaw(int count) {
    const std::uint8_t* p = take(count);
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        // Picks the most significant byte first in either order: the bytes 12 34 (hex) read as
        // 0x1234 big-endian and 0x3412 little-endian.
        int at = m_endian == Endian::bigEndian ? i : count - 1 - i;
        value = (value << 8) | p[at];
    }
    return value;
}

int ByteArray::readUnsignedByte() {
    return static_cast<int>(readRaw(1));
}

int ByteArray::readShort() {
    // The narrowing cast brings in the sign: 0xFFFE becomes -2.
    return static_cast<std::int16_t>(readRaw(2));
}

int ByteArray::readUnsignedShort() {
    return static_cast<int>(readRaw(2));
}

int ByteArray::readInt() {
    return static_cast<std::int32_t>(readRaw(4));
}

std::uint32_t ByteArray::readUnsignedInt() {
    return readRaw(4);
}

double ByteArray::readFloat() {
    return std::bit_cast<float>(readRaw(4));
}

void ByteArray::makeRoom(int count) {
    long long end = static_cast<long long>(m_position) + count;
    if (end > 0x7fffffffLL)
        throw runtime::OutOfBounds("ByteArray: write past 2 GiB");
    // A cursor past the end leaves a gap that is filled with zeros.
    if (end > length())
        m_data.resize(static_cast<std::size_t>(end), 0);
}

void ByteArray::writeRaw(std::uint32_t value, int count) {
    // Growing may move the storage, so the pointer is taken only afterwards.
    makeRoom(count);
    std::uint8_t* p = m_data.data() + m_position;
    for (int i = 0; i < count; ++i) {
        int shift = 8 * (m_endian == Endian::bigEndian ? count - 1 - i : i);
        p[i] = static_cast<std::uint8_t>(value >> shift);
    }
    m_position += count;
}

void ByteArray::writeBytes(const ByteArray& bytes, int offset, int length) {
    int available = bytes.length() - offset;
    if (offset < 0 || available < 0 || length < 0 || length > available)
        throw runtime::OutOfBounds("ByteArray.writeBytes: " + std::to_string(length) + " bytes at offset " +
                                   std::to_string(offset) + " outside a length of " +
                                   std::to_string(bytes.length()));
    int count = length == 0 ? available : length;
    // Copy first: `bytes` may be this very array, and growing it would move its storage.
    std::vector<std::uint8_t> chunk(bytes.m_data.begin() + offset, bytes.m_data.begin() + offset + count);
    makeRoom(count);
    std::copy(chunk.begin(), chunk.end(), m_data.begin() + m_position);
    m_position += count;
}

void ByteArray::writeUnsignedInt(std::uint32_t value) {
    writeRaw(value, 4);
}

void ByteArray::writeByte(int value) {
    writeRaw(static_cast<std::uint32_t>(value) & 0xff, 1);
}

} // namespace platform::bytes
