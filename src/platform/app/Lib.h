#pragma once

#include <memory>
#include <string>

namespace platform::display {
class Sprite;
}
namespace platform::net {
class URLRequest;
}

namespace platform::app {

// The platform's static entry points for the engine; each forwards to the floor that owns it.
class Lib {
public:
    // The root container (display::Root), made on first use with its loader information; the window's
    // stage holds it as child 0 once there is a window.
    static std::shared_ptr<display::Sprite> current();
    // Whole ms since start (System::getTimer).
    static int getTimer();
    // Returns at once. Only http and https addresses open in the default browser (headless runs record
    // them); anything else is refused with a log line. The target window is ignored.
    static void navigateToURL(const net::URLRequest& request, const std::string& window = {});

    // Tests: drops the root container (taking it off its stage); the next current() makes a new one.
    static void resetCurrent();
};

} // namespace platform::app
