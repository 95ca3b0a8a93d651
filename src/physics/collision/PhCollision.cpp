#include "physics/collision/PhCollision.h"

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhManifold.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"

#include <cstdint>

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

// A clipped segment with its ends' feature keys alone, held in locals: the keys' unpacked features are
// wanted only in the manifold, and a segment passed through memory between the clip steps made each
// step wait for the last one's stores.
struct Segment {
    double x0, y0, x1, y1;
    std::uint32_t key0, key1;
};

// Keeps the part of the segment where normal . p - offset <= 0: the kept ends in their order, then the
// crossing, which takes the key of the end outside. Returns the points kept; the ends past the count
// mean nothing.
inline int clipToLine(Segment& s, double normalX, double normalY, double offset) {
    const double distance0 = normalX * s.x0 + normalY * s.y0 - offset;
    const double distance1 = normalX * s.x1 + normalY * s.y1 - offset;
    const double interp = distance0 / (distance0 - distance1);
    const double crossingX = s.x0 + interp * (s.x1 - s.x0);
    const double crossingY = s.y0 + interp * (s.y1 - s.y0);
    const bool in0 = distance0 <= 0;
    const bool in1 = distance1 <= 0;
    const bool keepsBoth = in0 && in1;
    const std::uint32_t outsideKey = distance0 > 0 ? s.key0 : s.key1;
    s = {in0 ? s.x0 : s.x1,
         in0 ? s.y0 : s.y1,
         keepsBoth ? s.x1 : crossingX,
         keepsBoth ? s.y1 : crossingY,
         in0 ? s.key0 : s.key1,
         keepsBoth ? s.key1 : outsideKey};
    return static_cast<int>(in0) + static_cast<int>(in1) + static_cast<int>(distance0 * distance1 < 0);
}

} // namespace

namespace {

// One polygon of a colliding pair, read once into locals: a pair's face searches evaluate three or more
// faces each, and the compiler cannot keep the shapes' fields in registers across calls. Count is the
// vertex count when fixed at compile time (boxes), and then the vertices are placed in the world once
// for every face and the clipping that read them; with Count 0 the count is the shape's and each
// vertex is placed where it is read. Either way a placed vertex is the same sum.
// Box: the polygon is as setAsBox leaves it, vertices (-hx, -hy), (hx, -hy), (hx, hy), (-hx, hy) and the
// unit axes for normals. A product with -hx is then the negated product with hx, bit for bit, so four
// products place all four vertices; and the searches, which only compare the dots they take with the
// normals, take them as the coordinates they equal up to the sign of a zero.
template <int Count, bool Box = false>
struct Placed {
    static_assert(!Box || Count == 4);
    PhMat22 R;
    PhVec2 p;
    const PhVec2* normals;
    const PhVec2* vertices;
    int count;
    double hx = 0; // a box's half-widths
    double hy = 0;
    double worldX[Count > 0 ? Count : 1];
    double worldY[Count > 0 ? Count : 1];

