/*
 * Checks how saves live on disk: what a flush writes, what a later start reads back, and what is
 * kept when a save is damaged, blocked or cut short. The fixture points SharedObject at a
 * temporary folder and collects trace lines, and reopen drops the objects in memory so that the
 * file is read anew. Two guards force failures, by a file size limit or by giving up root's
 * powers. Child programs, run from this same executable and steered by environment variables, act
 * as an earlier run and as two copies saving at once.
 */
#include "platform/net/SharedObject.h"

#include "SaveFolder.h"
#include "TestChild.h"
#include "platform/app/Application.h"
#include "platform/net/SaveFile.h"
#include "platform/net/SaveFormat.h"
#include "platform/utils/TempDir.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <linux/capability.h>
#include <map>
#include <optional>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::net::SaveFile;
using platform::net::SharedObject;
using platform::net::SharedObjectFlushStatus;
using runtime::Dynamic;

namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, just as an empty
// file does, so a test that cares about the difference has to check existence separately.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Root reads and writes past file modes; for the length of a test its thread gives up that power (its
// effective set only, taken back after), so a mode shuts it out as it would a player.
class AsAPlayer {
public:
    // Works through the raw system calls, which act on the calling thread alone. If either call
    // fails, m_dropped stays false and the destructor changes nothing.
    AsAPlayer() {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // Both capabilities have numbers below 32, so their bits lie in the first of the two
        // structs. The permitted set is left as it was, which is what lets the destructor raise
        // the effective set again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~AsAPlayer() {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }

private:
    // Version 3 of the interface passes 64 capability bits as two structs of 32, hence the arrays
    // of two. Process id 0 means the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

// A write past `bytes` fails (EFBIG) while it stands, so a save fails after its temporary file was made.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so it also reaches a save written by another thread.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // Going over the limit raises SIGXFSZ, whose default action ends the process. Ignoring it
        // first makes the write return EFBIG instead.
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        // Lowers the soft limit and leaves the hard one alone, so that a process without
        // privileges can raise it again afterwards.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        // The handler comes back after the limit is lifted, so there is no moment with a low limit
        // and a deadly signal.
        std::signal(SIGXFSZ, m_oldSignal);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another guard's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_oldSignal)(int) = SIG_DFL;
};

// Every test gets its own save folder and a store with nothing read yet.
class SharedObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The override comes before forgetAll, so that whatever is opened next is looked for in
        // this test's folder.
        SharedObject::setFolderOverride(dir.str());
        SharedObject::forgetAll();
        runtime::setTraceSink([this](const std::string& line) { traced.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture does.
        runtime::setTraceSink({});
        SharedObject::forgetAll();
        SharedObject::setFolderOverride(std::nullopt);
    }
    // As a new process would find it.
    std::shared_ptr<SharedObject> reopen(const std::string& name) {
        // Objects a test still holds stay alive through their shared_ptr, but getLocal no longer
        // finds them and makes a new one from the file.
        SharedObject::forgetAll();
        return SharedObject::getLocal(name);
    }

    TempDir dir;
    // The lines traced since SetUp, or since a test last cleared them. Tests use the count to show
    // that a problem was told once, or that there was none.
    std::vector<std::string> traced;
};

// The environment carries the folder to the child, which is a freshly executed program and shares
// no memory with the test.
const char* childDirVariable = "VANTREL_SAVE_CHILD_DIR";

// The second process of SurvivesARestartWithTypesIntact.
TEST_CHILD(SharedObjectWritesTheSave) {
    const char* childDir = std::getenv(childDirVariable);
    ASSERT_NE(childDir, nullptr) << "runs only inside the restart test";
    SharedObject::setFolderOverride(std::string(childDir));
    auto save = SharedObject::getLocal("mySave");
    save->data().set("wave", Dynamic(7));
    // Volume is a whole number held as a float and wave is an int, so the parent can tell whether
    // the file kept the two kinds apart.
    save->data().set("volume", Dynamic(1.0));
    save->data().set("best", Dynamic(1234.5));
    save->data().set("keys", Dynamic("LEFT,A"));
    save->data().set("seen", Dynamic::newArray({Dynamic(true), Dynamic(), Dynamic(2)}));
    save->data().set("nan", Dynamic(std::numeric_limits<double>::quiet_NaN()));
    ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
}

const char* copyVariable = "VANTREL_SAVE_COPY";

// What copy `copy` writes with its save n: a check text and a filler whose length and letter follow from
// both, so a save cut short, emptied or mixed from two shows.
std::string checkOf(int copy, int n) {
    // The readable half of the evidence, also used in the message about a mixed save.
    return "copy " + std::to_string(copy) + " save " + std::to_string(n);
}
std::string fillerOf(int copy, int n) {
    // For example, copy 1's save 0 gives 2000 + 104729 % 60000 = 46729 times 'b', and copy 2's
    // save 0 gives 2000 + 209458 % 60000 = 31458 times 'c'. The size changes from save to save, so
    // a shorter text written over a longer one would leave a tail.
    return std::string(2000 + static_cast<std::size_t>((n * 7919 + copy * 104729) % 60000),
                       static_cast<char>('a' + (n + copy) % 26));
}

// Why the text is not a whole save of one copy; nothing when it is.
std::optional<std::string> notWhole(const std::string& text) {
    // Works from the text alone: it takes copy and n from the save and computes afresh what the
    // other two values must be.
    std::string error;
    const auto map = platform::net::SaveFormat::decode(text, error);
    if (!map)
        return "not a save (" + (text.empty() ? std::string("empty") : error) + ")";
    const Dynamic copy = map->get("copy"), n = map->get("n");
    if (!copy.isInt() || !n.isInt())
        return "no copy and count";
    // If a save said copy 1 and n 0 but held the 31458 'c' of copy 2, the check text would match
    // and the filler would not, giving "mixed: copy 1 save 0 with other values".
    if (map->get("check") != Dynamic(checkOf(copy.asInt(), n.asInt())) ||
        map->get("filler") != Dynamic(fillerOf(copy.asInt(), n.asInt())))
        return "mixed: " + checkOf(copy.asInt(), n.asInt()) + " with other values";
    return std::nullopt;
}

// One copy of the game saving again and again into the folder, until it is killed.
TEST_CHILD(SharedObjectSavesUntilKilled) {
    const char* childDir = std::getenv(childDirVariable);
    const char* copyText = std::getenv(copyVariable);
    ASSERT_TRUE(childDir && copyText) << "runs only inside the two-copies test";
    const int copy = std::atoi(copyText);
    SharedObject::setFolderOverride(std::string(childDir));
    auto save = SharedObject::getLocal("mySave");
    // Has no end of its own: the parent stops it with SIGKILL. The status of each flush is left
    // unused, because the parent judges the saves by reading the file.
    for (int n = 0;; ++n) {
        save->data().set("copy", Dynamic(copy));
        save->data().set("n", Dynamic(n));
        save->data().set("check", Dynamic(checkOf(copy, n)));
        save->data().set("filler", Dynamic(fillerOf(copy, n)));
        save->flush();
    }
}

} // namespace

