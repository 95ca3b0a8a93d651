#pragma once

// Stands in until the drawing classes land: only the members the actor calls, with their plain behaviour
// (no filter rendering, no drawing).

#include "com/vantrel/models/actor/Animation.h"
#include "platform/display/Bitmap.h"

#include <memory>
#include <vector>

namespace com::vantrel::graphics {

// Plays one animation of a sprite for one actor: its own frame timer, or the model's shared clock.
class BitmapAnimation : public platform::display::Bitmap {
public:
    using FilterList = platform::display::DisplayObject::FilterList;

    explicit BitmapAnimation(std::shared_ptr<models::actor::Animation> animation)
        : model(std::move(animation)), durations(model->durations),
          numFrames(static_cast<int>(model->durations.size())) {
        finished = numFrames < 2;
        updateBitmap();
    }

    // Elapsed ms.
    void update(double elapsed) {
        if (model->sync && model->looping) {
            timer = model->sharedTimer;
            if (frameIndex != model->sharedFrameIndex) {
                frameIndex = model->sharedFrameIndex;
                updateBitmap();
            }
            return;
        }
        timer += elapsed;
        if (numFrames < 1 || !(timer > durations[static_cast<std::size_t>(frameIndex)])) {
            return;
        }
        timer -= durations[static_cast<std::size_t>(frameIndex)];
        ++frameIndex;
        if (frameIndex < numFrames) {
            updateBitmap();
        } else if (!model->looping) {
            finished = true;
            frameIndex = numFrames - 1;
        } else {
            frameIndex = 0;
            if (numFrames > 1) {
                updateBitmap();
            }
        }
    }
    int getCurrentFrame() const { return frameIndex; }
    int getNumFrames() const { return numFrames; }
    void setFrame(int frame) {
        if (frame < 0 || frame >= numFrames) {
            frame = 0;
        }
        if (frame != frameIndex) {
            frameIndex = frame;
            updateBitmap();
        }
        timer = 0;
        finished = false;
    }
    bool isFinished() const { return finished; }
    void reset() {
        timer = 0;
        frameIndex = 0;
        finished = false;
        updateBitmap();
    }
    void set_filter(const FilterList* filters) { filter = filters ? *filters : FilterList{}; }
    void framesUpdated() { updateBitmap(); }
    void updateBitmap() {
        const auto index = static_cast<std::size_t>(frameIndex);
        setBitmapData(index < model->frames.size() ? model->frames[index] : nullptr);
    }

    std::shared_ptr<models::actor::Animation> model;
    int frameIndex = 0;
    double timer = 0;
    bool finished = false;
    std::vector<int> durations;
    int numFrames;
    FilterList filter;
};

} // namespace com::vantrel::graphics