    Placed(const PhPolygonShape& poly, const PhTransform& xf)
        : R(xf.R), p(xf.position), normals(poly.m_normals.data()), vertices(poly.m_vertices.data()),
          count(Count > 0 ? Count : poly.m_vertexCount) {
        if constexpr (Box) {
            hx = vertices[2].x;
            hy = vertices[2].y;
            // R.col1.x * (-hx) + R.col2.x * (-hy) is (-a) + (-b), and so on for each vertex.
            const double a = R.col1.x * hx;
            const double b = R.col2.x * hy;
            const double c = R.col1.y * hx;
            const double d = R.col2.y * hy;
            worldX[0] = p.x + ((-a) + (-b));
            worldY[0] = p.y + ((-c) + (-d));
            worldX[1] = p.x + (a + (-b));
            worldY[1] = p.y + (c + (-d));
            worldX[2] = p.x + (a + b);
            worldY[2] = p.y + (c + d);
            worldX[3] = p.x + ((-a) + b);
            worldY[3] = p.y + ((-c) + d);
        } else if constexpr (Count > 0) {
            forEachVertex(*this, [&](int i) {
                const PhVec2 v = placeLocal(vertices[i]);
                worldX[i] = v.x;
                worldY[i] = v.y;
            });
        }
    }
    // xf.position + R * v, as place() sums it.
    PhVec2 placeLocal(const PhVec2& v) const {
        return {p.x + (R.col1.x * v.x + R.col2.x * v.y), p.y + (R.col1.y * v.x + R.col2.y * v.y)};
    }
    PhVec2 vertex(int i) const {
        if constexpr (Count > 0) {
            return {worldX[i], worldY[i]};
        } else {
            return placeLocal(vertices[i]);
        }
    }
    int size() const { return Count > 0 ? Count : count; }
    int next(int i) const { return nextIndex(i, size()); }
    int previous(int i) const { return i - 1 >= 0 ? i - 1 : size() - 1; }
};

// Calls f(i) for every vertex index i of s in order.
template <int Count, bool Box, class F>
inline void forEachVertex(const Placed<Count, Box>& s, F&& f) {
    for (int i = 0; i < s.size(); ++i) {
        f(i);
    }
}

// Calls f(i, d) for every normal i of s in order, d its dot with (dX, dY); a box's normals (0, -1),
// (1, 0), (0, 1) and (-1, 0) give the coordinates. For comparisons only.
template <int Count, bool Box, class F>
inline void forEachNormalDot(const Placed<Count, Box>& s, double dX, double dY, F&& f) {
    if constexpr (Box) {
        f(0, -dY);
        f(1, dX);
        f(2, dY);
        f(3, -dX);
    } else {
        forEachVertex(s, [&](int i) { f(i, s.normals[i].x * dX + s.normals[i].y * dY); });
    }
}

// Calls f(i, d) for every vertex i of s in order, d its dot with (nX, nY) in s's frame; for a box,
// (-hx) * nX + (-hy) * nY is (-a) + (-b), and so on.
template <int Count, bool Box, class F>
inline void forEachVertexDot(const Placed<Count, Box>& s, double nX, double nY, F&& f) {
    if constexpr (Box) {
        const double a = s.hx * nX;
        const double b = s.hy * nY;
        f(0, (-a) + (-b));
        f(1, a + (-b));
        f(2, a + b);
        f(3, (-a) + b);
    } else {
        forEachVertex(s, [&](int i) { f(i, s.vertices[i].x * nX + s.vertices[i].y * nY); });
    }
}

// Face edge1 of s1: its normal in the world (w) and in the other polygon's frame (n). A box's world
// normal is a column of R or its negation, up to the sign of a zero: only the searches read it.
template <int Count, bool Box>
inline void faceNormal(const Placed<Count, Box>& s1, const Placed<Count, Box>& s2, int edge1, double& wX,
                       double& wY, double& nX, double& nY) {
    if constexpr (Box) {
        // Faces 0 to 3: -col2, col1, col2, -col1.
        const PhVec2& column = (edge1 & 1) != 0 ? s1.R.col1 : s1.R.col2;
        const double sign = edge1 == 0 || edge1 == 3 ? -1.0 : 1.0;
        wX = sign * column.x;
        wY = sign * column.y;
    } else {
        const PhVec2& n = s1.normals[edge1];
        wX = s1.R.col1.x * n.x + s1.R.col2.x * n.y;
        wY = s1.R.col1.y * n.x + s1.R.col2.y * n.y;
    }
    nX = wX * s2.R.col1.x + wY * s2.R.col1.y;
    nY = wX * s2.R.col2.x + wY * s2.R.col2.y;
}

// The distance along the world normal (wX, wY) from face edge1's first vertex to vertex index of s2.
template <int Count, bool Box>
inline double gap(const Placed<Count, Box>& s1, const Placed<Count, Box>& s2, int edge1, int index, double wX,
                  double wY) {
    const PhVec2 v1 = s1.vertex(edge1);
    const PhVec2 v2 = s2.vertex(index);
    return (v2.x - v1.x) * wX + (v2.y - v1.y) * wY;
}

// The separation of s2 from face edge1 of s1: the gap to s2's first vertex of least dot with the normal.
template <int Count, bool Box>
inline double separation(const Placed<Count, Box>& s1, const Placed<Count, Box>& s2, int edge1) {
    double wX, wY, nX, nY;
    faceNormal(s1, s2, edge1, wX, wY, nX, nY);
    int index = 0;
    double minDot = PhMath::MAX_VALUE;
    forEachVertexDot(s2, nX, nY, [&](int i, double d) {
        index = d < minDot ? i : index;
        minDot = d < minDot ? d : minDot;
    });
    return gap(s1, s2, edge1, index, wX, wY);
}

// The separations of faces e0, e1 and e2 at once: one pass over s2's vertices, three independent
// searches, each keeping the first vertex of least dot as separation does. e1 and e2 are the faces
// before and after e0.
template <int Count, bool Box>
inline void separations3(const Placed<Count, Box>& s1, const Placed<Count, Box>& s2, int e0, int e1, int e2,
                         double& sep0, double& sep1, double& sep2) {
    double w0X, w0Y, n0X, n0Y, w1X, w1Y, n1X, n1Y, w2X, w2Y, n2X, n2Y;
    faceNormal(s1, s2, e0, w0X, w0Y, n0X, n0Y);
    faceNormal(s1, s2, e2, w2X, w2Y, n2X, n2Y);
    if constexpr (Box) {
        // A box's faces before and after e0 are opposite: the normals of one are the other's negated.
        w1X = -w2X;
        w1Y = -w2Y;
        n1X = -n2X;
        n1Y = -n2Y;
    } else {
        faceNormal(s1, s2, e1, w1X, w1Y, n1X, n1Y);
    }
    double min0 = PhMath::MAX_VALUE, min1 = PhMath::MAX_VALUE, min2 = PhMath::MAX_VALUE;
    int i0 = 0, i1 = 0, i2 = 0;
    const auto least = [](int i, double d, int& index, double& m) {
        index = d < m ? i : index;
        m = d < m ? d : m;
    };
    if constexpr (Box) {
        forEachVertexDot(s2, n0X, n0Y, [&](int i, double d) { least(i, d, i0, min0); });
        forEachVertexDot(s2, n1X, n1Y, [&](int i, double d) { least(i, d, i1, min1); });
        forEachVertexDot(s2, n2X, n2Y, [&](int i, double d) { least(i, d, i2, min2); });
    } else {
        forEachVertex(s2, [&](int i) {
            const double x = s2.vertices[i].x;
            const double y = s2.vertices[i].y;
            const double d0 = x * n0X + y * n0Y;
            const double d1 = x * n1X + y * n1Y;
            const double d2 = x * n2X + y * n2Y;
            i0 = d0 < min0 ? i : i0;
            min0 = d0 < min0 ? d0 : min0;
            i1 = d1 < min1 ? i : i1;
            min1 = d1 < min1 ? d1 : min1;
            i2 = d2 < min2 ? i : i2;
            min2 = d2 < min2 ? d2 : min2;
        });
    }
    sep0 = gap(s1, s2, e0, i0, w0X, w0Y);
    sep1 = gap(s1, s2, e1, i1, w1X, w1Y);
    sep2 = gap(s1, s2, e2, i2, w2X, w2Y);
}

// The largest separation of s2 from a face of s1, found by a local search from the face that looks most
// towards s2's centroid; c1 and c2 are the placed centroids.
template <int Count, bool Box>
inline double maxSeparation(int& edgeIndex, const Placed<Count, Box>& s1, const Placed<Count, Box>& s2,
                            const PhVec2& c1, const PhVec2& c2) {
    const PhVec2 dLocal1 = rotateBack(s1.R, {c2.x - c1.x, c2.y - c1.y});
    int edge = 0;
    double maxDot = -PhMath::MAX_VALUE;
    forEachNormalDot(s1, dLocal1.x, dLocal1.y, [&](int i, double d) {
        if (d > maxDot) {
            maxDot = d;
            edge = i;
        }
    });

    const int prevEdge = s1.previous(edge);
    const int nextEdge = s1.next(edge);
    double s, sPrev, sNext;
    separations3(s1, s2, edge, prevEdge, nextEdge, s, sPrev, sNext);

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
        const int candidate = increment == -1 ? s1.previous(bestEdge) : s1.next(bestEdge);
        const double next = separation(s1, s2, candidate);
        if (!(next > bestSeparation)) {
            break;
        }
        bestEdge = candidate;
        bestSeparation = next;
    }
    edgeIndex = bestEdge;
    return bestSeparation;
}

