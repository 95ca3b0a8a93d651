#include "physics/dynamics/PhContactFilter.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"

#include <stdexcept>
#include <string>

namespace physics::dynamics {

namespace {

// Shared by every filter, like the game model's collision table it mirrors.
PhContactFilter::CollisionMap s_collisionMap;

} // namespace

PhContactFilter PhContactFilter::ph_defaultFilter;

void PhContactFilter::setCollisionMap(CollisionMap map) {
    s_collisionMap = std::move(map);
}

const PhContactFilter::CollisionMap& PhContactFilter::getCollisionMap() {
    return s_collisionMap;
}

void PhContactFilter::checkGroup(int groupID) {
    if (groupID == -1 || groupID == -2) {
        return;
    }
    const CollisionMap& map = s_collisionMap;
    if (groupID < 0 || groupID >= static_cast<int>(map.size())) {
        throw std::invalid_argument("physics: collision group " + std::to_string(groupID) +
                                    " has no row in the collision table of " + std::to_string(map.size()) +
                                    " groups");
    }
}

int PhContactFilter::effectiveGroup(const PhFixture& fixture) {
    return fixture.groupID == -1000 ? fixture.getBody()->groupID : fixture.groupID;
}

bool PhContactFilter::shouldCollide(const PhFixture* fixtureA, const PhFixture* fixtureB) const {
    const int gA = effectiveGroup(*fixtureA);
    const int gB = effectiveGroup(*fixtureB);
    if (gA == -1 || gB == -1) {
        return false;
    }
    if (gA == -2 || gB == -2) {
        return gA != 1 && gB != 1;
    }
    checkGroup(gA);
    const std::vector<bool>& row = s_collisionMap[static_cast<size_t>(gA)];
    if (gB < 0 || gB >= static_cast<int>(row.size())) {
        return false;
    }
    return row[static_cast<size_t>(gB)];
}

bool PhContactFilter::rayCollide(const PhFixture* userData, const PhFixture* fixture) const {
    if (!userData) {
        return true;
    }
    return shouldCollide(userData, fixture);
}

} // namespace physics::dynamics
