#include "physics/collision/PhCollision.h"

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhManifold.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"

namespace physics::collision {

using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;
using shapes::PhCircleShape;
using shapes::PhPolygonShape;

// The arithmetic is written out on numbers: nothing here allocates or draws from the vector pool.
namespace {

// R * d
PhVec2 rotate(const PhMat22& R, const PhVec2& d) {
    return {R.col1.x * d.x + R.col2.x * d.y, R.col1.y * d.x + R.col2.y * d.y};
}

// transpose(R) * d = (d . col1, d . col2)
PhVec2 rotateBack(const PhMat22& R, const PhVec2& d) {
    return {d.x * R.col1.x + d.y * R.col1.y, d.x * R.col2.x + d.y * R.col2.y};
}

// xf.position + R * p
PhVec2 place(const PhTransform& xf, const PhVec2& p) {
    const PhMat22& R = xf.R;
    return {xf.position.x + (R.col1.x * p.x + R.col2.x * p.y),
            xf.position.y + (R.col1.y * p.x + R.col2.y * p.y)};
}

// p in xf's frame: transpose(R) * (p - xf.position)
PhVec2 toFrame(const PhTransform& xf, const PhVec2& p) {
    return rotateBack(xf.R, {p.x - xf.position.x, p.y - xf.position.y});
}

double dot(const PhVec2& a, const PhVec2& b) {
    return a.x * b.x + a.y * b.y;
}

int nextIndex(int i, int count) {
    return i + 1 < count ? i + 1 : 0;
}

// A clip point with its feature key alone: the keys' unpacked features are wanted only in the
// manifold, and copying them with every clip step cost more than the clipping itself.
struct ClipPoint {
    PhVec2 v;
    std::uint32_t key;
};

// The edge of poly2 most anti-parallel to face edge1 of poly1, placed in the world; the keys hold
// the reference edge, the incident edge and the end (0 or 1). Returns the first end's index.
int incidentEdge(ClipPoint (&c)[2], const PhPolygonShape& poly1, const PhTransform& xf1, int edge1,
                  const PhPolygonShape& poly2, const PhTransform& xf2) {
    const PhVec2 normal1 = rotateBack(xf2.R, rotate(xf1.R, poly1.m_normals[edge1]));

    int index = 0;
    double minDot = PhMath::MAX_VALUE;
    const PhVec2* normals2 = poly2.m_normals.data();
    for (int i = 0; i < poly2.m_vertexCount; ++i) {
        const double d = dot(normals2[i], normal1);
        index = d < minDot ? i : index;
        minDot = d < minDot ? d : minDot;
    }
    const int i1 = index;
    const int i2 = nextIndex(i1, poly2.m_vertexCount);
    const std::uint32_t reference = static_cast<std::uint32_t>(edge1) & 0xFFu;
    c[0].v = place(xf2, poly2.m_vertices[i1]);
    c[0].key = reference | ((static_cast<std::uint32_t>(i1) & 0xFFu) << 8);
    c[1].v = place(xf2, poly2.m_vertices[i2]);
    c[1].key = reference | ((static_cast<std::uint32_t>(i2) & 0xFFu) << 8) | (1u << 16);
    return i1;
}

// Keeps the part of the segment in where normal . p - offset <= 0; returns the points written. out
// may be in.
int clipToLine(ClipPoint (&out)[2], const ClipPoint (&in)[2], const PhVec2& normal, double offset) {
    const PhVec2 v0 = in[0].v;
    const PhVec2 v1 = in[1].v;
    const double distance0 = dot(normal, v0) - offset;
    const double distance1 = dot(normal, v1) - offset;
    const double interp = distance0 / (distance0 - distance1);
    const PhVec2 crossing(v0.x + interp * (v1.x - v0.x), v0.y + interp * (v1.y - v0.y));
    const std::uint32_t key0 = in[0].key;
    const std::uint32_t key1 = in[1].key;
    const std::uint32_t outsideKey = distance0 > 0 ? key0 : key1;
    const int inside0 = static_cast<int>(distance0 <= 0);
    const int inside1 = static_cast<int>(distance1 <= 0);
    const int crosses = static_cast<int>(distance0 * distance1 < 0);

    // The kept points gathered by index rather than by branch: which ends lie inside cannot be
    // predicted. Slots past the count are written and mean nothing.
    ClipPoint points[3];
    points[0] = {v0, key0};
    points[inside0] = {v1, key1};
    points[inside0 + inside1] = {crossing, outsideKey};
    out[0] = points[0];
    out[1] = points[1];
    return inside0 + inside1 + crosses;
}

} // namespace

namespace {

// The two placed polygons of a face search, read once into locals: the search evaluates three or more
// faces against the same pair, and the compiler cannot keep the shapes' fields in registers across calls.
struct FaceSearch {
    PhMat22 R1;
    PhVec2 p1;
    PhMat22 R2;
    PhVec2 p2;
    const PhVec2* normals1;
    const PhVec2* vertices1;
    const PhVec2* vertices2;
    int count2;

