#pragma once

#include <string>
#include <string_view>

namespace com::vantrel::graphics {

// The screen scale modes, stored and passed as plain integers.
class ScaleMode {
public:
    static constexpr int NO_SCALING = 0;
    static constexpr int FULLSCREEN = 1;
    static constexpr int STRETCH_TO_FIT = 2;
    static constexpr int SCALE_TO_FIT_LETTERBOX = 3;
    static constexpr int SCALE_TO_FIT_FILL = 4;
    static constexpr int SCALE_TO_FIT_FULLSCREEN = 5;

    // The constant whose name equals the text exactly; 0 for anything else.
    static int fromString(std::string_view name);
    // The constant's name; "NO_SCALING" outside 0 to 5.
    static std::string toString(int mode);
};

} // namespace com::vantrel::graphics
