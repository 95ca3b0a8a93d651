/*
 * Implements a one-sided line segment that can be linked to neighbouring edges. The constructor
 * derives a direction, a normal and a pair of slightly shifted core vertices from the endpoints.
 * Ray casts, bounds and submerged area use the true endpoints, while the support queries use the
 * core ones. Linking a neighbour replaces the core vertex and corner data at the shared end.
 */
#include "physics/collision/shapes/PhEdgeShape.h"

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"

#include <cmath>

namespace physics::collision::shapes {

using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {

// xf.position + R * v
PhVec2 place(const PhTransform& xf, const PhVec2& v) {
    const PhMat22& R = xf.R;
    return {xf.position.x + (R.col1.x * v.x + R.col2.x * v.y),
            xf.position.y + (R.col1.y * v.x + R.col2.y * v.y)};
}

} // namespace

PhEdgeShape::PhEdgeShape(const PhVec2& start, const PhVec2& end) : m_v1(start), m_v2(end) {
    m_type = e_edgeShape;
    m_direction = m_v2 - m_v1;
    m_length = m_direction.normalize();
    // The normal lies to the right of the direction: an edge from (0, 0) to (2, 0) has normal (0,
    // -1).
    m_normal.set(m_direction.y, -m_direction.x);
    const double s = PhSettings::ph_toiSlop;
    // Each core vertex moves by s behind the face and by s along the edge towards its middle. For
    // the edge from (0, 0) to (2, 0) they are (s, s) and (2 - s, s).
    m_coreV1.set(m_v1.x - s * (m_normal.x - m_direction.x), m_v1.y - s * (m_normal.y - m_direction.y));
    m_coreV2.set(m_v2.x - s * (m_normal.x + m_direction.x), m_v2.y - s * (m_normal.y + m_direction.y));
    m_cornerDir1 = m_normal;
    m_cornerDir2.set(-m_normal.x, -m_normal.y);
}

std::unique_ptr<PhShape> PhEdgeShape::copy() const {
    // The constructor rebuilds the derived geometry from the endpoints; it does not take the m_v0
    // and m_v3 data, so those are assigned separately.
    auto edge = std::make_unique<PhEdgeShape>(m_v1, m_v2);
    edge->set(*this);
    edge->m_v0 = m_v0;
    edge->m_v3 = m_v3;
    edge->m_hasVertex0 = m_hasVertex0;
    edge->m_hasVertex3 = m_hasVertex3;
    return edge;
}

bool PhEdgeShape::testPoint(const PhTransform&, const PhVec2&) const {
    // A segment encloses no area, so no point is inside it.
    return false;
}

bool PhEdgeShape::rayCast(PhRayCastOutput& output, const PhRayCastInput& input,
                          const PhTransform& transform) const {
    constexpr double k_slop = 2.2250738585072014e-306; // 100 times the smallest normal double
    const PhVec2 d = input.p2 - input.p1;
    const PhVec2 w1 = place(transform, m_v1);
    const PhVec2 w2 = place(transform, m_v2);
    const PhVec2 n(w2.y - w1.y, -(w2.x - w1.x));
    const double dn = d.x * n.x + d.y * n.y;
    // Only rays running against the normal can hit; parallel rays and those from behind stop here,
    // which also keeps denom positive for the later divisions.
    if (dn >= -k_slop) {
        return false;
    }
    const double denom = -dn;
    const PhVec2 b = input.p1 - w1;
    const double a = b.x * n.x + b.y * n.y;
    if (a < 0) {
        return false;
    }
    if (a > input.maxFraction * denom) {
        return false;
    }
    // mu / denom is the hit's position along the edge, 0 at w1 and 1 at w2. For w1 = (0, 0), w2 =
    // (2, 0) and a ray from (0.5, -1) to (0.5, 1), denom = 4, a = 2 and mu = 1: fraction 0.5, a
    // quarter of the way along.
    const double mu = d.y * b.x - d.x * b.y;
    if (mu > denom || mu < -k_slop * denom) {
        return false;
    }
    output.fraction = a / denom;
    const double nLen = n.length();
    output.normal.set(n.x / nLen, n.y / nLen);
    return true;
}

void PhEdgeShape::computeAABB(PhAABB& aabb, const PhTransform& xf) const {
    const PhVec2 w1 = place(xf, m_v1);
    const PhVec2 w2 = place(xf, m_v2);
    aabb.lowerBound.set(w1.x < w2.x ? w1.x : w2.x, w1.y < w2.y ? w1.y : w2.y);
    aabb.upperBound.set(w1.x > w2.x ? w1.x : w2.x, w1.y > w2.y ? w1.y : w2.y);
}

void PhEdgeShape::computeMass(PhMassData& massData, double) const {
    // An edge adds neither mass nor inertia, whatever the density.
    massData.mass = 0;
    massData.center = m_v1;
    massData.I = 0;
}

double PhEdgeShape::computeSubmergedArea(const PhVec2& normal, double offset, const PhTransform& xf,
                                         PhVec2& c) const {
    // v0 lies on the fluid surface and depends only on the surface, so all edges of one outline
    // share it as the apex of their triangles.
    const PhVec2 v0(normal.x * offset, normal.y * offset);
    PhVec2 v1 = PhMath::mulX(xf, m_v1);
    PhVec2 v2 = PhMath::mulX(xf, m_v2);
    const double d1 = PhMath::dot(normal, v1) - offset;
    const double d2 = PhMath::dot(normal, v2) - offset;
    if (d1 > 0) {
        if (d2 > 0) {
            return 0;
        }
        // The endpoint above the surface is replaced by the crossing point. With d1 = 1 and d2 =
        // -3 the weights are 0.75 and 0.25.
        v1 = (-d2 / (d1 - d2)) * v1 + (d1 / (d1 - d2)) * v2;
    } else if (d2 > 0) {
        v2 = (-d2 / (d1 - d2)) * v1 + (d1 / (d1 - d2)) * v2;
    }
    c.set((v0.x + v1.x + v2.x) / 3, (v0.y + v1.y + v2.y) / 3);
    // The area is signed by the edge's direction as seen from v0, so over a closed outline the
    // terms add up to the submerged area.
    return 0.5 * ((v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x));
}

PhVec2 PhEdgeShape::getFirstVertex(const PhTransform& xf) const {
    return place(xf, m_coreV1);
}

PhVec2 PhEdgeShape::support(const PhTransform& xf, double dX, double dY) const {
    const PhVec2 u1 = place(xf, m_coreV1);
    const PhVec2 u2 = place(xf, m_coreV2);
    // Only the comparison matters, so the direction need not have unit length; a tie yields the
    // second vertex.
    if (u1.x * dX + u1.y * dY > u2.x * dX + u2.y * dY) {
        return u1;
    }
    return u2;
}

// Changes only this edge's start. The neighbour needs its own setNextEdge call with the same core
// point for the two cores to meet.
void PhEdgeShape::setPrevEdge(PhEdgeShape* edge, const PhVec2& core, const PhVec2& cornerDir, bool convex) {
    changed();
    m_prevEdge = edge;
    m_coreV1 = core;
    m_cornerDir1 = cornerDir;
    m_cornerConvex1 = convex;
}

void PhEdgeShape::setNextEdge(PhEdgeShape* edge, const PhVec2& core, const PhVec2& cornerDir, bool convex) {
    changed();
    m_nextEdge = edge;
    m_coreV2 = core;
    m_cornerDir2 = cornerDir;
    m_cornerConvex2 = convex;
}

} // namespace physics::collision::shapes
