#pragma once

#include "platform/display/StageDisplayState.h"

#include <memory>

namespace platform::display {

class BitmapData;

// What the stage asks of the window that shows it. The application's window implements it, so the
// display list never needs the application layer above it.
class StageWindow {
public:
    virtual ~StageWindow() = default;

    // Switches full screen synchronously: on return displayState, the window's record and the stage
    // size hold the new state.
    virtual void applyDisplayState(StageDisplayState state) = 0;
    // The last presented frame as straight-ARGB pixels; null before the first frame.
    virtual std::shared_ptr<BitmapData> readPixels() const = 0;
};

} // namespace platform::display
