#pragma once

namespace com::vantrel::models {

// The on-screen joystick; the input classes fill it in.
class Joystick {
public:
    static void resetStatics() {}
};

} // namespace com::vantrel::models
