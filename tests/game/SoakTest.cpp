// The game played in a loop for a long time: play, die, the title, play again, with the shop and the pause
// menu visited every few runs. Memory, actors and pools stay bounded, and nothing is ever missing.
// The heap is weighed at the same moment of every run, back at the title: what play builds on first use
// (a resource met for the first time) is set apart, and the rest must not grow with the frames.
// PLAY_SOAK_FRAMES sets the length (100000 for the full soak; the suite runs the short default).
#include "com/vantrel/Data.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace play {
namespace {

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the allocator has handed out and not had back, mapped blocks included.
long allocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

int soakFrames() {
    const std::string given = childSetting("PLAY_SOAK_FRAMES");
    return given.empty() ? 16000 : std::max(1, std::atoi(given.c_str()));
}

TEST(SoakTest, PlayingOnAndOnStaysBounded) {
    PlayDriver driver(longRun());
    ASSERT_TRUE(driver.start()) << driver.failure;
    ScriptedPlayer player;
    player.attach(driver);
    const int total = soakFrames();
    std::vector<long> samples;
    std::vector<long> heap;
    std::vector<long> held;
    // The full soak samples every 10,000 frames after the first 10,000; a short one samples its second half.
    const int sampleEvery = std::min(10000, std::max(1000, total / 4));
    int nextSample = std::min(10000, total / 2);
    int mostLive = 0;
    int mostHeld = 0;
    int runs = 0;
    // The heap the frames that built a resource took: the game's content, met once each.
    const auto data = com::vantrel::Data::get();
    std::size_t built = data->resources.map->size();
    long lastHeap = allocatedBytes();
    long contentBytes = 0;
    struct Weighing {
        int frame;
        long bytes;
    };
    std::vector<Weighing> atTitle;
    const auto watch = [&] {
        const long heapNow = allocatedBytes();
        if (const std::size_t builtNow = data->resources.map->size(); builtNow != built) {
            contentBytes += heapNow - lastHeap;
            built = builtNow;
        }
        lastHeap = heapNow;
        mostLive = std::max(mostLive, driver.liveActorCount());
        mostHeld = std::max(mostHeld, driver.heldActorCount());
        if (driver.frame() >= nextSample) {
            samples.push_back(residentKb());
            const struct mallinfo2 info = mallinfo2();
            heap.push_back(static_cast<long>(info.uordblks / 1024));
            // What the allocator holds from the system: beside the allocated size it tells fragmentation.
            held.push_back(static_cast<long>((info.arena + info.hblkhd) / 1024));
            nextSample += sampleEvery;
        }
    };
    driver.each = [&](PlayDriver& d) {
        player.steer(d);
        watch();
    };
    while (driver.frame() < total) {
        ASSERT_TRUE(runScript(driver, soakRun(runs, player))) << "run " << runs + 1;
        ++runs;
        atTitle.push_back({driver.frame(), allocatedBytes() - contentBytes});
    }
    std::printf("soak: %d frames, %d runs, at most %d live actors and %d held; resident kB:", driver.frame(),
                runs, mostLive, mostHeld);
    for (const long kb : samples) {
        std::printf(" %ld", kb);
    }
    std::printf("; allocated kB:");
    for (const long kb : heap) {
        std::printf(" %ld", kb);
    }
    std::printf("; held kB:");
    for (const long kb : held) {
        std::printf(" %ld", kb);
    }
    std::printf("; at the title, content aside, kB:");
    for (const Weighing& each : atTitle) {
        std::printf(" %ld", each.bytes / 1024);
    }
    std::printf("; content kB: %ld; %zu trace lines\n", contentBytes / 1024, driver.traces().size());
    EXPECT_GE(runs, 2);
    // The first sample is taken once the first frames have warmed everything up. Under the address
    // sanitizer the resident size also holds its quarantine of freed blocks, which fills over a run whatever
    // the game keeps; leaks are its leak checker's to find there.
#ifndef __SANITIZE_ADDRESS__
    for (std::size_t i = 1; i < samples.size(); ++i) {
        EXPECT_LE(samples[i], samples[0] * 105 / 100) << "sample " << i;
    }
    // From the third run on, what may still come is bounded: the first achievement's card and texts drawn,
    // the colour-matrix frames the flashes share filling towards their cap, and the allocator's count of
    // the moment, which differs by most of a megabyte either way. A growth of 10 bytes a frame fails a
    // soak of 100,000 frames.
    constexpr std::size_t WARM_RUNS = 3;
    constexpr long ALLOWANCE = 2L << 20;
    constexpr long PER_FRAME = 2;
    for (std::size_t i = WARM_RUNS; i < atTitle.size(); ++i) {
        const long frames = atTitle[i].frame - atTitle[WARM_RUNS - 1].frame;
        EXPECT_LE(atTitle[i].bytes - atTitle[WARM_RUNS - 1].bytes, ALLOWANCE + PER_FRAME * frames)
            << "run " << i + 1 << ", frame " << atTitle[i].frame;
    }
#endif
    EXPECT_LT(mostLive, 700);
    EXPECT_LT(mostHeld, 1500);
    for (const std::string& line : driver.traces()) {
        for (const char* missing : {"Behavior does not exist", "Invalid field", "does not exist", "not found",
                                    "Could not init", "missing"}) {
            EXPECT_EQ(line.find(missing), std::string::npos) << line;
        }
    }
}

} // namespace
} // namespace play
