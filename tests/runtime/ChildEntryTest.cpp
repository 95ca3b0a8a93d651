// The test programs' child entries (TestChild.h), which the restart tests rely on: the exit code must say
// whether the entry's checks held, or a broken second process would pass unseen.
#include "TestChild.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST_CHILD(ChildEntryPasses) {
    EXPECT_EQ(1 + 1, 2);
}

TEST_CHILD(ChildEntryFailsAnExpectation) {
    EXPECT_EQ(1 + 1, 3);
}

TEST_CHILD(ChildEntryFailsAnAssertion) {
    ASSERT_TRUE(false);
}

int exitCodeOf(const std::string& entry) {
    const std::string command =
        "/proc/" + std::to_string(getpid()) + "/exe " + testchild::option + " " + entry + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ChildEntryTest, TheExitCodeSaysWhetherTheChecksHeld) {
    EXPECT_EQ(exitCodeOf("ChildEntryPasses"), 0);
    EXPECT_EQ(exitCodeOf("ChildEntryFailsAnExpectation"), 1);
    EXPECT_EQ(exitCodeOf("ChildEntryFailsAnAssertion"), 1);
    EXPECT_EQ(exitCodeOf("NoSuchEntry"), 2);
}

} // namespace
