/*
 * Tests sounds, their channels and the mixer in three settings: a clock the test moves by hand,
 * SDL's dummy driver in real time, and a headless application's frame loop. A sound's play hands
 * out a channel. Its end becomes a completion event only when the mixer is asked to deliver. The
 * mixer's clock, clock mode and device are shared by the whole process, so each test sets what it
 * needs and puts it back.
 */
#include "platform/media/Sound.h"

#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "platform/media/HeadlessAudio.h"
#include "platform/media/Mixer.h"
#include "platform/media/OggWriter.h"
#include "platform/media/SoundChannel.h"
#include "runtime/Bytes.h"
#include "runtime/Trace.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

using namespace platform::media;
using platform::events::Event;
using platform::events::makeListener;

namespace {

// Counts "soundComplete" events on one channel.
struct CompletionCounter {
    // Member initializers run before this body, so the listener already exists when it is added.
    explicit CompletionCounter(SoundChannel& channel) {
        channel.addEventListener(Event::SOUND_COMPLETE, listener);
    }
    int count = 0;
    // The listener points back at this counter. The counter must therefore stay where it is, and
    // its channel must not fire once it is gone.
    platform::events::ListenerPtr listener = makeListener([this](Event&) { ++count; });
};

// Goes through the real encoder and decoder at the default rate and channel count. The result is
// null if decoding fails.
std::shared_ptr<Sound> tone(double seconds) {
    auto bytes = makeOggTone(seconds);
    return Sound::fromBytes(runtime::Bytes(bytes), "tone");
}

// Sounds on the virtual clock: nothing mixes, clips end when the clock passes their length.
class ClockSoundTest : public ::testing::Test {
protected:
    // The driver name must be in the environment before the mixer opens, as SDL reads it then.
    void SetUp() override {
        useHeadlessAudio();
        Mixer::setClockDriven(true);
        Mixer::setClock([this] { return now; });
        ASSERT_TRUE(Mixer::open());
    }
    // The clock captures this fixture, so it has to be removed before the fixture dies. The empty
    // mode lifts the override set above.
    void TearDown() override {
        Mixer::setClockDriven(std::nullopt);
        Mixer::setClock({});
    }
    // Moves time first and delivers afterwards, so a clip whose end falls exactly on the new time
    // completes in this call.
    void advance(double ms) {
        now += ms;
        Mixer::deliverCompletions();
    }

    // Milliseconds. Starting away from zero shows up any position taken from the raw clock and not
    // from the moment of play.
    double now = 1000;
};

} // namespace

// 0.25 s at 44100 Hz is 11025 samples, and 11025 / 44100 gives exactly 250 ms.
TEST_F(ClockSoundTest, LengthComesFromTheSampleCount) {
    auto sound = tone(0.25);
    ASSERT_NE(sound, nullptr);
    EXPECT_DOUBLE_EQ(sound->length(), 250.0);
    EXPECT_FALSE(sound->streaming());
}

TEST_F(ClockSoundTest, ANaturalEndCompletesExactlyOnce) {
    auto sound = tone(0.25);
    auto channel = sound->play();
    ASSERT_NE(channel, nullptr);
    CompletionCounter counter(*channel);

    advance(100);
    EXPECT_DOUBLE_EQ(channel->position(), 100.0);
    EXPECT_EQ(counter.count, 0);
    // Now at 249 ms, one short of the end. The next millisecond completes the clip.
    advance(149);
    EXPECT_EQ(counter.count, 0);
    advance(1);
    EXPECT_EQ(counter.count, 1);
    // After a natural end the position stays at the full length, whereas a stop resets it to 0.
    EXPECT_DOUBLE_EQ(channel->position(), 250.0);
    advance(500);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(Mixer::activeClips(), 0);
}

TEST_F(ClockSoundTest, AStoppedClipNeverCompletes) {
    auto sound = tone(0.25);
    auto channel = sound->play();
    CompletionCounter counter(*channel);
    advance(100);
    channel->stop();
    EXPECT_EQ(channel->position(), 0.0);
    // A second stop on the same channel must do nothing.
    channel->stop();
    advance(1000);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(Mixer::activeClips(), 0);
}

