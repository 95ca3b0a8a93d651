/*
 * Parses a text ID into the numbers of one joystick input and shares the result through a
 * process-wide map. A lookup comes first, so each distinct ID is parsed once and later callers get
 * the same mutable object. On a miss the device prefix is split off before the rest is sorted into
 * axis, hat or plain button.
 */
#include "com/vantrel/JoystickButton.h"

#include "com/vantrel/Input.h"
#include "runtime/Numbers.h"

namespace com::vantrel {

namespace {

int readInt(std::string_view text) {
    // Text that does not parse counts as 0, so a malformed number selects index or device 0
    // instead of failing.
    return runtime::Numbers::parseInt(text).value_or(0);
}

} // namespace

std::map<std::string, std::shared_ptr<JoystickButton>, std::less<>>& JoystickButton::cacheFromID() {
    static std::map<std::string, std::shared_ptr<JoystickButton>, std::less<>> cache;
    return cache;
}

std::shared_ptr<JoystickButton> JoystickButton::fromID(const std::string& id) {
    auto& cache = cacheFromID();
    if (auto found = cache.find(id); found != cache.end()) {
        return found->second;
    }
    auto button = std::make_shared<JoystickButton>();
    button->id = id;
    int device = 0;
    std::string_view rest = id;
    // The flag is read only on a cache miss; an ID parsed earlier keeps its device number if the
    // flag changes later.
    if (Input::multipleGamepadsEnabled) {
        // Without a comma the whole ID is the input, on device 0.
        if (const std::size_t comma = rest.find(','); comma != std::string_view::npos) {
            device = readInt(rest.substr(0, comma));
            // Skips the comma and the one character after it: "1, -axis 2" leaves "-axis 2" and
            // ends as {1, AXIS, 2, -1}.
            rest = comma + 2 <= rest.size() ? rest.substr(comma + 2) : std::string_view();
        }
    }
    if (rest.find("axis") != std::string_view::npos) {
        const std::size_t space = rest.rfind(' ');
        const int index =
            readInt(space == std::string_view::npos ? std::string_view() : rest.substr(space + 1));
        button->a = {device, AXIS, index, !rest.empty() && rest.front() == '+' ? 1 : -1};
    } else if (rest.find("hat") != std::string_view::npos) {
        // The word before the first space picks the direction. The index is 0 for x and 1 for y,
        // as in JoystickState::hatState; an unknown word gives direction 0.
        const std::string_view word = rest.substr(0, rest.find(' '));
        if (word == "down") {
            button->a = {device, HAT, 1, 1};
        } else if (word == "left") {
            button->a = {device, HAT, 0, -1};
        } else if (word == "right") {
            button->a = {device, HAT, 0, 1};
        } else if (word == "up") {
            button->a = {device, HAT, 1, -1};
        } else {
            button->a = {device, HAT, 0, 0};
        }
    } else {
        button->a = {device, BUTTON, readInt(rest)};
    }
    cache.emplace(id, button);
    return button;
}

} // namespace com::vantrel
