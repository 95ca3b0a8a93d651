#pragma once

namespace com::vantrel {

// Stand-in: only the configuration setting that the animations read.
class Config {
public:
    // Frames are uploaded and their pixel copies dropped, unless their sprite keeps readable images.
    static inline bool disposeImages = false;
};

} // namespace com::vantrel
