#include "OpenData.h"
#include "platform/utils/Assets.h"
#include "runtime/Bytes.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The fuzz target's body over its seed and over damaged copies of it, in every ordinary test run.
TEST(DataFuzzSeeds, DamagedResourceAndBehaviourFilesEndInTextErrorsAtWorst) {
    auto seed = runtime::Bytes::fromFile(VANTREL_FIXTURES "/vantrel/fuzz/resources-behaviors.bin");
    ASSERT_NE(seed, nullptr);
    const std::vector<std::uint8_t> bytes = seed->vector();
    datafuzz::openData(bytes.data(), bytes.size());
    // Every 7th byte of the seed set to a few telling values, one at a time.
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
        for (std::uint8_t value : {std::uint8_t(0), std::uint8_t(0x7F), std::uint8_t(0xFF)}) {
            auto damaged = bytes;
            damaged[at] = value;
            datafuzz::openData(damaged.data(), damaged.size());
        }
    }
    // Cut short.
    for (std::size_t length : {std::size_t(0), std::size_t(20), bytes.size() / 2})
        datafuzz::openData(bytes.data(), length);
    platform::utils::Assets::reset();
}
