/*
 * Runs one platform playback at a time for a channel. playSound and loopSound meet in start, which
 * stops the old clip, asks the Sound for a new one, applies volume and panning and listens for its
 * end. At that end looped starts the sound again from 0, while stopped passes the channel number
 * to the engine. Volume, panning and fade changes are written to transform and pushed to the clip,
 * so a clip resumed by setPause takes up the latest values.
 */
#include "com/vantrel/models/SoundChannel.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "platform/events/Event.h"
#include "platform/media/SoundChannel.h"

namespace com::vantrel::models {

using platform::events::Event;

// Multiplied in at a start, in setVolume and at each fade step; assigning it does not by itself
// change a clip that is playing.
double SoundChannel::masterVolume = 1;
bool SoundChannel::muted = false;

// The handlers are kept as shared objects so that the same one can be handed to both
// addEventListener and removeEventListener. They and the tween callback capture this, so the
// destructor has to detach them.
SoundChannel::SoundChannel(Engine* owner, int number)
    : channelNum(number), engine(owner), tweenVolume(std::make_shared<utils::motion::TweenFloat>()),
      m_looped(std::make_shared<std::function<void(Event&)>>([this](Event&) { looped(); })),
      m_stopped(std::make_shared<std::function<void(Event&)>>([this](Event&) { stopped(); })) {
    tweenVolume->doOnUpdate([this] { tweenUpdated(); });
}

SoundChannel::~SoundChannel() {
    // The tween and the clip are shared and may outlive the channel; a callback left on either
    // would reach a destroyed object. The clip is detached here, not stopped.
    tweenVolume->doOnUpdate({});
    if (currentClip) {
        currentClip->removeEventListener(Event::SOUND_COMPLETE, m_looped);
        currentClip->removeEventListener(Event::SOUND_COMPLETE, m_stopped);
    }
}

void SoundChannel::resetStatics() {
    masterVolume = 1;
    muted = false;
}

std::shared_ptr<platform::media::SoundChannel> SoundChannel::playSound(const std::shared_ptr<Sound>& sound,
                                                                       double at) {
    return start(sound, at, false);
}

std::shared_ptr<platform::media::SoundChannel> SoundChannel::loopSound(const std::shared_ptr<Sound>& sound,
                                                                       double at) {
    return start(sound, at, true);
}

std::shared_ptr<platform::media::SoundChannel> SoundChannel::start(const std::shared_ptr<Sound>& sound,
                                                                   double at, bool loop) {
    if (currentClip) {
        currentClip->stop();
        // A loop clears it too: a pause left set would start a second playback on resume.
        paused = false;
    }
    if (sound) {
        // A volume of 0.5 under a master volume of 0.8 gives 0.4. The Sound is shared, so the
        // latest start on any channel sets this value.
        sound->volume = volume * masterVolume;
        currentSound = sound;
        // A loop also plays just once here: its completion event brings looped, which starts the
        // next round.
        auto clip = sound->play(channelNum, at);
        // The stopped clip goes either way: kept, it would hold the channel busy until a stop.
        releaseClip();
        if (!clip) {
            currentSound = nullptr;
            return nullptr;
        }
        currentClip = std::move(clip);
        // A new clip plays: a pause left from a failed resume must not start a second playback.
        paused = false;
        // transform outlives the clip, which lets setPause give a resumed clip the same volume and
        // panning.
        transform.volume = volume * masterVolume;
        currentClip->setSoundTransform(transform);
        transform.pan = panning;
        currentClip->setSoundTransform(transform);
        currentClip->addEventListener(Event::SOUND_COMPLETE, loop ? m_looped : m_stopped);
        // Read after play, because a streamed sound gets its src during its first start.
        currentSource = sound->src;
    }
    looping = loop;
    return currentClip;
}

void SoundChannel::looped() {
    if (currentClip) {
        currentClip->removeEventListener(Event::SOUND_COMPLETE, m_looped);
    }
    // Each round passes through start, so it picks up the current volume, master volume and
    // panning.
    loopSound(currentSound, 0);
}

void SoundChannel::stopped() {
    if (currentClip) {
        currentClip->removeEventListener(Event::SOUND_COMPLETE, m_stopped);
    }
    // With an engine the clip stays recorded here and the engine is told; without one the channel
    // frees itself.
    if (engine) {
        engine->soundFinished(channelNum);
    } else {
        currentClip = nullptr;
    }
}

void SoundChannel::setPause(bool pause) {
    if (!currentClip) {
        return;
    }
    if (pause) {
        // Taken off first, so that a completion of the paused clip cannot start the next round.
        currentClip->removeEventListener(Event::SOUND_COMPLETE, m_looped);
        // A second pause keeps the first one's position: the stopped clip would report 0.
        if (!paused) {
            position = currentClip->position();
        }
        currentClip->stop();
        paused = true;
        return;
    }
    // Without the paused check, resuming a channel that already plays would start a second
    // playback.
    if (!currentSource || !paused || !currentSound) {
        return;
    }
    // Resuming means a new playback from the saved position: paused at 1500 ms, it starts at 1500.
    // A loop's later rounds start at 0 again.
    auto clip = currentSound->play(channelNum, position);
    releaseClip();
    if (!clip) {
        // The channel is free; the pause stays, with nothing to resume until a new start.
        return;
    }
    currentClip = std::move(clip);
    // Includes volume and panning set during the pause, since the paused clip stays recorded and
    // the setters still update transform.
    currentClip->setSoundTransform(transform);
    // A looped sound goes on looping without reporting an end, as it did before the pause.
    currentClip->addEventListener(Event::SOUND_COMPLETE, looping ? m_looped : m_stopped);
    paused = false;
}

// Removes both handlers, whichever was registered. It does not stop the clip, so a caller must do
// that before the reference is gone.
void SoundChannel::releaseClip() {
    if (currentClip) {
        currentClip->removeEventListener(Event::SOUND_COMPLETE, m_looped);
        currentClip->removeEventListener(Event::SOUND_COMPLETE, m_stopped);
        currentClip = nullptr;
    }
}

void SoundChannel::stopSound() {
    if (!currentClip) {
        return;
    }
    currentClip->stop();
    position = 0;
    paused = false;
    releaseClip();
    // Sound::stopInstances matches on this, so a freed channel no longer counts as playing the
    // sound.
    currentSource = nullptr;
}

void SoundChannel::applyTransform() {
    if (currentClip) {
        currentClip->setSoundTransform(transform);
    }
}

// Without a clip the value is just stored, and the next start multiplies it by the master volume.
void SoundChannel::setVolume(double value) {
    volume = value;
    if (currentClip) {
        transform.volume = value * masterVolume;
        applyTransform();
    }
}

void SoundChannel::setPanning(double value) {
    panning = value;
    if (currentClip) {
        transform.pan = value;
        applyTransform();
    }
}

void SoundChannel::fadeInSound(double seconds) {
    fade(seconds, 1);
}

void SoundChannel::fadeOutSound(double seconds) {
    fade(seconds, 0);
}

void SoundChannel::fadeSound(double seconds, double target) {
    fade(seconds, target);
}

void SoundChannel::fade(double seconds, double target) {
    if (!currentClip) {
        return;
    }
    // The duration is passed as whole milliseconds: 1.5 seconds becomes 1500.
    tweenVolume->tween(transform.volume, target, utils::motion::Easing::linear,
                       static_cast<int>(seconds * 1000));
}

void SoundChannel::tweenUpdated() {
    // The level reached stays as the channel's volume: after a fade to 0, the next sound starts
    // silent until the volume is raised.
    volume = tweenVolume->value();
    if (currentClip) {
        transform.volume = volume * masterVolume;
        applyTransform();
    }
}

} // namespace com::vantrel::models
