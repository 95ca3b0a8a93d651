#include "platform/media/Mixer.h"

#include "platform/events/Event.h"
#include "platform/media/MixerDetail.h"
#include "platform/media/SoundChannel.h"
#include "platform/system/FrameHooks.h"
#include "platform/system/System.h"
#include "runtime/Trace.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace platform::media {
namespace {

using detail::Clip;

constexpr int musicSlot = -1;

// A clip that ended by itself, as SDL_mixer's callbacks report it from the audio thread.
struct Ending {
    int slot;
    unsigned generation;
};

// How clips reach the speakers: SDL_mixer, or nothing at all on the virtual clock.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool start(Clip& clip) = 0;
    virtual void stop(Clip& clip) = 0;
    virtual void apply(Clip& clip) = 0;
    // Adds the clips that the clock has carried past their end.
    virtual void collectEndings(std::vector<Ending>& endings) = 0;
};

// The mix is summed in floating point, where nothing clips, and brought under full scale here before the
// device's format can clip it. A limiter that looks 1.5 ms ahead: the gain a frame needs is the lowest that
// any frame of the window ahead asks for, eased in over that window so that it has no step to click, and
// let back up over the release. Audio thread only, once set up.
struct Limiter {
    static constexpr float ceiling = 0.97f;
    static constexpr double releaseSeconds = 0.15;
    static constexpr int lookahead = 64;
    static constexpr int maxChannels = 8;

    std::array<float, lookahead * maxChannels> delay{};
    std::array<float, lookahead> needed{};   // the gain each frame of the window asks for
    std::array<float, lookahead> released{}; // the gains being averaged
    double releasedSum = lookahead;
    float gain = 1;
    float recovery = 0;
    int channels = 2;
    int at = 0;
    long sinceNeeded = lookahead; // frames since one asked for less than 1

    void reset(int frequency, int channelCount) {
        delay.fill(0);
        needed.fill(1);
        released.fill(1);
        releasedSum = lookahead;
        gain = 1;
        recovery = static_cast<float>(1 - std::exp(-1.0 / (releaseSeconds * std::max(1, frequency))));
        channels = std::clamp(channelCount, 1, maxChannels);
        at = 0;
        sinceNeeded = lookahead;
    }

    void process(float* samples, std::size_t count) {
        for (float* frame = samples; frame + channels <= samples + count; frame += channels) {
            float peak = 0;
            for (int c = 0; c < channels; ++c)
                peak = std::max(peak, std::fabs(frame[c]));
            needed[at] = peak > ceiling ? ceiling / peak : 1;
            sinceNeeded = needed[at] < 1 ? 0 : sinceNeeded + 1;
            float lowest = 1;
            if (sinceNeeded < lookahead)
                lowest = *std::min_element(needed.begin(), needed.end());
            gain = std::min(lowest, gain + (1 - gain) * recovery);
            releasedSum += gain - released[at];
            released[at] = gain;
            // Every gain averaged here saw the frame that leaves now in its window, so none exceeds its need.
            const float applied = static_cast<float>(releasedSum / lookahead);
            float* held = delay.data() + static_cast<std::ptrdiff_t>(at) * channels;
            const int oldest = (at + 1) % lookahead;
            const float* leaving = delay.data() + static_cast<std::ptrdiff_t>(oldest) * channels;
            for (int c = 0; c < channels; ++c) {
                held[c] = frame[c];
                frame[c] = leaving[c] * applied;
            }
            at = oldest;
        }
    }
};

void SDLCALL limitMix(void* limiter, Uint8* stream, int bytes) {
    static_cast<Limiter*>(limiter)->process(reinterpret_cast<float*>(stream),
                                            static_cast<std::size_t>(bytes) / sizeof(float));
}

struct State {
    bool open = false;
    bool hasDevice = false;
    bool ownsAudioSubsystem = false;
    std::optional<bool> clockDrivenOverride;
    bool backendClockDriven = false;
    bool loggedNoDevice = false;
    int frequency = 44100;
    int frameBytes = 4;
    std::function<double()> clock;
    std::unique_ptr<Backend> backend;
    // Set up before the post-mix hook that uses it is installed.
    Limiter limiter;

    std::array<std::shared_ptr<Clip>, Mixer::mixerChannels> slots;
    std::shared_ptr<Clip> music;
    // Written by the main thread before each start, read by the audio thread's callbacks.
    std::array<std::atomic<unsigned>, Mixer::mixerChannels> generations{};
    std::atomic<unsigned> musicGeneration{0};

