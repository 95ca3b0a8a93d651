#pragma once

#include <cstdint>
#include <vector>

namespace physics::dynamics {

class PhFixture;

// The engine's rule of which fixtures may collide, by their collision groups: -1 collides with nothing,
// -2 (regions) with everything but 1 (terrain), and any other pair as the game's collision table says.
class PhContactFilter {
public:
    // Rows of booleans indexed by two group IDs, row first, filled from the game's collision pairs.
    using CollisionMap = std::vector<std::vector<bool>>;

    static PhContactFilter ph_defaultFilter;
    // A fixture's group that stands for its body's group.
    static constexpr int ph_bodyGroup = -1000;

    // The table every filter reads; shared like the game model's table it mirrors.
    static void setCollisionMap(CollisionMap map);
    static const CollisionMap& getCollisionMap();
    // Whether a body or fixture may be in the group: -1, -2, or a group with a row in the table.
    static bool hasRow(int groupID);
    // Throws std::invalid_argument when an ordinary group (not -1 or -2) has no row in the table.
    static void checkGroup(int groupID);
    // The group a fixture collides as: its own, or its body's for ph_bodyGroup.
    static int effectiveGroup(const PhFixture& fixture);

    // shouldCollide without the throw: 1 or 0, or -1 where shouldCollide would throw. It reads only the
    // fixtures' and bodies' groups and the table, so it may be asked ahead of other tests.
    static int verdict(const PhFixture& fixtureA, const PhFixture& fixtureB);
    // A group as one bit of 64 for the broad phase: 0 to 62 their own, every other group the last.
    // Inline: the pair search by groups asks it for every fixture.
    static std::uint64_t groupBit(int groupID) {
        return std::uint64_t{1} << (groupID >= 0 && groupID < otherBit ? groupID : otherBit);
    }
    static constexpr int otherBit = 63; // the bit of every group past 62
    // For each bit of groupBit, the bits of the groups it may meet in either order, or that it may meet
    // with a throw; those it leaves out never collide with it. Follows the table; null while no mask
    // leaves out any group.
    static const std::uint64_t* groupMasks();
    // Throws std::invalid_argument when fixture A's group has no row in the collision table.
    bool shouldCollide(const PhFixture* fixtureA, const PhFixture* fixtureB) const;
    // True without user data; otherwise shouldCollide of the two fixtures.
    bool rayCollide(const PhFixture* userData, const PhFixture* fixture) const;
};

} // namespace physics::dynamics
