#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundTransform.h"

#include <memory>

namespace platform::media {

namespace detail {
struct Clip;
}

// One playing clip of a Sound. It sends "soundComplete" only when the clip ends by itself, on the main
// thread inside the frame loop; a stopped clip sends nothing.
class SoundChannel : public events::EventDispatcher {
public:
    explicit SoundChannel(std::shared_ptr<detail::Clip> clip);
    ~SoundChannel() override;

    // Stopping a stopped clip does nothing.
    void stop();
    // ms from the sound's start, measured with the platform clock and capped at the length; 0 after stop.
    double position() const;
    SoundTransform soundTransform() const;
    // Applied at once.
    void setSoundTransform(const SoundTransform& transform);

private:
    friend class Sound;
    std::shared_ptr<detail::Clip> m_clip;
};

} // namespace platform::media
