#pragma once

#include "physics/collision/ClipVertex.h"
#include "physics/collision/PhAABB.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"

#include <array>

namespace physics::collision {

class PhManifold;

namespace shapes {
class PhCircleShape;
class PhPolygonShape;
} // namespace shapes

// The narrow-phase colliders: each turns two placed shapes into a contact manifold, touching exactly
// when the manifold has points. The colliders never touch the points' impulses.
class PhCollision {
public:
    PhCollision() = delete;

    using ClipVertexPair = std::array<ClipVertex, 2>;

    static constexpr int ph_nullFeature = 255;

    // Separating-axis search over both polygons' faces, then the incident edge clipped against the
    // reference face's side planes; up to two points with stable feature keys.
    static void collidePolygons(PhManifold& manifold, const shapes::PhPolygonShape& polyA,
                                const common::math::PhTransform& xfA, const shapes::PhPolygonShape& polyB,
                                const common::math::PhTransform& xfB);
    static void collideCircles(PhManifold& manifold, const shapes::PhCircleShape& circle1,
                               const common::math::PhTransform& xf1, const shapes::PhCircleShape& circle2,
                               const common::math::PhTransform& xf2);
    // The polygon is always shape A.
    static void collidePolygonAndCircle(PhManifold& manifold, const shapes::PhPolygonShape& polygon,
                                        const common::math::PhTransform& xf1,
                                        const shapes::PhCircleShape& circle,
                                        const common::math::PhTransform& xf2);

    // Keeps the part of the segment vIn where normal . p - offset <= 0; returns the points written.
    static int clipSegmentToLine(ClipVertexPair& vOut, const ClipVertexPair& vIn,
                                 const common::math::PhVec2& normal, double offset);
    // The separation of poly2 from face edge1 of poly1.
    static double edgeSeparation(const shapes::PhPolygonShape& poly1, const common::math::PhTransform& xf1,
                                 int edge1, const shapes::PhPolygonShape& poly2,
                                 const common::math::PhTransform& xf2);
    // The largest separation of poly2 from a face of poly1, found by a local search; the face goes
    // into edgeIndex.
    static double findMaxSeparation(int& edgeIndex, const shapes::PhPolygonShape& poly1,
                                    const common::math::PhTransform& xf1, const shapes::PhPolygonShape& poly2,
                                    const common::math::PhTransform& xf2);
    // The edge of poly2 most anti-parallel to face edge1 of poly1, in world coordinates.
    static void findIncidentEdge(ClipVertexPair& c, const shapes::PhPolygonShape& poly1,
                                 const common::math::PhTransform& xf1, int edge1,
                                 const shapes::PhPolygonShape& poly2, const common::math::PhTransform& xf2);
    static ClipVertexPair makeClipPointVector() { return {}; }
    // Touching boxes overlap: the box's own test.
    static bool testOverlap(const PhAABB& a, const PhAABB& b) { return a.testOverlap(b); }
};

} // namespace physics::collision