    FaceSearch(const PhPolygonShape& poly1, const PhTransform& xf1, const PhPolygonShape& poly2,
               const PhTransform& xf2)
        : R1(xf1.R), p1(xf1.position), R2(xf2.R), p2(xf2.position), normals1(poly1.m_normals.data()),
          vertices1(poly1.m_vertices.data()), vertices2(poly2.m_vertices.data()),
          count2(poly2.m_vertexCount) {}

    // Face edge1's normal in the world (w) and in poly2's frame (n).
    [[gnu::always_inline]] void faceNormal(int edge1, double& wX, double& wY, double& nX, double& nY) const {
        const PhVec2& n = normals1[edge1];
        wX = R1.col1.x * n.x + R1.col2.x * n.y;
        wY = R1.col1.y * n.x + R1.col2.y * n.y;
        nX = wX * R2.col1.x + wY * R2.col1.y;
        nY = wX * R2.col2.x + wY * R2.col2.y;
    }
    // The distance along the world normal (wX, wY) from face edge1's first vertex to vertex index of poly2.
    [[gnu::always_inline]] double gap(int edge1, int index, double wX, double wY) const {
        const PhVec2& a = vertices1[edge1];
        const PhVec2& b = vertices2[index];
        const double v1X = p1.x + (R1.col1.x * a.x + R1.col2.x * a.y);
        const double v1Y = p1.y + (R1.col1.y * a.x + R1.col2.y * a.y);
        const double v2X = p2.x + (R2.col1.x * b.x + R2.col2.x * b.y);
        const double v2Y = p2.y + (R2.col1.y * b.x + R2.col2.y * b.y);
        return (v2X - v1X) * wX + (v2Y - v1Y) * wY;
    }
    // The separation of poly2 from face edge1 of poly1, the same arithmetic as edgeSeparation.
    [[gnu::always_inline]] double separation(int edge1) const {
        double wX, wY, nX, nY;
        faceNormal(edge1, wX, wY, nX, nY);
        int index = 0;
        double minDot = PhMath::MAX_VALUE;
        for (int i = 0; i < count2; ++i) {
            const double d = vertices2[i].x * nX + vertices2[i].y * nY;
            index = d < minDot ? i : index;
            minDot = d < minDot ? d : minDot;
        }
        return gap(edge1, index, wX, wY);
    }
    // The separations of faces e0, e1 and e2 at once: one pass over poly2's vertices, three independent
    // searches, each keeping the first vertex of least dot as separation does.
    [[gnu::always_inline]] void separations3(int e0, int e1, int e2, double& s0, double& s1, double& s2) const {
        double w0X, w0Y, n0X, n0Y, w1X, w1Y, n1X, n1Y, w2X, w2Y, n2X, n2Y;
        faceNormal(e0, w0X, w0Y, n0X, n0Y);
        faceNormal(e1, w1X, w1Y, n1X, n1Y);
        faceNormal(e2, w2X, w2Y, n2X, n2Y);
        double min0 = PhMath::MAX_VALUE, min1 = PhMath::MAX_VALUE, min2 = PhMath::MAX_VALUE;
        int i0 = 0, i1 = 0, i2 = 0;
        for (int i = 0; i < count2; ++i) {
            const double x = vertices2[i].x;
            const double y = vertices2[i].y;
            const double d0 = x * n0X + y * n0Y;
            const double d1 = x * n1X + y * n1Y;
            const double d2 = x * n2X + y * n2Y;
            i0 = d0 < min0 ? i : i0;
            min0 = d0 < min0 ? d0 : min0;
            i1 = d1 < min1 ? i : i1;
            min1 = d1 < min1 ? d1 : min1;
            i2 = d2 < min2 ? i : i2;
            min2 = d2 < min2 ? d2 : min2;
        }
        s0 = gap(e0, i0, w0X, w0Y);
        s1 = gap(e1, i1, w1X, w1Y);
        s2 = gap(e2, i2, w2X, w2Y);
    }
};

} // namespace

double PhCollision::edgeSeparation(const PhPolygonShape& poly1, const PhTransform& xf1, int edge1,
                                   const PhPolygonShape& poly2, const PhTransform& xf2) {
    return FaceSearch(poly1, xf1, poly2, xf2).separation(edge1);
}

double PhCollision::findMaxSeparation(int& edgeIndex, const PhPolygonShape& poly1, const PhTransform& xf1,
                                      const PhPolygonShape& poly2, const PhTransform& xf2) {
    const int count1 = poly1.m_vertexCount;
    const PhVec2 c2 = place(xf2, poly2.m_centroid);
    const PhVec2 c1 = place(xf1, poly1.m_centroid);
    const PhVec2 dLocal1 = rotateBack(xf1.R, {c2.x - c1.x, c2.y - c1.y});
    const FaceSearch search(poly1, xf1, poly2, xf2);

    int edge = 0;
    double maxDot = -PhMath::MAX_VALUE;
    for (int i = 0; i < count1; ++i) {
        const double d = dot(search.normals1[i], dLocal1);
        if (d > maxDot) {
            maxDot = d;
            edge = i;
        }
    }

    const int prevEdge = edge - 1 >= 0 ? edge - 1 : count1 - 1;
    const int nextEdge = nextIndex(edge, count1);
    double s, sPrev, sNext;
    search.separations3(edge, prevEdge, nextEdge, s, sPrev, sNext);

    int bestEdge;
    double bestSeparation;
    int increment;
    if (sPrev > s && sPrev > sNext) {
        increment = -1;
        bestEdge = prevEdge;
        bestSeparation = sPrev;
    } else if (sNext > s) {
        increment = 1;
        bestEdge = nextEdge;
        bestSeparation = sNext;
    } else {
        edgeIndex = edge;
        return s;
    }

    // A strictly rising separation over a finite set of faces cannot cycle.
    for (;;) {
        const int candidate =
            increment == -1 ? (bestEdge - 1 >= 0 ? bestEdge - 1 : count1 - 1) : nextIndex(bestEdge, count1);
        const double separation = search.separation(candidate);
        if (!(separation > bestSeparation)) {
            break;
        }
        bestEdge = candidate;
        bestSeparation = separation;
    }
    edgeIndex = bestEdge;
    return bestSeparation;
}

void PhCollision::findIncidentEdge(ClipVertexPair& c, const PhPolygonShape& poly1, const PhTransform& xf1,
                                   int edge1, const PhPolygonShape& poly2, const PhTransform& xf2) {
    ClipPoint points[2];
    const int i1 = incidentEdge(points, poly1, xf1, edge1, poly2, xf2);
    const int ends[2] = {i1, nextIndex(i1, poly2.m_vertexCount)};
    for (int k = 0; k < 2; ++k) {
        c[k].v = points[k].v;
        c[k].id.features.set_referenceEdge(edge1);
        c[k].id.features.set_incidentEdge(ends[k]);
        c[k].id.features.set_incidentVertex(k);
    }
}

int PhCollision::clipSegmentToLine(ClipVertexPair& vOut, const ClipVertexPair& vIn, const PhVec2& normal,
                                   double offset) {
    const ClipPoint in[2] = {{vIn[0].v, vIn[0].id.get_key()}, {vIn[1].v, vIn[1].id.get_key()}};
    ClipPoint out[2];
    const int count = clipToLine(out, in, normal, offset);
    for (int k = 0; k < 2; ++k) {
        vOut[k].v = out[k].v;
        vOut[k].id.set_key(out[k].key);
    }
    return count;
}

void PhCollision::collidePolygons(PhManifold& manifold, const PhPolygonShape& polyA, const PhTransform& xfA,
                                  const PhPolygonShape& polyB, const PhTransform& xfB) {
    manifold.m_pointCount = 0;
    // A polygon that was never set up has no faces to test.
    if (polyA.m_vertexCount < 1 || polyB.m_vertexCount < 1) {
        return;
    }
    const double totalRadius = polyA.m_radius + polyB.m_radius;

    int edgeA = 0;
    const double separationA = findMaxSeparation(edgeA, polyA, xfA, polyB, xfB);
    if (separationA > totalRadius) {
        return;
    }
    int edgeB = 0;
    const double separationB = findMaxSeparation(edgeB, polyB, xfB, polyA, xfA);
    if (separationB > totalRadius) {
        return;
    }

    constexpr double k_relativeTol = 0.98;
    constexpr double k_absoluteTol = 0.001;
    const bool referenceIsB = separationB > k_relativeTol * separationA + k_absoluteTol;
    const PhPolygonShape& poly1 = referenceIsB ? polyB : polyA;
    const PhPolygonShape& poly2 = referenceIsB ? polyA : polyB;
    const PhTransform& xf1 = referenceIsB ? xfB : xfA;
    const PhTransform& xf2 = referenceIsB ? xfA : xfB;
    const int edge1 = referenceIsB ? edgeB : edgeA;
    const int flip = referenceIsB ? 1 : 0;
    manifold.m_type = referenceIsB ? PhManifold::e_faceB : PhManifold::e_faceA;

    ClipPoint incident[2];
    incidentEdge(incident, poly1, xf1, edge1, poly2, xf2);

    const PhVec2& localV11 = poly1.m_vertices[edge1];
    const PhVec2& localV12 = poly1.m_vertices[nextIndex(edge1, poly1.m_vertexCount)];
    PhVec2 localTangent(localV12.x - localV11.x, localV12.y - localV11.y);
    localTangent.normalize();
    const PhVec2 localNormal(localTangent.y, -localTangent.x);
    const PhVec2 planePoint(0.5 * (localV11.x + localV12.x), 0.5 * (localV11.y + localV12.y));

    const PhVec2 tangent = rotate(xf1.R, localTangent);
    const PhVec2 tangent2(-tangent.x, -tangent.y);
    const PhVec2 normal(tangent.y, -tangent.x);
    const PhVec2 v11 = place(xf1, localV11);
    const PhVec2 v12 = place(xf1, localV12);

    const double frontOffset = dot(normal, v11);
    const double sideOffset1 = -dot(tangent, v11) + totalRadius;
    const double sideOffset2 = dot(tangent, v12) + totalRadius;

    ClipPoint clipPoints1[2];
    ClipPoint clipPoints2[2];
    if (clipToLine(clipPoints1, incident, tangent2, sideOffset1) < 2) {
        return;
    }
    if (clipToLine(clipPoints2, clipPoints1, tangent, sideOffset2) < 2) {
        return;
    }

    manifold.m_localPlaneNormal = localNormal;
    manifold.m_localPoint = planePoint;

    int pointCount = 0;
    for (int i = 0; i < PhSettings::ph_maxManifoldPoints; ++i) {
        const ClipPoint& cv = clipPoints2[i];
        const double separation = dot(normal, cv.v) - frontOffset;
        if (separation <= totalRadius) {
            PhManifoldPoint& cp = manifold.m_points[pointCount];
            cp.m_localPoint = toFrame(xf2, cv.v);
            cp.m_id.set_key((cv.key & 0x00FFFFFFu) | (static_cast<std::uint32_t>(flip) << 24));
            ++pointCount;
        }
    }
    manifold.m_pointCount = pointCount;
}

void PhCollision::collideCircles(PhManifold& manifold, const PhCircleShape& circle1, const PhTransform& xf1,
                                 const PhCircleShape& circle2, const PhTransform& xf2) {
    manifold.m_pointCount = 0;
    const PhVec2 p1 = place(xf1, circle1.m_p);
    const PhVec2 p2 = place(xf2, circle2.m_p);
    const double dX = p2.x - p1.x;
    const double dY = p2.y - p1.y;
    const double distSqr = dX * dX + dY * dY;
    const double radius = circle1.m_radius + circle2.m_radius;
    if (distSqr > radius * radius) {
        return;
    }
    manifold.m_type = PhManifold::e_circles;
    manifold.m_localPoint = circle1.m_p;
    manifold.m_localPlaneNormal.setZero();
    manifold.m_pointCount = 1;
    manifold.m_points[0].m_localPoint = circle2.m_p;
    manifold.m_points[0].m_id.set_key(0);
}

void PhCollision::collidePolygonAndCircle(PhManifold& manifold, const PhPolygonShape& polygon,
                                          const PhTransform& xf1, const PhCircleShape& circle,
                                          const PhTransform& xf2) {
    manifold.m_pointCount = 0;
    const int vertexCount = polygon.m_vertexCount;
    if (vertexCount < 1) {
        return;
    }
    const PhVec2 c = place(xf2, circle.m_p);
    const PhVec2 cLocal = toFrame(xf1, c);

    const double radius = polygon.m_radius + circle.m_radius;
    int normalIndex = 0;
    double separation = -PhMath::MAX_VALUE;
    for (int i = 0; i < vertexCount; ++i) {
        const PhVec2& v = polygon.m_vertices[i];
        const double s = dot(polygon.m_normals[i], {cLocal.x - v.x, cLocal.y - v.y});
        if (s > radius) {
            return;
        }
        if (s > separation) {
            separation = s;
            normalIndex = i;
        }
    }
    const PhVec2& v1 = polygon.m_vertices[normalIndex];
    const PhVec2& v2 = polygon.m_vertices[nextIndex(normalIndex, vertexCount)];

    if (separation < PhMath::MIN_VALUE) {
        manifold.m_pointCount = 1;
        manifold.m_type = PhManifold::e_faceA;
        manifold.m_localPlaneNormal = polygon.m_normals[normalIndex];
        manifold.m_localPoint.set(0.5 * (v1.x + v2.x), 0.5 * (v1.y + v2.y));
    } else {
        const double u1 = (cLocal.x - v1.x) * (v2.x - v1.x) + (cLocal.y - v1.y) * (v2.y - v1.y);
        const double u2 = (cLocal.x - v2.x) * (v1.x - v2.x) + (cLocal.y - v2.y) * (v1.y - v2.y);
        if (u1 <= 0.0) {
            if (PhMath::distanceSquared(cLocal, v1) > radius * radius) {
                return;
            }
            manifold.m_pointCount = 1;
            manifold.m_type = PhManifold::e_faceA;
            manifold.m_localPlaneNormal.set(cLocal.x - v1.x, cLocal.y - v1.y);
            manifold.m_localPlaneNormal.normalize();
            manifold.m_localPoint = v1;
        } else if (u2 <= 0) {
            if (PhMath::distanceSquared(cLocal, v2) > radius * radius) {
                return;
            }
            manifold.m_pointCount = 1;
            manifold.m_type = PhManifold::e_faceA;
            manifold.m_localPlaneNormal.set(cLocal.x - v2.x, cLocal.y - v2.y);
            manifold.m_localPlaneNormal.normalize();
            manifold.m_localPoint = v2;
        } else {
            const PhVec2 faceCenter(0.5 * (v1.x + v2.x), 0.5 * (v1.y + v2.y));
            const double s =
                dot({cLocal.x - faceCenter.x, cLocal.y - faceCenter.y}, polygon.m_normals[normalIndex]);
            if (s > radius) {
                return;
            }
            manifold.m_pointCount = 1;
            manifold.m_type = PhManifold::e_faceA;
            manifold.m_localPlaneNormal = polygon.m_normals[normalIndex];
            manifold.m_localPlaneNormal.normalize();
            manifold.m_localPoint = faceCenter;
        }
    }
    manifold.m_points[0].m_localPoint = circle.m_p;
    manifold.m_points[0].m_id.set_key(0);
}

bool PhCollision::testOverlap(const PhAABB& a, const PhAABB& b) {
    const double t1X = b.lowerBound.x - a.upperBound.x;
    const double t1Y = b.lowerBound.y - a.upperBound.y;
    const double t2X = a.lowerBound.x - b.upperBound.x;
    const double t2Y = a.lowerBound.y - b.upperBound.y;
    if (t1X > 0 || t1Y > 0) {
        return false;
    }
    return !(t2X > 0 || t2Y > 0);
}

} // namespace physics::collision
