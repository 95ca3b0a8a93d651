/*
 * Translates colour-deficiency kinds to their names and back through one table indexed by the
 * enum's value, so lookup and search share the same spelling.
 */
#include "com/vantrel/utils/ColorDeficiencyTypes.h"

#include <array>

namespace com::vantrel::utils {

namespace {

// Must keep the order of the enum's values, because both directions use the position as the value.
constexpr std::array<std::string_view, 8> names = {
    "Protanopia", "Protanomaly", "Deuteranopia",  "Deuteranomaly",
    "Tritanopia", "Tritanomaly", "Achromatopsia", "Achromatomaly",
};

} // namespace

std::string_view colorDeficiencyName(ColorDeficiencyTypes kind) {
    // A negative value turns into a huge index here, so the one bound check below also covers it.
    const auto index = static_cast<std::size_t>(kind);
    return index < names.size() ? names[index] : std::string_view("unknown");
}

std::string toString(ColorDeficiencyTypes kind) {
    return "ColorDeficiencyTypes." + std::string(colorDeficiencyName(kind));
}

std::optional<ColorDeficiencyTypes> colorDeficiencyFromName(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<ColorDeficiencyTypes>(i);
        }
    }
    return std::nullopt;
}

} // namespace com::vantrel::utils
