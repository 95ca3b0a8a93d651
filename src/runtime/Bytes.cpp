/*
 * Holds the bounds-checked byte buffer and the reading of files into it. readWhole does the file
 * work and reports its outcome as a value: bytes, a refusal text for an oversized file, or neither
 * when the file cannot be read. fromFile turns just the refusal into an exception through orThrow.
 * The accessors go through check before touching memory, and multi-byte reads assemble the value
 * byte by byte, so neither alignment nor the machine's byte order matters.
 */
#include "runtime/Bytes.h"

#include "runtime/Error.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

std::shared_ptr<Bytes> Bytes::alloc(int length) {
    if (length < 0)
        throw OutOfBounds("Bytes.alloc: negative length " + std::to_string(length));
    return std::make_shared<Bytes>(std::vector<std::uint8_t>(static_cast<std::size_t>(length), 0));
}

std::shared_ptr<Bytes> Bytes::ofString(const std::string& text) {
    return std::make_shared<Bytes>(std::vector<std::uint8_t>(text.begin(), text.end()));
}

namespace {

Bytes::WholeFile refuse(const std::string& path, const std::string& what) {
    return {nullptr, "'" + path + "' " + what + " for a file read whole"};
}

} // namespace

// A missing or unreadable file has no refusal text, so it comes back as null rather than as an
// exception.
std::shared_ptr<Bytes> Bytes::WholeFile::orThrow() const {
    if (!refused.empty())
        throw FileTextError(refused);
    return bytes;
}

std::shared_ptr<Bytes> Bytes::fromFile(const std::string& path) {
    return readWhole(path).orThrow();
}

Bytes::WholeFile Bytes::readWhole(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    // Closes the descriptor on every way out below, including an exception from an allocation.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{file};
    struct stat info {};
    if (::fstat(file, &info) != 0)
        return {};
    // 64-bit: a size past 2 GiB is told as it is.
    const std::int64_t size = info.st_size;
    if (size > maxFileBytes)
        return refuse(path, "is " + std::to_string(size) + " bytes, over the limit of " +
                                std::to_string(maxFileBytes));
    // Read to the end, not to the size: a device or a file still growing tells no true size, and is held
    // to the same limit. One byte more than the size, so that the end is found without growing.
    const std::size_t limit = static_cast<std::size_t>(maxFileBytes) + 1;
    // A 10-byte file gets 11 bytes of room: one read fills 10, the next finds the end in the spare
    // byte. Anything but a regular file starts with no room and grows in the loop.
    std::vector<std::uint8_t> data(S_ISREG(info.st_mode) ? static_cast<std::size_t>(size) + 1 : 0);
    std::size_t filled = 0;
    while (true) {
        if (filled == data.size()) {
            // The limit here is maxFileBytes plus one, so a full buffer proves the file is too
            // large, while a file of exactly maxFileBytes still passes.
            if (filled == limit)
                return refuse(path,
                              "holds more than the limit of " + std::to_string(maxFileBytes) + " bytes");
            // Adds at least 64 KiB, then doubles once that is more: 64, 128, 256 KiB and so on,
            // capped at the limit.
            data.resize(std::min(std::max(filled * 2, filled + (std::size_t{64} << 10)), limit));
        }
        const ssize_t got = ::read(file, data.data() + filled, data.size() - filled);
        // A signal interrupted the call before any data arrived, so the same read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        // Bytes read before the error are dropped; a partial file is not passed off as a whole
        // one.
        if (got < 0)
            return {};
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    // Cuts off the spare room, so length() is the number of bytes actually read.
    data.resize(filled);
    return {std::make_shared<Bytes>(std::move(data)), {}};
}

// A zero length is allowed at the very end: in 4 bytes, position 4 with length 0 passes and with
// length 1 throws.
void Bytes::check(int pos, int len) const {
    // Widened, so pos + len cannot overflow.
    if (pos < 0 || len < 0 || static_cast<long long>(pos) + len > static_cast<long long>(m_data.size()))
        throw OutOfBounds("Bytes: access of " + std::to_string(len) + " bytes at " + std::to_string(pos) +
                          " outside a length of " + std::to_string(m_data.size()));
}

int Bytes::get(int pos) const {
    check(pos, 1);
    return m_data[static_cast<std::size_t>(pos)];
}

void Bytes::set(int pos, int value) {
    check(pos, 1);
    // Only the low 8 bits are kept: 256 stores 0 and -1 stores 255.
    m_data[static_cast<std::size_t>(pos)] = static_cast<std::uint8_t>(value);
}

std::shared_ptr<Bytes> Bytes::sub(int pos, int len) const {
    check(pos, len);
    auto first = m_data.begin() + pos;
    return std::make_shared<Bytes>(std::vector<std::uint8_t>(first, first + len));
}

std::string Bytes::getString(int pos, int len) const {
    check(pos, len);
    return std::string(reinterpret_cast<const char*>(m_data.data()) + pos, static_cast<std::size_t>(len));
}

std::int32_t Bytes::getInt32BE(int pos) const {
    check(pos, 4);
    const std::uint8_t* p = m_data.data() + pos;
    // The bytes are widened to unsigned first, so shifting a high byte into the top bit is well
    // defined. 00 00 01 02 gives 258, and FF FF FF FE becomes -2 in the signed result.
    std::uint32_t v =
        (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    return static_cast<std::int32_t>(v);
}

std::uint16_t Bytes::getUInt16BE(int pos) const {
    check(pos, 2);
    const std::uint8_t* p = m_data.data() + pos;
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

float Bytes::getFloat32BE(int pos) const {
    // Reinterprets the four bytes as a float without converting the number: 3F 80 00 00 gives 1.0.
    return std::bit_cast<float>(static_cast<std::uint32_t>(getInt32BE(pos)));
}

std::shared_ptr<Bytes> File::readPrefix(const std::string& path, int length) {
    if (length < 0)
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(length));
    in.read(reinterpret_cast<char*>(data.data()), length);
    // A file shorter than `length` is not an error: the result shrinks to what was read, so
    // callers must check length() before using the prefix.
    data.resize(static_cast<std::size_t>(in.gcount()));
    return std::make_shared<Bytes>(std::move(data));
}

} // namespace runtime