    std::mutex queueMutex;
    std::vector<Ending> queue;                        // guarded by queueMutex
    std::deque<std::weak_ptr<SoundChannel>> toNotify; // main thread only
    std::vector<Ending> endings;                      // main thread only, kept for its room
};

// Never destroyed: clips and sounds may be released after SDL has shut down at exit.
State& state() {
    static State& s = *new State;
    return s;
}

std::shared_ptr<Clip>& slotOf(int slot) {
    return slot == musicSlot ? state().music : state().slots[static_cast<std::size_t>(slot)];
}

void SDLCALL channelFinished(int channel) {
    State& s = state();
    if (channel < 0 || channel >= Mixer::mixerChannels)
        return;
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back({channel, s.generations[static_cast<std::size_t>(channel)].load()});
}

void SDLCALL musicFinished() {
    State& s = state();
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back({musicSlot, s.musicGeneration.load()});
}

int mixVolume(double volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

class MixerBackend : public Backend {
public:
    bool start(Clip& clip) override {
        if (clip.mixerChannel == musicSlot)
            return startMusic(clip);
        Mix_Chunk* chunk = clip.data->chunk.get();
        if (clip.startMs > 0) {
            Uint32 frames = static_cast<Uint32>(std::llround(clip.startMs * state().frequency / 1000.0));
            Uint32 offset = std::min(chunk->alen, frames * static_cast<Uint32>(state().frameBytes));
            if (offset >= chunk->alen)
                return endAtOnce(clip);
            clip.offsetChunk.reset(Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset));
            if (!clip.offsetChunk)
                return fail(clip);
            chunk = clip.offsetChunk.get();
        }
        if (Mix_PlayChannel(clip.mixerChannel, chunk, clip.loops) < 0)
            return fail(clip);
        return true;
    }

    void stop(Clip& clip) override {
        if (clip.mixerChannel == musicSlot)
            Mix_HaltMusic();
        else
            Mix_HaltChannel(clip.mixerChannel);
        clip.offsetChunk.reset();
    }

    void apply(Clip& clip) override {
        if (clip.mixerChannel == musicSlot) {
            // Music pan stays centred.
            Mix_VolumeMusic(mixVolume(clip.transform.volume));
            return;
        }
        double pan = std::clamp(clip.transform.pan, -1.0, 1.0);
        auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1 - pan)));
        auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1 + pan)));
        Mix_Volume(clip.mixerChannel, mixVolume(clip.transform.volume));
        Mix_SetPanning(clip.mixerChannel, left, right);
    }

    void collectEndings(std::vector<Ending>&) override {}

private:
    bool startMusic(Clip& clip) {
        // SDL_mixer counts plays, not repeats; 0 and 1 both play once.
        int plays = clip.loops == 0 ? 0 : (clip.loops >= INT32_MAX - 1 ? -1 : clip.loops + 1);
        if (Mix_PlayMusic(clip.data->music.get(), plays) != 0)
            return fail(clip);
        if (clip.startMs > 0 && Mix_SetMusicPosition(clip.startMs / 1000.0) != 0)
            runtime::trace("sound '" + clip.data->name + "': cannot seek: " + SDL_GetError());
        return true;
    }

    // A start at or past the end: the clip has nothing to play and ends by itself.
    bool endAtOnce(Clip& clip) {
        std::lock_guard lock(state().queueMutex);
        state().queue.push_back({clip.mixerChannel, clip.generation});
        return true;
    }

    bool fail(Clip& clip) {
        runtime::trace("sound '" + clip.data->name + "': cannot play: " + SDL_GetError());
        clip.offsetChunk.reset();
        return false;
    }
};

class ClockBackend : public Backend {
public:
    bool start(Clip&) override { return true; }
    void stop(Clip&) override {}
    void apply(Clip&) override {}

