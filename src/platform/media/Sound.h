#pragma once

#include "platform/media/SoundTransform.h"

#include <memory>
#include <optional>
#include <string>

namespace runtime {
class Bytes;
}

namespace platform::media {

class SoundChannel;
namespace detail {
struct SoundData;
struct Clip;
} // namespace detail

// An Ogg Vorbis sound: an effect decoded whole, or music streamed from its file.
class Sound : public std::enable_shared_from_this<Sound> {
public:
    // An effect decoded whole; null (with a trace line) when the bytes are not a sound.
    static std::shared_ptr<Sound> fromBytes(const runtime::Bytes& bytes, const std::string& name = "sound");
    static std::shared_ptr<Sound> fromFile(const std::string& path);
    // Music, read from its file while it plays; null when it cannot be opened.
    static std::shared_ptr<Sound> openStream(const std::string& path);

    explicit Sound(std::shared_ptr<detail::SoundData> data);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // In ms, exact from the sample count (effects) or the stream's duration.
    double length() const;
    bool streaming() const;
    bool closed() const;

    // Starts at once from startMs; `loops` more passes follow the first. Null when nothing can play:
    // no audio device, no free mixer channel, or a closed sound.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0,
                                       const std::optional<SoundTransform>& transform = std::nullopt);
    // Stops this sound's clips without completion events and frees the sound.
    void close();

private:
    std::shared_ptr<detail::SoundData> m_data;
};

} // namespace platform::media
