#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace jom::core {
class JomType;
} // namespace jom::core

namespace jom::io {

// The byte store every view reads through: one JOM file, addressed by absolute byte offsets.
// The reader implements the read side and refuses every write; a writer implements both.
//
// A store that holds its bytes in one buffer exposes it, and number reads inside it are decoded here
// without a virtual call; every other read goes to the store's own operation.
class JomIO {
public:
    virtual ~JomIO() = default;

    bool readBool(int address) {
        auto at = static_cast<std::uint32_t>(address);
        return at < m_directLength ? m_direct[at] != 0 : readBoolOutside(address);
    }
    // A 4-byte IEEE single, widened.
    double readFloat(int address) {
        return std::bit_cast<float>(static_cast<std::uint32_t>(readInt(address)));
    }
    int readInt(int address) {
        auto at = static_cast<std::uint32_t>(address);
        if (at < m_directLength && m_directLength - at >= 4) {
            const std::uint8_t* p = m_direct + at;
            return static_cast<int>((std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
                                    (std::uint32_t(p[2]) << 8) | p[3]);
        }
        return readIntOutside(address);
    }
    // The string whose index is stored at the address; the reference lives as long as the store.
    virtual const std::string& readString(int address) = 0;
    virtual void writeInt(int address, int value) = 0;
    virtual void writeBool(int address, bool value) = 0;
    virtual void writeFloat(int address, double value) = 0;
    virtual void writeString(int address, const std::string& value) = 0;
    // The number of bytes in the store; counts read from a file are checked against it.
    virtual int getLength() const = 0;
    // A reader refuses a pointer read from the file that starts at or past its end, naming what it points
    // at: a valid file never holds one, and a cut file would otherwise read as records and lists of zeros.
    void checkPointer(int address, std::string_view what) {
        if (static_cast<std::uint32_t>(address) >= static_cast<std::uint32_t>(getLength()) && isReader())
            refusePointer(address, what);
    }
    virtual bool isReader() const = 0;
    virtual bool isWriter() const = 0;
    // Reserves size new bytes; returns their address.
    virtual int allocate(int size) = 0;
    virtual void writeTypecode(int address, const core::JomType* type) = 0;
    // The type whose code is stored at the address.
    virtual const core::JomType* readTypecode(int address) = 0;

protected:
    // The reads that the exposed buffer cannot answer: outside it, or every read of a store without one.
    virtual bool readBoolOutside(int address) = 0;
    virtual int readIntOutside(int address) = 0;
    // The store's bytes; reset whenever the buffer changes.
    void exposeBytes(const std::uint8_t* bytes, std::uint32_t length) {
        m_direct = bytes;
        m_directLength = bytes ? length : 0;
    }

private:
    [[noreturn]] void refusePointer(int address, std::string_view what) const;

    const std::uint8_t* m_direct = nullptr;
    std::uint32_t m_directLength = 0;
};

} // namespace jom::io
