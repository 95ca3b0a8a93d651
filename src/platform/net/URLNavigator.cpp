/*
 * Decides which web addresses may leave the process, and opens or records them. navigate passes an
 * address through isAllowed first, then either appends it to an in-memory list or hands it to SDL.
 * An explicit setRecording choice wins over the check of the video driver. The override and the
 * list are shared by the whole process.
 */
#include "platform/net/URLNavigator.h"

#include "runtime/Trace.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <optional>

namespace platform::net {
namespace {

std::optional<bool> recordingOverride;
std::vector<std::string> recorded;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// SDL gives null while no video driver is initialized, so navigation before that is recorded by
// default.
bool realVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return false;
    std::string_view name(driver);
    return name != "offscreen" && name != "dummy";
}

} // namespace

bool URLNavigator::isAllowed(std::string_view url) {
    if (url.size() > maxUrlBytes)
        return false;
    bool controlFree = std::none_of(url.begin(), url.end(), [](char c) {
        auto b = static_cast<unsigned char>(c);
        // Space is 0x20, so this one comparison rejects it with the control characters; bytes from
        // 0x80 up pass.
        return b <= 0x20 || b == 0x7f;
    });
    if (!controlFree)
        return false;
    std::string_view rest;
    if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else
        return false;
    // A host must follow: "http:///etc/passwd" names none.
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

std::string URLNavigator::printable(std::string_view url) {
    // Cutting comes first, so a long address costs at most 80 bytes of scanning.
    std::string shown = url.size() > 80 ? std::string(url.substr(0, 80)) + "..." : std::string(url);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return shown;
}

void URLNavigator::navigate(const URLRequest& request) {
    const std::string& url = request.url;
    if (!isAllowed(url)) {
        runtime::trace("navigateToURL: refused '" + printable(url) + "': only http and https addresses open");
        return;
    }
    if (recording()) {
        recorded.push_back(url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
        runtime::trace("navigateToURL: could not open '" + url + "': " + SDL_GetError());
}

void URLNavigator::setRecording(bool on) {
    // Both true and false replace the driver check; no call here brings it back.
    recordingOverride = on;
}

bool URLNavigator::recording() {
    return recordingOverride.value_or(!realVideoDriver());
}

const std::vector<std::string>& URLNavigator::recordedURLs() {
    return recorded;
}

void URLNavigator::clearRecordedURLs() {
    recorded.clear();
}

} // namespace platform::net
