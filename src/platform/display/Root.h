#pragma once

#include <memory>

namespace platform::display {

class Sprite;

// The process's root container (Lib.current): a Sprite with its loader information, made on first use.
// The window's stage holds it as child 0, and the stage reports uncaught errors on its loader information.
class Root {
public:
    static std::shared_ptr<Sprite> current();
    // Drops it, taking it off its stage; the next current() makes a new one (tests).
    static void reset();
};

} // namespace platform::display
