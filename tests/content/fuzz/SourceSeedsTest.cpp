#include "content/fuzz/ReadSources.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

// The fuzz target's body over each of its seeds and over every seed cut short, in every ordinary run.
TEST(ContentSourceFuzzSeeds, EverySeedIsReadOrRefusedWithAFault) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VANTREL_FIXTURES "/content/sources")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::size_t length : {bytes.size(), bytes.size() / 2, bytes.size() / 3})
            contentfuzz::readSource(reinterpret_cast<const std::uint8_t*>(bytes.data()), length);
        ++seeds;
    }
    EXPECT_GE(seeds, 3);
}
