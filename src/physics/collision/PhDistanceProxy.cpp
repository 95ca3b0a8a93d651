/*
 * Reduces a circle, polygon or edge to a list of core vertices and a radius, so that the distance
 * code need not know the shape type. A proxy must be set before it is queried. Support queries
 * then pick a vertex index by the largest dot product, in the shape's local coordinates.
 */
#include "physics/collision/PhDistanceProxy.h"

#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhSettings.h"
#include "runtime/Error.h"

namespace physics::collision {

using common::PhSettings;
using common::math::PhVec2;

namespace {

template <typename Shape>
const Shape& shapeAs(const shapes::PhShape& shape) {
    // The type tag picked the case, and the checked cast makes a shape whose class disagrees with
    // its tag throw.
    const auto* typed = dynamic_cast<const Shape*>(&shape);
    if (typed == nullptr) {
        throw runtime::TextError("Invalid Cast");
    }
    return *typed;
}

} // namespace

void PhDistanceProxy::set(const shapes::PhShape& shape) {
    switch (shape.getType()) {
    case shapes::PhShape::e_circleShape: {
        const auto& circle = shapeAs<shapes::PhCircleShape>(shape);
        m_vertices = nullptr;
        m_internalVertices[0] = circle.m_p;
        m_count = 1;
        m_radius = circle.m_radius;
        break;
    }
    case shapes::PhShape::e_polygonShape: {
        const auto& polygon = shapeAs<shapes::PhPolygonShape>(shape);
        // The polygon's vertices are borrowed but their count is copied, so the polygon must
        // outlive the proxy and a changed count needs another set.
        m_vertices = &polygon.m_vertices;
        m_count = polygon.m_vertexCount;
        m_radius = polygon.m_radius;
        break;
    }
    case shapes::PhShape::e_edgeShape: {
        const auto& edge = shapeAs<shapes::PhEdgeShape>(shape);
        m_vertices = nullptr;
        m_internalVertices[0] = edge.m_v1;
        m_internalVertices[1] = edge.m_v2;
        m_count = 2;
        m_radius = edge.m_radius;
        break;
    }
    default:
        PhSettings::phAssert(false);
    }
}

int PhDistanceProxy::getSupport(const PhVec2& d) const {
    if (m_count < 2) {
        return 0;
    }
    int bestIndex = 0;
    double bestValue = point(0).x * d.x + point(0).y * d.y;
    for (int i = 1; i < m_count; ++i) {
        const double value = point(i).x * d.x + point(i).y * d.y;
        // The strict test keeps the lowest index on a tie: for (0,0), (2,0), (2,1) and d = (1,0)
        // the values are 0, 2, 2 and index 1 wins.
        if (value > bestValue) {
            bestIndex = i;
            bestValue = value;
        }
    }
    return bestIndex;
}

const PhVec2& PhDistanceProxy::getSupportVertex(const PhVec2& d) const {
    return getVertex(getSupport(d));
}

const PhVec2& PhDistanceProxy::getVertex(int index) const {
    PhSettings::phAssert(0 <= index && index < m_count);
    return point(index);
}

} // namespace physics::collision
