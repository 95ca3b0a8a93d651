/*
 * Builds convex polygons in the body's frame and answers geometric queries on them: point tests,
 * ray casts, bounds, mass and buoyancy. The set-up methods fill the vertex, normal and centroid
 * fields, and the factories make an empty polygon and pass their arguments to the matching set-up.
 * Entry i of the normals belongs to the edge from vertex i to the next one, wrapping at the end,
 * and the half-plane queries rely on that pairing. Each set-up goes through changed(), which
 * advances the revision and clears m_axisBox, so the flag may only be set afterwards. Queries
 * either bring world input into the body's frame or place the vertices in the world.
 */
#include "physics/collision/shapes/PhPolygonShape.h"

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhOBB.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"

#include <cmath>
#include <functional>

namespace physics::collision::shapes {

using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {

// transpose(R) * (p - position): a world point in the body's frame.
PhVec2 toLocal(const PhTransform& xf, const PhVec2& p) {
    const double dX = p.x - xf.position.x;
    const double dY = p.y - xf.position.y;
    const PhMat22& R = xf.R;
    // Dotting with the columns multiplies by the transpose, which undoes the rotation because the
    // columns are perpendicular unit vectors.
    return {dX * R.col1.x + dY * R.col1.y, dX * R.col2.x + dY * R.col2.y};
}

// Testing the first element is enough: a span that views the storage must start inside it.
// std::less orders pointers into unrelated arrays, which the built-in < does not guarantee. Empty
// storage has begin equal to end and never matches.
bool overlapsStorage(std::span<const PhVec2> span, const std::vector<PhVec2>& storage) {
    const std::less<const PhVec2*> before;
    const PhVec2* begin = storage.data();
    const PhVec2* end = begin + storage.size();
    return !span.empty() && !before(span.data(), begin) && before(span.data(), end);
}

} // namespace

PhPolygonShape::PhPolygonShape() {
    // set() does not copy the type, so copies get theirs from here as well.
    m_type = e_polygonShape;
}

// Goes through set() on a fresh polygon, so the copy counts its own revisions instead of
// inheriting the source's.
std::unique_ptr<PhShape> PhPolygonShape::copy() const {
    auto polygon = std::make_unique<PhPolygonShape>();
    polygon->set(*this);
    return polygon;
}

void PhPolygonShape::set(const PhShape& other) {
    PhShape::set(other);
    const auto* polygon = dynamic_cast<const PhPolygonShape*>(&other);
    // A circle or an edge passes on only its radius, already taken by the base call.
    if (polygon == nullptr || polygon == this) {
        return;
    }
    m_centroid = polygon->m_centroid;
    m_vertexCount = polygon->m_vertexCount;
    reserve(m_vertexCount);
    for (int i = 0; i < m_vertexCount; ++i) {
        m_vertices[i] = polygon->m_vertices[i];
        m_normals[i] = polygon->m_normals[i];
    }
    // Must follow PhShape::set(), whose changed() has cleared the flag. The vertices and normals
    // are now the source's own, so its flag holds here too.
    m_axisBox = polygon->m_axisBox;
}

void PhPolygonShape::setAsArray(std::span<const PhVec2> vertices, int vertexCount) {
    // The copy has its own storage, so setAsVector cannot find an overlap again and send the call
    // back here.
    const std::vector<PhVec2> copied(vertices.begin(), vertices.end());
    setAsVector(copied, vertexCount);
}

void PhPolygonShape::setAsVector(std::span<const PhVec2> vertices, int vertexCount) {
    // Our own vertex array as input would move under us when it grows.
    if (overlapsStorage(vertices, m_vertices)) {
        setAsArray(vertices, vertexCount);
        return;
    }
    // Winding and convexity are not tested: the caller must list the vertices of a convex outline
    // in the order of positive signed area, or the normals will not all point outwards.
    changed();
    const int k = vertexCount == 0 ? static_cast<int>(vertices.size()) : vertexCount;
    PhSettings::phAssert(k > 1);
    PhSettings::phAssert(k <= static_cast<int>(vertices.size()));
    m_vertexCount = k;
    reserve(k);
    for (int i = 0; i < k; ++i) {
        m_vertices[i] = vertices[i];
    }
    for (int i = 0; i < k; ++i) {
        // The last edge closes the outline: with k = 4 the edges are 0-1, 1-2, 2-3 and 3-0.
        const int j = i + 1 < k ? i + 1 : 0;
        const PhVec2 e = m_vertices[j] - m_vertices[i];
        // Checked before normalize(), since an edge without length has no direction to take a
        // normal from.
        PhSettings::phAssert(PhMath::dot(e, e) > PhMath::MIN_VALUE);
        m_normals[i] = PhMath::crossVF(e, 1.0);
        m_normals[i].normalize();
    }
    m_centroid = computeCentroid(m_vertices, k);
}

void PhPolygonShape::setAsBox(double hx, double hy) {
    changed();
    m_vertexCount = 4;
    reserve(4);
    m_vertices[0].set(-hx, -hy);
    m_vertices[1].set(hx, -hy);
    m_vertices[2].set(hx, hy);
    m_vertices[3].set(-hx, hy);
    m_normals[0].set(0.0, -1.0);
    m_normals[1].set(1.0, 0.0);
    m_normals[2].set(0.0, 1.0);
    m_normals[3].set(-1.0, 0.0);
    m_centroid.setZero();
    // Comes last, since changed() above clears the flag. Code that alters the box afterwards has
    // to clear it again, as setAsOrientedBox does.
    m_axisBox = true;
}

void PhPolygonShape::setAsOrientedBox(double hx, double hy, const PhVec2& center, double angle) {
    changed();
    // Taken by value first: center may refer to this polygon's own m_centroid or a vertex, which
    // setAsBox overwrites.
    const PhVec2 centre = center;
    setAsBox(hx, hy);
    // setAsBox has just set the flag, but the vertices are about to be turned and moved. It is
    // cleared even for an angle of 0.
    m_axisBox = false;
    m_centroid = centre;
    PhTransform xf;
    xf.position = centre;
    xf.R.set(angle);
    for (int i = 0; i < m_vertexCount; ++i) {
        m_vertices[i] = PhMath::mulX(xf, m_vertices[i]);
        // Normals are directions, so they are rotated but not translated.
        m_normals[i] = PhMath::mulMV(xf.R, m_normals[i]);
    }
}

void PhPolygonShape::setAsEdge(const PhVec2& start, const PhVec2& end) {
    changed();
    // Copied before reserve(), which may reallocate the array that start or end refers to, and
    // before vertex 0 is overwritten.
    const PhVec2 v1 = start;
    const PhVec2 v2 = end;
    m_vertexCount = 2;
    reserve(2);
    m_vertices[0] = v1;
    m_vertices[1] = v2;
    // The midpoint is set directly because computeCentroid divides by the area, which is zero for
    // a segment.
    m_centroid.set(0.5 * (v1.x + v2.x), 0.5 * (v1.y + v2.y));
    const PhVec2 d = v2 - v1;
    m_normals[0].set(d.y, -d.x);
    m_normals[0].normalize();
    // The way back from end to start has the opposite normal. From (0, 0) to (2, 0) the normals
    // are (0, -1) and (0, 1).
    m_normals[1].set(-m_normals[0].x, -m_normals[0].y);
}

bool PhPolygonShape::testPoint(const PhTransform& xf, const PhVec2& p) const {
    const PhVec2 pLocal = toLocal(xf, p);
    for (int i = 0; i < m_vertexCount; ++i) {
        const PhVec2& v = m_vertices[i];
        const PhVec2& n = m_normals[i];
        // Positive means strictly outside this edge's line, so a point on the boundary counts as
        // inside. The radius plays no part.
        if (n.x * (pLocal.x - v.x) + n.y * (pLocal.y - v.y) > 0) {
            return false;
        }
    }
    return true;
}

bool PhPolygonShape::rayCast(PhRayCastOutput& output, const PhRayCastInput& input,
                             const PhTransform& transform) const {
    // Clips the ray p1 + t * d against each edge's half-plane, keeping the range [lower, upper] of
    // t that is still inside. For a box of half-width 1 and a ray from (-3, 0) to (3, 0) with
    // maxFraction 1, the right edge lowers upper to 4/6, the left edge raises lower to 2/6, and
    // the hit is at x = -1 with normal (-1, 0).
    double lower = 0;
    double upper = input.maxFraction;
    int index = -1;
    const PhVec2 p1 = toLocal(transform, input.p1);
    const PhVec2 p2 = toLocal(transform, input.p2);
    const PhVec2 d = p2 - p1;
    for (int i = 0; i < m_vertexCount; ++i) {
        const PhVec2& v = m_vertices[i];
        const PhVec2& n = m_normals[i];
        const double numerator = n.x * (v.x - p1.x) + n.y * (v.y - p1.y);
        const double denominator = n.x * d.x + n.y * d.y;
        if (denominator == 0) {
            // The ray runs parallel to this edge; a negative numerator puts it wholly outside.
            if (numerator < 0) {
                return false;
            }
        } else if (denominator < 0 && numerator < lower * denominator) {
            lower = numerator / denominator;
            index = i;
        } else if (denominator > 0 && numerator < upper * denominator) {
            upper = numerator / denominator;
        }
        if (upper < lower - PhMath::MIN_VALUE) {
            return false;
        }
    }
    // No edge raised lower above 0, as when the ray starts inside the polygon: that is no hit, and
    // output stays untouched.
    if (index < 0) {
        return false;
    }
    output.fraction = lower;
    // The fraction needs no conversion, since a rigid transform keeps proportions along the ray;
    // only the normal goes back to world axes.
    output.normal = PhMath::mulMV(transform.R, m_normals[index]);
    return true;
}

void PhPolygonShape::computeAABB(PhAABB& aabb, const PhTransform& xf) const {
    const double r = m_radius;
    // A polygon not set up yet has no vertices: it is taken as a point at the body's origin.
    if (m_vertexCount < 1) {
        aabb.lowerBound.set(xf.position.x - r, xf.position.y - r);
        aabb.upperBound.set(xf.position.x + r, xf.position.y + r);
        return;
    }
    const PhMat22& R = xf.R;
    const PhVec2& v0 = m_vertices[0];
    double lowerX = xf.position.x + (R.col1.x * v0.x + R.col2.x * v0.y);
    double lowerY = xf.position.y + (R.col1.y * v0.x + R.col2.y * v0.y);
    double upperX = lowerX;
    double upperY = lowerY;
    for (int i = 1; i < m_vertexCount; ++i) {
        const PhVec2& v = m_vertices[i];
        const double vX = xf.position.x + (R.col1.x * v.x + R.col2.x * v.y);
        const double vY = xf.position.y + (R.col1.y * v.x + R.col2.y * v.y);
        lowerX = lowerX < vX ? lowerX : vX;
        lowerY = lowerY < vY ? lowerY : vY;
        upperX = upperX > vX ? upperX : vX;
        upperY = upperY > vY ? upperY : vY;
    }
    aabb.lowerBound.set(lowerX - r, lowerY - r);
    aabb.upperBound.set(upperX + r, upperY + r);
}

void PhPolygonShape::computeMass(PhMassData& massData, double density) const {
    // A segment encloses no area, so it gets no mass, and the division by area below is avoided.
    if (m_vertexCount == 2) {
        massData.center.set(0.5 * (m_vertices[0].x + m_vertices[1].x),
                            0.5 * (m_vertices[0].y + m_vertices[1].y));
        massData.mass = 0.0;
        massData.I = 0.0;
        return;
    }
    double centerX = 0.0;
    double centerY = 0.0;
    double area = 0.0;
    double I = 0.0;
    constexpr double k_inv3 = 1.0 / 3.0;
    // Sums signed triangles from the body's origin to each edge; the parts outside the polygon
    // cancel, so the origin may lie anywhere. For a box of half-width 1 every edge has D = 2 and
    // adds 1 to the area and 2/3 to I, giving 4 and 8/3.
    for (int i = 0; i < m_vertexCount; ++i) {
        const PhVec2& a = m_vertices[i];
        const PhVec2& b = i + 1 < m_vertexCount ? m_vertices[i + 1] : m_vertices[0];
        const double D = a.x * b.y - a.y * b.x;
        area += 0.5 * D;
        const double f = 0.5 * D / 3.0;
        centerX += f * (a.x + b.x);
        centerY += f * (a.y + b.y);
        const double intX2 = a.x * a.x + a.x * b.x + b.x * b.x;
        const double intY2 = a.y * a.y + a.y * b.y + b.y * b.y;
        I += D * k_inv3 * 0.25 * (intX2 + intY2);
    }
    massData.mass = density * area;
    const double inv = 1.0 / area;
    massData.center.set(centerX * inv, centerY * inv);
    massData.I = density * I;
}

double PhPolygonShape::computeSubmergedArea(const PhVec2& normal, double offset, const PhTransform& xf,
                                            PhVec2& c) const {
    const PhVec2 normalL = PhMath::mulTMV(xf.R, normal);
    // Moves the surface into the body's frame: normalL . v = offsetL holds for the same points as
    // normal . x = offset in the world.
    const double offsetL = offset - PhMath::dot(normal, xf.position);
    const int n = m_vertexCount;
    if (n < 1) {
        return 0;
    }
    std::vector<double> depths(n);
    for (int i = 0; i < n; ++i) {
        depths[i] = PhMath::dot(normalL, m_vertices[i]) - offsetL;
    }
    // Depths are negative below the surface. A vertex on it, within MIN_VALUE, counts as dry.
    const auto submerged = [&](int i) { return depths[i] < -PhMath::MIN_VALUE; };

    int diveCount = 0;
    int intoIndex = -1;
    int outoIndex = -1;
    // Finds the edges that cross the surface, each named by its first vertex. The closing edge
    // from n - 1 to 0 is not visited. A convex outline crosses a line at most twice.
    for (int i = 1; i < n; ++i) {
        if (submerged(i) && !submerged(i - 1)) {
            intoIndex = i - 1;
            ++diveCount;
        } else if (!submerged(i) && submerged(i - 1)) {
            outoIndex = i - 1;
            ++diveCount;
        }
    }
    const bool lastSubmerged = submerged(n - 1);

    if (diveCount == 0) {
        if (!lastSubmerged) {
            return 0;
        }
        // Wholly under: with density 1 the mass is the area.
        PhMassData md;
        computeMass(md, 1);
        c = PhMath::mulX(xf, md.center);
        return md.mass;
    }
    // A single crossing found means the other one is on the closing edge, which starts at vertex n
    // - 1.
    if (diveCount == 1) {
        if (intoIndex == -1) {
            intoIndex = n - 1;
        } else {
            outoIndex = n - 1;
        }
    }

    const int intoIndex2 = (intoIndex + 1) % n;
    const int outoIndex2 = (outoIndex + 1) % n;
    // Fraction along the edge at which the depth reaches zero. The two ends lie on different sides
    // of the threshold, so the divisor is not zero. Depths 1 and -1 give 0.5.
    const double intoLambda = (0 - depths[intoIndex]) / (depths[intoIndex2] - depths[intoIndex]);
    const double outoLambda = (0 - depths[outoIndex]) / (depths[outoIndex2] - depths[outoIndex]);
    const PhVec2& vi = m_vertices[intoIndex];
    const PhVec2& vi2 = m_vertices[intoIndex2];
    const PhVec2& vo = m_vertices[outoIndex];
    const PhVec2& vo2 = m_vertices[outoIndex2];
    const PhVec2 intoVec(vi.x * (1 - intoLambda) + vi2.x * intoLambda,
                         vi.y * (1 - intoLambda) + vi2.y * intoLambda);
    const PhVec2 outoVec(vo.x * (1 - outoLambda) + vo2.x * outoLambda,
                         vo.y * (1 - outoLambda) + vo2.y * outoLambda);

    // Fans triangles out from the entry point over the submerged vertices, ending at the exit
    // point. For a box of half-width 1 with the surface at y = 0 and normal (0, 1), the points are
    // (-1, 0), (-1, -1), (1, -1), (1, 0): two triangles of area 1, centroid (0, -0.5).
    double area = 0;
    PhVec2 center;
    PhVec2 p2 = m_vertices[intoIndex2];
    int i = intoIndex2;
    while (i != outoIndex2) {
        i = (i + 1) % n;
        const PhVec2 p3 = i == outoIndex2 ? outoVec : m_vertices[i];
        const double triangleArea =
            0.5 * ((p2.x - intoVec.x) * (p3.y - intoVec.y) - (p2.y - intoVec.y) * (p3.x - intoVec.x));
        area += triangleArea;
        center.x += triangleArea * (intoVec.x + p2.x + p3.x) / 3;
        center.y += triangleArea * (intoVec.y + p2.y + p3.y) / 3;
        p2 = p3;
    }
    center.multiply(1 / area);
    c = PhMath::mulX(xf, center);
    return area;
}

// The direction is in the body's frame, like the vertices; it need not have unit length, since
// only the order of the products matters.
int PhPolygonShape::getSupport(const PhVec2& d) const {
    if (m_vertexCount < 2) {
        return 0;
    }
    int bestIndex = 0;
    double bestValue = m_vertices[0].x * d.x + m_vertices[0].y * d.y;
    for (int i = 1; i < m_vertexCount; ++i) {
        const double value = m_vertices[i].x * d.x + m_vertices[i].y * d.y;
        if (value > bestValue) {
            bestIndex = i;
            bestValue = value;
        }
    }
    return bestIndex;
}

const PhVec2& PhPolygonShape::getSupportVertex(const PhVec2& d) const {
    // Needed because getSupport answers 0 for an empty polygon too. The returned reference points
    // into m_vertices, so a later set-up can change or invalidate it.
    PhSettings::phAssert(m_vertexCount > 0);
    return m_vertices[getSupport(d)];
}

// Only the vertex array's size is tested, so both arrays must be resized together. They never
// shrink, and entries from m_vertexCount on may be left from a larger polygon.
void PhPolygonShape::reserve(int count) {
    // Grown in one step: a copied polygon allocates once per array.
    if (static_cast<int>(m_vertices.size()) < count) {
        m_vertices.resize(static_cast<std::size_t>(count));
        m_normals.resize(static_cast<std::size_t>(count));
    }
}

std::unique_ptr<PhPolygonShape> PhPolygonShape::asArray(std::span<const PhVec2> vertices, int vertexCount) {
    auto polygon = std::make_unique<PhPolygonShape>();
    polygon->setAsArray(vertices, vertexCount);
    return polygon;
}

// A fresh polygon has no storage to overlap, so the vertices are read straight from the caller's
// list.
std::unique_ptr<PhPolygonShape> PhPolygonShape::asVector(std::span<const PhVec2> vertices, int vertexCount) {
    auto polygon = std::make_unique<PhPolygonShape>();
    polygon->setAsVector(vertices, vertexCount);
    return polygon;
}

std::unique_ptr<PhPolygonShape> PhPolygonShape::asBox(double hx, double hy) {
    auto polygon = std::make_unique<PhPolygonShape>();
    polygon->setAsBox(hx, hy);
    return polygon;
}

std::unique_ptr<PhPolygonShape> PhPolygonShape::asOrientedBox(double hx, double hy, const PhVec2& center,
                                                              double angle) {
    auto polygon = std::make_unique<PhPolygonShape>();
    polygon->setAsOrientedBox(hx, hy, center, angle);
    return polygon;
}

std::unique_ptr<PhPolygonShape> PhPolygonShape::asEdge(const PhVec2& start, const PhVec2& end) {
    auto polygon = std::make_unique<PhPolygonShape>();
    polygon->setAsEdge(start, end);
    return polygon;
}

PhVec2 PhPolygonShape::computeCentroid(std::span<const PhVec2> vs, int count) {
    PhSettings::phAssert(count <= static_cast<int>(vs.size()));
    double cX = 0.0;
    double cY = 0.0;
    double area = 0.0;
    constexpr double inv3 = 0.3333333333333333;
    // Weights each origin-based triangle's centroid by its signed area. The triangle (0, 0), (3,
    // 0), (0, 3) has one non-zero term, D = 9: the area is 4.5, both sums are 4.5, and the
    // centroid is (1, 1).
    for (int i = 0; i < count; ++i) {
        const PhVec2& a = vs[i];
        const PhVec2& b = i + 1 < count ? vs[i + 1] : vs[0];
        const double D = a.x * b.y - a.y * b.x;
        const double triangleArea = 0.5 * D;
        area += triangleArea;
        const double f = triangleArea * inv3;
        cX += f * (a.x + b.x);
        cY += f * (a.y + b.y);
    }
    const double inv = 1.0 / area;
    return {cX * inv, cY * inv};
}

void PhPolygonShape::computeOBB(PhOBB& obb, std::span<const PhVec2> vs, int count) {
    PhSettings::phAssert(count > 0 && count <= static_cast<int>(vs.size()));
    std::vector<PhVec2> p(vs.begin(), vs.begin() + count);
    // Repeats the first vertex at the end so that p[i] also exists for the closing edge.
    p.push_back(vs[0]);
    double minArea = PhMath::MAX_VALUE;
    // Tries a box along each edge, because the smallest rectangle around a convex polygon has a
    // side along one of its edges. Consecutive vertices must differ, since the edge length is a
    // divisor.
    for (int i = 1; i <= count; ++i) {
        const PhVec2 root = p[i - 1];
        const double uxLength = (p[i] - root).length();
        const PhVec2 ux((p[i].x - root.x) / uxLength, (p[i].y - root.y) / uxLength);
        // ux turned a quarter counter-clockwise, so the two columns form a rotation.
        const PhVec2 uy(-ux.y, ux.x);
        PhVec2 lower(PhMath::MAX_VALUE, PhMath::MAX_VALUE);
        PhVec2 upper(-PhMath::MAX_VALUE, -PhMath::MAX_VALUE);
        for (int j = 0; j < count; ++j) {
            const PhVec2 d = p[j] - root;
            const PhVec2 r(PhMath::dot(ux, d), PhMath::dot(uy, d));
            lower.minV(r);
            upper.maxV(r);
        }
        const double area = (upper.x - lower.x) * (upper.y - lower.y);
        // A later edge must beat the best area by more than 5 percent, which keeps near ties on
        // the earlier edge. With areas 100, 96 and 94, the 96 is passed over and the 94 taken.
        if (area < 0.95 * minArea) {
            minArea = area;
            obb.R.col1 = ux;
            obb.R.col2 = uy;
            const PhVec2 m(0.5 * (lower.x + upper.x), 0.5 * (lower.y + upper.y));
            // The bounds are measured from root along ux and uy, so their midpoint is turned back
            // into the polygon's axes and added to root.
            obb.center.set(root.x + ux.x * m.x + uy.x * m.y, root.y + ux.y * m.x + uy.y * m.y);
            obb.extents.set(0.5 * (upper.x - lower.x), 0.5 * (upper.y - lower.y));
        }
    }
}

} // namespace physics::collision::shapes
