/*
 * Checks that game attributes and single values survive a trip through named save slots on disk.
 * Each test writes through Script into a temporary folder of its own, usually forgets the open
 * shared objects so that the next access reads the files again, and then looks at the attributes,
 * the slot or the answers given to the callbacks. The folder override and the cache of shared
 * objects belong to the process, not to the fixture, so both are reset before and after each test.
 */
#include "../EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "platform/net/SharedObject.h"
#include "runtime/Error.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace com::vantrel;
using behavior::Script;
using platform::net::SharedObject;
using runtime::Dynamic;

namespace {

class SaveGameTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        start();
        // The test's name is part of the folder's name, so tests do not find each other's slots.
        folder = std::filesystem::temp_directory_path() /
                 ("vantrel-savegame-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left this folder behind, and its slots would be loaded
        // as if saved now.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        SharedObject::setFolderOverride(folder.string());
        // Comes after the override, so a slot opened earlier from another folder is not handed out
        // again.
        SharedObject::forgetAll();
        // Starting the engine may fill these, and some tests count the attributes, so each begins
        // with none.
        engine->gameAttributes->clear();
        engine->savableAttributes->clear();
    }
    void TearDown() override {
        // The objects are forgotten while the folder still exists; only then is it deleted. The
        // base fixture, set up first, is torn down last.
        SharedObject::forgetAll();
        SharedObject::setFolderOverride(std::nullopt);
        std::filesystem::remove_all(folder);
        test::EngineTest::TearDown();
    }

    // Records every answer, and whether it came before the call returned.
    Script::SaveCallback answer() {
        // The callback holds the fixture by pointer, so it must be called before the test ends.
        // Comparing `answers` right after a call shows that the answer came during it.
        return [this](bool success) { answers.push_back(success); };
    }
    Dynamic attribute(const std::string& name) const { return engine->gameAttributes->get(name); }
    void setAttribute(const std::string& name, Dynamic value) {
        engine->gameAttributes->set(name, std::move(value));
    }
    bool tracedFlushError() const {
        for (const std::string& line : traces->lines()) {
            // Searching backwards from position 0 matches only at the start of the line, which
            // makes this a prefix test.
            if (line.rfind("Error: Failed to flush save file: ", 0) == 0) {
                return true;
            }
        }
        return false;
    }
    // As a new process would find the store: every object forgotten, the files read again.
    void restart() { SharedObject::forgetAll(); }

    std::filesystem::path folder;
    std::vector<bool> answers;
};

TEST_F(SaveGameTest, EveryKindComesBackInANewProcess) {
    const Dynamic nested = Dynamic::newMap();
    nested.set("list", Dynamic::newArray({1, 2.5, "three", Dynamic::newArray({true})}));
    nested.set("empty", Dynamic::newMap());
    const struct {
        const char* name;
        Dynamic value;
    } kinds[] = {
        {"int", 4},
        {"float", 4.5},
        {"whole float", 2.0},
        {"flag", false},
        {"text", "Wobble \"fin\"\n"},
        {"list", Dynamic::newArray({1, Dynamic(), "x"})},
        {"map", nested},
        {"none", Dynamic()},
    };
    for (const auto& k : kinds) {
        setAttribute(k.name, k.value);
    }
    Script::saveGame("mySave", answer());
    EXPECT_EQ(answers, std::vector<bool>{true});

    restart();
    // With the attributes emptied, whatever is found below can only have come from the file.
    engine->gameAttributes->clear();
    Script::loadGame("mySave", answer());
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const Dynamic loaded = attribute(k.name);
        // The kind is compared as well as the text, because values of different kinds can print
        // alike.
        EXPECT_EQ(loaded.kind(), k.value.kind());
        EXPECT_EQ(loaded.toString(), k.value.toString());
    }
    // Reading a missing attribute and reading a null one may look the same, so the key itself is
    // checked.
    EXPECT_TRUE(engine->gameAttributes->exists("none"));
    EXPECT_TRUE(attribute("whole float").isFloat());
    // Index 3 of the inner list is the array holding `true`, which has to stay a flag even at this
    // depth.
    EXPECT_EQ(attribute("map").get("list").at(3).at(0).kind(), Dynamic::Kind::Bool);
}

TEST_F(SaveGameTest, ASlotNeverSavedChangesNothing) {
    setAttribute("coins", 12);
    Script::loadGame("never", answer());
    // A slot without a file counts as a successful load of nothing: the answer is true and "coins"
    // keeps its 12.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(attribute("coins"), Dynamic(12));
    EXPECT_EQ(engine->gameAttributes->size(), 1);
    EXPECT_TRUE(Script::loadData("never", "coins").isNull());
    EXPECT_FALSE(Script::checkData("never", "coins"));
}

TEST_F(SaveGameTest, UnsavableAttributesKeepTheirOlderSavedValue) {
    setAttribute("best", 10);
    setAttribute("secret", 1);
    // An attribute marked false here is skipped by the save, so the slot gets no such key at all.
    engine->savableAttributes->set("secret", false);
    Script::saveGame("mySave");
    EXPECT_FALSE(Script::checkData("mySave", "secret"));

    engine->savableAttributes->set("secret", true);
    Script::saveGame("mySave");
    EXPECT_EQ(Script::loadData("mySave", "secret"), Dynamic(1));

    // Saved once, then unsavable: the slot keeps the older value, and a load brings it back.
    setAttribute("best", 20);
    setAttribute("secret", 2);
    engine->savableAttributes->set("secret", false);
    // Only the flag false counts; any other mark saves.
    engine->savableAttributes->set("best", 0);
    Script::saveGame("mySave");
    restart();
    Script::loadGame("mySave");
    // In memory "secret" was 2 before the load. The slot still held 1 from the second save, and
    // the load writes that over the 2, while "best" was saved again as 20.
    EXPECT_EQ(attribute("secret"), Dynamic(1));
    EXPECT_EQ(attribute("best"), Dynamic(20));
}

