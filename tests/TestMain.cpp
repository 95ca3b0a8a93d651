#include "TestChild.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace testchild {
namespace {

std::map<std::string, Entry>& entries() {
    static std::map<std::string, Entry> table;
    return table;
}

int runChild(const char* name) {
    const auto found = entries().find(name);
    if (found == entries().end()) {
        std::fprintf(stderr, "no child entry '%s'\n", name);
        return 2;
    }
    found->second();
    // Assertions outside a test land in the ad hoc result, which the default printer also reports.
    return ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() ? 1 : 0;
}

} // namespace

bool add(const char* name, Entry entry) {
    return entries().emplace(name, entry).second;
}

} // namespace testchild

// Every test runs headless, however it is started: SDL's offscreen video and dummy audio drivers.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VANTREL_HEADLESS", "1", 0);
    if (argc == 3 && std::strcmp(argv[1], testchild::option) == 0) {
        return testchild::runChild(argv[2]);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
