#include "platform/net/SaveFile.h"

#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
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

// Whether `path` still names the file open as `fd`.
bool namesFile(const std::string& path, int fd) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// Each write has a temporary file of its own, "<file>.tmp.<pid>.<n>", made exclusively: two copies of
// the game saving into one folder (or two writes of one) never write into the same file, so every
// rename puts a whole save in place. The process id only spreads the names: a copy in another pid
// namespace or on another machine may have the same one, and the exclusive retry keeps them apart. What
// tells a live writer's file from a killed one's is its lock, held from here until after the rename.
int openTemporary(const std::string& destination, std::string& name) {
    static std::atomic<unsigned> next{0};
    const std::string prefix = destination + ".tmp." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + std::to_string(next++);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // A lock held already is another copy's cleanup, which took the file for a leftover in the
        // instant before ours and removes it; one done before ours left the name to nothing or another
        // file. Once the lock is ours no cleanup takes the file. A file system without locks fails with
        // another error: there no cleanup takes anything, and the save goes on.
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!taken && namesFile(name, fd))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// A writer locks its file right after making it; a file younger than this may be one in that instant.
// Two seconds cover it with room for the clock of another machine on a network home being a little off,
// and a killed writer's leftover waits no longer than that for a later save.
constexpr long long leftoverAgeNanoseconds = 2'000'000'000;

// Removes the temporary file at `path` when no writer holds it: its writer was killed before the rename,
// and the lock went with it.
void removeIfLeftover(const std::string& path) {
    // Never follows a link nor waits on a pipe that has the name of one.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat held {};
    if (file.get() < 0 || ::fstat(file.get(), &held) != 0 || !S_ISREG(held.st_mode))
        return;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long age = (static_cast<long long>(now.tv_sec) - held.st_mtim.tv_sec) * 1'000'000'000 +
                          (now.tv_nsec - held.st_mtim.tv_nsec);
    if (age < leftoverAgeNanoseconds)
        return;
    // The file may have been renamed into place just before the lock, and its name made again since.
    auto removeLocked = [&path](int fd) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return false;
        if (namesFile(path, fd))
            ::unlink(path.c_str());
        return true;
    };
    if (removeLocked(file.get()) || errno != EBADF)
        return;
    // NFS makes the lock a write lock, which takes a descriptor open for writing.
    Descriptor writable(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat same {};
    if (writable.get() >= 0 && ::fstat(writable.get(), &same) == 0 && same.st_dev == held.st_dev &&
        same.st_ino == held.st_ino)
        removeLocked(writable.get());
}

// The temporary files of writers that were killed before their rename. A file ".tmp" is the leftover of
// the single temporary file of earlier builds.
void removeLeftovers(const std::string& destination) {
    const std::filesystem::path at(destination);
    const std::string own = at.filename().string() + ".tmp";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(at.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name == own) {
            ::unlink(entry.path().c_str());
            continue;
        }
        if (name.size() <= own.size() + 1 || name.compare(0, own.size() + 1, own + ".") != 0)
            continue;
        const char* pidText = name.c_str() + own.size() + 1;
        char* end = nullptr;
        const long pid = std::strtol(pidText, &end, 10);
        if (end == pidText || *end != '.' || pid <= 0)
            continue;
        removeIfLeftover(entry.path().string());
    }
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

