/*
 * Checks the fixture files on disk against the writer, the jomdump tool and the reader. The bytes
 * must equal what allFixtures builds now, the tool's output for the readable files must equal the
 * .txt files beside them, and the broken files must be refused with a fixed message. The dump
 * texts are then searched for written values, which ties them to the data and not just to an
 * earlier run of the tool.
 */
#include "JomFixtures.h"

#include "com/vantrel/io/jom/Typedefs.h"
#include "jom/JomTestSupport.h"
#include "jom/io/JomReader.h"
#include "jomdump/JomDumper.h"
#include "runtime/Bytes.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

// Ends with a slash, so a file name can be appended directly.
const std::string folder = VANTREL_FIXTURES "/jom/";

// Reads in binary mode so that line ends are compared as they are. A file that cannot be opened
// gives an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The status stays -1 when the tool could not be started or did not exit normally, which no test
// here takes for one of its own exit codes 0, 1 and 2.
struct DumpRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs jomdump on a file; its error stream goes to a temporary file.
DumpRun jomdump(const std::string& path) {
    DumpRun run;
    // CTest runs these tests as parallel processes: each needs a file of its own.
    const std::string errPath = testing::TempDir() + "jomdump-stderr-" + std::to_string(getpid()) + ".txt";
    // popen hands back only the standard output, so the shell sends the error stream to a file.
    // The quotes keep paths with spaces in one piece.
    const std::string command = std::string(JOMDUMP_PATH) + " '" + path + "' 2>'" + errPath + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer;
    std::size_t count = 0;
    // Reads until the end of the output before closing the pipe, so the tool is never left waiting
    // on a full one.
    while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), count);
    // Waits for the tool to end, so the error file is complete when it is read below. The result
    // is a wait status, from which the exit code has to be extracted.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = fileText(errPath);
    std::remove(errPath.c_str());
    return run;
}

// Covers the broken files and the .scn file too. A file that cannot be read ends the test at once,
// while differing bytes are reported and the loop goes on.
TEST(JomFixtures, TheCommittedFilesAreWhatTheWriterWritesNow) {
    for (const auto& fixture : jomfixtures::allFixtures()) {
        SCOPED_TRACE(fixture.name);
        auto committed = runtime::Bytes::fromFile(folder + fixture.name);
        ASSERT_TRUE(committed) << "run jom_make_fixtures " << folder;
        EXPECT_EQ(committed->vector(), fixture.bytes);
    }
}

TEST(JomFixtures, JomdumpPrintsEachReadableFixture) {
    for (const auto& fixture : jomfixtures::allFixtures()) {
        if (fixture.broken || fixture.name.ends_with(".scn"))
            continue;
        SCOPED_TRACE(fixture.name);
        DumpRun run = jomdump(folder + fixture.name);
        EXPECT_EQ(run.status, 0) << run.err;
        // Cuts the four characters of ".jom" and appends ".txt", so point.jom is compared with
        // point.txt.
        EXPECT_EQ(run.out, fileText(folder + fixture.name.substr(0, fixture.name.size() - 4) + ".txt"));
    }
}

// The dumps, equal to jomdump's output above, show what the writer wrote.
TEST(JomFixtures, TheDumpsShowTheValuesThatWereWritten) {
    // The @24 is the root's offset, directly after the 24-byte header.
    std::string point = fileText(folder + "point.txt");
    EXPECT_NE(point.find("root: JomPoint @24 {\n  x: 1.5\n  y: -2.0\n}\n"), std::string::npos) << point;
    std::string strings = fileText(folder + "strings.txt");
    EXPECT_NE(strings.find("0: \"Hi\"\n  1: \"\"\n"), std::string::npos) << strings;
    std::string values = fileText(folder + "values.txt");
    // The int and the float differ only in the ".0", and the tab and the quote must come out
    // escaped while the ü stays as it is.
    for (const char* line : {"key: \"int\"\n    value: 3\n", "key: \"float\"\n    value: 3.0\n",
                             "key: \"null\"\n    value: null\n", "value: \"tab\\tquote\\\"ü\"\n",
                             " of 2 integer [\n", "value: JomPoint @", "deeper"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(values.find(line), std::string::npos);
    }
    std::string game = fileText(folder + "game.txt");
    EXPECT_NE(game.find("name: \"Enemies\""), std::string::npos);
    EXPECT_NE(game.find("allScenes: true"), std::string::npos);
    EXPECT_NE(fileText(folder + "cycle.txt").find("(shown above)"), std::string::npos);
}

// The reader's message for a broken file, as the dump meets it.
std::string dumpError(const std::string& path) {
    // Reading and dumping share one try block, so a fault counts whichever step meets it. The
    // dumped text itself is dropped.
    try {
        auto reader =
            std::make_shared<jom::io::JomReader>(com::vantrel::io::jom::Typedefs::get(), false, true);
        reader->readData(runtime::Bytes::fromFile(path));
        std::ostringstream text;
        jomdump::JomDumper(text).dump(*reader);
    } catch (const std::exception& error) {
        return error.what();
    }
    // Matches none of the expected messages, so a broken file that gets through fails the test.
    return "(dumped)";
}

// The table is kept by hand and does not walk allFixtures, so a new broken fixture needs a row
// here. Messages are searched for as parts of the full text. Those with a length or an offset,
// such as 62, 36 or 546, follow from the contents of the good files and change with them.
TEST(JomFixtures, BrokenFilesAreRefusedWithTheReadersMessage) {
    struct Case {
        const char* file;
        const char* message;
        bool runTool; // jomdump itself runs on a few; its error line is the same for all
    } cases[] = {
        {"broken-empty.jom", "Can't read jom. Wrong version.", true},
        {"broken-version.jom", "Can't read jom. Wrong version.", false},
        {"broken-hash.jom", "Can't read jom. Wrong typedef info.", true},
        {"broken-short.jom", "outside a length of 12", false},
        {"broken-type-code.jom", "jom: unknown type code 99 at offset 16", false},
        {"broken-string-index.jom", "jom: string index 9", true},
        {"broken-string-length.jom", "outside a length of 62", false},
        {"broken-string-table.jom", "jom: string table at offset 40", false},
        {"broken-list-count.jom", "jom: list at offset 24", false},
        {"broken-deep.jom", "nested deeper than 64 levels", true},
        {"broken-truncated.jom", "jom: string table at offset 546 starts past the end of the data (30 bytes)",
         true},
        {"broken-pointer.jom", "jom: JomPoint at offset 4096 starts past the end of the data (36 bytes)",
         true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = folder + c.file;
        EXPECT_NE(dumpError(path).find(c.message), std::string::npos) << dumpError(path);
        if (!c.runTool)
            continue;
        // A refused file means exit code 1, nothing on the standard output and one error line with
        // the same message the reader gave in this process.
        DumpRun run = jomdump(path);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "jomdump: " + path + ": " + dumpError(path) + "\n");
    }
    // A file that does not exist has an exit code of its own, 2, apart from the 1 for a file that
    // is refused.
    EXPECT_EQ(jomdump(folder + "no-such-file.jom").status, 2);
}

} // namespace