TEST_F(SharedObjectTest, SurvivesARestartWithTypesIntact) {
    // The path names this process by number because system() starts a shell, and /proc/self/exe
    // would then lead to the shell. The variable is set for that one command, so the test's own
    // environment stays unchanged.
    std::string command = std::string(childDirVariable) + "='" + dir.str() + "' /proc/" +
                          std::to_string(getpid()) + "/exe " + testchild::option +
                          " SharedObjectWritesTheSave"
                          " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(fs::exists(dir.path() / "mySave.json"));

    // SetUp left the store empty and this process has saved nothing, so these values can come from
    // the child's file alone.
    auto save = SharedObject::getLocal("mySave");
    Dynamic data = save->data();
    EXPECT_EQ(data.ifMap()->keys(),
              (std::vector<std::string>{"wave", "volume", "best", "keys", "seen", "nan"}));
    EXPECT_TRUE(data.get("wave").isInt());
    EXPECT_EQ(data.get("wave").asInt(), 7);
    EXPECT_TRUE(data.get("volume").isFloat());
    EXPECT_EQ(data.get("volume").asFloat(), 1.0);
    EXPECT_EQ(data.get("best").asFloat(), 1234.5);
    EXPECT_EQ(*data.get("keys").ifString(), "LEFT,A");
    EXPECT_TRUE(data.get("seen").at(0).isBool());
    EXPECT_TRUE(data.get("seen").at(1).isNull());
    EXPECT_TRUE(data.get("seen").at(2).isInt());
    EXPECT_TRUE(std::isnan(data.get("nan").asFloat()));
    // An intact save is read without a word; a trace line here would mean that something was found
    // wrong with it.
    EXPECT_TRUE(traced.empty());
}

