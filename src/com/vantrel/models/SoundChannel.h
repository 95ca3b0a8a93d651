#pragma once

#include "platform/media/SoundTransform.h"

#include <functional>
#include <memory>

namespace platform::events {
class Event;
}
namespace platform::media {
class Sound;
class SoundChannel;
} // namespace platform::media
namespace com::vantrel {
class Engine;
}
namespace com::vantrel::utils::motion {
class TweenFloat;
}

namespace com::vantrel::models {

class Sound;

// One of the engine's 32 sound channels: one sound at a time, once or looped, with its own volume,
// panning, pause and fade. The channel is free while it has no clip.
class SoundChannel {
public:
    SoundChannel(Engine* owner, int number);
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // A null sound only stops what plays and returns the stopped clip.
    std::shared_ptr<platform::media::SoundChannel> playSound(const std::shared_ptr<Sound>& sound,
                                                             double position = 0);
    std::shared_ptr<platform::media::SoundChannel> loopSound(const std::shared_ptr<Sound>& sound,
                                                             double position = 0);
    void setPause(bool pause);
    // Frees the channel without telling anyone; currentSound and looping stay.
    void stopSound();
    void setVolume(double value);
    void setPanning(double value);
    // Seconds; each fade starts from the volume last applied, master volume included.
    void fadeInSound(double seconds);
    void fadeOutSound(double seconds);
    void fadeSound(double seconds, double target);

    // Completion handlers of a clip that ended by itself.
    void looped();
    void stopped();
    void tweenUpdated();

    static void resetStatics();

    std::shared_ptr<platform::media::Sound> currentSource;
    // The playing or paused playback; null while the channel is free.
    std::shared_ptr<platform::media::SoundChannel> currentClip;
    std::shared_ptr<Sound> currentSound;
    double volume = 1;
    double panning = 0;
    int channelNum;
    bool looping = false;
    bool paused = false;
    // Milliseconds: where a resume starts.
    double position = 0;
    Engine* engine;
    platform::media::SoundTransform transform;
    std::shared_ptr<utils::motion::TweenFloat> tweenVolume;

    static double masterVolume;
    static bool muted;

private:
    using Handler = std::shared_ptr<std::function<void(platform::events::Event&)>>;

    std::shared_ptr<platform::media::SoundChannel> start(const std::shared_ptr<Sound>& sound, double position,
                                                         bool loop);
    // Forgets the recorded clip and its completion listeners; the channel is free.
    void releaseClip();
    void applyTransform();
    void fade(double seconds, double target);

    Handler m_looped;
    Handler m_stopped;
};

} // namespace com::vantrel::models