    void collectEndings(std::vector<Ending>& endings) override {
        double now = Mixer::now();
        std::vector<Due>& due = m_due;
        due.clear();
        auto check = [&](const std::shared_ptr<Clip>& clip, int slot) {
            if (!clip || clip->stopped || clip->ended || clip->loops < 0)
                return;
            double end = clip->startedAtMs + std::max(0.0, clip->passMs()) * (clip->loops + 1.0);
            if (now >= end)
                due.push_back({end, {slot, clip->generation}});
        };
        for (int i = 0; i < Mixer::mixerChannels; ++i)
            check(state().slots[static_cast<std::size_t>(i)], i);
        check(state().music, musicSlot);
        // Earlier ends first, so that the order does not depend on the channels taken. A stable insertion
        // sort: the list is a few clips long, and a stable_sort's buffer would be an allocation a frame.
        for (std::size_t i = 1; i < due.size(); ++i) {
            for (std::size_t j = i; j > 0 && due[j].at < due[j - 1].at; --j) {
                std::swap(due[j], due[j - 1]);
            }
        }
        for (const Due& d : due)
            endings.push_back(d.ending);
    }

private:
    struct Due {
        double at;
        Ending ending;
    };
    // Kept between frames for its room.
    std::vector<Due> m_due;
};

std::unique_ptr<Backend> makeBackend(bool clockDriven) {
    if (clockDriven)
        return std::make_unique<ClockBackend>();
    return std::make_unique<MixerBackend>();
}

// Float samples: sounds that play together add up past full scale without clipping, for the limiter.
bool openDevice() {
    return Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) == 0;
}

// Sounds must still load without a device, so decoding runs on SDL's silent driver.
bool openSilentStandIn() {
    State& s = state();
    if (s.ownsAudioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.ownsAudioSubsystem = false;
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool ok = false;
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        ok = SDL_AudioInit("dummy") == 0; // the application's audio: switch its driver
    } else {
        ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        s.ownsAudioSubsystem = ok;
    }
    // A later open tries the real device again.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return ok && openDevice();
}

void stopAll() {
    State& s = state();
    for (auto& clip : s.slots)
        if (clip)
            detail::stopClip(*clip);
    if (s.music)
        detail::stopClip(*s.music);
    std::lock_guard lock(s.queueMutex);
    s.queue.clear();
}

// The clock may switch between real and virtual at any time; clips of the old mode end silently.
void followMode() {
    State& s = state();
    bool wanted = Mixer::clockDriven();
    if (!s.open || wanted == s.backendClockDriven)
        return;
    stopAll();
    s.toNotify.clear();
    s.backendClockDriven = wanted;
    s.backend = makeBackend(wanted);
}

} // namespace

void Mixer::install(system::FrameHooks& hooks) {
    hooks.setSoundCompletionHook(&Mixer::deliverCompletions);
}

bool Mixer::open() {
    State& s = state();
    if (s.open && SDL_WasInit(SDL_INIT_AUDIO))
        return true;
    if (s.open) {
        // SDL was shut down under the mixer (an application ended): start again from nothing.
        close();
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO))
        s.ownsAudioSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        runtime::trace(std::string("sound: no Ogg Vorbis decoder: ") + Mix_GetError());
    s.hasDevice = SDL_WasInit(SDL_INIT_AUDIO) && openDevice();
    if (!s.hasDevice) {
        runtime::trace(std::string("sound: no audio device (") + SDL_GetError() +
                       "): sounds load but do not play");
        if (!openSilentStandIn()) {
            runtime::trace(std::string("sound: cannot decode sounds: ") + SDL_GetError());
            return false;
        }
    }
    Mix_AllocateChannels(mixerChannels);
    Mix_ChannelFinished(channelFinished);
    Mix_HookMusicFinished(musicFinished);
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&s.frequency, &format, &channels);
    s.frameBytes = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
    s.limiter.reset(s.frequency, channels);
    Mix_SetPostMix(format == AUDIO_F32SYS ? limitMix : nullptr, &s.limiter);
    s.backendClockDriven = Mixer::clockDriven();
    s.backend = makeBackend(s.backendClockDriven);
    s.open = true;
    s.loggedNoDevice = false;
    return true;
}

void Mixer::close() {
    State& s = state();
    if (!s.open)
        return;
    stopAll();
    s.toNotify.clear();
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    if (s.ownsAudioSubsystem && SDL_WasInit(SDL_INIT_AUDIO))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.ownsAudioSubsystem = false;
    s.open = false;
    s.hasDevice = false;
}

bool Mixer::isOpen() {
    return state().open;
}

bool Mixer::hasDevice() {
    return state().hasDevice;
}

void Mixer::setClockDriven(std::optional<bool> on) {
    state().clockDrivenOverride = on;
    followMode();
}