// Two copies of the game on one save folder: whatever is read while both save is a whole save of one of
// them, never an empty or mixed one, and so is what stays when both are killed.
TEST_F(SharedObjectTest, TwoCopiesSavingIntoOneFolderNeverDamageTheSave) {
    // Written out before the forks, so that the children do not inherit output still waiting in a
    // buffer.
    std::fflush(nullptr);
    auto start = [this](int copy) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Set after the fork, so each child has its own copy number and the parent's
            // environment is untouched.
            setenv(childDirVariable, dir.str().c_str(), 1);
            setenv(copyVariable, std::to_string(copy).c_str(), 1);
            execl("/proc/self/exe", "platform_tests", testchild::option, "SharedObjectSavesUntilKilled",
                  nullptr);
            // Reached when execl fails. _exit leaves at once, without running the parent's exit
            // handlers or the remaining tests in the child.
            _exit(127);
        }
        return pid;
    };
    const pid_t copies[] = {start(1), start(2)};
    // These checks also guard the kill below: a failed fork gives -1, and kill(-1, SIGKILL) would
    // reach every process this user may signal.
    ASSERT_GT(copies[0], 0);
    ASSERT_GT(copies[1], 0);
    const std::string path = (dir.path() / "mySave.json").string();
    int reads = 0, damaged = 0, exited = 0;
    // The first bad read is kept word for word, as later ones often follow from it, and the rest
    // are just counted.
    std::string firstDamage;
    // Saves seen from each copy: the reads go on until both have replaced the file many times.
    std::map<int, std::set<int>> seen;
    // The sets hold save numbers, so reading the same save twice counts once; 150 entries mean 150
    // different saves of that copy. A copy that ended by itself stops the loop early.
    while ((seen[1].size() < 150 || seen[2].size() < 150) && reads < 200000 && !exited) {
        const SaveFile::Slot slot = SaveFile::read(path);
        // A missing file is accepted only until a first whole save has been seen. From then on it
        // counts as damage, because replacing a save must not leave a moment without one.
        if (slot.state == SaveFile::State::Missing && seen[1].empty() && seen[2].empty())
            continue; // neither has saved yet
        ++reads;
        const std::optional<std::string> problem = slot.state == SaveFile::State::Read
                                                       ? notWhole(slot.text)
                                                       : std::optional<std::string>(slot.error);
        if (problem) {
            if (damaged++ == 0)
                firstDamage = *problem;
            continue;
        }
        const auto map = platform::net::SaveFormat::decode(slot.text, firstDamage);
        seen[map->get("copy").asInt()].insert(map->get("n").asInt());
        // Looks for an ended copy on every hundredth read to keep the reads fast. WNOHANG makes
        // waitpid return at once, with the process id only if that copy has ended.
        for (const pid_t copy : copies)
            exited += reads % 100 == 0 && ::waitpid(copy, nullptr, WNOHANG) == copy;
    }
    // SIGKILL cannot be caught, so a copy gets no chance to finish or tidy up a save it is in the
    // middle of.
    for (const pid_t copy : copies) {
        ::kill(copy, SIGKILL);
        ::waitpid(copy, nullptr, 0);
    }
    EXPECT_EQ(exited, 0) << "a copy ended by itself";
    EXPECT_EQ(damaged, 0) << damaged << " of " << reads
                          << " reads were not a whole save, the first: " << firstDamage;
    EXPECT_GE(seen[1].size(), 150u) << reads << " reads";
    EXPECT_GE(seen[2].size(), 150u) << reads << " reads";

    // The last state counts separately from the reads above, since a kill can fall between any two
    // steps of a save.
    const SaveFile::Slot last = SaveFile::read(path);
    ASSERT_EQ(last.state, SaveFile::State::Read) << last.error;
    EXPECT_EQ(notWhole(last.text), std::nullopt);
    // The next start, later, reads it, and its first save clears what the killed copies left half written.
    for (const std::string& name : savefolder::namesIn(dir.path()))
        savefolder::setBack(dir.path() / name);
    auto save = reopen("mySave");
    EXPECT_TRUE(save->data().get("n").isInt());
    EXPECT_TRUE(traced.empty());
    // Saves the data just read, unchanged: clearing leftovers is part of writing, so a flush is
    // needed to start it.
    ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_EQ(savefolder::namesIn(dir.path()), std::vector<std::string>{"mySave.json"});
}

TEST_F(SharedObjectTest, OneObjectPerNameAndPath) {
    auto a = SharedObject::getLocal("mySave");
    a->data().set("x", Dynamic(1));
    EXPECT_EQ(SharedObject::getLocal("mySave"), a);
    // A different path gives a separate object even under the same name, whereas the third
    // argument makes no difference to which object is returned.
    EXPECT_NE(SharedObject::getLocal("mySave", std::string("other")), a);
    EXPECT_EQ(SharedObject::getLocal("mySave", std::nullopt, true), a);
    EXPECT_EQ(a->path(), dir.str() + "/mySave.json");
}

TEST_F(SharedObjectTest, EmptyDataWritesNothing) {
    auto save = SharedObject::getLocal("mySave");
    // Having nothing to store counts as success, not as a failure or a pending write.
    EXPECT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_FALSE(fs::exists(save->path()));
}