TEST_F(ClockSoundTest, StartPositionShortensTheClip) {
    auto sound = tone(0.25);
    // Starting at 200 of 250 ms leaves 50 ms, used up by the steps of 30 and 20 below. Positions
    // count from the start of the sound, not from the start position.
    auto channel = sound->play(200);
    CompletionCounter counter(*channel);
    EXPECT_DOUBLE_EQ(channel->position(), 200.0);
    advance(30);
    EXPECT_DOUBLE_EQ(channel->position(), 230.0);
    advance(20);
    EXPECT_EQ(counter.count, 1);

    // Starting at or past the end ends at once, as a natural end.
    auto late = sound->play(400);
    ASSERT_NE(late, nullptr);
    CompletionCounter lateCounter(*late);
    advance(0);
    EXPECT_EQ(lateCounter.count, 1);
}

TEST_F(ClockSoundTest, LoopsPlayFurtherPassesFromTheStartPosition) {
    auto sound = tone(0.25);
    // Two loops mean two passes after the first, each from 50 to 250 ms: 3 * 200 = 600 ms in all.
    auto channel = sound->play(50, 2);
    CompletionCounter counter(*channel);
    advance(250);
    // The first pass took 200 ms, so the second is 50 ms in, and 50 + 50 = 100.
    EXPECT_DOUBLE_EQ(channel->position(), 100.0);
    // 250 + 349 = 599 ms, one short of the end of the third pass.
    advance(349);
    EXPECT_EQ(counter.count, 0);
    advance(1);
    EXPECT_EQ(counter.count, 1);
}

TEST_F(ClockSoundTest, FortyEightMixerChannelsThenNull) {
    auto sound = tone(0.1);
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (int i = 0; i < Mixer::mixerChannels; ++i) {
        channels.push_back(sound->play());
        ASSERT_NE(channels.back(), nullptr) << i;
    }
    // With every mixer channel taken, play refuses with null and does not cut off a running clip.
    EXPECT_EQ(sound->play(), nullptr);
    // A stopped clip frees its channel at once for the engine's stop-then-play.
    channels[7]->stop();
    EXPECT_NE(sound->play(), nullptr);
    for (auto& c : channels)
        c->stop();
}

TEST_F(ClockSoundTest, APlayStartsAgainOnlyAnEndedChannelNobodyHoldsOrListensTo) {
    auto sound = tone(0.1);
    auto held = sound->play();
    CompletionCounter heldCounter(*held);
    advance(200);
    ASSERT_EQ(heldCounter.count, 1);
    // Still held by its caller: the next play is another channel, and its end is its own.
    auto second = sound->play();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, held);
    CompletionCounter secondCounter(*second);
    // Dropped while its listener stays: never started again, so the listener hears no other clip.
    held.reset();
    advance(200);
    EXPECT_EQ(secondCounter.count, 1);
    // Neither earlier channel may serve here: the first still has a listener and the second is
    // still held.
    auto third = sound->play();
    advance(200);
    EXPECT_EQ(heldCounter.count, 1);
    // Dropped and unheard: started again as a new channel would be.
    SoundChannel* const ended = second.get();
    // Both conditions have to be met before the next play: no listener left and no holder left.
    // The third channel is still held, so the second is the only one free for reuse.
    second->removeEventListener(Event::SOUND_COMPLETE, secondCounter.listener);
    second.reset();
    // A reused channel must take over the new start position and volume. From 30 of 100 ms there
    // are 70 left, hence the steps of 69 and 1.
    auto again = sound->play(30, 0, SoundTransform(0.5, 0));
    ASSERT_EQ(again.get(), ended);
    EXPECT_DOUBLE_EQ(again->position(), 30.0);
    EXPECT_DOUBLE_EQ(again->soundTransform().volume, 0.5);
    CompletionCounter againCounter(*again);
    advance(69);
    EXPECT_EQ(againCounter.count, 0);
    advance(1);
    EXPECT_EQ(againCounter.count, 1);
    EXPECT_EQ(secondCounter.count, 1);
}

