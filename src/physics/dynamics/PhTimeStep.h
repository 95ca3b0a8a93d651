#pragma once

namespace physics::dynamics {

// One step of the world, handed from the world to the island and contact solvers and to the joints.
class PhTimeStep {
public:
    // Copies everything but dtRatio, which belongs to the step it was computed for.
    void set(const PhTimeStep& other) {
        dt = other.dt;
        inv_dt = other.inv_dt;
        positionIterations = other.positionIterations;
        velocityIterations = other.velocityIterations;
        warmStarting = other.warmStarting;
    }

    double dt = 0;      // seconds
    double inv_dt = 0;  // 1 / dt, or 0 when dt is not positive
    double dtRatio = 0; // dt times the previous step's 1 / dt: scales the warm-start impulses
    int velocityIterations = 0;
    int positionIterations = 0;
    bool warmStarting = false;
};

} // namespace physics::dynamics
