#include "platform/media/SoundChannel.h"

#include "platform/media/MixerDetail.h"

namespace platform::media {

SoundChannel::SoundChannel(std::shared_ptr<detail::Clip> clip) : m_clip(std::move(clip)) {}

// Dropping the channel lets the clip play on, as a fire-and-forget effect does.
SoundChannel::~SoundChannel() = default;

void SoundChannel::stop() {
    detail::stopClip(*m_clip);
}

double SoundChannel::position() const {
    return detail::clipPosition(*m_clip);
}

SoundTransform SoundChannel::soundTransform() const {
    return m_clip->transform;
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    m_clip->transform = transform;
    detail::applyTransform(*m_clip);
}

} // namespace platform::media
