#pragma once
// Internal to media: the state that Sound, SoundChannel and Mixer share. Included from .cpp files only.

#include "platform/media/SoundTransform.h"

#include <SDL_mixer.h>
#include <memory>
#include <string>

namespace platform::media {
class SoundChannel;
}

namespace platform::media::detail {

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

// The decoded effect or the opened stream; clips share it so it outlives a playing clip.
struct SoundData {
    std::string name;
    ChunkPtr chunk; // effects
    MusicPtr music; // streams
    double lengthMs = 0;
    bool closed = false;

    bool streaming() const { return music != nullptr; }
};

// One start of a sound. The mixer channel it holds is never an engine channel number.
struct Clip {
    std::shared_ptr<SoundData> data;
    std::weak_ptr<SoundChannel> owner;
    SoundTransform transform;
    double startMs = 0;
    int loops = 0;
    double startedAtMs = 0;
    int mixerChannel = -1; // -1 for the one music stream
    unsigned generation = 0;
    bool stopped = false;
    bool ended = false;
    ChunkPtr offsetChunk; // the tail of `data->chunk` when starting past 0

    // Ms from the start position to the end of one pass.
    double passMs() const { return data->lengthMs - startMs; }
};

// Takes a mixer channel and starts the clip; false when nothing can play.
bool startClip(const std::shared_ptr<Clip>& clip);
// No completion follows; stopping twice does nothing.
void stopClip(Clip& clip);
void applyTransform(Clip& clip);
double clipPosition(const Clip& clip);

} // namespace platform::media::detail