TEST_F(SharedObjectTest, AnInterruptedSaveKeepsThePreviousData) {
    auto save = SharedObject::getLocal("mySave");
    save->data().set("wave", Dynamic(3));
    ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
    // A crash after writing the temporary file and before the rename leaves one behind, which a later start
    // finds: a killed writer's, and the single temporary file of earlier builds.
    const std::string cut = R"({"format":"vantrel-save","version":1,"data":{"wave":4)";
    // The name carries the id of this running process on purpose: a living process with that id
    // must not protect a file that nobody has locked.
    const std::string killed = "mySave.json.tmp." + std::to_string(getpid()) + ".9998";
    // One a writer still holds locked (of this process or of another copy, whatever its id) is still
    // being written: never taken away from it.
    const std::string live = "mySave.json.tmp." + std::to_string(getpid()) + ".9999";
    // All three get the same cut-off text and the same old time, so the lock taken below is what
    // tells the live one from the dead.
    for (const std::string& leftover : {killed, std::string("mySave.json.tmp"), live}) {
        std::ofstream(dir.path() / leftover) << cut;
        savefolder::setBack(dir.path() / leftover);
    }
    // flock belongs to the open file description, so this lock stands in the way of the save code
    // even though both are in one process. It has to be held until the folder has been listed.
    const int writer = ::open((dir.path() / live).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    auto after = reopen("mySave");
    EXPECT_EQ(after->data().get("wave").asInt(), 3);
    EXPECT_TRUE(traced.empty());
    // The next save clears the dead writers' leftovers.
    after->data().set("wave", Dynamic(5));
    ASSERT_EQ(after->flush(), SharedObjectFlushStatus::FLUSHED);
    // The names come sorted, and "mySave.json" goes before the longer name that starts with it.
    EXPECT_EQ(savefolder::namesIn(dir.path()), (std::vector<std::string>{"mySave.json", live}));
    EXPECT_EQ(reopen("mySave")->data().get("wave").asInt(), 5);
    ::close(writer);
}

TEST_F(SharedObjectTest, AFailedWriteGivesPendingAndKeepsTheOldFile) {
    auto save = SharedObject::getLocal("mySave");
    save->data().set("wave", Dynamic(3));
    ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
    std::string before = readFile(save->path());
    save->data().set("wave", Dynamic(9));
    {
        // The start of the format alone is longer than 8 bytes, so the write breaks off partway,
        // after the temporary file exists.
        FileSizeLimit full(8);
        EXPECT_EQ(save->flush(), SharedObjectFlushStatus::PENDING);
    }
    EXPECT_EQ(readFile(save->path()), before);
    EXPECT_EQ(traced.size(), 1u);
    // The failed write's temporary file went with it.
    EXPECT_EQ(savefolder::namesIn(dir.path()), std::vector<std::string>{"mySave.json"});
    // Nor can one be made in a folder the player may not write to.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        // The folder can still be listed and entered, but nothing can be created in it. Without
        // this guard root would get past the mode and the save would succeed.
        AsAPlayer player;
        EXPECT_EQ(save->flush(), SharedObjectFlushStatus::PENDING);
    }
    // Given back after the guard has ended, so that the folder can be used and removed as usual.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(readFile(save->path()), before);
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_NE(traced[1].find("cannot create a temporary file beside '" + save->path() + "'"),
              std::string::npos)
        << traced[1];
}

TEST_F(SharedObjectTest, AMissingFolderGivesPending) {
    // A plain file stands where a parent folder would be needed, so the save folder cannot be made
    // even by root, whom a file mode would not stop.
    std::ofstream(dir.path() / "file") << "x";
    SharedObject::setFolderOverride((dir.path() / "file" / "saves").string());
    auto save = SharedObject::getLocal("mySave");
    save->data().set("wave", Dynamic(1));
    EXPECT_EQ(save->flush(), SharedObjectFlushStatus::PENDING);
}

TEST_F(SharedObjectTest, UnstorableValuesThrowBeforeWriting) {
    auto save = SharedObject::getLocal("mySave");
    save->data().set("wave", Dynamic(3));
    ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
    std::string before = readFile(save->path());
    // The map still holds the good wave value, so a writer that put values in the file as it met
    // them would have harmed the old save before reaching the function.
    save->data().set("callback", Dynamic::newFunction([](runtime::Args) { return Dynamic(); }));
    try {
        save->flush();
        // Reached only if flush returns without throwing.
        FAIL() << "no error";
    } catch (const runtime::TextError& error) {
        EXPECT_NE(error.text().find("save 'mySave'"), std::string::npos) << error.text();
    }
    EXPECT_EQ(readFile(save->path()), before);
    EXPECT_FALSE(fs::exists(save->path() + ".tmp"));
}

