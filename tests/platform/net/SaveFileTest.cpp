#include "platform/net/SaveFile.h"

#include "SaveFolder.h"
#include "TestChild.h"
#include "platform/utils/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using platform::net::SaveFile;

namespace fs = std::filesystem;

namespace {

// An exclusive lock on the file through an open file description of its own, as another process's
// writer holds it.
class HeldLock {
public:
    explicit HeldLock(const fs::path& file) : m_fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_GE(m_fd, 0) << file;
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0) << file;
    }
    ~HeldLock() { ::close(m_fd); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int m_fd;
};

// A process id that runs nothing here: a child that ended and was reaped.
pid_t freeProcessId() {
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ::waitpid(gone, nullptr, 0);
    return gone;
}

TEST(SaveFileLeftoverTest, ASaveRemovesOnlyTheTemporaryFilesNoWriterHolds) {
    TempDir dir;
    const std::string pid = std::to_string(freeProcessId());
    const std::string own = std::to_string(getpid());
    enum class Kind { File, Folder, Pipe, Link };
    struct Case {
        const char* what;
        std::string name;
        Kind kind;
        bool locked;
        bool old;
        bool removed;
    };
    const Case cases[] = {
        {"a killed writer's", "mySave.json.tmp." + pid + ".0", Kind::File, false, true, true},
        {"a killed writer's whose id runs here", "mySave.json.tmp." + own + ".9999", Kind::File, false, true,
         true},
        // The writer is in another pid namespace or on another machine: its id means nothing here.
        {"a live writer's whose id is free here", "mySave.json.tmp." + pid + ".1", Kind::File, true, true,
         false},
        {"a live writer's whose id runs here", "mySave.json.tmp." + own + ".9998", Kind::File, true, true,
         false},
        {"one just made, its writer about to lock it", "mySave.json.tmp." + pid + ".2", Kind::File, false,
         false, false},
        {"the single one of earlier builds", "mySave.json.tmp", Kind::File, false, false, true},
        {"a folder with a leftover's name", "mySave.json.tmp." + pid + ".3", Kind::Folder, false, true,
         false},
        {"a named pipe with a leftover's name", "mySave.json.tmp." + pid + ".4", Kind::Pipe, false, true,
         false},
        {"a link with a leftover's name", "mySave.json.tmp." + pid + ".5", Kind::Link, false, true, false},
        {"another slot's", "other.json.tmp." + pid + ".0", Kind::File, false, true, false},
    };
    dir.write("elsewhere.json", "the player's");
    std::vector<std::unique_ptr<HeldLock>> locks;
    for (const Case& c : cases) {
        const fs::path at = dir.path() / c.name;
        switch (c.kind) {
        case Kind::File:
            dir.write(c.name, R"({"format":"vantrel-save","version":1,"data":{"wave":4)");
            break;
        case Kind::Folder:
            fs::create_directory(at);
            break;
        case Kind::Pipe:
            ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
            break;
        case Kind::Link:
            fs::create_symlink("elsewhere.json", at);
            break;
        }
        if (c.locked)
            locks.push_back(std::make_unique<HeldLock>(at));
        if (c.old)
            savefolder::setBack(at);
    }

    std::string error;
    ASSERT_TRUE(SaveFile::writeAtomically((dir.path() / "mySave.json").string(), "{}", error)) << error;
    for (const Case& c : cases) {
        std::error_code ec;
        EXPECT_EQ(!fs::exists(fs::symlink_status(dir.path() / c.name, ec)), c.removed) << c.what;
    }
    EXPECT_TRUE(fs::exists(dir.path() / "elsewhere.json"));
}

// The writers of the namespace test: the folder, the first copy's number, how many writers the namespace
// runs, and the pipe they report on.
const char* folderVariable = "VANTREL_SAVE_NS_FOLDER";
const char* copyVariable = "VANTREL_SAVE_NS_COPY";
const char* writersVariable = "VANTREL_SAVE_NS_WRITERS";
const char* reportVariable = "VANTREL_SAVE_NS_REPORT";

// What copy `copy` writes with its save n; its length and letter follow from both, so a save cut short,
// emptied or mixed from two shows.
std::string contentOf(int copy, int n) {
    std::string text = "copy " + std::to_string(copy) + " save " + std::to_string(n) + "\n";
    text.append(1000 + static_cast<std::size_t>((n * 7919 + copy * 104729) % 30000),
                static_cast<char>('a' + (n + copy) % 26));
    return text;
}

