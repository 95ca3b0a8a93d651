#pragma once

namespace physics::dynamics {

class PhFixture;

namespace joints {
class PhJoint;
}

// Told of the joints and fixtures that the world's destroyBody removes, before they go.
class PhDestructionListener {
public:
    virtual ~PhDestructionListener() = default;
    virtual void sayGoodbyeJoint(joints::PhJoint*) {}
    virtual void sayGoodbyeFixture(PhFixture*) {}
};

} // namespace physics::dynamics
