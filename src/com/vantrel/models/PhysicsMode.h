#pragma once

#include <string>
#include <string_view>

namespace com::vantrel::models {

// The three physics modes, stored as plain integers: rigid bodies, masks with simple motion, simple
// motion alone.
class PhysicsMode {
public:
    static constexpr int NORMAL_PHYSICS = 0;
    static constexpr int SIMPLE_PHYSICS = 1;
    static constexpr int MINIMAL_PHYSICS = 2;

    // Unchanged, also outside 0 to 2.
    static int fromInt(int mode) { return mode; }
    // Exact, case-sensitive names; anything else gives NORMAL_PHYSICS.
    static int fromString(std::string_view name);
    // "NORMAL_PHYSICS" for every value but 1 and 2.
    static std::string toString(int mode);
};

} // namespace com::vantrel::models
