#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace com::vantrel {

// One joystick input parsed from its text ID ("3", "+axis 0", "left hat", "1, -axis 2" with device
// prefixes). One ID always gives the same object.
class JoystickButton {
public:
    static constexpr int DEVICE = 0;
    static constexpr int TYPE = 1;
    static constexpr int UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3;
    static constexpr int AXIS = 0, HAT = 1, BUTTON = 2, BALL = 3;

    std::string id;
    // [device, kind, index, direction]; a button has no direction.
    std::vector<int> a;

    // Element i of `a`, 0 when missing.
    int part(std::size_t i) const { return i < a.size() ? a[i] : 0; }
    bool equals(const JoystickButton& other) const { return id == other.id; }

    static std::shared_ptr<JoystickButton> fromID(const std::string& id);
    // Every button made so far; never emptied.
    static std::map<std::string, std::shared_ptr<JoystickButton>, std::less<>>& cacheFromID();
};

} // namespace com::vantrel
