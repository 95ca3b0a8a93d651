#pragma once

#include <array>

namespace physics::collision {

// The final simplex of a distance query, kept so that the next query on nearly the same shapes can
// start from it. Only a cache with useCache set is read and written.
class PhSimplexCache {
public:
    double metric = 0; // 0 for one vertex, a length for two, a signed area for three
    int count = 0;
    std::array<int, 3> indexA{};
    std::array<int, 3> indexB{};
    bool useCache = false;
};

} // namespace physics::collision
