#pragma once

#include "physics/common/math/PhVec2.h"

#include <array>
#include <vector>

namespace physics::collision {

namespace shapes {
class PhShape;
}

// A shape seen by the distance routine: its core points in the shape's frame and its radius. A polygon
// lends its own vertex array; a circle's centre or an edge's end points are held here.
class PhDistanceProxy {
public:
    // Throws "Assertion Failed" for a shape of no known kind; the proxy then stays as it was.
    void set(const shapes::PhShape& shape);
    // The index of the point farthest in direction d; the first of equal ones wins.
    int getSupport(const common::math::PhVec2& d) const;
    const common::math::PhVec2& getSupportVertex(const common::math::PhVec2& d) const;
    int getVertexCount() const { return m_count; }
    // Throws "Assertion Failed" outside 0 .. count - 1.
    const common::math::PhVec2& getVertex(int index) const;

    std::array<common::math::PhVec2, 2> m_internalVertices;
    const std::vector<common::math::PhVec2>* m_vertices = nullptr; // a polygon's array, or null for internal
    int m_count = 0;
    double m_radius = 0;

private:
    const common::math::PhVec2& point(int index) const {
        return m_vertices != nullptr ? (*m_vertices)[index] : m_internalVertices[index];
    }
};

} // namespace physics::collision
