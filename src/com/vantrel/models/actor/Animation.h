#pragma once

#include "platform/display/BitmapData.h"

#include <memory>
#include <string>
#include <vector>

namespace com::vantrel::models::actor {

// An animation of an actor type, shared by its actors: frame images, durations and the shared clock.
// Loading, slicing and the shared timers come with the resource classes.
class Animation {
public:
    // The placeholder frame of images that are not loaded.
    static const std::shared_ptr<platform::display::BitmapData>& UNLOADED() {
        static const auto image = std::make_shared<platform::display::BitmapData>(1, 1, true, 0);
        return image;
    }

    // Whether the first frame can still be read; traces the actor type when not.
    bool checkImageReadable() const { return !frames.empty() && frames.front() && frames.front()->readable(); }

    std::vector<std::shared_ptr<platform::display::BitmapData>> frames;
    // Milliseconds per frame; its length is the number of frames.
    std::vector<int> durations;
    int frameWidth = 0;
    int frameHeight = 0;
    bool looping = true;
    bool sync = false;
    double sharedTimer = 0;
    int sharedFrameIndex = 0;
};

} // namespace com::vantrel::models::actor
