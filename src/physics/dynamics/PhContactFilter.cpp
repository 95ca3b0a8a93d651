/*
 * Decides from their collision groups whether two fixtures may collide, with one table of group
 * pairs for the whole program. Setting the table also rebuilds a 64-bit mask per group, which lets
 * a pair search pass over groups the exact test would refuse. A mask may admit too much but must
 * not leave out a pair that could collide or throw.
 */
#include "physics/dynamics/PhContactFilter.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"

#include <array>
#include <stdexcept>
#include <string>

namespace physics::dynamics {

namespace {

// Shared by every filter, like the game model's collision table it mirrors.
PhContactFilter::CollisionMap s_collisionMap;
// groupMasks(); with no table every group has no row, so meets every other.
std::array<std::uint64_t, 64> s_masks = [] {
    std::array<std::uint64_t, 64> all{};
    all.fill(~std::uint64_t{0});
    return all;
}();
bool s_masksApart = false; // whether a mask leaves out any group

} // namespace

PhContactFilter PhContactFilter::ph_defaultFilter;

void PhContactFilter::setCollisionMap(CollisionMap map) {
    s_collisionMap = std::move(map);
    const std::size_t rows = s_collisionMap.size();
    const auto collides = [rows](std::size_t a, std::size_t b) {
        return a < rows && b < s_collisionMap[a].size() && s_collisionMap[a][b];
    };
    s_masks.fill(~std::uint64_t{0});
    s_masksApart = false;
    for (std::size_t a = 0; a < otherBit && a < rows; ++a) {
        // The last bit is always set, because groups without a bit of their own, such as -2, are
        // not judged by this row alone.
        std::uint64_t meets = std::uint64_t{1} << otherBit;
        for (std::size_t b = 0; b < otherBit; ++b) {
            // A group past the last row counts as met, so that its exception is still raised.
            // Either order is enough: with two rows and only (0, 1) true, group 0 gets every bit
            // but 0 and group 1 every bit but 1.
            if (b >= rows || collides(a, b) || collides(b, a)) {
                meets |= std::uint64_t{1} << b;
            }
        }
        s_masks[a] = meets;
        s_masksApart = s_masksApart || meets != ~std::uint64_t{0};
    }
}

const std::uint64_t* PhContactFilter::groupMasks() {
    return s_masksApart ? s_masks.data() : nullptr;
}

const PhContactFilter::CollisionMap& PhContactFilter::getCollisionMap() {
    return s_collisionMap;
}

bool PhContactFilter::hasRow(int groupID) {
    return groupID == -1 || groupID == -2 ||
           (groupID >= 0 && groupID < static_cast<int>(s_collisionMap.size()));
}

void PhContactFilter::checkGroup(int groupID) {
    if (!hasRow(groupID)) {
        throw std::invalid_argument("physics: collision group " + std::to_string(groupID) +
                                    " has no row in the collision table of " +
                                    std::to_string(s_collisionMap.size()) + " groups");
    }
}

int PhContactFilter::effectiveGroup(const PhFixture& fixture) {
    return fixture.groupID == ph_bodyGroup ? fixture.getBody()->groupID : fixture.groupID;
}

int PhContactFilter::verdict(const PhFixture& fixtureA, const PhFixture& fixtureB) {
    const int gA = effectiveGroup(fixtureA);
    const int gB = effectiveGroup(fixtureB);
    // Tested before -2, so a pair of -1 and -2 does not collide.
    if (gA == -1 || gB == -1) {
        return 0;
    }
    if (gA == -2 || gB == -2) {
        return gA != 1 && gB != 1 ? 1 : 0;
    }
    if (!hasRow(gA)) {
        return -1;
    }
    // Only A's row is read, and a B outside it is refused without an exception, so swapping the
    // fixtures can change the answer.
    const std::vector<bool>& row = s_collisionMap[static_cast<std::size_t>(gA)];
    return gB >= 0 && gB < static_cast<int>(row.size()) && row[static_cast<std::size_t>(gB)] ? 1 : 0;
}

bool PhContactFilter::shouldCollide(const PhFixture* fixtureA, const PhFixture* fixtureB) const {
    const int answer = verdict(*fixtureA, *fixtureB);
    // A negative answer means A's group has no row, so checkGroup throws here.
    if (answer < 0) {
        checkGroup(effectiveGroup(*fixtureA));
    }
    return answer == 1;
}

bool PhContactFilter::rayCollide(const PhFixture* userData, const PhFixture* fixture) const {
    if (!userData) {
        return true;
    }
    return shouldCollide(userData, fixture);
}

} // namespace physics::dynamics
