// The content IDs header: names made from the content's names, every kind read, faults refused, and the
// check that tells a committed header that no longer matches the content.
#include "build-content/ContentIds.h"

#include "build-content/Diagnostics.h"
#include "content/ContentTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace contenttest;

// A break falls between a small letter or digit and a capital, and before the last capital of a
// run when a small letter follows: HUDLayer splits before the L, while HUD stays whole. A digit
// after a letter makes no break. Spaces and hyphens become one underscore between words and vanish
// at the ends. A name that would start with a digit, or is empty, gives an empty constant.
TEST(ContentIds, NamesAreTheContentNamesInCapitalsWithAWordBreakAtEachCapital) {
    const struct {
        const char* name;
        const char* constant;
    } cases[] = {
        {"WiggleSquid", "WIGGLE_SQUID"},
        {"Dolphin", "DOLPHIN"},
        {"bigbubble", "BIGBUBBLE"},
        {"bubble1", "BUBBLE1"},
        {"Shallow Bay", "SHALLOW_BAY"},
        {"HUD", "HUD"},
        {"HUDLayer", "HUD_LAYER"},
        {"Player2Shot", "PLAYER2_SHOT"},
        {"default-font", "DEFAULT_FONT"},
        {"  odd  name ", "ODD_NAME"},
        {"3rd", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(content::constantName(c.name), c.constant) << c.name;
}

TEST(ContentIds, TheHeaderNamesEveryKindByIdWithTheGeneratedMarkFirst) {
    const std::string header = content::contentIdsHeader(minimalSources);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix: nothing may stand before the mark.
    EXPECT_EQ(header.rfind(std::string(content::contentIdsMark) + "\n#pragma once\n", 0), 0u) << header;
    // Each expected line runs to its semicolon and newline, so BLOB = 30 would not pass for BLOB =
    // 3.
    for (const char* line :
         {"inline constexpr int BLOB = 3;\n", "inline constexpr int PLAYERS_GROUP = 0;\n",
          "inline constexpr int SHOTS_GROUP = 5;\n", "inline constexpr int PLAY_LAYER = 0;\n",
          "inline constexpr int WATER_LAYER = 1;\n", "inline constexpr int PLAIN_FONT = 7;\n",
          "inline constexpr int CLICK_SOUND = 20;\n", "inline constexpr int TUNE_SOUND = 21;\n"})
        EXPECT_NE(header.find(line), std::string::npos) << line << header;
    // The default font has no ID, so it names none.
    EXPECT_EQ(header.find("DEFAULT_FONT"), std::string::npos);
}

TEST(ContentIds, TwoIdsThatWouldShareANameOrAnUnnamedIdAreRefused) {
    const struct {
        const char* label;
        const char* file;
        const char* text;
        const char* said;
    } cases[] = {
        {"a group named as another", "data/game.json",
         R"({"groups": [{"id": 0, "name": "Players"}, {"id": 5, "name": "players"}], "cgroups": []})",
         "PLAYERS_GROUP twice"},
        {"a font without a name", "data/resources/fonts.json", R"({"fonts": [{"id": 7}]})", "needs a name"},
        {"an ID that is no number", "data/resources/fonts.json", R"({"fonts": [{"id": "7", "name": "P"}]})",
         "whole number"},
        {"malformed JSON", "data/resources/sounds.json", "{", "content/data/resources/sounds.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share a folder name, and freshFolder empties it each time, so the fault
        // planted by one case is gone before the next.
        const std::string sources = copySources(minimalSources, freshFolder("refused"));
        writeText(sources + "/" + c.file, c.text);
        // Only a SourceError counts as a refusal; an exception of another type leaves the loop and
        // fails the test.
        try {
            content::contentIdsHeader(sources);
            ADD_FAILURE() << "no fault";
        } catch (const content::SourceError& fault) {
            // The position is joined to the message because the malformed JSON case looks for the
            // file's path and the others for words of the fault.
            const std::string said = content::formatPos(fault.where()) + ": " + fault.what();
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
    }
}

// The last argument chooses the mode: true only compares and returns 1 on a mismatch or a missing
// header, false writes the header.
TEST(ContentIds, TheCheckPassesOnWhatItWroteAndFailsOnAChangeOfTheHeaderOrTheContent) {
    const fs::path folder = freshFolder("check");
    const std::string sources = copySources(minimalSources, folder);
    const std::string header = (folder / "ContentIds.h").string();
    EXPECT_EQ(content::writeContentIds(sources, header, true), 1) << "no header yet";
    // Asserted, since the steps below read and edit the header written here.
    ASSERT_EQ(content::writeContentIds(sources, header, false), 0);
    EXPECT_EQ(content::writeContentIds(sources, header, true), 0);

    const std::string written = readText(header);
    std::string planted = written;
    // Both strings are 8 characters long, so just the number changes. If the text were not found,
    // replace would throw and the test would fail.
    planted.replace(planted.find("BLOB = 3"), 8, "BLOB = 4");
    writeText(header, planted);
    EXPECT_EQ(content::writeContentIds(sources, header, true), 1);
    // The good header goes back first, so that the next mismatch can come only from the content.
    writeText(header, written);

    const std::string actor = sources + "/data/resources/actors/Blob.json";
    std::string renumbered = readText(actor);
    // Changes the first ID in the actor's file from 3 to 9 and leaves the header stale until it is
    // written again.
    renumbered.replace(renumbered.find("\"id\": 3"), 7, "\"id\": 9");
    writeText(actor, renumbered);
    EXPECT_EQ(content::writeContentIds(sources, header, true), 1);
    ASSERT_EQ(content::writeContentIds(sources, header, false), 0);
    EXPECT_NE(readText(header).find("BLOB = 9;"), std::string::npos);
}

} // namespace
