#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace runtime {

// One file in memory. Every access is bounds-checked and throws OutOfBounds, never reads past the end.
class Bytes {
public:
    explicit Bytes(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}

    // The most a file read whole may hold. The largest file the game ships is a 1.4 MB music track and its
    // data files are under 50 KB: a file past this is not the game's, and refusing it before reading
    // costs nothing, where reading it could take all memory. It also keeps every index below an int's.
    static constexpr std::int64_t maxFileBytes = std::int64_t{64} << 20;

    static std::shared_ptr<Bytes> alloc(int length); // zeroed
    static std::shared_ptr<Bytes> ofString(const std::string& text);
    // A file read whole, or why not.
    struct WholeFile {
        std::shared_ptr<Bytes> bytes; // null when the file is missing, unreadable or refused
        std::string refused;          // for a file over maxFileBytes: the refusal, naming it and its size
        // The bytes, or the refusal thrown as a FileTextError.
        std::shared_ptr<Bytes> orThrow() const;
    };
    // Never throws for the file's sake: a file over maxFileBytes is refused before it is read.
    static WholeFile readWhole(const std::string& path);
    // readWhole(path).orThrow(): null when the file is missing or unreadable.
    static std::shared_ptr<Bytes> fromFile(const std::string& path);

    int length() const { return static_cast<int>(m_data.size()); }
    int get(int pos) const;
    void set(int pos, int value);
    std::shared_ptr<Bytes> sub(int pos, int len) const;
    // The raw bytes as a UTF-8 string, unvalidated.
    std::string getString(int pos, int len) const;

    // The data format is big-endian and unaligned.
    std::int32_t getInt32BE(int pos) const;
    std::uint16_t getUInt16BE(int pos) const;
    float getFloat32BE(int pos) const;

    const std::uint8_t* data() const { return m_data.data(); }
    const std::vector<std::uint8_t>& vector() const { return m_data; }

private:
    void check(int pos, int len) const;

    std::vector<std::uint8_t> m_data;
};

// The first bytes of a file, for checks before reading it whole; null when it cannot be read.
class File {
public:
    static std::shared_ptr<Bytes> readPrefix(const std::string& path, int length);
};

} // namespace runtime