// The edge of s2 most anti-parallel to face edge1 of s1, placed in the world; the keys hold the reference
// edge, the incident edge and the end (0 or 1). Returns the first end's index.
template <int Count, bool Box>
inline int incidentEdge(Segment& segment, const Placed<Count, Box>& s1, int edge1,
                        const Placed<Count, Box>& s2) {
    // Face edge1's normal in s2's frame, as rotateBack(s2.R, rotate(s1.R, normal)) gives it.
    double wX, wY, nX, nY;
    faceNormal(s1, s2, edge1, wX, wY, nX, nY);
    int index = 0;
    double minDot = PhMath::MAX_VALUE;
    forEachNormalDot(s2, nX, nY, [&](int i, double d) {
        index = d < minDot ? i : index;
        minDot = d < minDot ? d : minDot;
    });
    const int i1 = index;
    const int i2 = s2.next(i1);
    const std::uint32_t reference = static_cast<std::uint32_t>(edge1) & 0xFFu;
    const PhVec2 v0 = s2.vertex(i1);
    const PhVec2 v1 = s2.vertex(i2);
    segment = {v0.x,
               v0.y,
               v1.x,
               v1.y,
               reference | ((static_cast<std::uint32_t>(i1) & 0xFFu) << 8),
               reference | ((static_cast<std::uint32_t>(i2) & 0xFFu) << 8) | (1u << 16)};
    return i1;
}

