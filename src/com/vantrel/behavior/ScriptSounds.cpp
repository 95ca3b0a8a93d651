/*
 * Plays, loops, pauses, seeks and fades sounds on a fixed set of channels owned by the engine. A
 * sound is looked up in Data, then started either on the first idle channel or on one the script
 * names. Later calls address the channel by number, not the sound. Every channel access goes
 * through one bounds-checked lookup, so a bad number or a missing engine turns the call into a
 * no-op or a 0.
 */
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/SoundChannel.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "runtime/Trace.h"

#include <cmath>

namespace com::vantrel::behavior {

using models::Sound;
using models::SoundChannel;

namespace {

// The index must lie below both CHANNELS and the real size of the engine's list, which may be
// shorter. The result can still be null if the slot itself is empty, so callers test it.
SoundChannel* channelAt(int channelNum) {
    Engine* owner = Engine::engine;
    if (!owner || channelNum < 0 || channelNum >= Script::CHANNELS ||
        channelNum >= static_cast<int>(owner->channels.size())) {
        return nullptr;
    }
    return owner->channels[static_cast<std::size_t>(channelNum)].get();
}

void startOnFreeChannel(const std::shared_ptr<Sound>& clip, bool loop) {
    if (!clip) {
        return;
    }
    // Channels are tried from 0 upward and the first without a current clip is taken. If all are
    // busy, the sound is dropped with a trace; nothing playing is cut off.
    for (int i = 0; i < Script::CHANNELS; ++i) {
        SoundChannel* channel = channelAt(i);
        if (channel && !channel->currentClip) {
            loop ? channel->loopSound(clip) : channel->playSound(clip);
            // Volume and panning are reset so that settings from the channel's previous sound do
            // not carry over.
            channel->setVolume(1);
            channel->setPanning(0);
            return;
        }
    }
    runtime::trace(loop ? "No channels available to loop sound" : "No channels available to play sound");
}

// Unlike the free-channel search, this does not look at whether the channel is busy.
void startOnChannel(const std::shared_ptr<Sound>& clip, int channelNum, bool loop) {
    SoundChannel* channel = channelAt(channelNum);
    if (!channel) {
        return;
    }
    loop ? channel->loopSound(clip) : channel->playSound(clip);
    channel->setVolume(1);
    channel->setPanning(0);
}

// Missing channels are skipped, so the callback can take a reference.
template <typename Each>
void forAllChannels(Each each) {
    for (int i = 0; i < Script::CHANNELS; ++i) {
        if (SoundChannel* channel = channelAt(i)) {
            each(*channel);
        }
    }
}

} // namespace

std::shared_ptr<Sound> Script::getSound(int soundID) {
    // A resource of another type under this ID fails the cast and comes back as null.
    return std::dynamic_pointer_cast<Sound>(Data::get()->resources.get(soundID));
}

std::shared_ptr<Sound> Script::getSoundByName(const std::string& soundName) {
    return std::dynamic_pointer_cast<Sound>(Data::get()->resourceMap.get(soundName));
}

void Script::playSound(const std::shared_ptr<Sound>& clip) {
    startOnFreeChannel(clip, false);
}

void Script::loopSound(const std::shared_ptr<Sound>& clip) {
    startOnFreeChannel(clip, true);
}

void Script::playSoundOnChannel(const std::shared_ptr<Sound>& clip, int channelNum) {
    startOnChannel(clip, channelNum, false);
}

void Script::loopSoundOnChannel(const std::shared_ptr<Sound>& clip, int channelNum) {
    startOnChannel(clip, channelNum, true);
}

void Script::stopSoundOnChannel(int channelNum) {
    if (SoundChannel* channel = channelAt(channelNum)) {
        channel->stopSound();
    }
}

void Script::pauseSoundOnChannel(int channelNum) {
    if (SoundChannel* channel = channelAt(channelNum)) {
        channel->setPause(true);
    }
}

void Script::resumeSoundOnChannel(int channelNum) {
    if (SoundChannel* channel = channelAt(channelNum)) {
        channel->setPause(false);
    }
}

void Script::setPositionForChannel(int channelNum, int position) {
    SoundChannel* channel = channelAt(channelNum);
    if (!channel || !channel->currentClip) {
        return;
    }
    // A paused channel only has its stored position changed and stays paused;
    // getPositionForChannel reads that same field back.
    if (channel->paused) {
        channel->position = position;
        return;
    }
    // Seeking restarts the sound at the new position, so volume and panning are read beforehand
    // and put back afterwards. The looping flag picks the call, so a loop stays a loop.
    const double volume = channel->volume;
    const double panning = channel->panning;
    channel->looping ? channel->loopSound(channel->currentSound, position)
                     : channel->playSound(channel->currentSound, position);
    channel->setVolume(volume);
    channel->setPanning(panning);
}

double Script::getPositionForChannel(int channelNum) {
    SoundChannel* channel = channelAt(channelNum);
    if (!channel || !channel->currentClip) {
        return 0;
    }
    // While paused the stored position is the valid one; otherwise the running clip is asked.
    return channel->paused ? channel->position : channel->currentClip->position();
}

double Script::getSoundLengthForChannel(int channelNum) {
    SoundChannel* channel = channelAt(channelNum);
    if (!channel || !channel->currentSource) {
        return 0;
    }
    // The fraction is cut off, not rounded: 1234.7 gives 1234.
    return std::trunc(channel->currentSource->length());
}

double Script::getSoundLength(const std::shared_ptr<Sound>& clip) {
    if (!clip || !clip->src) {
        return 0;
    }
    return std::trunc(clip->src->length());
}

void Script::setVolumeForChannel(double volume, int channelNum) {
    if (SoundChannel* channel = channelAt(channelNum)) {
        channel->setVolume(volume);
    }
}

void Script::setPanningForChannel(double pan, int channelNum) {
    if (SoundChannel* channel = channelAt(channelNum)) {
        channel->setPanning(pan);
    }
}

void Script::stopAllSounds() {
    forAllChannels([](SoundChannel& channel) { channel.stopSound(); });
}

void Script::setVolumeForAllSounds(double volume) {
    SoundChannel::masterVolume = volume;
    // Each channel is given its own volume again, unchanged, so that it is applied with the new
    // masterVolume; that must therefore be set first.
    forAllChannels([](SoundChannel& channel) { channel.setVolume(channel.volume); });
}

void Script::fadeInSoundOnChannel(int channelNum, double time) {
    if (SoundChannel* channel = channelAt(channelNum)) {
        channel->fadeInSound(time);
    }
}

void Script::fadeOutSoundOnChannel(int channelNum, double time) {
    if (SoundChannel* channel = channelAt(channelNum)) {
        channel->fadeOutSound(time);
    }
}

void Script::fadeSoundOnChannel(int channelNum, double time, double volume) {
    if (SoundChannel* channel = channelAt(channelNum)) {
        // The target volume is a percentage here: 50 is passed on as 0.5.
        channel->fadeSound(time, volume / 100);
    }
}

void Script::fadeInForAllSounds(double time) {
    forAllChannels([time](SoundChannel& channel) { channel.fadeInSound(time); });
}

void Script::fadeOutForAllSounds(double time) {
    forAllChannels([time](SoundChannel& channel) { channel.fadeOutSound(time); });
}

void Script::fadeForAllSounds(double time, double volume) {
    forAllChannels([time, volume](SoundChannel& channel) { channel.fadeSound(time, volume / 100); });
}

} // namespace com::vantrel::behavior
