#pragma once

namespace platform::display {

// Options for BitmapData::encode. Fast compression trades file size for speed.
struct PNGEncoderOptions {
    bool fastCompression = false;
};

} // namespace platform::display