TEST_F(SharedObjectTest, ADamagedFileReadsAsEmptyAndIsKeptAside) {
    const std::string damaged[] = {
        "",                                                        // no save is written empty
        R"({"format":"vantrel-save","version":1,"data":{"wave":)", // cut off
        "\x01\x02garbage",
        R"({"format":"vantrel-save","version":99,"data":{}})",
    };
    for (const std::string& content : damaged) {
        SCOPED_TRACE(content);
        // Without this, the last round's damaged file would still be there, and the check at the
        // end could be met by old content.
        fs::remove(dir.path() / "mySave.json.damaged");
        std::ofstream(dir.path() / "mySave.json", std::ios::binary) << content;
        traced.clear();
        auto save = reopen("mySave");
        // Damage does not reach the caller as an error: the game starts with empty data, and the
        // trace line tells where the old file went.
        EXPECT_EQ(save->data().length(), 0);
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_NE(traced[0].find("damaged"), std::string::npos);
        EXPECT_NE(traced[0].find("kept as '" + dir.str() + "/mySave.json.damaged'"), std::string::npos)
            << traced[0];
        EXPECT_EQ(readFile(dir.path() / "mySave.json.damaged"), content);
    }
}

TEST_F(SharedObjectTest, EachDamagedSaveIsKeptTheNewestFive) {
    for (int n = 1; n <= 7; ++n) {
        // Overwrites the good save of the round before, so each round begins with a new damaged
        // file under the same name.
        std::ofstream(dir.path() / "mySave.json") << "damage " << n;
        reopen("mySave")->data().set("wave", Dynamic(n));
        // getLocal returns the very object that reopen just made, so the flush writes the wave set
        // on the line above.
        ASSERT_EQ(SharedObject::getLocal("mySave")->flush(), SharedObjectFlushStatus::FLUSHED);
    }
    // Newest first.
    EXPECT_EQ(readFile(dir.path() / "mySave.json.damaged"), "damage 7");
    // After seven rounds the plain name holds damage 7, and .1 to .4 hold 6, 5, 4 and 3. Damage 1
    // and 2 have dropped off the end, which is why there is no .5.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(readFile(dir.path() / ("mySave.json.damaged." + std::to_string(k))),
                  "damage " + std::to_string(7 - k));
    EXPECT_FALSE(fs::exists(dir.path() / "mySave.json.damaged.5"));
    EXPECT_EQ(reopen("mySave")->data().get("wave").asInt(), 7);
    EXPECT_NE(traced.back().find("kept as '" + dir.str() + "/mySave.json.damaged'"), std::string::npos);
}

TEST_F(SharedObjectTest, AnUnreadableSaveIsKeptAsideBeforeAnythingIsWritten) {
    auto save = SharedObject::getLocal("mySave");
    save->data().set("wave", Dynamic(3));
    ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
    const std::string before = readFile(save->path());
    // The content is intact but shut to the player, so it must be treated as something to keep and
    // not as an empty slot. Renaming needs rights on the folder, not on the file, so it can still
    // be moved.
    fs::permissions(save->path(), fs::perms::none);
    {
        AsAPlayer player;
        auto after = reopen("mySave");
        EXPECT_EQ(after->data().length(), 0);
        after->data().set("wave", Dynamic(1));
        // Succeeds because the old file has left the slot by now; writing first would have
        // destroyed it.
        EXPECT_EQ(after->flush(), SharedObjectFlushStatus::FLUSHED);
    }
    EXPECT_EQ(readFile(dir.path() / "mySave.json.damaged"), before);
    EXPECT_EQ(reopen("mySave")->data().get("wave").asInt(), 1);
    ASSERT_FALSE(traced.empty());
    EXPECT_NE(traced[0].find("kept as"), std::string::npos) << traced[0];
}

TEST_F(SharedObjectTest, AnUnreadableSaveThatCannotBeMovedIsNeverWrittenOver) {
    auto save = SharedObject::getLocal("mySave");
    save->data().set("wave", Dynamic(3));
    ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
    const std::string before = readFile(save->path());
    fs::permissions(save->path(), fs::perms::none);
    // Writable again once the folder is: the save could then be moved, and the block is for this run.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        AsAPlayer player;
        // The folder is read-only at this point, so the unreadable file can be neither read nor
        // moved out of the way.
        auto after = reopen("mySave");
        // With the folder writable again, nothing in the file system would stop the flush. That it
        // still gives PENDING shows that the failed move is remembered.
        fs::permissions(dir.path(), fs::perms::owner_all);
        after->data().set("wave", Dynamic(1));
        testing::internal::CaptureStderr();
        EXPECT_EQ(after->flush(), SharedObjectFlushStatus::PENDING);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be kept aside"), std::string::npos);
    }
    EXPECT_EQ(readFile(save->path()), before);
}