TEST_F(SaveGameTest, ValuesCrossAsCopies) {
    const Dynamic list = Dynamic::newArray({1, 2});
    setAttribute("list", list);
    Script::saveGame("mySave");
    // Pushed after the save and before the load: the slot must still hold two items, or it would
    // be sharing the list with the game.
    list.push(3);
    Script::loadGame("mySave");
    EXPECT_EQ(attribute("list").length(), 2);
    EXPECT_FALSE(attribute("list") == list);
    // The same in the other direction: changing the loaded list must not reach the slot it came
    // from.
    attribute("list").push(9);
    EXPECT_EQ(Script::loadData("mySave", "list").length(), 2);
}

TEST_F(SaveGameTest, SingleValuesShareTheSlotWithTheGame) {
    Script::saveData("mySave", "Controls", Dynamic::newArray({"left"}), answer());
    Script::saveData("mySave", "nothing", Dynamic(), answer());
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_TRUE(Script::checkData("mySave", "Controls"));
    // A null value is stored, and answered true, but checkData does not count it as present. The
    // load further down still creates the attribute, holding null.
    EXPECT_FALSE(Script::checkData("mySave", "nothing"));
    EXPECT_EQ(Script::loadData("mySave", "Controls", answer()).toString(), "[left]");
    // loadData answers through the callback too, which makes this the third answer.
    EXPECT_EQ(answers.size(), 3u);

    restart();
    Script::loadGame("mySave");
    EXPECT_EQ(attribute("Controls").toString(), "[left]");
    EXPECT_TRUE(engine->gameAttributes->exists("nothing"));
    EXPECT_TRUE(attribute("nothing").isNull());
}

TEST_F(SaveGameTest, AStoreThatCannotWriteStillAnswers) {
    // A value the store cannot encode: the flush raises, is traced, and answers false.
    setAttribute("fn", Dynamic::newFunction([](runtime::Args) { return Dynamic(); }));
    traces->clear();
    Script::saveGame("mySave", answer());
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(tracedFlushError());

    // A folder that cannot be made (a file stands in its place, which also holds for root): pending,
    // answered false without a message.
    engine->gameAttributes->clear();
    setAttribute("coins", 3);
    // An ordinary file cannot have a folder below it, so "blocker/saves" fails to be made whatever
    // the user's rights are.
    std::ofstream(folder / "blocker") << "x";
    SharedObject::setFolderOverride((folder / "blocker" / "saves").string() + "/");
    // Drops the objects opened under the earlier folder, so the next saves have to use the blocked
    // one.
    restart();
    traces->clear();
    Script::saveGame("readonly", answer());
    Script::saveData("readonly", "tag", 1, answer());
    // The first false is left from the function value above; the other two come from saveGame and
    // saveData here.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    // The platform says why in its own words; the save adds no message of its own.
    EXPECT_FALSE(tracedFlushError());
}

TEST_F(SaveGameTest, ADamagedFileLoadsEmptyAndIsKeptAside) {
    setAttribute("coins", 3);
    Script::saveGame("mySave");
    // Asked for before the restart, so that the test can overwrite the very file the slot uses.
    const std::string path = SharedObject::getLocal("mySave")->path();
    restart();
    { std::ofstream(path, std::ios::trunc) << "{ not a store"; }
    // Differs from the saved 3, so finding 5 after the load shows that nothing was taken from the
    // damaged file.
    setAttribute("coins", 5);
    Script::loadGame("mySave", answer());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(attribute("coins"), Dynamic(5));
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    EXPECT_FALSE(Script::checkData("mySave", "coins"));
}

TEST_F(SaveGameTest, SlotNamesAreThePlatformsToRefuseOrEncode) {
    EXPECT_THROW(Script::saveGame("", answer()), runtime::TextError);
    EXPECT_THROW(Script::loadGame(""), runtime::TextError);
    EXPECT_THROW(Script::checkData("", "x"), runtime::TextError);
    // An empty slot name raises before the callback is reached, so no answer is recorded.
    EXPECT_TRUE(answers.empty());

    Script::saveData("../x", "tag", 1, answer());
    EXPECT_EQ(answers, std::vector<bool>{true});
    const std::filesystem::path stored = SharedObject::getLocal("../x")->path();
    // The path is taken relative to the save folder: a slot that had climbed out of it would show
    // ".." here.
    const auto relative = std::filesystem::relative(stored, folder).string();
    EXPECT_EQ(relative.find(".."), std::string::npos) << stored;
    // Written off the frame loop while the application runs.
    SharedObject::waitForWrites();
    EXPECT_TRUE(std::filesystem::exists(stored));
}

TEST_F(SaveGameTest, NestingDeeperThanTheStoreTakesIsRefusedWhole) {
    Dynamic deep = Dynamic::newArray();
    // `inner` is a second handle on the same array, so pushing through it builds up `deep`. The
    // loop puts 300 arrays inside the outermost, one in the other.
    Dynamic inner = deep;
    for (int i = 0; i < 300; ++i) {
        Dynamic next = Dynamic::newArray();
        inner.push(next);
        inner = next;
    }
    setAttribute("deep", deep);
    setAttribute("coins", 3);
    Script::saveGame("mySave", answer());
    restart();
    engine->gameAttributes->clear();
    Script::loadGame("mySave", answer());
    // The save answers false and the later load true with no attributes: "coins" could have been
    // stored alone, but one value too deep keeps the whole save out.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(engine->gameAttributes->size(), 0);
}

} // namespace
