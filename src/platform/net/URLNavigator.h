#pragma once

#include "platform/net/URLRequest.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

// Opens web addresses in the default browser. Only plain http and https addresses leave the process:
// a script can never make the platform open a file, run a handler or pass arguments to a shell.
class URLNavigator {
public:
    static constexpr std::size_t maxUrlBytes = 2048;

    // http:// or https:// (any case) with a host, no spaces or control characters, at most 2,048 bytes.
    static bool isAllowed(std::string_view url);
    // The address as a trace line may show it: at most 80 bytes, control characters as "?".
    static std::string printable(std::string_view url);
    // Returns at once. An accepted address goes to SDL_OpenURL, or to the log when recording;
    // anything else is refused with a trace line.
    static void navigate(const URLRequest& request);

    // Headless runs record addresses instead of opening a browser. Unset, recording is on unless a
    // real video driver is running.
    static void setRecording(bool on);
    static bool recording();
    static const std::vector<std::string>& recordedURLs();
    static void clearRecordedURLs();
};

} // namespace platform::net
