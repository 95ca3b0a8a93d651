// The built sounds, decoded as the player hears them: one table of level, edge and length rules over all
// of them, the loudness bands of the effects, the music's levels against the effects, the hits that stack
// at the game over, and the bar lines of the songs.
#include "build-content/OggEncoder.h"
#include "build-content/SoundMeasure.h"
#include "content/ContentTestSupport.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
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
            sound.audio = content::decodeOgg(
                readBytes(builtContent() + (sound.music ? "/assets/music/sound-" : "/assets/sfx/sound-") +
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
        // A track's stated length is the one it plays for: the songs are written bar by bar.
        EXPECT_NEAR(track.levels.seconds, track.catalogueLength, 0.01);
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

TEST(ContentSoundLevels, TheDataStatesEachSoundsCatalogueLength) {
    Json data = Json::parse(readText(contentSources + "/data/resources/sounds.json"));
    std::map<std::string, double> stated;
    for (const Json& entry : data["sounds"])
        stated[entry["name"].get<std::string>()] = entry.value("length", 0.0);
    for (const Json& row : catalogue()["sounds"])
        EXPECT_DOUBLE_EQ(stated[row[1].get<std::string>()], row[3].get<double>()) << row[1];
}

TEST(ContentSoundLevels, FortyHitsOfEachKindStackToUnderTwiceFullScale) {
    // The game over schedules 40 "injured" and 40 "enemyinjure", each after its own delay of 0 to 2.5 s.
    // At a -1 dBFS peak and within the effects' loudness band, several always overlap, so full scale is out
    // of reach; the two keep their loud part to the first 50 ms and sit at the foot of the band, so that
    // few loud parts meet.
    const content::Audio& injured = sound("injured").audio;
    const content::Audio& enemy = sound("enemyinjure").audio;
    double worst = 0;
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
        worst = std::max(worst, peak);
    }
    std::printf("80 hits at the game over: the mix peaks at %.2f of full scale at worst\n", worst);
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

namespace {

content::Audio renderText(const std::string& text, bool song = false) {
    content::JsonSource recipe("r.json", text);
    return song ? content::renderMusic(recipe, 1) : content::renderEffect(recipe, 1);
}

TEST(ContentSynth, ALevelRaisesTheLoudestPartUnderTheSamePeakAndTheEdgesAreSilent) {
    // A short blip over a quiet tone: the blip sets the peak, and the level lifts the tone under it.
    std::string blip = R"({"length": 0.5, LEVEL "layers": [
        {"wave": "sine", "frequency": 500, "start": 0.02, "envelope": {"attack": 0.002, "decay": 0.02, "sustain": 0, "release": 0.01}},
        {"wave": "sine", "frequency": 300, "gain": 0.15, "envelope": {"attack": 0.02, "release": 0.05}}]})";
    auto with = [&](const std::string& level) {
        std::string text = blip;
        return renderText(text.replace(text.find("LEVEL"), 5, level));
    };
    content::SoundLevels plain = content::measure(with("")),
                         raised = content::measure(with("\"level\": -9,"));
    EXPECT_NEAR(plain.peak, -1, 0.01);
    EXPECT_NEAR(raised.peak, -1, 0.01);
    EXPECT_LT(plain.loudest, -11);
    EXPECT_NEAR(raised.loudest, -9, 0.3);
    EXPECT_GT(raised.rms, plain.rms + 3);
    content::Audio audio = with("");
    for (std::size_t i = 0; i < 220; ++i) {
        EXPECT_EQ(audio.samples[i], 0.0f) << i;
        EXPECT_EQ(audio.samples[audio.samples.size() - 1 - i], 0.0f) << i;
    }
    // A sound already louder than its level keeps its shape.
    std::string tone = R"({"length": 0.3, "level": -20, "layers": [{"wave": "sine", "frequency": 440}]})";
    EXPECT_NEAR(content::measure(renderText(tone)).loudest, -4, 0.2);
}

TEST(ContentSynth, InstrumentLayersSoundTogetherAndBarLinesFollowTheMeter) {
    std::string song = R"({"tempo": 120, "stepsPerBeat": 2, "beatsPerBar": 3, "instruments": {
        "low": {"wave": "sine"},
        "both": {"layers": [{"wave": "sine"}, {"wave": "sine", "tune": 2}]}},
        "patterns": {"p": {"steps": 12, "tracks": {"TRACK": "A4 - - - - - - - - - - -"}}},
        "order": ["p"]})";
    auto render = [&](const std::string& instrument) {
        std::string text = song;
        return renderText(text.replace(text.find("TRACK"), 5, instrument), true);
    };
    content::Audio one = render("low"), two = render("both");
    // Three-beat bars of 1.5 s at 120 bpm over 3 s.
    EXPECT_EQ(one.barLines, (std::vector<double>{0, 1.5, 3}));
    // With the second layer an octave up, sin x + sin 2x crosses zero twice as often.
    auto crossings = [](const content::Audio& audio) {
        int count = 0;
        for (std::size_t i = 2; i < audio.samples.size(); i += 2)
            count += (audio.samples[i] >= 0) != (audio.samples[i - 2] >= 0);
        return count;
    };
    EXPECT_NEAR(crossings(one), 2 * 440 * 3, 60);
    EXPECT_NEAR(crossings(two), 2 * crossings(one), 120);
}

TEST(ContentSynth, EncodingKeepsThePeakAndDecodesToTheSameLength) {
    std::string text = R"({"length": 0.4, "seed": 3, "layers": [
        {"wave": "noise", "lowpass": 3000, "envelope": {"attack": 0.01, "decay": 0.2, "sustain": 0.2, "release": 0.1}},
        {"wave": "square", "frequency": 220, "gain": 0.5}]})";
    content::Audio audio = renderText(text);
    content::Audio decoded = content::decodeOgg(content::encodeOgg(audio, 7));
    EXPECT_EQ(decoded.channels, 1);
    EXPECT_EQ(decoded.samples.size(), audio.samples.size());
    EXPECT_NEAR(content::measure(decoded).peak, content::measure(audio).peak, 0.1);
    EXPECT_THROW(content::decodeOgg({1, 2, 3}), std::runtime_error);
}

TEST(ContentSynth, BadLevelsTunesAndLayersNameTheirPlace) {
    struct Case {
        const char* text;
        bool song;
        const char* message;
    } cases[] = {
        {R"({"length": 0.1, "level": 0, "layers": [{}]})", false, "'level'"},
        {R"({"length": 0.1, "layers": [{"tune": -1}]})", false, "'tune'"},
        {R"({"tempo": 120, "instruments": {"a": {"layers": []}}, "patterns": {}, "order": []})", true,
         "'layers' is a list"},
        {R"({"tempo": 120, "beatsPerBar": 0, "instruments": {}, "patterns": {}, "order": []})", true,
         "beats per bar"},
    };
    for (const Case& c : cases) {
        try {
            renderText(c.text, c.song);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const content::SourceError& fault) {
            EXPECT_NE(std::string(fault.what()).find(c.message), std::string::npos) << fault.what();
            EXPECT_EQ(fault.where().line, 1);
        }
    }
}

} // namespace
