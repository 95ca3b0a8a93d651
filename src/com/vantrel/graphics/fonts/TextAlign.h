#pragma once

namespace com::vantrel::graphics::fonts {

// Horizontal alignment codes of the text labels.
class TextAlign {
public:
    TextAlign() = delete;
    static constexpr int LEFT = 1;
    static constexpr int RIGHT = 2;
    static constexpr int CENTER = 3;
};

} // namespace com::vantrel::graphics::fonts