// The manifold of reference face edge1 of s1 against s2's incident edge, clipped to the face's sides;
// Flip is 1 when s1 is the pair's second polygon.
template <int Count, bool Box, int Flip>
inline void clipIncident(PhManifold& manifold, const Placed<Count, Box>& s1, const Placed<Count, Box>& s2,
                         const PhTransform& xf1, const PhTransform& xf2, int edge1, double totalRadius) {
    Segment clipped;
    incidentEdge(clipped, s1, edge1, s2);

    const PhVec2& localV11 = s1.vertices[edge1];
    const PhVec2& localV12 = s1.vertices[s1.next(edge1)];
    PhVec2 localTangent(localV12.x - localV11.x, localV12.y - localV11.y);
    localTangent.normalize();
    const PhVec2 localNormal(localTangent.y, -localTangent.x);
    const PhVec2 planePoint(0.5 * (localV11.x + localV12.x), 0.5 * (localV11.y + localV12.y));

    const PhVec2 tangent = rotate(xf1.R, localTangent);
    const PhVec2 normal(tangent.y, -tangent.x);
    const PhVec2 v11 = s1.vertex(edge1);
    const PhVec2 v12 = s1.vertex(s1.next(edge1));

    const double frontOffset = dot(normal, v11);
    const double sideOffset1 = -dot(tangent, v11) + totalRadius;
    const double sideOffset2 = dot(tangent, v12) + totalRadius;

    if (clipToLine(clipped, -tangent.x, -tangent.y, sideOffset1) < 2) {
        return;
    }
    if (clipToLine(clipped, tangent.x, tangent.y, sideOffset2) < 2) {
        return;
    }

    manifold.m_localPlaneNormal = localNormal;
    manifold.m_localPoint = planePoint;

    const std::uint32_t flipKey = static_cast<std::uint32_t>(Flip) << 24;
    const double ends[2][2] = {{clipped.x0, clipped.y0}, {clipped.x1, clipped.y1}};
    const std::uint32_t keys[2] = {clipped.key0, clipped.key1};
    int pointCount = 0;
    for (int i = 0; i < PhSettings::ph_maxManifoldPoints; ++i) {
        const PhVec2 v(ends[i][0], ends[i][1]);
        const double separation = dot(normal, v) - frontOffset;
        if (separation <= totalRadius) {
            PhManifoldPoint& cp = manifold.m_points[pointCount];
            cp.m_localPoint = toFrame(xf2, v);
            cp.m_id.set_key((keys[i] & 0x00FFFFFFu) | flipKey);
            ++pointCount;
        }
    }
    manifold.m_pointCount = pointCount;
}

