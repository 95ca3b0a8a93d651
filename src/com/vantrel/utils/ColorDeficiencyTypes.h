#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace com::vantrel::utils {

// The kinds of colour-vision deficiency that ColorMatrix::applyColorDeficiency simulates.
enum class ColorDeficiencyTypes {
    Protanopia = 0,
    Protanomaly = 1,
    Deuteranopia = 2,
    Deuteranomaly = 3,
    Tritanopia = 4,
    Tritanomaly = 5,
    Achromatopsia = 6,
    Achromatomaly = 7,
};

// "Protanopia", ...
std::string_view colorDeficiencyName(ColorDeficiencyTypes kind);
// "ColorDeficiencyTypes.Protanopia", ...
std::string toString(ColorDeficiencyTypes kind);
// The kind of that exact name; none for any other text.
std::optional<ColorDeficiencyTypes> colorDeficiencyFromName(std::string_view name);

} // namespace com::vantrel::utils