TEST_F(ClockSoundTest, AnEndedChannelNobodyHoldsServesTheNextSoundWhicheverItIs) {
    // Two effects taking turns need one channel between them, not one each.
    auto first = tone(0.05);
    auto second = tone(0.05);
    // Collects the addresses handed out. Six plays with a single address prove that the channel
    // passed between the two sounds.
    std::set<const SoundChannel*> used;
    for (int i = 0; i < 6; ++i) {
        auto channel = (i % 2 == 0 ? first : second)->play();
        ASSERT_NE(channel, nullptr);
        used.insert(channel.get());
        CompletionCounter counter(*channel);
        advance(100);
        EXPECT_EQ(counter.count, 1) << "play " << i;
        // Without this the channel would not be reused, and its listener would point at a counter
        // that ends with this round.
        channel->removeEventListener(Event::SOUND_COMPLETE, counter.listener);
    }
    EXPECT_EQ(used.size(), 1u);
    // Closing one stops only its own clips.
    auto playing = second->play();
    CompletionCounter counter(*playing);
    // The first sound once played on the channel that may now carry the second's clip. Closing it
    // must not stop that clip, which still completes.
    first->close();
    advance(100);
    EXPECT_EQ(counter.count, 1);
}

TEST_F(ClockSoundTest, TransformIsCopiedAndKept) {
    auto sound = tone(0.1);
    auto channel = sound->play(0, 0, SoundTransform(0.5, -0.25));
    SoundTransform t = channel->soundTransform();
    EXPECT_EQ(t.volume, 0.5);
    EXPECT_EQ(t.pan, -0.25);
    // Changing the returned copy leaves the channel alone until the copy is set back.
    t.volume = 0.1;
    EXPECT_EQ(channel->soundTransform().volume, 0.5);
    channel->setSoundTransform(t);
    EXPECT_EQ(channel->soundTransform().volume, 0.1);
    channel->stop();
}

TEST_F(ClockSoundTest, CloseStopsClipsWithoutCompletion) {
    auto sound = tone(0.25);
    auto channel = sound->play();
    CompletionCounter counter(*channel);
    // Closing ends the clip like a stop, with no completion event, and later plays give null.
    sound->close();
    EXPECT_TRUE(sound->closed());
    advance(1000);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(sound->play(), nullptr);
}

TEST_F(ClockSoundTest, CompletionsAreDeliveredOnlyWhenAsked) {
    auto sound = tone(0.1);
    auto channel = sound->play();
    CompletionCounter counter(*channel);
    // Moves the clock past the end without delivering, which advance would have done.
    now += 500;
    EXPECT_EQ(counter.count, 0);
    Mixer::deliverCompletions();
    EXPECT_EQ(counter.count, 1);
}

TEST_F(ClockSoundTest, UndecodableBytesGiveNullAndATrace) {
    std::vector<std::string> traced;
    runtime::setTraceSink([&](const std::string& line) { traced.push_back(line); });
    // Begins with the Ogg page mark but breaks off at once, so the failure lies in decoding, not
    // in an unknown format.
    auto sound = Sound::fromBytes(runtime::Bytes({'O', 'g', 'g', 'S', 0, 1, 2}), "broken");
    // The sink writes to a local vector, so it is removed before the checks, one of which can
    // return early.
    runtime::setTraceSink({});
    EXPECT_EQ(sound, nullptr);
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find("sound 'broken': cannot decode"), std::string::npos);
}

TEST_F(ClockSoundTest, StreamsHaveTheirLengthAndOnePlaysAtATime) {
    // The process id keeps test processes running at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("vantrel-sound-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    writeOggTone((dir / "a.ogg").string(), 0.5);
    writeOggTone((dir / "b.ogg").string(), 0.3);
    auto first = Sound::openStream((dir / "a.ogg").string());
    auto second = Sound::openStream((dir / "b.ogg").string());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->streaming());
    // A stream's length is accepted within a millisecond, where decoded sounds are compared
    // directly.
    EXPECT_NEAR(first->length(), 500.0, 1.0);
    EXPECT_EQ(Sound::openStream((dir / "missing.ogg").string()), nullptr);

    auto a = first->play();
    CompletionCounter aCounter(*a);
    advance(100);
    // Starting the second stream stops the first at 100 of its 500 ms. The long advance then
    // completes only the second.
    auto b = second->play();
    CompletionCounter bCounter(*b);
    advance(1000);
    EXPECT_EQ(aCounter.count, 0);
    EXPECT_EQ(bCounter.count, 1);
    std::filesystem::remove_all(dir);
}