// collidePolygons on placed polygons of at least one vertex each.
template <int Count, bool Box>
void collidePlaced(PhManifold& manifold, const PhPolygonShape& polyA, const PhTransform& xfA,
                   const PhPolygonShape& polyB, const PhTransform& xfB) {
    const double totalRadius = polyA.m_radius + polyB.m_radius;
    const Placed<Count, Box> a(polyA, xfA);
    const Placed<Count, Box> b(polyB, xfB);
    const PhVec2 centroidA = place(xfA, polyA.m_centroid);
    const PhVec2 centroidB = place(xfB, polyB.m_centroid);

    int edgeA = 0;
    const double separationA = maxSeparation(edgeA, a, b, centroidA, centroidB);
    if (separationA > totalRadius) {
        return;
    }
    int edgeB = 0;
    const double separationB = maxSeparation(edgeB, b, a, centroidB, centroidA);
    if (separationB > totalRadius) {
        return;
    }

    constexpr double k_relativeTol = 0.98;
    constexpr double k_absoluteTol = 0.001;
    // Each way inlined on its own, so that the faces and vertices are read from the polygon they are in
    // rather than through a pick of one of the two.
    if (separationB > k_relativeTol * separationA + k_absoluteTol) {
        manifold.m_type = PhManifold::e_faceB;
        clipIncident<Count, Box, 1>(manifold, b, a, xfB, xfA, edgeB, totalRadius);
    } else {
        manifold.m_type = PhManifold::e_faceA;
        clipIncident<Count, Box, 0>(manifold, a, b, xfA, xfB, edgeA, totalRadius);
    }
}

} // namespace

double PhCollision::edgeSeparation(const PhPolygonShape& poly1, const PhTransform& xf1, int edge1,
                                   const PhPolygonShape& poly2, const PhTransform& xf2) {
    return separation(Placed<0, false>(poly1, xf1), Placed<0, false>(poly2, xf2), edge1);
}

double PhCollision::findMaxSeparation(int& edgeIndex, const PhPolygonShape& poly1, const PhTransform& xf1,
                                      const PhPolygonShape& poly2, const PhTransform& xf2) {
    return maxSeparation(edgeIndex, Placed<0, false>(poly1, xf1), Placed<0, false>(poly2, xf2),
                         place(xf1, poly1.m_centroid), place(xf2, poly2.m_centroid));
}

void PhCollision::findIncidentEdge(ClipVertexPair& c, const PhPolygonShape& poly1, const PhTransform& xf1,
                                   int edge1, const PhPolygonShape& poly2, const PhTransform& xf2) {
    Segment s;
    const Placed<0, false> s2(poly2, xf2);
    const int i1 = incidentEdge(s, Placed<0, false>(poly1, xf1), edge1, s2);
    c[0].v.set(s.x0, s.y0);
    c[1].v.set(s.x1, s.y1);
    const int ends[2] = {i1, s2.next(i1)};
    for (int k = 0; k < 2; ++k) {
        c[k].id.features.set_referenceEdge(edge1);
        c[k].id.features.set_incidentEdge(ends[k]);
        c[k].id.features.set_incidentVertex(k);
    }
}

int PhCollision::clipSegmentToLine(ClipVertexPair& vOut, const ClipVertexPair& vIn, const PhVec2& normal,
                                   double offset) {
    Segment s{vIn[0].v.x, vIn[0].v.y, vIn[1].v.x, vIn[1].v.y, vIn[0].id.get_key(), vIn[1].id.get_key()};
    const int count = clipToLine(s, normal.x, normal.y, offset);
    vOut[0].v.set(s.x0, s.y0);
    vOut[0].id.set_key(s.key0);
    vOut[1].v.set(s.x1, s.y1);
    vOut[1].id.set_key(s.key1);
    return count;
}

void PhCollision::collidePolygons(PhManifold& manifold, const PhPolygonShape& polyA, const PhTransform& xfA,
                                  const PhPolygonShape& polyB, const PhTransform& xfB) {
    manifold.m_pointCount = 0;
    // A polygon that was never set up has no faces to test.
    if (polyA.m_vertexCount < 1 || polyB.m_vertexCount < 1) {
        return;
    }
    // Boxes as setAsBox leaves them: BM_CollidePolygons/4, 18 % fewer instructions; BM_pyramid, 5 %.
    if (polyA.m_axisBox && polyB.m_axisBox) {
        collidePlaced<4, true>(manifold, polyA, xfA, polyB, xfB);
    } else if (polyA.m_vertexCount == 4 && polyB.m_vertexCount == 4) {
        collidePlaced<4, false>(manifold, polyA, xfA, polyB, xfB);
    } else {
        collidePlaced<0, false>(manifold, polyA, xfA, polyB, xfB);
    }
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

} // namespace physics::collision
