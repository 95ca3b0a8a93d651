#include "fuzz/ReadEverything.h"
#include "runtime/Bytes.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

constexpr long long stepsPerCopy = 1000;

// The fuzzer's body over every fixture and over cut and changed copies of each, so that the sanitizer run
// of the tests covers broken files too.
TEST(MutatedFixtures, NoFileBreaksTheReader) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VANTREL_FIXTURES "/jom")) {
        if (entry.path().extension() != ".jom")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        auto bytes = runtime::Bytes::fromFile(entry.path().string());
        ASSERT_TRUE(bytes);
        std::vector<std::uint8_t> data = bytes->vector();
        jomfuzz::readEverything(data.data(), data.size());
        const std::size_t size = data.size();
        for (std::size_t cut = 0; cut < size; cut += std::max<std::size_t>(1, size / 6))
            jomfuzz::readEverything(data.data(), cut, stepsPerCopy);
        for (std::size_t at = 0; at < size; at += std::max<std::size_t>(1, size / 16)) {
            for (std::uint8_t value : {std::uint8_t(0xFF), std::uint8_t(data[at] + 1)}) {
                std::vector<std::uint8_t> changed = data;
                changed[at] = value;
                jomfuzz::readEverything(changed.data(), changed.size(), stepsPerCopy);
            }
        }
    }
    EXPECT_GE(files, 10);
}

} // namespace
