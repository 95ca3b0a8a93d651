#include "platform/net/SharedObject.h"

#include "platform/app/Application.h"
#include "platform/net/SaveFile.h"
#include "platform/utils/TempDir.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <set>

using platform::net::SaveFile;
using platform::net::SharedObject;
using platform::net::SharedObjectFlushStatus;
using runtime::Dynamic;

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every test gets its own save folder and a store with nothing read yet.
class SharedObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        SharedObject::setFolderOverride(dir.str());
        SharedObject::forgetAll();
        runtime::setTraceSink([this](const std::string& line) { traced.push_back(line); });
    }
    void TearDown() override {
        runtime::setTraceSink({});
        SharedObject::forgetAll();
        SharedObject::setFolderOverride(std::nullopt);
    }
    // As a new process would find it.
    std::shared_ptr<SharedObject> reopen(const std::string& name) {
        SharedObject::forgetAll();
        return SharedObject::getLocal(name);
    }

    TempDir dir;
    std::vector<std::string> traced;
};

const char* childDirVariable = "VANTREL_SAVE_CHILD_DIR";

} // namespace

// Disabled: runs only as the second process of SurvivesARestartWithTypesIntact.
TEST(SharedObjectChildProcess, DISABLED_WritesTheSave) {
    const char* childDir = std::getenv(childDirVariable);
    ASSERT_NE(childDir, nullptr) << "runs only inside the restart test";
    SharedObject::setFolderOverride(std::string(childDir));
    auto save = SharedObject::getLocal("mySave");
    save->data().set("wave", Dynamic(7));
    save->data().set("volume", Dynamic(1.0));
    save->data().set("best", Dynamic(1234.5));
    save->data().set("keys", Dynamic("LEFT,A"));
    save->data().set("seen", Dynamic::newArray({Dynamic(true), Dynamic(), Dynamic(2)}));
    save->data().set("nan", Dynamic(std::numeric_limits<double>::quiet_NaN()));
    ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
}

TEST_F(SharedObjectTest, SurvivesARestartWithTypesIntact) {
    std::string command =
        std::string(childDirVariable) + "='" + dir.str() + "' /proc/" + std::to_string(getpid()) +
        "/exe --gtest_also_run_disabled_tests --gtest_filter=SharedObjectChildProcess.DISABLED_WritesTheSave"
        " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(fs::exists(dir.path() / "mySave.json"));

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
    EXPECT_TRUE(traced.empty());
}

TEST_F(SharedObjectTest, OneObjectPerNameAndPath) {
    auto a = SharedObject::getLocal("mySave");
    a->data().set("x", Dynamic(1));
    EXPECT_EQ(SharedObject::getLocal("mySave"), a);
    EXPECT_NE(SharedObject::getLocal("mySave", std::string("other")), a);
    EXPECT_EQ(SharedObject::getLocal("mySave", std::nullopt, true), a);
    EXPECT_EQ(a->path(), dir.str() + "/mySave.json");
}

TEST_F(SharedObjectTest, EmptyDataWritesNothing) {
    auto save = SharedObject::getLocal("mySave");
    EXPECT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_FALSE(fs::exists(save->path()));
}

TEST_F(SharedObjectTest, AnInterruptedSaveKeepsThePreviousData) {
    auto save = SharedObject::getLocal("mySave");
    save->data().set("wave", Dynamic(3));
    ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
    // A crash after writing the temporary file and before the rename leaves this behind.
    std::ofstream(save->path() + ".tmp") << R"({"format":"vantrel-save","version":1,"data":{"wave":4)";

    auto after = reopen("mySave");
    EXPECT_EQ(after->data().get("wave").asInt(), 3);
    EXPECT_TRUE(traced.empty());
    // The next flush replaces the leftover.
    after->data().set("wave", Dynamic(5));
    ASSERT_EQ(after->flush(), SharedObjectFlushStatus::FLUSHED);
    EXPECT_FALSE(fs::exists(save->path() + ".tmp"));
    EXPECT_EQ(reopen("mySave")->data().get("wave").asInt(), 5);
}

