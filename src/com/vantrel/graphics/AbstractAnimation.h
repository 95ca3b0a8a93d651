/*
 * Sets the contract for a playable animation: time goes in through update, and draw or
 * getCurrentImage gives the picture. It holds no state, so an implementation keeps its own frame
 * and timer.
 */
#pragma once

#include <memory>
#include <vector>

namespace platform::display {
class BitmapData;
}

namespace com::vantrel::graphics {

class G;

// How an actor drives its current animation.
class AbstractAnimation {
public:
    virtual ~AbstractAnimation() = default;
    // Elapsed milliseconds.
    virtual void update(double elapsed) = 0;
    virtual int getCurrentFrame() const = 0;
    virtual int getNumFrames() const = 0;
    // BitmapAnimation takes a frame out of range as 0, and restarts the frame's time.
    virtual void setFrame(int frame) = 0;
    virtual bool isFinished() const = 0;
    virtual void activate() = 0;
    virtual void reset() = 0;
    // Scene pixels; angle in radians.
    virtual void draw(G& g, double x, double y, double angle, double alpha) = 0;
    virtual const std::vector<int>& getFrameDurations() const = 0;
    virtual void setFrameDurations(int time) = 0;
    virtual void setFrameDuration(int frame, int time) = 0;
    virtual std::shared_ptr<platform::display::BitmapData> getCurrentImage() const = 0;
};

} // namespace com::vantrel::graphics
