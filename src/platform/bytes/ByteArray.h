#pragma once

#include "platform/bytes/Endian.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace runtime {
class Bytes;
}

namespace platform::bytes {

// A growable byte buffer with a cursor. Reads past the end throw EOFError and leave `position`
// where it was; writes at the cursor grow the buffer.
class ByteArray {
public:
    ByteArray() = default;
    explicit ByteArray(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}
    static std::shared_ptr<ByteArray> fromBytes(const runtime::Bytes& bytes);
    std::shared_ptr<runtime::Bytes> toBytes() const;

    Endian endian() const { return m_endian; }
    void setEndian(Endian endian) { m_endian = endian; }
    int position() const { return m_position; }
    // May lie past the end, as a cursor may; a negative position is refused with OutOfBounds.
    void setPosition(int position);
    int length() const { return static_cast<int>(m_data.size()); }
    // Truncates or zero-extends; the position is kept (and may then lie past the end).
    void setLength(int length);
    int bytesAvailable() const;

    int readUnsignedByte();
    int readShort();                 // s16
    int readUnsignedShort();         // u16
    int readInt();                   // s32
    std::uint32_t readUnsignedInt(); // u32
    double readFloat();              // IEEE single

    // Copies `length` bytes of `bytes` from `offset` (0: everything from offset) to the cursor.
    void writeBytes(const ByteArray& bytes, int offset = 0, int length = 0);
    void writeUnsignedInt(std::uint32_t value);
    void writeByte(int value);

    const std::uint8_t* data() const { return m_data.data(); }
    const std::vector<std::uint8_t>& vector() const { return m_data; }

private:
    // Checks that `count` bytes can be read at the cursor, then hands out their start.
    const std::uint8_t* take(int count);
    std::uint32_t readRaw(int count);
    void writeRaw(std::uint32_t value, int count);
    void makeRoom(int count);

    std::vector<std::uint8_t> m_data;
    int m_position = 0;
    Endian m_endian = Endian::bigEndian;
};

} // namespace platform::bytes
