#pragma once

#include "com/vantrel/models/Resource.h"

#include <memory>
#include <string>

namespace platform::media {
class Sound;
class SoundChannel;
} // namespace platform::media

namespace com::vantrel::models {

// A sound resource: an effect loaded whole with its atlas, or music streamed from its file on first play.
class Sound : public Resource {
public:
    // The type text is not kept: the extension is always "ogg".
    Sound(int ID, std::string name, bool streaming, bool looping, double panning, double volume,
          const std::string& type, int atlasID);

    void loadGraphics() override;
    void unloadGraphics() override;

    std::shared_ptr<platform::media::Sound> getStreamingSource() const;
    // Once from the position in ms; null (with a trace) when the sound is not loaded or cannot play.
    std::shared_ptr<platform::media::SoundChannel> play(int channelNum, double position = 0);
    std::shared_ptr<platform::media::SoundChannel> loop(int channelNum, double position = 0);
    // Stops every engine channel that plays this sound's data.
    void stopInstances();

    bool streaming;
    bool looping;
    double panning;
    // Overwritten by every channel start with the volume applied to it.
    double volume;
    std::string ext = "ogg";
    std::shared_ptr<platform::media::Sound> src;

private:
    std::shared_ptr<platform::media::SoundChannel> start(int loops, double position);
};

} // namespace com::vantrel::models
