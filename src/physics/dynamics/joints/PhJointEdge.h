#pragma once

namespace physics::dynamics {
class PhBody;
}

namespace physics::dynamics::joints {

class PhJoint;

// One entry of a body's joint list; each joint owns one edge per body.
class PhJointEdge {
public:
    PhBody* other = nullptr; // the body at the joint's other end
    PhJoint* joint = nullptr;
    PhJointEdge* prev = nullptr;
    PhJointEdge* next = nullptr;
};

} // namespace physics::dynamics::joints
