#pragma once

namespace physics::collision {

class PhDistanceInput;
class PhDistanceOutput;
class PhSimplexCache;

// The distance between two convex shapes by GJK on their core point sets, at most 20 iterations.
// The counters only rise; they are there for diagnosis.
class PhDistance {
public:
    PhDistance() = delete;

    // Fills the output and, when the cache is in use, reads and updates it. Throws "Assertion
    // Failed" when a proxy was never set.
    static void distance(PhDistanceOutput& output, PhSimplexCache& cache, const PhDistanceInput& input);

    static inline int ph_gjkCalls = 0;
    static inline int ph_gjkIters = 0;
    static inline int ph_gjkMaxIters = 0;
};

} // namespace physics::collision
