#pragma once

#include <memory>

namespace platform::media {
class SoundChannel;
}

namespace com::vantrel {
class Engine;
}

namespace com::vantrel::models {

class Sound;

// One of the engine's 32 sound channels; playback, loops and fades come with the sound classes.
class SoundChannel {
public:
    SoundChannel(Engine* owner, int number) : engine(owner), channelNum(number) {}

    static void resetStatics() {}

    Engine* engine;
    int channelNum;
    // The sound resource last played on the channel, or null.
    std::shared_ptr<Sound> currentSound;
    // The platform playback, or null once the sound has finished.
    std::shared_ptr<platform::media::SoundChannel> currentClip;
};

} // namespace com::vantrel::models
