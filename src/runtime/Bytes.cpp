#include "runtime/Bytes.h"

#include "runtime/Error.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

namespace runtime {

std::shared_ptr<Bytes> Bytes::alloc(int length) {
    if (length < 0)
        throw OutOfBounds("Bytes.alloc: negative length " + std::to_string(length));
    return std::make_shared<Bytes>(std::vector<std::uint8_t>(static_cast<std::size_t>(length), 0));
}

std::shared_ptr<Bytes> Bytes::ofString(const std::string& text) {
    return std::make_shared<Bytes>(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::shared_ptr<Bytes> Bytes::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return nullptr;
    return std::make_shared<Bytes>(std::move(data));
}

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
    data.resize(static_cast<std::size_t>(in.gcount()));
    return std::make_shared<Bytes>(std::move(data));
}

} // namespace runtime