// The one smoke test through SDL_mixer itself, on the dummy driver.
TEST(MixerSoundTest, PlaysOnTheDummyDriverAndCompletesOnce) {
    useHeadlessAudio();
    // Overrides the clock mode so that SDL_mixer really plays and clips end in real time.
    Mixer::setClockDriven(false);
    ASSERT_TRUE(Mixer::open());
    ASSERT_TRUE(Mixer::hasDevice());
    auto sound = tone(0.05);
    ASSERT_NE(sound, nullptr);

    auto stopped = sound->play();
    ASSERT_NE(stopped, nullptr);
    CompletionCounter stoppedCounter(*stopped);
    // Stopped at once, so no completion may arrive for it during all the waiting below.
    stopped->stop();

    auto played = sound->play(10, 0, SoundTransform(0.2, 0.5));
    ASSERT_NE(played, nullptr);
    CompletionCounter counter(*played);
    // Polls in steps of 10 ms and gives up after about 3 s, because the real end of a 50 ms clip
    // depends on the machine.
    for (int i = 0; i < 300 && counter.count == 0; ++i) {
        SDL_Delay(10);
        Mixer::deliverCompletions();
    }
    EXPECT_EQ(counter.count, 1);
    // Waits a little longer so that a doubled completion would have time to arrive.
    SDL_Delay(50);
    Mixer::deliverCompletions();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(stoppedCounter.count, 0);
    EXPECT_EQ(Mixer::activeClips(), 0);
    Mixer::setClockDriven(std::nullopt);
}

// Without a device, sounds still load (for their lengths) and play gives null after one trace line.
TEST(MixerSoundTest, WithoutADeviceSoundsLoadButDoNotPlay) {
    Mixer::setClockDriven(false);
    // An open mixer would keep its device, so it is closed before the driver name changes.
    Mixer::close();
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer that getenv gave. The pointer itself then
    // only tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> traced;
    runtime::setTraceSink([&](const std::string& line) { traced.push_back(line); });
    bool opened = Mixer::open();
    bool device = Mixer::hasDevice();
    auto sound = tone(0.1);
    // Drops the lines traced while opening and loading, so that only those from the two plays are
    // counted.
    traced.clear();
    auto first = sound ? sound->play() : nullptr;
    auto second = sound ? sound->play() : nullptr;
    runtime::setTraceSink({});
    Mixer::close();
    // Everything shared is put back before the first check, since a failing ASSERT returns and
    // would leave later tests with a driver that does not exist. An unset variable is unset again,
    // not left empty.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    Mixer::setClockDriven(std::nullopt);

    EXPECT_TRUE(opened);
    EXPECT_FALSE(device);
    ASSERT_NE(sound, nullptr);
    EXPECT_DOUBLE_EQ(sound->length(), 100.0);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    // Two refused plays give a single line, so the message is not repeated for each play.
    EXPECT_EQ(traced.size(), 1u);
}

// In a headless application the virtual clock drives the sounds, and completions arrive inside the
// frame loop, before that frame's "enterFrame".
TEST(ApplicationSoundTest, CompletesInsideTheFrameLoopOnTheVirtualClock) {
    platform::app::Lib::resetCurrent();
    auto application = std::make_unique<platform::app::Application>();
    // Set before the window is made. The check below confirms that the mixer then runs on the
    // clock.
    application->setHeadless(true);
    auto stage = application->createWindow().stage();
    EXPECT_TRUE(Mixer::clockDriven());

    std::vector<std::string> order;
    auto frames = makeListener([&](Event&) { order.push_back("frame"); });
    stage->addEventListener(Event::ENTER_FRAME, frames);
    auto sound = tone(0.1);
    ASSERT_NE(sound, nullptr);
    auto channel = sound->play();
    ASSERT_NE(channel, nullptr);
    channel->addEventListener(Event::SOUND_COMPLETE,
                              makeListener([&](Event&) { order.push_back("complete"); }));
    // The 100 ms tone ends between the sixth frame and the seventh.
    application->runFrames(6); // 92 ms
    EXPECT_EQ(std::count(order.begin(), order.end(), "complete"), 0);
    application->runFrames(1); // 108 ms
    // Seven frames and one completion. Index 6 follows six frame entries, so the completion came
    // in the seventh frame, ahead of its "enterFrame".
    ASSERT_EQ(order.size(), 8u);
    EXPECT_EQ(order[6], "complete");
    EXPECT_EQ(order[7], "frame");
    application->runFrames(20);
    EXPECT_EQ(std::count(order.begin(), order.end(), "complete"), 1);

    // The test's hold on the stage is dropped before the application goes, and the current library
    // is reset last, so nothing carries over to the next test.
    stage.reset();
    application.reset();
    platform::app::Lib::resetCurrent();
}
