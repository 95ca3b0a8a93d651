// The built sounds, decoded as the player hears them: one table of level, edge and length rules over all
// of them, the loudness bands of the effects, the music's levels against the effects, the hits that stack
// at the game over, and the bar lines of the songs.
#include "build-content/OggEncoder.h"
#include "build-content/SoundMeasure.h"
#include "content/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

using namespace contenttest;
using Json = nlohmann::ordered_json;

struct BuiltSound {
    int id = 0;
    std::string name;
    bool music = false;
    double catalogueLength = 0;
    content::Audio audio;
    content::SoundLevels levels;
};

const std::vector<BuiltSound>& builtSounds() {
    static const std::vector<BuiltSound> sounds = [] {
        std::vector<BuiltSound> list;
        for (const Json& row : catalogue()["sounds"]) {
            BuiltSound sound;
            sound.id = row[0];
            sound.name = row[1];
            sound.music = row[2];
            sound.catalogueLength = row[3];
            sound.audio = content::decodeOgg(readBytes(builtContent + (sound.music ? "/assets/music/sound-" : "/assets/sfx/sound-") +
                                                       std::to_string(sound.id) + ".ogg"));
            sound.levels = content::measure(sound.audio);
            list.push_back(std::move(sound));
        }
        return list;
    }();
    return sounds;
}

const BuiltSound& sound(const std::string& name) {
    for (const BuiltSound& s : builtSounds())
        if (s.name == name)
            return s;
    throw std::runtime_error("no sound " + name);
}

// The channel volumes of the default settings: effects at effectvol 8 and music at musicvol 7, each × 7/100;
// the listener starts tracks 2 and 4 at 5/7 of that.
constexpr double effectVolume = 8 * 7 / 100.0, musicVolume = 7 * 7 / 100.0;
double trackVolume(int index) {
    return index == 2 || index == 4 ? musicVolume * 5 / 7 : musicVolume;
}

TEST(ContentSoundLevels, EverySoundPeaksAtMinusOneAndStartsAndEndsInSilence) {
    for (const BuiltSound& s : builtSounds()) {
        const content::SoundLevels& l = s.levels;
        std::printf("%-15s %7.3f s  peak %6.2f  loudest %6.2f  rms %6.2f  dc %.5f  head %6.1f  tail %6.1f  "
                    "silent tail %.3f s  step %.3f  join %.3f\n",
                    s.name.c_str(), l.seconds, l.peak, l.loudest, l.rms, l.dc, l.head, l.tail, l.silentTail,
                    l.largestStep, l.joinStep);
        SCOPED_TRACE(s.name);
        EXPECT_NEAR(l.peak, -1, 0.2);
        EXPECT_FALSE(l.clips);
        EXPECT_LT(l.dc, 0.001);
        EXPECT_LT(l.head, -40) << "the first 5 ms, relative to the peak";
        EXPECT_LT(l.tail, -40) << "the last 5 ms, relative to the peak";
        // Played after itself, the sound steps no further than it does inside.
        EXPECT_LE(l.joinStep, l.largestStep);
    }
}

TEST(ContentSoundLevels, EffectsKeepTheirLengthsAndTheirLoudnessBands) {
    double reference = sound("pickup1").levels.loudest;
    for (const BuiltSound& s : builtSounds()) {
        if (s.music)
            continue;
        SCOPED_TRACE(s.name);
        const content::SoundLevels& l = s.levels;
        EXPECT_NEAR(l.seconds, s.catalogueLength, 0.2 * s.catalogueLength);
        // An effect holds its channel for its whole length: no long silence at its end.
        EXPECT_LE(l.silentTail, std::max(0.03, 0.2 * s.catalogueLength));
        // The sounds heard most sit 4 dB under the reference.
        bool frequent = s.name == "vrennshot" || s.name == "bubble1" || s.name == "ringpickup";
        EXPECT_NEAR(l.loudest, reference - (frequent ? 4 : 0), 3);
    }
    EXPECT_LE(sound("vrennshot").levels.seconds, 0.15);
}

TEST(ContentSoundLevels, TracksAreMixedToTheirLevelAndTheEffectsStayAboveThem) {
    int index = 0;
    for (const BuiltSound& track : builtSounds()) {
        if (!track.music)
            continue;
        SCOPED_TRACE(track.name);
        EXPECT_GE(track.levels.seconds, 60);
        EXPECT_LE(track.levels.seconds, 85);
        // Tracks 2 and 4 start at 5/7 volume, so they are mixed 2.9 dB hotter to sound level.
        EXPECT_NEAR(track.levels.rms, index == 2 || index == 4 ? -15.1 : -18, 2);
        double heard = track.levels.rms + content::toDb(trackVolume(index));
        for (const BuiltSound& effect : builtSounds()) {
            if (effect.music)
                continue;
            EXPECT_GE(effect.levels.loudest + content::toDb(effectVolume), heard + 6) << effect.name;
        }
        ++index;
    }
    EXPECT_EQ(index, 5);
}

TEST(ContentSoundLevels, FortyHitsOfEachKindStackToUnderTwiceFullScale) {
    // The game over schedules 40 "injured" and 40 "enemyinjure", each after its own delay of 0 to 2.5 s.
    // At a -1 dBFS peak and within the effects' loudness band, several always overlap, so full scale is out
    // of reach; the two keep their loud part to the first 50 ms and sit at the foot of the band, so that
    // few loud parts meet.
    const content::Audio& injured = sound("injured").audio;
    const content::Audio& enemy = sound("enemyinjure").audio;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> delay(0, 2.5);
        std::vector<double> mix(static_cast<std::size_t>(3 * content::sampleRate), 0.0);
        for (const content::Audio* hit : {&injured, &enemy})
            for (int i = 0; i < 40; ++i) {
                auto at = static_cast<std::size_t>(delay(random) * content::sampleRate);
                for (std::size_t n = 0; n < hit->samples.size(); ++n)
                    mix[at + n] += hit->samples[n] * effectVolume;
            }
        double peak = 0;
        for (double s : mix)
            peak = std::max(peak, std::abs(s));
        EXPECT_LT(peak, 2.0) << "seed " << seed;
    }
}

TEST(ContentSoundLevels, SongsEndOnABarLineAndTheTitleTrackHasOneAtItsStartPosition) {
    for (const Json& row : catalogue()["sounds"]) {
        if (!row[2].get<bool>())
            continue;
        std::string name = row[1];
        SCOPED_TRACE(name);
        content::JsonSource recipe(name + ".json", readText(contentSources + "/music/" + name + ".json"));
        const Json& song = recipe.root();
        double bar = song.value("beatsPerBar", 4.0) * 60 / song["tempo"].get<double>();
        double bars = sound(name).levels.seconds / bar;
        EXPECT_NEAR(bars, std::round(bars), 0.001 / bar);
        if (name != "Wobble Tide")
            continue;
        // The title starts the track 7932 ms in: the sequencer's bar lines must fall there.
        content::Audio audio = content::renderMusic(recipe, 1);
        ASSERT_FALSE(audio.barLines.empty());
        EXPECT_EQ(audio.barLines.front(), 0);
        EXPECT_NEAR(audio.barLines.back(), audio.seconds(), 1.0 / content::sampleRate);
        double nearest = audio.barLines.front();
        for (double line : audio.barLines)
            if (std::abs(line - 7.932) < std::abs(nearest - 7.932))
                nearest = line;
        EXPECT_NEAR(nearest, 7.932, 0.005);
    }
}

} // namespace
