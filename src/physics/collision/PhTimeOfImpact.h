#pragma once

namespace physics::collision {

class PhTOIInput;

// The earliest fraction of the step at which two moving convex shapes come within the tolerance of
// touching, by conservative advancement. The counters only rise; they are there for diagnosis.
class PhTimeOfImpact {
public:
    PhTimeOfImpact() = delete;

    // A fraction from 0 to 1; 1 when the shapes stay apart, or when their cores overlap at the start.
    // Throws "Assertion Failed" for sweeps that start at different times or at the end of the step.
    static double timeOfImpact(const PhTOIInput& input);

    static inline int ph_toiCalls = 0;
    static inline int ph_toiIters = 0;
    static inline int ph_toiMaxIters = 0;
    static inline int ph_toiRootIters = 0;
    static inline int ph_toiMaxRootIters = 0;
};

} // namespace physics::collision