TEST_F(SharedObjectTest, ASlotThatIsNoFileStartsEmptyAndIsMovedAside) {
    // One kind of thing found in the slot: make puts it there, and keptAs looks at the name it was
    // moved to and tells whether it is still the same thing.
    struct Slot {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> keptAs;
    };
    // Some of these would hang a careless reader: opening a pipe waits for a writer, and /dev/zero
    // never ends. For the links, read_symlink shows that the link itself was moved and not what it
    // leads to.
    const Slot slots[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
         [](const fs::path& p) { return fs::is_directory(p / "inside"); }},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         [](const fs::path& p) { return fs::is_fifo(p); }},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         [](const fs::path& p) { return fs::read_symlink(p) == "/dev/zero"; }},
        {"a link to a folder", [this](const fs::path& p) { fs::create_directory_symlink(dir.path(), p); },
         [this](const fs::path& p) { return fs::read_symlink(p) == dir.path(); }},
        // Saving through it would make folders the player never made.
        {"a link to nothing",
         [this](const fs::path& p) { fs::create_symlink(dir.path() / "gone/real.json", p); },
         [this](const fs::path& p) { return fs::read_symlink(p) == dir.path() / "gone/real.json"; }},
        {"a file over the size limit",
         [](const fs::path& p) {
             std::ofstream(p) << "{";
             // Grows the file to one byte over the limit without writing all those bytes, so the
             // boundary is tested cheaply.
             fs::resize_file(p, SaveFile::maxFileBytes + 1);
         },
         [](const fs::path& p) { return fs::file_size(p) == SaveFile::maxFileBytes + 1; }},
    };
    const fs::path slot = dir.path() / "mySave.json";
    for (const Slot& odd : slots) {
        SCOPED_TRACE(odd.what);
        // remove_all because the last round may have left a folder here. It removes a link and not
        // its target, which matters for the link that leads to the test's own folder.
        fs::remove_all(dir.path() / "mySave.json.damaged");
        fs::remove_all(slot);
        odd.make(slot);
        traced.clear();
        auto save = reopen("mySave");
        EXPECT_EQ(save->data().length(), 0);
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_NE(traced[0].find("kept as"), std::string::npos) << traced[0];
        EXPECT_TRUE(odd.keptAs(dir.path() / "mySave.json.damaged"));
        save->data().set("wave", Dynamic(2));
        EXPECT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
        // symlink_status does not follow links, so a link left in the slot would not pass for a
        // regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(slot)));
        EXPECT_EQ(reopen("mySave")->data().get("wave").asInt(), 2);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "gone"));
}

// A save replaces the file with one of the same mode, through a link too; a new one gets the usual mode.
TEST_F(SharedObjectTest, ASaveKeepsTheModeOfTheFileItReplaces) {
    const fs::path slot = dir.path() / "mySave.json";
    const fs::perms modes[] = {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                               fs::perms::owner_all};
    auto save = SharedObject::getLocal("mySave");
    save->data().set("wave", Dynamic(1));
    // Fixes the mask so that the result does not depend on who runs the test: 0666 without the
    // bits of 022 is 0644, as checked below. The old mask is put back right after the flush.
    const mode_t mask = ::umask(022);
    ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
    ::umask(mask);
    EXPECT_EQ(fs::status(slot).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
    TempDir elsewhere;
    // The plain file goes first, because the second round turns the slot into a link for good.
    for (const bool linked : {false, true}) {
        if (linked) {
            fs::rename(slot, elsewhere.path() / "real.json");
            fs::create_symlink(elsewhere.path() / "real.json", slot);
        }
        for (const fs::perms mode : modes) {
            SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + (linked ? " linked" : ""));
            fs::permissions(slot, mode);
            // The mode doubles as the value saved, for example 0600 is 384, so each flush has
            // something new to write.
            save->data().set("wave", Dynamic(static_cast<int>(mode)));
            ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
            // status follows a link, so in the linked round this is the mode of the real file; the
            // next check looks at the link itself.
            EXPECT_EQ(fs::status(slot).permissions(), mode);
            EXPECT_EQ(fs::is_symlink(slot), linked);
        }
    }
    // 0700 is 448, the last mode of the linked round, so this also shows that the final save went
    // through the link.
    EXPECT_EQ(reopen("mySave")->data().get("wave").asInt(), static_cast<int>(fs::perms::owner_all));
}

