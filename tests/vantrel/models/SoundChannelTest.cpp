// Sounds and their channels, through the scripting interface's sound calls, on the clock-driven backend.

#include "com/vantrel/models/SoundChannel.h"

#include "../../platform/media/HeadlessAudio.h"
#include "../../platform/media/OggWriter.h"
#include "../EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "runtime/Bytes.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace com::vantrel;
using behavior::Script;
using models::SoundChannel;
using platform::media::Mixer;
using runtime::Dynamic;

namespace {

std::shared_ptr<platform::media::Sound> tone(double seconds) {
    return platform::media::Sound::fromBytes(runtime::Bytes(makeOggTone(seconds)), "tone");
}

class SoundChannelTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        useHeadlessAudio();
        Mixer::setClockDriven(true);
        Mixer::setClock([this] { return now; });
        ASSERT_TRUE(Mixer::open());
        start();
        channels = &engine->channels;
    }
    void TearDown() override {
        Script::stopAllSounds();
        SoundChannel::resetStatics();
        Mixer::setClockDriven(std::nullopt);
        Mixer::setClock({});
        EngineTest::TearDown();
    }
    // An effect whose data is loaded, as its atlas would load it.
    std::shared_ptr<models::Sound> effect(const std::string& name, double seconds = 0.5) {
        auto sound = std::make_shared<models::Sound>(static_cast<int>(sounds.size()) + 300, name, false,
                                                     false, 0, 100, "wav", -1);
        sound->src = tone(seconds);
        sounds.push_back(sound);
        return sound;
    }
    SoundChannel& channel(int n) { return *(*channels)[static_cast<std::size_t>(n)]; }
    double applied(int n) { return channel(n).currentClip->soundTransform().volume; }
    // Steps of 10 ms: the clock, the completions and the fade tweens.
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            now += 10;
            Mixer::deliverCompletions();
            utils::motion::TweenManager::update(10);
        }
    }

    double now = 1000;
    std::vector<std::shared_ptr<SoundChannel>>* channels = nullptr;
    std::vector<std::shared_ptr<models::Sound>> sounds;
};

