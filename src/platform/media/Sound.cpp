#include "platform/media/Sound.h"

#include "platform/events/Event.h"
#include "platform/media/Mixer.h"
#include "platform/media/MixerDetail.h"
#include "platform/media/SoundChannel.h"
#include "runtime/Bytes.h"
#include "runtime/Trace.h"

#include <SDL.h>
#include <algorithm>
#include <vector>

namespace platform::media {

namespace {

// Every channel a sound started, kept for reuse by any sound: the effects of a busy scene overlap each
// other as much as themselves, so the channels they need at once are far fewer than each effect's own
// peak. Main thread only, as the mixer's completions are. Never destroyed: sounds held by other statics
// still look here when they go at exit.
std::vector<std::shared_ptr<SoundChannel>>& keptChannels() {
    static auto& channels = *new std::vector<std::shared_ptr<SoundChannel>>();
    return channels;
}

} // namespace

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
    const runtime::Bytes::WholeFile read = runtime::Bytes::readWhole(path);
    if (!read.bytes) {
        runtime::trace(read.refused.empty() ? "sound '" + path + "': cannot read the file"
                                            : "sound " + read.refused);
        return nullptr;
    }
    return fromBytes(*read.bytes, path);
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

// Its channels that nobody holds let go of its data; the ones nobody hears stay for other sounds.
Sound::~Sound() {
    auto& kept = keptChannels();
    // Nothing held elsewhere is emptied under its holder: a channel a script holds stays as it is, one whose
    // clip another holds or that is listened to is let go of.
    std::erase_if(kept, [this](std::shared_ptr<SoundChannel>& channel) {
        if (channel.use_count() != 1 || channel->m_clip->data != m_data) {
            return false;
        }
        if (channel->m_clip.use_count() != 1 || channel->hasEventListener(events::Event::SOUND_COMPLETE)) {
            return true;
        }
        *channel->m_clip = detail::Clip();
        return false;
    });
}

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
    // A kept channel and clip that nobody else holds or hears start again in place, one of this sound's
    // first: effects played over and over allocate nothing once there are enough of them.
    auto& kept = keptChannels();
    const auto isSpare = [](const std::shared_ptr<SoundChannel>& c) {
        return c.use_count() == 1 && c->m_clip.use_count() == 1 &&
               !c->hasEventListener(events::Event::SOUND_COMPLETE);
    };
    auto spare = std::find_if(kept.begin(), kept.end(), [&](const std::shared_ptr<SoundChannel>& c) {
        return c->m_clip->data == m_data && isSpare(c);
    });
    if (spare == kept.end()) {
        spare = std::find_if(kept.begin(), kept.end(), isSpare);
    }
    std::shared_ptr<SoundChannel> channel;
    if (spare != kept.end()) {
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
    if (spare == kept.end())
        kept.push_back(channel);
    return channel;
}

void Sound::close() {
    if (m_data->closed)
        return;
    for (const auto& channel : keptChannels())
        if (channel->m_clip->data == m_data)
            detail::stopClip(*channel->m_clip);
    m_data->closed = true;
    m_data->chunk.reset();
    m_data->music.reset();
}

} // namespace platform::media
