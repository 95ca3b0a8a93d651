#pragma once

#include "platform/display/BlendMode.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace com::vantrel::graphics {

// Turns the blend-mode names of the game data into the platform's blend modes.
class BlendModes {
public:
    // The 13 names the data may use, each mapped to the platform mode of the same name.
    static const std::map<std::string, platform::display::BlendMode, std::less<>>& stringBlendMap();
    // Exact, case-sensitive; none for any other name ("layer" and "shader" included).
    static std::optional<platform::display::BlendMode> get(std::string_view name);
};

} // namespace com::vantrel::graphics