TEST_F(SoundChannelTest, FreeChannelsAreTheOnesWithoutAClip) {
    auto sound = effect("hit");
    Script::loopSound(sound);
    Script::playSound(sound);
    EXPECT_TRUE(channel(0).looping);
    EXPECT_EQ(channel(1).currentSound, sound);
    EXPECT_FALSE(channel(1).looping);
    for (int i = 2; i < 32; ++i) {
        Script::playSound(sound);
    }
    Script::pauseSoundOnChannel(5);
    traces->clear();
    std::vector<std::shared_ptr<platform::media::SoundChannel>> before;
    for (int i = 0; i < 32; ++i) {
        before.push_back(channel(i).currentClip);
    }
    Script::playSound(effect("extra"));
    Script::loopSound(sound);
    EXPECT_EQ(traces->lines(), (std::vector<std::string>{"No channels available to play sound",
                                                         "No channels available to loop sound"}));
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(channel(i).currentClip, before[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_TRUE(channel(5).paused);
    // Channels outside 0..31 do nothing and read 0.
    Script::playSoundOnChannel(sound, 32);
    Script::setVolumeForChannel(0.3, -1);
    EXPECT_EQ(Script::getPositionForChannel(40), 0);
    EXPECT_EQ(Script::getSoundLengthForChannel(-1), 0);
}

TEST_F(SoundChannelTest, ANaturalEndFreesTheChannelAndTellsTheSoundThenTheChannel) {
    std::vector<std::string> log;
    auto sound = effect("splash", 0.2);
    (*engine->soundListeners)[sound] = Dynamic::newArray({test::recorder(log, "sound")});
    (*engine->channelListeners)[0] = Dynamic::newArray({test::recorder(log, "channel")});
    Script::playSound(sound);
    steps(10);
    EXPECT_TRUE(log.empty());
    steps(11);
    EXPECT_EQ(log, (std::vector<std::string>{"sound", "channel"}));
    EXPECT_EQ(channel(0).currentClip, nullptr);
    Script::playSound(sound);
    EXPECT_NE(channel(0).currentClip, nullptr);

    // A stop frees it without a word, and keeps what it played.
    log.clear();
    Script::loopSoundOnChannel(sound, 0);
    Script::stopSoundOnChannel(0);
    steps(30);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(channel(0).currentClip, nullptr);
    EXPECT_EQ(channel(0).currentSource, nullptr);
    EXPECT_TRUE(channel(0).looping);
    EXPECT_EQ(channel(0).currentSound, sound);
}

TEST_F(SoundChannelTest, VolumesMultiplyByTheMasterVolume) {
    auto sound = effect("note");
    channel(2).setVolume(0.5);
    SoundChannel::masterVolume = 0.5;
    channel(2).playSound(sound);
    EXPECT_DOUBLE_EQ(applied(2), 0.25);
    EXPECT_DOUBLE_EQ(sound->volume, 0.25);
    // A fade starts from the volume last applied, master included.
    channel(2).fadeInSound(1);
    EXPECT_DOUBLE_EQ(channel(2).tweenVolume->startValue(), 0.25);
    Script::stopAllSounds();
    SoundChannel::masterVolume = 1;

    Script::setVolumeForChannel(0.5, 3);
    Script::playSoundOnChannel(sound, 3);
    EXPECT_DOUBLE_EQ(channel(3).volume, 1);
    EXPECT_DOUBLE_EQ(applied(3), 1);

    Script::setVolumeForChannel(0.8, 3);
    Script::setVolumeForAllSounds(0.5);
    EXPECT_DOUBLE_EQ(applied(3), 0.4);
    EXPECT_DOUBLE_EQ(channel(3).volume, 0.8);
    Script::mute();
    Script::unmute();
    EXPECT_DOUBLE_EQ(SoundChannel::masterVolume, 0.5);
    EXPECT_DOUBLE_EQ(applied(3), 0.4);
}

TEST_F(SoundChannelTest, FadesRunLinearlyOverTruncatedMilliseconds) {
    auto music = effect("tune", 5);
    Script::playSoundOnChannel(music, 0);
    Script::fadeOutSoundOnChannel(0, 1.5);
    EXPECT_EQ(channel(0).tweenVolume->duration(), 1500);
    steps(75);
    EXPECT_NEAR(channel(0).volume, 0.5, 1e-9);
    // Set during a fade, a volume lasts until the fade's next step.
    Script::setVolumeForChannel(0.9, 0);
    EXPECT_DOUBLE_EQ(applied(0), 0.9);
    steps(1);
    EXPECT_NEAR(channel(0).volume, 1 - 760.0 / 1500, 1e-9);
    steps(74);
    EXPECT_DOUBLE_EQ(channel(0).volume, 0);
    EXPECT_DOUBLE_EQ(applied(0), 0);
    EXPECT_NE(channel(0).currentClip, nullptr);

    Script::fadeSoundOnChannel(0, 2, 50);
    steps(200);
    EXPECT_DOUBLE_EQ(channel(0).volume, 0.5);

    Script::fadeSoundOnChannel(0, 0.0015, 100);
    EXPECT_EQ(channel(0).tweenVolume->duration(), 1);
    // 0.0005 s is 0 ms: the tween finishes at once.
    Script::fadeSoundOnChannel(0, 0.0005, 20);
    EXPECT_DOUBLE_EQ(channel(0).volume, 0.2);

    // A fade on a free channel does nothing.
    Script::fadeInForAllSounds(1);
    EXPECT_FALSE(channel(1).tweenVolume->active());
}

TEST_F(SoundChannelTest, PausesAndResumes) {
    std::vector<std::string> log;
    auto sound = effect("loop", 0.5);
    (*engine->channelListeners)[0] = Dynamic::newArray({test::recorder(log, "ended")});
    Script::playSoundOnChannel(sound, 0);
    steps(20);
    Script::pauseSoundOnChannel(0);
    EXPECT_NEAR(Script::getPositionForChannel(0), 200, 1);
    steps(10);
    // A second pause keeps the first one's position (a departure: the rule as written stored 0 here and
    // restarted the sound).
    Script::pauseSoundOnChannel(0);
    EXPECT_NEAR(channel(0).position, 200, 1);
    Script::resumeSoundOnChannel(0);
    EXPECT_FALSE(channel(0).paused);
    steps(29);
    EXPECT_TRUE(log.empty());
    steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"ended"}));

    // A resumed loop reports no end and goes on looping (a departure: the rule as written reported one end
    // here).
    log.clear();
    Script::loopSoundOnChannel(sound, 0);
    steps(10);
    Script::pauseSoundOnChannel(0);
    Script::resumeSoundOnChannel(0);
    steps(120);
    EXPECT_TRUE(log.empty());
    EXPECT_NE(channel(0).currentClip, nullptr);
    EXPECT_TRUE(channel(0).looping);

    // A paused channel takes the new position as its resume point.
    Script::pauseSoundOnChannel(0);
    Script::setPositionForChannel(0, 300);
    EXPECT_DOUBLE_EQ(Script::getPositionForChannel(0), 300);
    Script::resumeSoundOnChannel(0);
    EXPECT_NEAR(Script::getPositionForChannel(0), 300, 1);
}

