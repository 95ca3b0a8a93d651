#pragma once

namespace platform::ui {

// Where a hat points; diagonals set two flags.
struct JoystickHatPosition {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;

    bool centered() const { return !left && !right && !up && !down; }
};

} // namespace platform::ui
