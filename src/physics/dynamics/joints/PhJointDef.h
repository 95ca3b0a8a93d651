#pragma once

#include <any>

namespace physics::dynamics {
class PhBody;
}

namespace physics::dynamics::joints {

// The definition every joint is built from; each joint type's definition derives from it.
class PhJointDef {
public:
    static constexpr const char* CENTER = "center";

    PhJointDef() = default;
    virtual ~PhJointDef() = default;
    PhJointDef(const PhJointDef&) = default;
    PhJointDef& operator=(const PhJointDef&) = default;

    int type = 0; // PhJoint::e_unknownJoint
    std::any userData;
    PhBody* bodyA = nullptr;
    PhBody* bodyB = nullptr;
    bool collideConnected = false; // whether the two bodies' fixtures still collide with each other
    // The scene's joint record: the joint's ID and the IDs of the two actors it connects.
    int ID = 0;
    int actor1 = 0;
    int actor2 = 0;
};

} // namespace physics::dynamics::joints
