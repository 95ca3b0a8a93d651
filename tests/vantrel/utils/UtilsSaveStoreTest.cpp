/*
 * Checks saving and loading through SharedObject, including what the caller's callback is told.
 * The fixture points the store at a temporary folder of its own and collects trace lines and
 * callback answers in two vectors, which the tests compare as a whole. Values pass from the caller
 * into a slot, on flushing to disk, and back through loadMap or loadFromSharedObject. Write
 * failures arrive as a false answer, while an invalid slot name arrives as an exception.
 */
#include "com/vantrel/utils/Utils.h"
#include "platform/net/SharedObject.h"
#include "runtime/Trace.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using com::vantrel::utils::Utils;
using platform::net::SharedObject;
using runtime::Dynamic;

namespace {

// Gives each test an empty store folder and clean recordings, and undoes the global settings
// afterwards.
class SaveStore : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so the tests of this fixture do not read
        // each other's files.
        m_folder =
            std::filesystem::temp_directory_path() /
            ("vantrel-utils-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left under the same name.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        SharedObject::setFolderOverride(m_folder.string());
        // Slots already loaded in this process are dropped, so getLocal starts from the new
        // folder.
        SharedObject::forgetAll();
        runtime::setTraceEnabled(true);
        runtime::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be removed before the fixture is destroyed.
        runtime::setTraceSink(nullptr);
        SharedObject::forgetAll();
        SharedObject::setFolderOverride(std::nullopt);
        std::filesystem::remove_all(m_folder);
    }

    // Records every answer of a flush callback.
    Utils::FlushCallback recorder() {
        // The callback refers to the fixture and may only be called while the test is running.
        return [this](bool success) { answers.push_back(success); };
    }

    std::vector<std::string> traces;
    std::vector<bool> answers;

private:
    std::filesystem::path m_folder;
};

} // namespace

TEST_F(SaveStore, FieldsHoldDeepCopies) {
    auto slot = SharedObject::getLocal("slot");
    Dynamic list = Dynamic::newArray({1, 2});
    Utils::saveToSharedObject(*slot, "list", list);
    // Changed after saving, and the loaded copy is changed as well further down. The stored list
    // must keep length 2 both times, which shows a deep copy on the way in and on the way out.
    list.push(3);
    Dynamic first = Utils::loadFromSharedObject(*slot, "list");
    EXPECT_EQ(first.length(), 2);
    first.push(9);
    EXPECT_EQ(Utils::loadFromSharedObject(*slot, "list").length(), 2);
    EXPECT_TRUE(Utils::loadFromSharedObject(*slot, "never").isNull());
}

TEST_F(SaveStore, AFlushThatThrowsIsTracedAndReportedAsFailure) {
    auto slot = SharedObject::getLocal("slot");
    // A function cannot be written to the file, so this entry makes the flush throw inside
    // flushSharedObject.
    slot->data().set("broken", Dynamic::newFunction([](runtime::Args) { return Dynamic(); }));
    Utils::flushSharedObject(*slot, recorder());
    EXPECT_EQ(answers, std::vector<bool>{false});
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("Error: Failed to flush save file: "), std::string::npos);

    traces.clear();
    // The callback may be null; the failure is then still traced.
    Utils::flushSharedObject(*slot, nullptr);
    EXPECT_EQ(traces.size(), 1u);
}

TEST_F(SaveStore, APendingFlushReportsFailureOnce) {
    // No folder can exist below /dev/null, so the write cannot succeed. TearDown still removes the
    // folder made in SetUp, whose path is kept separately.
    SharedObject::setFolderOverride("/dev/null/not-a-folder");
    auto slot = SharedObject::getLocal("slot");
    slot->data().set("score", 10);
    Utils::flushSharedObject(*slot, recorder());
    // Comparing the whole vector also proves that the callback ran just once.
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(SaveStore, AWrittenFlushReportsSuccess) {
    auto slot = SharedObject::getLocal("slot");
    Utils::saveToSharedObject(*slot, "score", Dynamic(10));
    Utils::flushSharedObject(*slot, recorder());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(traces.empty());
}

TEST_F(SaveStore, MapsRoundTripThroughTheStore) {
    // Mixes text, a float, an int and a nested list, because the type checks below must hold after
    // reading back.
    runtime::Map saved{
        {"keys", "wasd"}, {"volume", 0.5}, {"level", 3}, {"list", Dynamic::newArray({1, "a"})}};
    Utils::saveMap(saved, "_jc-pad", recorder());
    EXPECT_EQ(answers, std::vector<bool>{true});

    SharedObject::forgetAll(); // as after a restart
    runtime::Map loaded;
    Utils::loadMap(loaded, "_jc-pad", recorder());
    // The first answer comes from saving, the second from loading.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(loaded.keys(), saved.keys());
    EXPECT_EQ(loaded.get("keys"), "wasd");
    EXPECT_TRUE(loaded.get("volume").isFloat());
    EXPECT_TRUE(loaded.get("level").isInt());
    EXPECT_EQ(loaded.get("list").toString(), "[1,a]");
}

TEST_F(SaveStore, SavingAndLoadingMapsKeepOtherEntries) {
    auto slot = SharedObject::getLocal("prefs");
    slot->data().set("old", 1);
    // An empty map adds nothing, yet the save succeeds and leaves the slot's older entry in place.
    Utils::saveMap(runtime::Map{}, "prefs", recorder());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(slot->data().get("old"), 1);

    slot->data().set("a", "stored");
    runtime::Map target{{"a", "mine"}, {"b", "kept"}};
    // Loading merges: "a" is replaced by the stored text, "b" has no stored counterpart and stays,
    // and "old" is added.
    Utils::loadMap(target, "prefs", nullptr);
    EXPECT_EQ(target.get("a"), "stored");
    EXPECT_EQ(target.get("b"), "kept");
    EXPECT_EQ(target.get("old"), 1);
}

TEST_F(SaveStore, AnInvalidNameReachesTheCaller) {
    runtime::Map map;
    EXPECT_THROW(Utils::saveMap(map, "", recorder()), runtime::TextError);
    EXPECT_THROW(Utils::loadMap(map, "", recorder()), runtime::TextError);
    // The exception takes the place of an answer, so the callback must not have run.
    EXPECT_TRUE(answers.empty());
}
