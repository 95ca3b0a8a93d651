#include "platform/media/Sound.h"

#include "platform/media/Mixer.h"
#include "platform/media/MixerDetail.h"
#include "platform/media/SoundChannel.h"
#include "runtime/Bytes.h"
#include "runtime/Trace.h"

#include <SDL.h>
#include <algorithm>

namespace platform::media {

std::shared_ptr<Sound> Sound::fromBytes(const runtime::Bytes& bytes, const std::string& name) {
    if (!Mixer::open())
        return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), bytes.length());
    // The mixer leaves the stream open when the bytes do not decode, so it is closed here: a chunk is
    // decoded whole and needs the stream no longer.
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
    if (source)
        SDL_RWclose(source);
    if (!chunk) {
        runtime::trace("sound '" + name + "': cannot decode: " + Mix_GetError());
        return nullptr;
    }
    auto data = std::make_shared<detail::SoundData>();
    data->name = name;
    data->chunk.reset(chunk);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    double frames = double(chunk->alen) / std::max(1, channels * int(SDL_AUDIO_BITSIZE(format) / 8));
    data->lengthMs = frequency > 0 ? frames * 1000.0 / frequency : 0;
    return std::make_shared<Sound>(std::move(data));
}

std::shared_ptr<Sound> Sound::fromFile(const std::string& path) {
    auto bytes = runtime::Bytes::fromFile(path);
    if (!bytes) {
        runtime::trace("sound '" + path + "': cannot read the file");
        return nullptr;
    }
    return fromBytes(*bytes, path);
}

std::shared_ptr<Sound> Sound::openStream(const std::string& path) {
    if (!Mixer::open())
        return nullptr;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        runtime::trace("music '" + path + "': cannot open: " + Mix_GetError());
        return nullptr;
    }
    auto data = std::make_shared<detail::SoundData>();
    data->name = path;
    data->music.reset(music);
    double seconds = Mix_MusicDuration(music);
    data->lengthMs = seconds > 0 ? seconds * 1000.0 : 0;
    return std::make_shared<Sound>(std::move(data));
}

Sound::Sound(std::shared_ptr<detail::SoundData> data) : m_data(std::move(data)) {}

Sound::~Sound() = default;

double Sound::length() const {
    return m_data->lengthMs;
}

bool Sound::streaming() const {
    return m_data->streaming();
}

bool Sound::closed() const {
    return m_data->closed;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops,
                                          const std::optional<SoundTransform>& transform) {
    if (m_data->closed)
        return nullptr;
    auto clip = std::make_shared<detail::Clip>();
    clip->data = m_data;
    clip->startMs = std::max(0.0, startMs);
    clip->loops = std::max(0, loops);
    clip->transform = transform.value_or(SoundTransform());
    if (!detail::startClip(clip))
        return nullptr;
    auto channel = std::make_shared<SoundChannel>(clip);
    clip->owner = channel;
    std::erase_if(m_clips, [](const std::weak_ptr<detail::Clip>& c) { return c.expired(); });
    m_clips.push_back(clip);
    return channel;
}

void Sound::close() {
    if (m_data->closed)
        return;
    for (const auto& weak : m_clips)
        if (auto clip = weak.lock())
            detail::stopClip(*clip);
    m_clips.clear();
    m_data->closed = true;
    m_data->chunk.reset();
    m_data->music.reset();
}

} // namespace platform::media
