#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::app {

// The graphics context the window asks for. Every field has a default, since the engine merges an
// override record into these field by field.
struct ContextAttributes {
    bool stencil = true;
    bool depth = true;
    int colorDepth = 32;
    // 0xRRGGBB: the stage colour.
    std::uint32_t background = 0;
    bool vsync = true;
    // Samples per pixel; 0 turns multisampling off.
    int antialiasing = 0;
    // Empty means the platform's default, "opengles".
    std::string type;
    bool hardware = true;
};

struct WindowAttributes {
    int width = 320;
    int height = 560;
    // None: centred on the display.
    std::optional<int> x;
    std::optional<int> y;
    std::string title = "Wobblefin";
    double frameRate = 65;
    bool resizable = false;
    bool allowHighDPI = false;
    bool fullscreen = false;
    bool maximized = false;
    bool minimized = false;
    bool hidden = false;
    bool alwaysOnTop = false;
    bool borderless = false;
    ContextAttributes context;
};

} // namespace platform::app
