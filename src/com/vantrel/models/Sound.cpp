/*
 * Turns requests to play a sound into platform playbacks. An effect is fetched into src by
 * loadGraphics and dropped again by unloadGraphics, while a stream is fetched by its first start
 * and keeps src from then on. Both play and loop go through start, which differs for them in the
 * repeat count alone.
 */
#include "com/vantrel/models/Sound.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/SoundChannel.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/utils/Assets.h"
#include "runtime/Trace.h"

namespace com::vantrel::models {

namespace {
// The platform's repeat count for a loop.
constexpr int loopForever = 100000000;
} // namespace

// An effect whose atlas is already active loads at once. By the time the body runs, ext holds its
// default, which the file path needs.
Sound::Sound(int ID, std::string name, bool streaming, bool looping, double panning, double volume,
             const std::string& /*type*/, int atlasID)
    : Resource(ID, std::move(name), atlasID), streaming(streaming), looping(looping), panning(panning),
      volume(volume) {
    if (isAtlasActive()) {
        loadGraphics();
    }
}

void Sound::loadGraphics() {
    if (streaming) {
        return;
    }
    // ID 12 gives "assets/sfx/sound-12.ogg".
    src = platform::utils::Assets::getSound("assets/sfx/sound-" + std::to_string(ID) + "." + ext, false);
}

void Sound::unloadGraphics() {
    if (streaming || !src) {
        return;
    }
    // Must come before src is cleared: channels are matched by src, and with a null src
    // stopInstances returns without stopping anything.
    stopInstances();
    src->close();
    src = nullptr;
}

std::shared_ptr<platform::media::Sound> Sound::getStreamingSource() const {
    return platform::utils::Assets::getMusic("assets/music/sound-" + std::to_string(ID) + "." + ext);
}

std::shared_ptr<platform::media::SoundChannel> Sound::play(int /*channelNum*/, double position) {
    return start(0, position);
}

std::shared_ptr<platform::media::SoundChannel> Sound::loop(int /*channelNum*/, double position) {
    return start(loopForever, position);
}

std::shared_ptr<platform::media::SoundChannel> Sound::start(int loops, double position) {
    // If the fetch yields null, src stays null and the next start tries again.
    if (streaming && !src) {
        src = getStreamingSource();
    }
    if (!src) {
        runtime::trace("Trying to play uninitialized sound: " + name + " - " + std::to_string(ID));
        return nullptr;
    }
    return src->play(position, loops);
}

void Sound::stopInstances() {
    Engine* engine = Engine::engine;
    if (!engine || !src) {
        return;
    }
    for (const auto& channel : engine->channels) {
        // Compares the pointer, so a channel playing other data under the same name is left alone.
        if (channel && channel->currentSource == src) {
            channel->stopSound();
        }
    }
}

} // namespace com::vantrel::models
