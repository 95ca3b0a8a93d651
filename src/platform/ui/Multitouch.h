#pragma once

#include <string>

namespace platform::ui {

// Touch support. The desktop reports none, so the engine takes its mouse paths and SDL keeps turning
// touches into mouse events; tests switch touch on to drive the touch path with injected fingers.
class Multitouch {
public:
    static bool supportsTouchEvents();
    // Tests: while on, fingers become touch events and SDL's mouse events made from touches are dropped.
    static void setSupportsTouchEvents(bool on);
    // Stored only.
    static const std::string& inputMode();
    static void setInputMode(const std::string& mode);
};

} // namespace platform::ui