SaveFile::Slot SaveFile::read(const std::string& path) {
    Slot slot;
    // Non-blocking: a pipe opens at once instead of waiting for a writer; fstat then turns it away.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        struct stat link {};
        if (errno != ENOENT) {
            slot.state = State::Unreadable;
            slot.error = systemError("cannot read '" + path + "'");
        } else if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            // Saving through it would mean making the player's folders where it points.
            slot.state = State::Odd;
            slot.error = "'" + path + "' is a link to nothing ('" + target(path) + "'), not a save file";
        }
        return slot;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        slot.state = State::Unreadable;
        slot.error = systemError("cannot read '" + path + "'");
        return slot;
    }
    if (!S_ISREG(info.st_mode)) {
        slot.state = State::Odd;
        slot.error = "'" + path + "' is " + kindOf(info.st_mode) + ", not a save file";
        return slot;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxFileBytes) {
        slot.state = State::Unreadable;
        slot.error = "'" + path + "' is " + std::to_string(info.st_size) + " bytes, over the limit of " +
                     std::to_string(maxFileBytes);
        return slot;
    }
    // The size may change under us: read at most one byte past the limit to tell.
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t have = 0;
    while (have <= maxFileBytes) {
        if (have == text.size())
            text.resize(std::min(text.size() + 4096, maxFileBytes + 1));
        ssize_t got = ::read(file.get(), text.data() + have, text.size() - have);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            slot.state = State::Unreadable;
            slot.error = systemError("cannot read '" + path + "'");
            return slot;
        }
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    if (have > maxFileBytes) {
        slot.state = State::Unreadable;
        slot.error = "'" + path + "' grew over the limit of " + std::to_string(maxFileBytes) + " bytes";
        return slot;
    }
    text.resize(have);
    slot.state = State::Read;
    slot.text = std::move(text);
    return slot;
}

std::string SaveFile::kindOf(unsigned mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "no regular file";
}

std::string SaveFile::target(const std::string& path) {
    std::filesystem::path at(path);
    // As the system does: a chain longer than this is a loop.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec)))
            return at.string();
        std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec)
            return at.string();
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return path;
}

bool SaveFile::writeAtomically(const std::string& path, std::string_view content, std::string& error) {
    const std::string destination = target(path);
    std::filesystem::path folder = std::filesystem::path(destination).parent_path();
    // The slot's own folder may be made; a link's target folder is the player's, never made here.
    if (destination == path) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "cannot make the folder '" + folder.string() + "': " + ec.message();
            return false;
        }
    }
    // The new save keeps the mode of the one it replaces (a player's 0600 stays 0600).
    struct stat replaced {};
    const bool keepMode = ::stat(destination.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    std::string temporary;
    Descriptor file(openTemporary(destination, temporary));
    if (file.get() < 0) {
        error = systemError("cannot create a temporary file beside '" + destination + "'");
        return false;
    }
    if ((keepMode && ::fchmod(file.get(), replaced.st_mode & 0777) != 0) || !writeAll(file.get(), content) ||
        ::fsync(file.get()) != 0) {
        error = systemError("cannot write '" + temporary + "'");
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), destination.c_str()) != 0) {
        error = systemError("cannot replace '" + destination + "'");
        ::unlink(temporary.c_str());
        return false;
    }
    // The lock goes only now that the temporary name is gone; fsync has told every error of the write.
    file.close();
    removeLeftovers(destination);
    // The rename itself must reach the disk too.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
        error = systemError("cannot flush the folder '" + folder.string() + "'");
        return false;
    }
    return true;
}

std::optional<std::string> SaveFile::keepAside(const std::string& path, std::string& error) {
    auto copyName = [&path](int n) {
        return path + ".damaged" + (n == 0 ? std::string() : "." + std::to_string(n));
    };
    auto present = [](const std::string& name) {
        struct stat info {};
        return ::lstat(name.c_str(), &info) == 0;
    };
    std::error_code ec;
    // The oldest goes (whatever it is: it was a slot set aside here), the others move one up.
    std::filesystem::remove_all(copyName(keptDamaged - 1), ec);
    for (int n = keptDamaged - 2; n >= 0; --n) {
        if (present(copyName(n)))
            ::rename(copyName(n).c_str(), copyName(n + 1).c_str());
    }
    const std::string newest = copyName(0);
    // rename() would replace a file left in the way: the save is never moved onto another copy.
    if (present(newest)) {
        error = "'" + newest + "' is in the way";
        return std::nullopt;
    }
    if (::rename(path.c_str(), newest.c_str()) != 0) {
        error = systemError("cannot move '" + path + "' to '" + newest + "'");
        return std::nullopt;
    }
    return newest;
}

} // namespace platform::net
