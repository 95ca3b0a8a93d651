#pragma once

#include "physics/collision/shapes/PhShape.h"

#include <memory>
#include <span>
#include <vector>

namespace physics::collision {
class PhOBB;
}

namespace physics::collision::shapes {

// A convex polygon in the body's frame, its vertices in the order of positive signed area so that
// every edge normal points outwards. Boxes and two-vertex segments are polygons too. Only the first
// m_vertexCount entries of the arrays count; the arrays keep the length of the largest set-up.
class PhPolygonShape : public PhShape {
public:
    PhPolygonShape();
    PhPolygonShape(const PhPolygonShape&) = default;
    PhPolygonShape& operator=(const PhPolygonShape&) = default;

    std::unique_ptr<PhShape> copy() const override;
    // Copies the radius, and the centroid, vertices and normals when other is a polygon.
    void set(const PhShape& other) override;

    // --- Set-up ---
    // Like setAsVector, from a list of vertex values.
    void setAsArray(std::span<const common::math::PhVec2> vertices, int vertexCount = 0);
    // A general convex polygon from the first vertexCount vertices (0: all of them). Throws
    // "Assertion Failed" for fewer than two vertices, a count beyond the list, or two equal
    // consecutive vertices (the last and the first included).
    void setAsVector(std::span<const common::math::PhVec2> vertices, int vertexCount = 0);
    // An axis-aligned box of half-widths hx, hy centred on the body's origin.
    void setAsBox(double hx, double hy);
    // A box rotated by angle (radians) about its centre, centred on center.
    void setAsOrientedBox(double hx, double hy, const common::math::PhVec2& center, double angle = 0);
    // The segment from start to end, as a two-vertex polygon.
    void setAsEdge(const common::math::PhVec2& start, const common::math::PhVec2& end);

    // --- Queries ---
    bool testPoint(const common::math::PhTransform& xf, const common::math::PhVec2& p) const override;
    bool rayCast(PhRayCastOutput& output, const PhRayCastInput& input,
                 const common::math::PhTransform& transform) const override;
    // The placed vertices' box, widened by the skin on every side.
    void computeAABB(PhAABB& aabb, const common::math::PhTransform& xf) const override;
    void computeMass(PhMassData& massData, double density) const override;
    double computeSubmergedArea(const common::math::PhVec2& normal, double offset,
                                const common::math::PhTransform& xf, common::math::PhVec2& c) const override;
    int getVertexCount() const { return m_vertexCount; }
    // The arrays themselves; they may be longer than the vertex count.
    const std::vector<common::math::PhVec2>& getVertices() const { return m_vertices; }
    const std::vector<common::math::PhVec2>& getNormals() const { return m_normals; }
    // The index of the vertex farthest in direction d; ties keep the lower index.
    int getSupport(const common::math::PhVec2& d) const;
    const common::math::PhVec2& getSupportVertex(const common::math::PhVec2& d) const;
    bool validate() const { return false; }
    // Grows both arrays to at least count entries.
    void reserve(int count);

    // --- Factories ---
    static std::unique_ptr<PhPolygonShape> asArray(std::span<const common::math::PhVec2> vertices,
                                                   int vertexCount = 0);
    static std::unique_ptr<PhPolygonShape> asVector(std::span<const common::math::PhVec2> vertices,
                                                    int vertexCount = 0);
    static std::unique_ptr<PhPolygonShape> asBox(double hx, double hy);
    static std::unique_ptr<PhPolygonShape>
    asOrientedBox(double hx, double hy, const common::math::PhVec2& center, double angle = 0);
    static std::unique_ptr<PhPolygonShape> asEdge(const common::math::PhVec2& start,
                                                  const common::math::PhVec2& end);
    // The centroid of the first count vertices; NaN for zero area.
    static common::math::PhVec2 computeCentroid(std::span<const common::math::PhVec2> vs, int count);
    // A small oriented box around the first count vertices.
    static void computeOBB(PhOBB& obb, std::span<const common::math::PhVec2> vs, int count);

    common::math::PhVec2 m_centroid;
    std::vector<common::math::PhVec2> m_vertices;
    std::vector<common::math::PhVec2> m_normals;
    int m_vertexCount = 0;
};

} // namespace physics::collision::shapes
