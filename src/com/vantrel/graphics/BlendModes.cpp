/*
 * Finds a platform blend mode by its text name in a constant table that is built on the first call
 * and shared by later ones.
 */
#include "com/vantrel/graphics/BlendModes.h"

namespace com::vantrel::graphics {

using platform::display::BlendMode;

const std::map<std::string, BlendMode, std::less<>>& BlendModes::stringBlendMap() {
    static const std::map<std::string, BlendMode, std::less<>> map = {
        {"add", BlendMode::ADD},           {"alpha", BlendMode::ALPHA},
        {"darken", BlendMode::DARKEN},     {"difference", BlendMode::DIFFERENCE},
        {"erase", BlendMode::ERASE},       {"hardlight", BlendMode::HARDLIGHT},
        {"invert", BlendMode::INVERT},     {"lighten", BlendMode::LIGHTEN},
        {"multiply", BlendMode::MULTIPLY}, {"normal", BlendMode::NORMAL},
        {"overlay", BlendMode::OVERLAY},   {"screen", BlendMode::SCREEN},
        {"subtract", BlendMode::SUBTRACT},
    };
    return map;
}

std::optional<BlendMode> BlendModes::get(std::string_view name) {
    const auto& map = stringBlendMap();
    // The transparent std::less<> compares the string_view with the keys directly, so no temporary
    // std::string is built for the lookup.
    auto found = map.find(name);
    if (found == map.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace com::vantrel::graphics