// The copy whose whole save the text is, or nothing.
std::optional<int> copyOf(const std::string& text) {
    int copy = 0, n = 0;
    if (std::sscanf(text.c_str(), "copy %d save %d\n", &copy, &n) != 2 || text != contentOf(copy, n))
        return std::nullopt;
    return copy;
}

void report(int fd, const std::string& line) {
    const std::string bounded = line.substr(0, 500) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, bounded.data(), bounded.size());
}

// The first process of a pid namespace of its own (so its id is 1): it starts the namespace's other
// writers, and each saves as fast as it can until the namespace is killed.
TEST_CHILD(SaveFileWritersInANamespace) {
    const char* folder = std::getenv(folderVariable);
    const char* firstCopy = std::getenv(copyVariable);
    const char* writers = std::getenv(writersVariable);
    const char* reportFd = std::getenv(reportVariable);
    ASSERT_TRUE(folder && firstCopy && writers && reportFd) << "runs only inside the namespace test";
    const int fd = std::atoi(reportFd);
    int copy = std::atoi(firstCopy);
    for (int more = std::atoi(writers) - 1; more > 0; --more) {
        if (fork() == 0) {
            copy += more;
            break;
        }
    }
    report(fd, "pid " + std::to_string(copy) + " " + std::to_string(getpid()));
    const std::string path = std::string(folder) + "/mySave.json";
    for (int n = 0;; ++n) {
        std::string error;
        if (!SaveFile::writeAtomically(path, contentOf(copy, n), error))
            report(fd, "fail " + std::to_string(copy) + " " + error);
    }
}