TEST_F(SharedObjectTest, ALinkedSaveIsWrittenThroughTheLink) {
    TempDir elsewhere;
    const fs::path real = elsewhere.path() / "real.json";
    const fs::path slot = dir.path() / "mySave.json";
    auto first = SharedObject::getLocal("mySave");
    first->data().set("wave", Dynamic(4));
    ASSERT_EQ(first->flush(), SharedObjectFlushStatus::FLUSHED);
    // Moves a good save elsewhere and leaves a link in its place, as a player might who keeps
    // saves in another folder.
    fs::rename(slot, real);
    fs::create_symlink(real, slot);

    auto save = reopen("mySave");
    EXPECT_EQ(save->data().get("wave").asInt(), 4);
    save->data().set("wave", Dynamic(5));
    ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
    // Renaming a new file over the slot would have replaced the link, and the real file would have
    // kept the old value.
    EXPECT_TRUE(fs::is_symlink(slot));
    EXPECT_EQ(reopen("mySave")->data().get("wave").asInt(), 5);
    EXPECT_FALSE(fs::exists(dir.path() / "mySave.json.tmp"));
    EXPECT_FALSE(fs::exists(elsewhere.path() / "real.json.tmp"));

    // A damaged target is kept beside itself, and the link still leads to the next save.
    std::ofstream(real) << "damage";
    // The damage is found through the link, but the copy kept aside lands in the target's folder,
    // not in the folder of the link.
    auto again = reopen("mySave");
    EXPECT_EQ(readFile(elsewhere.path() / "real.json.damaged"), "damage");
    again->data().set("wave", Dynamic(6));
    ASSERT_EQ(again->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_TRUE(fs::is_symlink(slot));
    EXPECT_EQ(reopen("mySave")->data().get("wave").asInt(), 6);
}

// While an application runs, saves are written off its frame loop, in order, and all of them before the
// application ends.
TEST_F(SharedObjectTest, BackgroundSavesAreWrittenInOrderAndFailuresStillTold) {
    // SharedObject is given a pointer to this object, so it has to live until the pointer is taken
    // back at the end of the test.
    const SharedObject::Meta meta;
    SharedObject::setApplicationMeta(&meta);
    auto save = SharedObject::getLocal("mySave");
    // If two of these writes changed places, an older wave could be the last one on disk, so
    // finding 50 there is the proof of order.
    for (int wave = 1; wave <= 50; ++wave) {
        save->data().set("wave", Dynamic(wave));
        EXPECT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
    }
    SharedObject::waitForWrites();
    const std::string last = readFile(save->path());
    EXPECT_NE(last.find("\"wave\":50"), std::string::npos) << last;

    {
        FileSizeLimit full(8);
        save->data().set("wave", Dynamic(51));
        save->flush();
        // Has to stay inside the block: once the guard is gone the limit is lifted, and a write
        // still waiting would succeed.
        SharedObject::waitForWrites();
    }
    // The caller may have gone on by the time a background write fails, so the trace is where the
    // failure shows.
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find("not written"), std::string::npos);
    EXPECT_EQ(readFile(save->path()), last);
    // One failed write must not stop the ones that come after it.
    save->data().set("wave", Dynamic(52));
    save->flush();
    // The application's end waits for the last one.
    SharedObject::setApplicationMeta(nullptr);
    EXPECT_NE(readFile(save->path()).find("\"wave\":52"), std::string::npos);
}

TEST_F(SharedObjectTest, HostileNamesStayInsideTheFolderAsDistinctFiles) {
    // The name with a zero byte is given its length, 3, because a plain C string would end after
    // the "a".
    const std::string names[] = {"../../x", "a/b", "con",       std::string("a\0b", 3),
                                 "..",      ".",   "_jc-pad 1", "ü"};
    std::set<std::string> files;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto save = SharedObject::getLocal(name);
        save->data().set("name", Dynamic(name));
        ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
        fs::path file(save->path());
        EXPECT_EQ(file.parent_path(), dir.path());
        // A set keeps equal names once, so the count after the loop shows whether two different
        // saves would have shared a file.
        files.insert(file.filename().string());
    }
    EXPECT_EQ(files.size(), std::size(names));
    int count = 0;
    // Goes into subfolders and counts folders too, so a name taken as a path would show up as a
    // wrong parent or an extra entry.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().parent_path(), dir.path());
        ++count;
    }
    EXPECT_EQ(count, static_cast<int>(std::size(names)));
    // Each dot becomes %2E and each slash %2F, while the x stays as it is, so nothing is left that
    // could lead out of the folder.
    EXPECT_EQ(SaveFile::fileNameFor("../../x"), "%2E%2E%2F%2E%2E%2Fx.json");
    EXPECT_EQ(SaveFile::fileNameFor("_jc-pad"), "_jc-pad.json");
    // Read back after all of them were written, so a save that had overwritten another would now
    // give the wrong name.
    for (const std::string& name : names)
        EXPECT_EQ(*reopen(name)->data().get("name").ifString(), name);
}

TEST_F(SharedObjectTest, EmptyAndOverlongNamesAreRefused) {
    EXPECT_THROW(SharedObject::getLocal(""), runtime::TextError);
    EXPECT_THROW(SharedObject::getLocal(std::string(300, 'a')), runtime::TextError);
    // 200 bytes are allowed and 201 are not; the ".json" ending is not counted.
    EXPECT_NO_THROW(SharedObject::getLocal(std::string(200, 'a')));
    // The limit counts encoded bytes: 67 slashes are 201 bytes encoded.
    EXPECT_THROW(SharedObject::getLocal(std::string(67, '/')), runtime::TextError);
    EXPECT_NO_THROW(SharedObject::getLocal(std::string(66, '/')));
}

