#pragma once

namespace platform::display {

// Channel numbers for BitmapData::copyChannel.
struct BitmapDataChannel {
    static constexpr int RED = 1;
    static constexpr int GREEN = 2;
    static constexpr int BLUE = 4;
    static constexpr int ALPHA = 8;
};

} // namespace platform::display