// Starts the writers in a pid namespace of their own and kills the namespace (SIGKILL, so most likely in
// the middle of a save) once the test closes the write end of the stop pipe. The process to wait for: it
// exits 0 once every writer is gone.
pid_t startNamespace(const int stop[2]) {
    const pid_t launcher = fork();
    if (launcher != 0)
        return launcher;
    ::close(stop[1]);
    if (::unshare(CLONE_NEWPID) != 0)
        _exit(1);
    const pid_t first = fork();
    if (first == 0) {
        execl("/proc/self/exe", "platform_tests", testchild::option, "SaveFileWritersInANamespace", nullptr);
        _exit(127);
    }
    if (first < 0)
        _exit(2);
    // Bounded, so that a test stopped before it closes the pipe leaves no writers behind for long.
    pollfd told{stop[0], POLLIN, 0};
    while (::poll(&told, 1, 120'000) < 0 && errno == EINTR) {
    }
    // Ended before its time: a writer failed to start.
    if (::waitpid(first, nullptr, WNOHANG) == first)
        _exit(3);
    // The end of a namespace's first process ends every process in it before its own end is told.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    _exit(0);
}

// Why pid namespaces cannot be made here, or nothing when they can.
std::optional<std::string> noPidNamespace() {
    const pid_t probe = fork();
    if (probe == 0) {
        if (::unshare(CLONE_NEWPID) != 0)
            _exit(errno);
        const pid_t first = fork();
        if (first == 0)
            _exit(0);
        int status = 0;
        _exit(first > 0 && ::waitpid(first, &status, 0) == first && status == 0 ? 0 : 255);
    }
    int status = 0;
    if (probe < 0 || ::waitpid(probe, &status, 0) != probe || !WIFEXITED(status))
        return "the probe did not run";
    if (WEXITSTATUS(status) == 255)
        return "no process could be started in a new pid namespace";
    if (WEXITSTATUS(status) != 0)
        return std::string("unshare(CLONE_NEWPID): ") + std::strerror(WEXITSTATUS(status));
    return std::nullopt;
}

// Sandboxed copies of the game (each in a pid namespace of its own) saving into one shared folder. A
// process id names nothing across them: the first writers of two namespaces both have id 1, so their
// temporary files' names collide, and a third writer's id 2 runs nothing in the other namespace. No save
// may fail for another copy taking its temporary file, every read is a whole save, and what the killed
// writers left goes with a later save.
TEST(SaveFileNamespaceTest, WritersInPidNamespacesOfTheirOwnKeepEverySave) {
    if (const std::optional<std::string> why = noPidNamespace())
        GTEST_SKIP() << "no pid namespaces on this machine: " << *why;
    TempDir dir;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ASSERT_EQ(::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK), 0);
    ::fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    ::setenv(folderVariable, dir.str().c_str(), 1);
    ::setenv(reportVariable, std::to_string(pipeFds[1]).c_str(), 1);
    // The writers run until every copy's saves have been read a few times: on a disk busy with other
    // writes an fsync can take a second, so a fixed time may see too few saves.
    int stop[2];
    ASSERT_EQ(::pipe2(stop, O_CLOEXEC), 0);
    std::fflush(nullptr);
    // One namespace runs copy 1 alone, the other copies 2 and 3.
    std::vector<pid_t> launchers;
    for (const auto& [copy, writers] : {std::pair{"1", "1"}, std::pair{"2", "2"}}) {
        ::setenv(copyVariable, copy, 1);
        ::setenv(writersVariable, writers, 1);
        launchers.push_back(startNamespace(stop));
    }
    ::close(pipeFds[1]);
    ::close(stop[0]);
    for (const char* variable : {folderVariable, reportVariable, copyVariable, writersVariable})
        ::unsetenv(variable);

    std::string reports;
    auto drain = [&] {
        char buffer[4096];
        for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            reports.append(buffer, static_cast<std::size_t>(got));
    };
    const std::string path = (dir.path() / "mySave.json").string();
    constexpr int copies[] = {1, 2, 3};
    constexpr int readsOfEachCopy = 10;
    std::map<int, int> seen;
    int reads = 0, damaged = 0;
    std::string firstDamage;
    std::map<pid_t, int> statuses;
    const auto started = std::chrono::steady_clock::now();
    auto timeToStop = [&] {
        const auto ran = std::chrono::steady_clock::now() - started;
        const bool enough = std::all_of(std::begin(copies), std::end(copies), [&](int copy) {
            const auto it = seen.find(copy);
            return it != seen.end() && it->second >= readsOfEachCopy;
        });
        return ran >= std::chrono::seconds(60) || (enough && ran >= std::chrono::milliseconds(2500));
    };
    while (statuses.size() < launchers.size()) {
        if (stop[1] >= 0 && timeToStop()) {
            ::close(stop[1]);
            stop[1] = -1;
        }
        const SaveFile::Slot slot = SaveFile::read(path);
        if (slot.state != SaveFile::State::Missing || !seen.empty()) {
            ++reads;
            const std::optional<int> copy =
                slot.state == SaveFile::State::Read ? copyOf(slot.text) : std::nullopt;
            if (copy)
                ++seen[*copy];
            else if (damaged++ == 0)
                firstDamage = slot.state == SaveFile::State::Read ? slot.text.substr(0, 40) : slot.error;
        }
        if (reads % 64 == 0) {
            drain();
            for (const pid_t launcher : launchers) {
                int status = 0;
                if (!statuses.count(launcher) && ::waitpid(launcher, &status, WNOHANG) == launcher)
                    statuses[launcher] = status;
            }
        }
    }
    drain();
    ::close(pipeFds[0]);

    for (const auto& [launcher, status] : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a namespace's writers did not run their time (status " << status << ")";
    std::map<int, std::string> pids;
    std::vector<std::string> failures;
    std::size_t at = 0;
    for (std::size_t end; (end = reports.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = reports.substr(at, end - at);
        if (line.rfind("pid ", 0) == 0)
            pids[std::atoi(line.c_str() + 4)] = line.substr(line.find(' ', 4) + 1);
        else
            failures.push_back(line);
    }
    // As the test means it: both namespaces' first writers have id 1, the third id 2.
    EXPECT_EQ(pids, (std::map<int, std::string>{{1, "1"}, {2, "1"}, {3, "2"}}));
    EXPECT_EQ(failures.size(), 0u) << "saves not written, the first: "
                                   << (failures.empty() ? "" : failures[0]);
    EXPECT_EQ(damaged, 0) << damaged << " of " << reads
                          << " reads were no whole save, the first: " << firstDamage;
    for (const int copy : copies)
        EXPECT_GE(seen[copy], readsOfEachCopy) << "reads of copy " << copy << "'s saves, of " << reads;

    // The next start, later: what the killed writers left is no one's now, and goes with its first save.
    dir.write("mySave.json.tmp.2.999999", "cut sh");
    std::vector<std::string> leftovers;
    for (const std::string& name : savefolder::namesIn(dir.path())) {
        if (name != "mySave.json") {
            leftovers.push_back(name);
            savefolder::setBack(dir.path() / name);
        }
    }
    RecordProperty("leftovers", static_cast<int>(leftovers.size()));
    std::string error;
    ASSERT_TRUE(SaveFile::writeAtomically(path, contentOf(4, 0), error)) << error;
    EXPECT_EQ(savefolder::namesIn(dir.path()), std::vector<std::string>{"mySave.json"})
        << leftovers.size() << " leftovers, one made by the test";
}

} // namespace
