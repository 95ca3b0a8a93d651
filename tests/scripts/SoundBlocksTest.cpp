#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/SoundChannel.h"
#include "platform/system/System.h"
#include "scripts/Design_68_68_soundblocks.h"
#include "scripts/RunTestSupport.h"

namespace runtest {
namespace {

using scripts::Design_68_68_soundblocks;

class SoundBlocksTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        startRun([] {});
        setAttr("mute", false);
        setAttr("effectvol", 10);
    }
    Design_68_68_soundblocks& blocks() { return scene<Design_68_68_soundblocks>("soundblocks"); }
    void effect(const std::string& name) {
        Script::sayToScene("soundblocks", "_customBlock_effect", list({name}));
    }
    std::string playing(int channel) {
        const auto& sound = engine->channels[static_cast<std::size_t>(channel)]->currentSound;
        return sound ? sound->name : std::string();
    }
    std::string entry(int channel) { return blocks()._sound.at(channel).toString(); }
    static double lengthOf(const std::string& name) {
        return Script::getSoundLength(Script::getSoundByName(name));
    }
};

TEST_F(SoundBlocksTest, MutedTakesNoChannel) {
    setAttr("mute", true);
    effect("pickup1");
    EXPECT_EQ(entry(2), "0");
    EXPECT_EQ(playing(2), "");
}

TEST_F(SoundBlocksTest, EffectsFillChannelsTwoToThirtyOneAndTheThirtyFirstIsDropped) {
    const std::string music = playing(0);
    effect("incomingwave");
    EXPECT_EQ(playing(2), "incomingwave");
    EXPECT_EQ(entry(2), "yes");
    EXPECT_DOUBLE_EQ(engine->channels[2]->volume, 0.7);
    for (int i = 1; i < 30; ++i) {
        effect("incomingwave");
    }
    for (int channel = 2; channel < 32; ++channel) {
        EXPECT_EQ(playing(channel), "incomingwave") << channel;
    }
    effect("pickup1");
    for (int channel = 2; channel < 32; ++channel) {
        EXPECT_EQ(playing(channel), "incomingwave") << channel;
    }
    EXPECT_EQ(playing(0), music);
    EXPECT_EQ(playing(1), "");
    // Freed once its length has passed, and taken again by the next.
    runFor(static_cast<int>(lengthOf("incomingwave")));
    EXPECT_EQ(entry(2), "no");
    effect("pickup1");
    EXPECT_EQ(playing(2), "pickup1");
}

TEST_F(SoundBlocksTest, VolumeFollowsTheEffectsSetting) {
    const struct {
        Dynamic setting;
        double volume;
    } cases[] = {{10, 0.7}, {0, 0}, {Dynamic(), 0}, {5, 0.35}, {40, 0.7}, {std::string("x"), 0}};
    int channel = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.toString());
        setAttr("effectvol", c.setting);
        effect("pickup1");
        EXPECT_DOUBLE_EQ(engine->channels[static_cast<std::size_t>(channel)]->volume, c.volume);
        ++channel;
    }
}

TEST_F(SoundBlocksTest, AnUnknownNameHoldsItsChannelUntilTheNextPass) {
    effect("no such sound");
    EXPECT_EQ(entry(2), "yes");
    EXPECT_EQ(playing(2), "");
    step();
    EXPECT_EQ(entry(2), "no");
}

TEST_F(SoundBlocksTest, ATakenEntryOfTheDataKeepsItsChannelForGood) {
    blocks()._sound.setAt(2, std::string("yes"));
    effect("bubble1");
    EXPECT_EQ(playing(2), "");
    EXPECT_EQ(playing(3), "bubble1");
    runFor(2000);
    EXPECT_EQ(entry(2), "yes");
}

// Only an entry whose text is "yes" holds its channel, whatever its kind.
TEST_F(SoundBlocksTest, AnEntryIsTakenOnlyWhenItReadsYes) {
    const struct {
        const char* name;
        Dynamic entry;
        bool taken;
    } cases[] = {
        {"yes", std::string("yes"), true},
        {"no", std::string("no"), false},
        {"Yes", std::string("Yes"), false},
        {"true", true, false},
        {"false", false, false},
        {"null", Dynamic(), false},
        {"zero", 0, false},
        {"fraction", 7.5, false},
    };
    int channel = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int below = 2; below < channel; ++below) {
            blocks()._sound.setAt(below, std::string("yes"));
        }
        blocks()._sound.setAt(channel, c.entry);
        effect("bubble1");
        EXPECT_EQ(playing(channel), c.taken ? "" : "bubble1");
        EXPECT_EQ(playing(channel + 1), c.taken ? "bubble1" : "");
        channel += 2;
    }
}

// A release task falls due up to a step early, and a frame's steps trail its clock: the channel stays taken
// until the effect has played to its end, so that the next effect does not stop it short.
TEST_F(SoundBlocksTest, AChannelIsHeldUntilItsEffectHasPlayedToTheEnd) {
    for (const char* name : {"bubble1", "scoretally", "wig"}) {
        SCOPED_TRACE(name);
        const double end = platform::system::System::wallClockMs() + lengthOf(name);
        effect(name);
        // A frame of two steps at one clock reading.
        engine->update(com::vantrel::Engine::STEP_SIZE);
        while (platform::system::System::wallClockMs() < end) {
            EXPECT_EQ(entry(2), "yes")
                << end - platform::system::System::wallClockMs() << " ms before the end";
            step();
        }
        effect("pickup1");
        EXPECT_EQ(playing(2), "pickup1");
        runFor(static_cast<int>(lengthOf("pickup1")) + 20);
    }
}

TEST_F(SoundBlocksTest, OnlyItsOwnTaskFreesAChannel) {
    effect("scoretally");
    Script::stopSoundOnChannel(2);
    effect("bubble1");
    EXPECT_EQ(playing(3), "bubble1");
    // bubble1 ends first: its task frees channel 3 and leaves 2 to its own.
    runFor(static_cast<int>(lengthOf("bubble1")));
    EXPECT_EQ(entry(3), "no");
    EXPECT_EQ(entry(2), "yes");
}

// Departs from the plain rule, where a release task stands still while the game is paused and every
// click of the pause menu would keep its channel.
TEST_F(SoundBlocksTest, ChannelsAreReleasedWhilePaused) {
    Script::pause();
    for (int click = 0; click < 40; ++click) {
        effect("bubble1");
        EXPECT_EQ(playing(2), "bubble1") << click;
        runFor(static_cast<int>(lengthOf("bubble1")) + 10);
    }
    EXPECT_EQ(entry(3), "0");
    Script::unpause();
}

} // namespace
} // namespace runtest