TEST_F(SoundChannelTest, PlayingNothingAndLoopingOverAPause) {
    auto sound = effect("drum");
    SoundChannel& c = channel(4);
    c.loopSound(sound);
    c.setPause(true);
    auto clip = c.currentClip;
    EXPECT_EQ(c.playSound(nullptr), clip);
    EXPECT_EQ(c.currentClip, clip);
    EXPECT_FALSE(c.paused);
    EXPECT_FALSE(c.looping);
    EXPECT_DOUBLE_EQ(clip->position(), 0);

    // A loop over a pause clears it, so a resume starts no second playback (a departure: the rule as written
    // left it set).
    c.playSound(sound);
    c.setPause(true);
    c.loopSound(sound);
    EXPECT_FALSE(c.paused);
    auto looping = c.currentClip;
    c.setPause(false);
    EXPECT_EQ(c.currentClip, looping);
    EXPECT_EQ(Mixer::activeClips(), 1);
}

// A start or a resume that cannot play leaves the channel free, not held by the clip it stopped.
TEST_F(SoundChannelTest, AStartOrResumeThatCannotPlayFreesTheChannel) {
    auto playing = effect("playing", 5);
    auto silent = effect("silent");
    silent->src = nullptr;
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "play");
        SoundChannel& c = channel(6);
        c.playSound(playing);
        EXPECT_EQ(loop ? c.loopSound(silent) : c.playSound(silent), nullptr);
        EXPECT_EQ(c.currentClip, nullptr);
        EXPECT_EQ(c.currentSound, nullptr);
        EXPECT_EQ(Mixer::activeClips(), 0);
        // Free, so the next plain play takes it again.
        for (int i = 0; i < 6; ++i) {
            channel(i).loopSound(playing);
        }
        Script::playSound(playing);
        EXPECT_EQ(c.currentSound, playing);
        Script::stopAllSounds();
    }

    auto lost = effect("lost", 5);
    SoundChannel& c = channel(7);
    c.playSound(lost);
    steps(10);
    c.setPause(true);
    lost->src = nullptr;
    c.setPause(false);
    EXPECT_EQ(c.currentClip, nullptr);
    EXPECT_TRUE(c.paused);
    // A later start plays once: no second playback from the old pause.
    c.playSound(playing);
    c.setPause(false);
    EXPECT_FALSE(c.paused);
    EXPECT_EQ(Mixer::activeClips(), 1);
}

TEST_F(SoundChannelTest, UnloadingAnEffectStopsExactlyItsChannels) {
    auto a = effect("a");
    auto b = effect("b");
    Script::playSound(a);
    Script::playSound(b);
    Script::loopSound(a);
    a->unloadGraphics();
    EXPECT_EQ(channel(0).currentClip, nullptr);
    EXPECT_NE(channel(1).currentClip, nullptr);
    EXPECT_EQ(channel(2).currentClip, nullptr);
    EXPECT_EQ(a->src, nullptr);

    traces->clear();
    Script::playSoundOnChannel(a, 5);
    EXPECT_TRUE(traces->contains("Trying to play uninitialized sound: a - " + std::to_string(a->ID)));
    EXPECT_EQ(channel(5).currentClip, nullptr);
    EXPECT_EQ(channel(5).currentSound, nullptr);
}

TEST_F(SoundChannelTest, PositionsAndLengths) {
    auto song = effect("song", 10);
    Script::loopSoundOnChannel(song, 1);
    Script::setVolumeForChannel(0.7, 1);
    Script::setPositionForChannel(1, 7932);
    EXPECT_NEAR(Script::getPositionForChannel(1), 7932, 1);
    EXPECT_DOUBLE_EQ(applied(1), 0.7);
    steps(207);
    // The next pass of the loop starts at 0.
    EXPECT_TRUE(channel(1).looping);
    EXPECT_LT(Script::getPositionForChannel(1), 100);

    EXPECT_EQ(Script::getSoundLength(effect("long", 2.5)), 2500);
    EXPECT_EQ(Script::getSoundLength(nullptr), 0);
    EXPECT_EQ(Script::getSoundLengthForChannel(1), 10000);
    EXPECT_EQ(Script::getSoundLengthForChannel(9), 0);
}

// The one run through SDL_mixer itself, on the dummy driver: an effect plays and ends once.
TEST_F(SoundChannelTest, PlaysOnTheDummyDriver) {
    Mixer::setClockDriven(false);
    Mixer::setClock({});
    ASSERT_TRUE(Mixer::open());
    std::vector<std::string> log;
    auto sound = effect("blip", 0.05);
    (*engine->channelListeners)[0] = Dynamic::newArray({test::recorder(log, "ended")});
    Script::playSound(sound);
    ASSERT_NE(channel(0).currentClip, nullptr);
    for (int i = 0; i < 300 && log.empty(); ++i) {
        SDL_Delay(10);
        Mixer::deliverCompletions();
    }
    SDL_Delay(50);
    Mixer::deliverCompletions();
    EXPECT_EQ(log, (std::vector<std::string>{"ended"}));
    EXPECT_EQ(channel(0).currentClip, nullptr);
}

} // namespace
