#pragma once

namespace platform::ui {

// No desktop has one.
class Accelerometer {
public:
    static bool isSupported() { return false; }
};

} // namespace platform::ui