namespace {

// The per-user folder SDL gives under `home`; SDL makes it, so it stays out of the real home. The folder
// is worked out once and kept, so it is forgotten first: the tests may share one process.
std::string perUserFolderUnder(const TempDir& home) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, since changing the variable can make the pointer from getenv invalid.
    // From then on the pointer tells only whether the variable was set.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.str().c_str(), 1);
    SharedObject::setFolderOverride(std::nullopt);
    SharedObject::forgetAll();
    // Has to be asked while the variable still points at the temporary home.
    std::string folder = SharedObject::folder();
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    return folder;
}

} // namespace

TEST(SharedObjectFolderTest, UsesSdlsPerUserFolder) {
    TempDir home;
    EXPECT_EQ(perUserFolderUnder(home), home.str() + "/Vantrel/Wobblefin/");
}

TEST(SharedObjectFolderTest, TheRunningApplicationsMetaNamesTheFolder) {
    TempDir home;
    // Existing is enough for the application to count as the running one, so it is kept alive
    // until the folder has been worked out.
    platform::app::Application application;
    application.meta()["company"] = "Acme";
    application.meta()["file"] = "Game";
    EXPECT_EQ(perUserFolderUnder(home), home.str() + "/Acme/Game/");
}

namespace {

// The folder SDL cannot give, as the environment leaves it.
struct NoFolder {
    const char* what;
    // Changes the environment, or the temporary home it is given, and puts nothing back; the test
    // does that after each case.
    std::function<void(const TempDir&)> setUp;
};

// Keeps unset apart from empty: a null pointer removes the variable again. The value comes from
// the saved copy, because the old pointer may no longer be valid.
void restoreVariable(const char* name, const char* old, const std::string& saved) {
    if (old)
        setenv(name, saved.c_str(), 1);
    else
        unsetenv(name);
}

} // namespace

TEST(SharedObjectFailureTest, TheFirstFailedSaveIsToldOnStandardErrorWhateverTheTrace) {
    const NoFolder cases[] = {
        {"no HOME",
         [](const TempDir&) {
             // Both go, since either of them would be enough to find a folder for the player's
             // data.
             unsetenv("HOME");
             unsetenv("XDG_DATA_HOME");
         }},
        {"XDG_DATA_HOME a file",
         [](const TempDir& home) {
             std::ofstream(home.path() / "file") << "x";
             setenv("XDG_DATA_HOME", (home.path() / "file").c_str(), 1);
         }},
        {"a read-only save folder",
         [](const TempDir& home) {
             setenv("XDG_DATA_HOME", home.str().c_str(), 1);
             fs::create_directories(home.path() / "Vantrel" / "Wobblefin");
             fs::permissions(home.path() / "Vantrel" / "Wobblefin",
                             fs::perms::owner_read | fs::perms::owner_exec);
         }},
    };
    const char* oldHome = std::getenv("HOME");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const std::string savedHome = oldHome ? oldHome : "", savedData = oldData ? oldData : "";
    const bool traceWas = runtime::traceEnabled();
    // With tracing off, the message has to reach standard error by another way than the trace.
    runtime::setTraceEnabled(false);
    SharedObject::setFolderOverride(std::nullopt);
    for (const NoFolder& entry : cases) {
        SCOPED_TRACE(entry.what);
        TempDir home;
        entry.setUp(home);
        // Declared after home, so it ends first and root has its powers back when the temporary
        // home is removed.
        AsAPlayer player;
        // Comes after the case is set up, so that the folder is worked out from the changed
        // environment and not kept from the last round.
        SharedObject::forgetAll();
        auto save = SharedObject::getLocal("mySave");
        save->data().set("wave", Dynamic(2));
        testing::internal::CaptureStderr();
        EXPECT_EQ(save->flush(), SharedObjectFlushStatus::PENDING);
        // The second failure is there to be silent: it still gives PENDING, but must not repeat
        // the message.
        EXPECT_EQ(save->flush(), SharedObjectFlushStatus::PENDING);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("save 'mySave' not written"), std::string::npos) << told;
        // The first and the last place found are the same only when the words occur once.
        EXPECT_EQ(told.find("not written"), told.rfind("not written")) << "told more than once: " << told;
        restoreVariable("HOME", oldHome, savedHome);
        restoreVariable("XDG_DATA_HOME", oldData, savedData);
        // The read-only case would otherwise leave a folder whose contents cannot be removed.
        fs::permissions(home.path(), fs::perms::owner_all);
        if (fs::exists(home.path() / "Vantrel" / "Wobblefin"))
            fs::permissions(home.path() / "Vantrel" / "Wobblefin", fs::perms::owner_all);
    }
    runtime::setTraceEnabled(traceWas);
    SharedObject::forgetAll();
}
