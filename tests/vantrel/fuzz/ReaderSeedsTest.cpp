/*
 * Runs the scene, font, shader and config fuzz bodies over their seed files, whole and shortened,
 * so that an ordinary test run catches an exception those bodies do not expect.
 */
#include "Readers.h"
#include "platform/utils/Assets.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

// Each reader's fuzz body over each of its seeds and over every seed cut short, in every ordinary run.
TEST(ReaderFuzzSeeds, EverySeedIsReadOrRefusedWithATextError) {
    using Body = void (*)(const std::uint8_t*, std::size_t);
    const std::pair<const char*, Body> targets[] = {{"scene", readerfuzz::openScene},
                                                    {"font", readerfuzz::openFont},
                                                    {"shader", readerfuzz::openShader},
                                                    {"config", readerfuzz::openConfig}};
    for (const auto& [folder, body] : targets) {
        int seeds = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(VANTREL_FIXTURES "/vantrel/") + folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The half and the third cut a file at arbitrary points, often inside a record: 90
            // bytes are also tried as 45 and 30.
            for (const std::size_t length : {bytes.size(), bytes.size() / 2, bytes.size() / 3})
                body(reinterpret_cast<const std::uint8_t*>(bytes.data()), length);
            ++seeds;
        }
        // An empty seed folder would otherwise pass without testing anything.
        EXPECT_GE(seeds, 1) << folder;
    }
    // The bodies install libraries over temporary folders, which later tests must not find.
    platform::utils::Assets::reset();
}