bool Mixer::clockDriven() {
    const State& s = state();
    return s.clockDrivenOverride.value_or(system::System::usingVirtualClock());
}

void Mixer::setClock(std::function<double()> nowMs) {
    state().clock = std::move(nowMs);
}

double Mixer::now() {
    const State& s = state();
    return s.clock ? s.clock() : static_cast<double>(system::System::getTimer());
}

void Mixer::deliverCompletions() {
    followMode();
    State& s = state();
    std::vector<Ending>& endings = s.endings;
    endings.clear();
    if (s.backend)
        s.backend->collectEndings(endings);
    {
        std::lock_guard lock(s.queueMutex);
        endings.insert(endings.end(), s.queue.begin(), s.queue.end());
        s.queue.clear();
    }
    // Halted clips and clips replaced on their channel also report here: only a live, unstopped
    // clip of the same generation ended by itself.
    for (const Ending& ending : endings) {
        std::shared_ptr<Clip>& slot = slotOf(ending.slot);
        if (!slot || slot->generation != ending.generation || slot->stopped || slot->ended)
            continue;
        std::shared_ptr<Clip> clip = std::move(slot);
        slot.reset();
        clip->ended = true;
        clip->offsetChunk.reset();
        s.toNotify.push_back(clip->owner);
    }
    // A listener that throws leaves the rest for the next frame.
    while (!s.toNotify.empty()) {
        std::shared_ptr<SoundChannel> channel = s.toNotify.front().lock();
        s.toNotify.pop_front();
        if (channel) {
            events::Event event(events::Event::SOUND_COMPLETE);
            channel->dispatchEvent(event);
        }
    }
}

int Mixer::activeClips() {
    const State& s = state();
    int count = s.music ? 1 : 0;
    for (const auto& clip : s.slots)
        count += clip ? 1 : 0;
    return count;
}

namespace detail {

bool startClip(const std::shared_ptr<Clip>& clip) {
    State& s = state();
    if (!Mixer::open())
        return false;
    followMode();
    if (!s.hasDevice && !s.backendClockDriven) {
        if (!s.loggedNoDevice)
            runtime::trace("sound: no audio device, nothing plays");
        s.loggedNoDevice = true;
        return false;
    }
    if (clip->data->streaming()) {
        if (s.music) {
            runtime::trace("sound '" + clip->data->name + "': one stream plays at a time; stopping '" +
                           s.music->data->name + "'");
            stopClip(*s.music);
        }
        clip->mixerChannel = musicSlot;
        clip->generation = ++s.musicGeneration;
    } else {
        auto free = std::find(s.slots.begin(), s.slots.end(), nullptr);
        if (free == s.slots.end()) {
            runtime::trace("sound '" + clip->data->name + "': no free mixer channel");
            return false;
        }
        clip->mixerChannel = static_cast<int>(free - s.slots.begin());
        clip->generation = ++s.generations[static_cast<std::size_t>(clip->mixerChannel)];
    }
    clip->startedAtMs = Mixer::now();
    slotOf(clip->mixerChannel) = clip;
    if (!s.backend->start(*clip)) {
        slotOf(clip->mixerChannel).reset();
        clip->stopped = true;
        return false;
    }
    s.backend->apply(*clip);
    return true;
}

void stopClip(Clip& clip) {
    if (clip.stopped)
        return;
    clip.stopped = true;
    if (clip.ended)
        return;
    State& s = state();
    std::shared_ptr<Clip>& slot = slotOf(clip.mixerChannel);
    if (slot.get() != &clip)
        return;
    // The halt reports through the finished callback too; the stopped flag drops that report.
    if (s.backend)
        s.backend->stop(clip);
    slot.reset();
}

void applyTransform(Clip& clip) {
    State& s = state();
    if (clip.stopped || clip.ended || !s.backend || slotOf(clip.mixerChannel).get() != &clip)
        return;
    s.backend->apply(clip);
}

double clipPosition(const Clip& clip) {
    if (clip.stopped)
        return 0;
    double length = clip.data->lengthMs;
    if (clip.ended)
        return length;
    double elapsed = std::max(0.0, Mixer::now() - clip.startedAtMs);
    double pass = clip.passMs();
    if (pass <= 0 || elapsed >= pass * (clip.loops + 1.0))
        return length;
    return std::min(length, clip.startMs + std::fmod(elapsed, pass));
}

} // namespace detail

} // namespace platform::media
