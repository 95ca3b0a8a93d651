#include "platform/net/SaveFile.h"

#include "runtime/Bytes.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace platform::net {
namespace {

bool isPlain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Closes the descriptor on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool close() {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::string SaveFile::encodeName(std::string_view name) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : name) {
        if (isPlain(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 15];
        }
    }
    return encoded;
}

std::string SaveFile::fileNameFor(std::string_view name) {
    if (name.empty())
        throw runtime::TextError("SharedObject: the save name is empty");
    std::string encoded = encodeName(name);
    if (encoded.size() > maxEncodedNameBytes)
        throw runtime::TextError("SharedObject: the save name is " + std::to_string(encoded.size()) +
                                 " bytes encoded, over the limit of " + std::to_string(maxEncodedNameBytes));
    return encoded + ".json";
}

std::optional<std::string> SaveFile::read(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    const std::shared_ptr<runtime::Bytes> bytes = runtime::Bytes::fromFile(path);
    if (!bytes) {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    return bytes->getString(0, bytes->length());
}

bool SaveFile::writeAtomically(const std::string& path, std::string_view content, std::string& error) {
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder '" + folder.string() + "': " + ec.message();
        return false;
    }
    std::string temporary = path + ".tmp";
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0) {
        error = systemError("cannot open '" + temporary + "'");
        return false;
    }
    if (!writeAll(file.get(), content) || ::fsync(file.get()) != 0 || !file.close()) {
        error = systemError("cannot write '" + temporary + "'");
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = systemError("cannot replace '" + path + "'");
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
        error = systemError("cannot flush the folder '" + folder.string() + "'");
        return false;
    }
    return true;
}

void SaveFile::keepDamagedCopy(const std::string& path) {
    std::string copy = path + ".damaged";
    std::error_code ec;
    if (std::filesystem::exists(copy, ec))
        return;
    std::filesystem::copy_file(path, copy, ec);
    if (ec)
        runtime::trace("save: cannot keep a copy of the damaged file '" + path + "': " + ec.message());
}

} // namespace platform::net
