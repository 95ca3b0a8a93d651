#pragma once

namespace physics::dynamics {

// The category and mask bits of a fixture. The engine's contact filter decides by group IDs and does
// not read them; fixtures and definitions only carry and copy them.
class PhFilterData {
public:
    PhFilterData copy() const { return *this; }

    int categoryBits = 1;
    int maskBits = 0xFFFF;
    int groupIndex = 0;
};

} // namespace physics::dynamics
