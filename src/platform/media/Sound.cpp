#include "platform/media/Sound.h"

#include "platform/events/Event.h"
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
    // A channel and clip that only this sound still holds start again in place: an effect played over and
    // over allocates nothing once it has enough of them.
    auto spare = std::find_if(m_channels.begin(), m_channels.end(), [](const std::shared_ptr<SoundChannel>& c) {
        return c.use_count() == 1 && c->m_clip.use_count() == 1 && !c->hasEventListener(events::Event::SOUND_COMPLETE);
    });
    std::shared_ptr<SoundChannel> channel;
    if (spare != m_channels.end()) {
        channel = *spare;
        *channel->m_clip = detail::Clip();
    } else {
        channel = std::make_shared<SoundChannel>(std::make_shared<detail::Clip>());
    }
    const std::shared_ptr<detail::Clip>& clip = channel->m_clip;
    clip->data = m_data;
    clip->owner = channel;
    clip->startMs = std::max(0.0, startMs);
    clip->loops = std::max(0, loops);
    clip->transform = transform.value_or(SoundTransform());
    if (!detail::startClip(clip))
        return nullptr;
    if (spare == m_channels.end())
        m_channels.push_back(channel);
    return channel;
}

void Sound::close() {
    if (m_data->closed)
        return;
    for (const auto& channel : m_channels)
        detail::stopClip(*channel->m_clip);
    m_channels.clear();
    m_data->closed = true;
    m_data->chunk.reset();
    m_data->music.reset();
}

} // namespace platform::media