TEST_F(SharedObjectTest, AFailedWriteGivesPendingAndKeepsTheOldFile) {
    auto save = SharedObject::getLocal("mySave");
    save->data().set("wave", Dynamic(3));
    ASSERT_EQ(save->flush(), SharedObjectFlushStatus::FLUSHED);
    std::string before = readFile(save->path());
    // The temporary file cannot be made where a folder stands.
    fs::create_directory(save->path() + ".tmp");
    save->data().set("wave", Dynamic(9));
    EXPECT_EQ(save->flush(), SharedObjectFlushStatus::PENDING);
    EXPECT_EQ(readFile(save->path()), before);
    EXPECT_EQ(traced.size(), 1u);
}

TEST_F(SharedObjectTest, AMissingFolderGivesPending) {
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
    save->data().set("callback", Dynamic::newFunction([](runtime::Args) { return Dynamic(); }));
    try {
        save->flush();
        FAIL() << "no error";
    } catch (const runtime::TextError& error) {
        EXPECT_NE(error.text().find("save 'mySave'"), std::string::npos) << error.text();
    }
    EXPECT_EQ(readFile(save->path()), before);
    EXPECT_FALSE(fs::exists(save->path() + ".tmp"));
}

TEST_F(SharedObjectTest, ADamagedFileReadsAsEmptyAndIsKeptAside) {
    const std::string damaged[] = {
        R"({"format":"vantrel-save","version":1,"data":{"wave":)", // cut off
        "\x01\x02garbage",
        R"({"format":"vantrel-save","version":99,"data":{}})",
    };
    for (const std::string& content : damaged) {
        SCOPED_TRACE(content);
        fs::remove(dir.path() / "mySave.json.damaged");
        std::ofstream(dir.path() / "mySave.json", std::ios::binary) << content;
        traced.clear();
        auto save = reopen("mySave");
        EXPECT_EQ(save->data().length(), 0);
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_NE(traced[0].find("damaged"), std::string::npos);
        EXPECT_EQ(readFile(dir.path() / "mySave.json.damaged"), content);
    }
    // Copied once: a later damaged read keeps the first copy.
    std::ofstream(dir.path() / "mySave.json") << "second damage";
    reopen("mySave");
    EXPECT_EQ(readFile(dir.path() / "mySave.json.damaged"), damaged[2]);
}

TEST_F(SharedObjectTest, AnEmptyFileReadsAsEmptyQuietly) {
    std::ofstream(dir.path() / "mySave.json").close();
    EXPECT_EQ(reopen("mySave")->data().length(), 0);
    EXPECT_TRUE(traced.empty());
    EXPECT_FALSE(fs::exists(dir.path() / "mySave.json.damaged"));
}

TEST_F(SharedObjectTest, HostileNamesStayInsideTheFolderAsDistinctFiles) {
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
        files.insert(file.filename().string());
    }
    EXPECT_EQ(files.size(), std::size(names));
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().parent_path(), dir.path());
        ++count;
    }
    EXPECT_EQ(count, static_cast<int>(std::size(names)));
    EXPECT_EQ(SaveFile::fileNameFor("../../x"), "%2E%2E%2F%2E%2E%2Fx.json");
    EXPECT_EQ(SaveFile::fileNameFor("_jc-pad"), "_jc-pad.json");
    for (const std::string& name : names)
        EXPECT_EQ(*reopen(name)->data().get("name").ifString(), name);
}

TEST_F(SharedObjectTest, EmptyAndOverlongNamesAreRefused) {
    EXPECT_THROW(SharedObject::getLocal(""), runtime::TextError);
    EXPECT_THROW(SharedObject::getLocal(std::string(300, 'a')), runtime::TextError);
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
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.str().c_str(), 1);
    SharedObject::setFolderOverride(std::nullopt);
    SharedObject::forgetAll();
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
    platform::app::Application application;
    application.meta()["company"] = "Acme";
    application.meta()["file"] = "Game";
    EXPECT_EQ(perUserFolderUnder(home), home.str() + "/Acme/Game/");
}
