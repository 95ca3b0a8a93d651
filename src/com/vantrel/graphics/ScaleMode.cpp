/*
 * Converts scale modes to their names and back through one table.
 */
#include "com/vantrel/graphics/ScaleMode.h"

#include <array>

namespace com::vantrel::graphics {

namespace {
// A name's index is its mode's value, so the order must follow the constants in the header.
constexpr std::array<std::string_view, 6> names = {
    "NO_SCALING",        "FULLSCREEN",
    "STRETCH_TO_FIT",    "SCALE_TO_FIT_LETTERBOX",
    "SCALE_TO_FIT_FILL", "SCALE_TO_FIT_FULLSCREEN",
};
} // namespace

int ScaleMode::fromString(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return NO_SCALING;
}

std::string ScaleMode::toString(int mode) {
    // Checked before the cast below, which would turn -1 into a huge index.
    if (mode < 0 || mode >= static_cast<int>(names.size())) {
        return std::string(names[NO_SCALING]);
    }
    return std::string(names[static_cast<std::size_t>(mode)]);
}

} // namespace com::vantrel::graphics
