// The game's sound as a player hears it: the real mixer on SDL's disk driver writes the mixed output to a
// file while a run's revive and death play in real time, with the music and the game's own volumes.
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "platform/media/Mixer.h"

#include <SDL_mixer.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace play {
namespace {

using com::vantrel::behavior::Script;
using platform::media::Mixer;

struct Levels {
    long clipped = 0; // samples at or past full scale, which a device clips
    double peak = 0;  // of full scale
    long samples = 0;
    std::vector<long> clippedBySecond;
};

Levels measure(const std::string& file, Uint16 format, int samplesPerSecond) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Levels levels;
    const auto add = [&](double value, bool clipped) {
        ++levels.samples;
        levels.peak = std::max(levels.peak, std::fabs(value));
        if (clipped) {
            ++levels.clipped;
            const auto second = static_cast<std::size_t>(levels.samples / samplesPerSecond);
            levels.clippedBySecond.resize(std::max(levels.clippedBySecond.size(), second + 1));
            ++levels.clippedBySecond[second];
        }
    };
    if (format == AUDIO_F32SYS) {
        for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
            float value = 0;
            std::memcpy(&value, bytes.data() + at, 4);
            add(value, std::fabs(value) >= 1);
        }
    } else if (format == AUDIO_S16SYS) {
        for (std::size_t at = 0; at + 2 <= bytes.size(); at += 2) {
            std::int16_t value = 0;
            std::memcpy(&value, bytes.data() + at, 2);
            add(value / 32768.0, value >= 32767 || value <= -32767);
        }
    }
    return levels;
}

// Frames at the pace of the wall clock, so that the sounds overlap as they do in play.
void realTimeFrames(PlayDriver& driver, int count) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= count && driver.running(); ++i) {
        driver.frames(1);
        std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1000000LL / 65));
    }
}

// A hit that finds the player at its last heart.
void lastHit(PlayDriver& driver) {
    const std::vector<ActorPtr> dolphins = driver.live("Dolphin");
    ASSERT_FALSE(dolphins.empty()) << driver.state();
    dolphins.front()->setValue("Movement", "_invuln", false);
    driver.setScene("SceneEvents_0", "_health", 1);
    dolphins.front()->shout("_customEvent_dmg");
}

TEST(SoundMixTest, ARevivedAndLostRunDoesNotClip) {
    const std::string file = freshFolder() + "/mix.raw";
    ASSERT_NE(file, "/mix.raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Settings settings;
    settings.audioDriver = "disk";
    // The frames run on the virtual clock; the sounds are mixed for real.
    Mixer::setClockDriven(false);
    PlayDriver driver(settings);
    ASSERT_TRUE(driver.start()) << driver.failure;
    // To the run at full speed and unheard: its sounds would pile up faster than they play.
    Script::setVolumeForAllSounds(0);
    ASSERT_TRUE(runScript(driver, {titleUp(), startRun()}));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    Script::setVolumeForAllSounds(1);
    realTimeFrames(driver, seconds(0.5));

    // A revive stone takes the first fatal hit; the second ends the run.
    driver.live("Dolphin").front()->setValue("Movement", "_revive", 1);
    lastHit(driver);
    realTimeFrames(driver, seconds(4));
    ASSERT_FALSE(driver.sceneFlag("gameover", "_gameover")) << "the revive did not take the hit";
    lastHit(driver);
    realTimeFrames(driver, seconds(3.5));
    EXPECT_TRUE(driver.sceneFlag("gameover", "_gameover"));
    Uint16 format = 0;
    int frequency = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    ASSERT_TRUE(Mixer::hasDevice());
    driver.stop();
    Mixer::setClockDriven(std::nullopt);
    unsetenv("SDL_DISKAUDIOFILE");

    const Levels levels = measure(file, format, std::max(1, frequency * channels));
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
    ASSERT_GT(levels.samples, static_cast<long>(frequency) * channels * 8) << "format " << format;
    EXPECT_EQ(levels.clipped, 0) << "by second: " << ::testing::PrintToString(levels.clippedBySecond);
    // Heard, not silenced: the loudest moments come near full scale.
    EXPECT_GT(levels.peak, 0.5);
}

} // namespace
} // namespace play
