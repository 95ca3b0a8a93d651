/*
 * Collides a chain edge with a convex polygon by searching for the axis of least penetration and
 * clipping one shape's face against the other's. The polygon is first brought into the edge's
 * frame, and the neighbouring edges decide which side it faces and which normals are allowed at
 * the corners. The two separation searches read the shared scratch and the members set before
 * them, so their place in the sequence matters. Since the scratch is common to all contacts of the
 * class, only one collision may run at a time, and nothing in it may be expected to survive until
 * the next.
 */
#include "physics/dynamics/contacts/PhPolyAndEdgeContact.h"

#include "physics/collision/PhManifold.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhTransform.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/ReferenceFace.h"
#include "physics/dynamics/contacts/ShapeCast.h"
#include "physics/dynamics/contacts/TempPolygon.h"

#include <stdexcept>
#include <string>

namespace physics::dynamics::contacts {

using collision::PhContactID;
using collision::PhManifold;
using collision::shapes::PhEdgeShape;
using collision::shapes::PhPolygonShape;
using collision::shapes::PhShape;
using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {

// The largest finite double, the starting value for the minimum and maximum searches.
constexpr double maxDouble = 1.7976931348623157e308;

double dot(const PhVec2& a, const PhVec2& b) {
    return a.x * b.x + a.y * b.y;
}
double cross(const PhVec2& a, const PhVec2& b) {
    return a.x * b.y - a.y * b.x;
}

// The class-wide scratch of the collision, shared by every contact of the class.
struct Scratch {
    PhTransform xf; // polygon frame into edge frame
    PhVec2 centroidB;
    TempPolygon polygonB;
    // normal0 and normal2 are written only when the edge has that neighbour and otherwise hold
    // values of an earlier collision, so they may be used only under the matching flag.
    PhVec2 normal0, normal1, normal2;
    PhVec2 normal;
    // The outermost directions the polygon's negated normals may take on either side of the chosen
    // normal.
    PhVec2 lowerLimit, upperLimit;
    PhVec2 edge0, edge1, edge2;
    EPAxis edgeAxis, polygonAxis;
    ClipVertex ie[2];
    ClipVertex clipPoints1[2];
    ClipVertex clipPoints2[2];
    ReferenceFace rf;
};

// Built on first use and kept until the program ends.
Scratch& scratch() {
    static Scratch s;
    return s;
}

// Here m_front is a reference parameter through which the caller passes the contact's member; the
// other results go to the scratch.
void setSide(Scratch& s, bool front, const PhVec2& normal, const PhVec2& lower, const PhVec2& upper,
             bool& m_front) {
    m_front = front;
    s.normal = normal;
    s.lowerLimit = lower;
    s.upperLimit = upper;
}

} // namespace

std::unique_ptr<PhContact> PhPolyAndEdgeContact::create() {
    return std::make_unique<PhPolyAndEdgeContact>();
}

void PhPolyAndEdgeContact::destroy(PhContact*) {}

// Swaps the fixtures where needed so that the contact's fixture A holds the edge, whichever order
// the caller used. The checks name the caller's parameters, which is why the expected kinds differ
// between the branches.
void PhPolyAndEdgeContact::reset(PhFixture* fixtureA, PhFixture* fixtureB) {
    if (fixtureA->getType() == PhShape::e_polygonShape) {
        PhContact::reset(fixtureB, fixtureA);
        PhSettings::phAssert(fixtureA->getType() == PhShape::e_polygonShape);
        PhSettings::phAssert(fixtureB->getType() == PhShape::e_edgeShape);
    } else {
        PhContact::reset(fixtureA, fixtureB);
        PhSettings::phAssert(fixtureA->getType() == PhShape::e_edgeShape);
        PhSettings::phAssert(fixtureB->getType() == PhShape::e_polygonShape);
    }
}

// Relies on the order set by reset: edge in fixture A, polygon in fixture B.
void PhPolyAndEdgeContact::evaluate() {
    const PhBody* bodyA = m_fixtureA->getBody();
    const PhBody* bodyB = m_fixtureB->getBody();
    const auto& edge = detail::shapeAs<PhEdgeShape>(m_fixtureA->getShape(), PhShape::e_edgeShape);
    const auto& polygon = detail::shapeAs<PhPolygonShape>(m_fixtureB->getShape(), PhShape::e_polygonShape);
    phCollidePolyAndEdge(*m_manifold, edge, bodyA->m_xf, polygon, bodyB->m_xf);
}

void PhPolyAndEdgeContact::phCollidePolyAndEdge(PhManifold& manifold, const PhEdgeShape& edgeA,
                                                const PhTransform& xfA, const PhPolygonShape& polygonB,
                                                const PhTransform& xfB) {
    // Checked before anything is written, because the scratch polygon has a fixed size; on a throw
    // the manifold keeps its earlier contents.
    if (polygonB.m_vertexCount > TempPolygon::capacity) {
        throw std::invalid_argument("physics: a polygon of " + std::to_string(polygonB.m_vertexCount) +
                                    " vertices meets an edge; at most 32 are supported");
    }
    Scratch& s = scratch();
    // Takes polygon coordinates straight to edge coordinates. Without rotation, an edge body at
    // (1, 0) and a polygon body at (4, 0) give the position (3, 0).
    multiplyTransformsInverse(xfA, xfB, s.xf);
    multiplyTransformVector(s.xf, polygonB.m_centroid, s.centroidB);

    m_v0 = &edgeA.m_v0;
    m_v1 = &edgeA.m_v1;
    m_v2 = &edgeA.m_v2;
    m_v3 = &edgeA.m_v3;
    const PhVec2& v0 = *m_v0;
    const PhVec2& v1 = *m_v1;
    const PhVec2& v2 = *m_v2;
    const PhVec2& v3 = *m_v3;
    const bool hasVertex0 = edgeA.m_hasVertex0;
    const bool hasVertex3 = edgeA.m_hasVertex3;

    s.edge1 = v2 - v1;
    s.edge1.normalize();
    // The front side lies to the right when going from v1 to v2: for v1 = (0, 0) and v2 = (2, 0)
    // the normal is (0, -1).
    s.normal1.set(s.edge1.y, -s.edge1.x);
    // Signed distance of the polygon's centroid from the edge's line, at least 0 on the front
    // side. offset0 and offset2 do the same for the neighbours.
    const double offset1 = dot(s.normal1, s.centroidB - v1);
    double offset0 = 0;
    double offset2 = 0;
    bool convex1 = false;
    bool convex2 = false;
    if (hasVertex0) {
        s.edge0 = v1 - v0;
        s.edge0.normalize();
        s.normal0.set(s.edge0.y, -s.edge0.x);
        // A left turn is convex seen from the front: directions (1, 0) then (0, 1) give 1. A
        // straight joint counts as convex here, but not at v2, where the comparison is strict.
        convex1 = cross(s.edge0, s.edge1) >= 0;
        offset0 = dot(s.normal0, s.centroidB - v0);
    }
    if (hasVertex3) {
        s.edge2 = v3 - v2;
        s.edge2.normalize();
        s.normal2.set(s.edge2.y, -s.edge2.x);
        convex2 = cross(s.edge1, s.edge2) > 0;
        offset2 = dot(s.normal2, s.centroidB - v2);
    }

    // Which side of the chain the polygon faces, and the polygon normals allowed at its corners.
    const PhVec2 n0 = s.normal0, n1 = s.normal1, n2 = s.normal2;
    const PhVec2 m0 = -n0, m1 = -n1, m2 = -n2;
    if (hasVertex0 && hasVertex3) {
        if (convex1 && convex2) {
            // Between two convex corners it is enough to be in front of one of the three edges. A
            // concave corner is stricter: its neighbour counts only together with edge1.
            const bool front = offset0 >= 0 || offset1 >= 0 || offset2 >= 0;
            // In front, the allowed normals fan out from n0 to n2, so each convex corner is shared
            // with its neighbour. Behind, both limits equal the normal itself, which leaves only
            // directions within the slop.
            front ? setSide(s, true, n1, n0, n2, m_front) : setSide(s, false, m1, m1, m1, m_front);
        } else if (convex1) {
            const bool front = offset0 >= 0 || (offset1 >= 0 && offset2 >= 0);
            front ? setSide(s, true, n1, n0, n1, m_front) : setSide(s, false, m1, m2, m1, m_front);
        } else if (convex2) {
            const bool front = offset2 >= 0 || (offset0 >= 0 && offset1 >= 0);
            front ? setSide(s, true, n1, n1, n2, m_front) : setSide(s, false, m1, m1, m0, m_front);
        } else {
            // With two concave corners the centroid must be in front of all three edges, and the
            // front normal is then the only direction allowed, up to the slop.
            const bool front = offset0 >= 0 && offset1 >= 0 && offset2 >= 0;
            front ? setSide(s, true, n1, n1, n1, m_front) : setSide(s, false, m1, m2, m0, m_front);
        }
    } else if (hasVertex0) {
        if (convex1) {
            const bool front = offset0 >= 0 || offset1 >= 0;
            // A limit opposite to the chosen normal is no limit: with normal n1 and limit m1, the
            // test in computePolygonSeparation becomes dot(n, n1) + 1, which does not fall below
            // 0. Ends without a neighbour get such a limit.
            front ? setSide(s, true, n1, n0, m1, m_front) : setSide(s, false, m1, n1, m1, m_front);
        } else {
            const bool front = offset0 >= 0 && offset1 >= 0;
            front ? setSide(s, true, n1, n1, m1, m_front) : setSide(s, false, m1, n1, m0, m_front);
        }
    } else if (hasVertex3) {
        if (convex2) {
            const bool front = offset1 >= 0 || offset2 >= 0;
            front ? setSide(s, true, n1, m1, n2, m_front) : setSide(s, false, m1, m1, n1, m_front);
        } else {
            const bool front = offset1 >= 0 && offset2 >= 0;
            front ? setSide(s, true, n1, m1, n1, m_front) : setSide(s, false, m1, m2, n1, m_front);
        }
    } else {
        const bool front = offset1 >= 0;
        // A lone edge has no limits at either end and collides on whichever side the centroid
        // lies.
        front ? setSide(s, true, n1, m1, m1, m_front) : setSide(s, false, m1, n1, n1, m_front);
    }

    TempPolygon& poly = s.polygonB;
    poly.count = polygonB.m_vertexCount;
    for (int i = 0; i < poly.count; ++i) {
        multiplyTransformVector(s.xf, polygonB.m_vertices[i], poly.vertices[i]);
        // Normals are directions, so they are rotated but not moved.
        multiplyRotationVector(s.xf.R, polygonB.m_normals[i], poly.normals[i]);
    }

    // One skin radius for each shape; a gap up to this size still counts as touching.
    m_radius = 2 * PhSettings::ph_polygonRadius;
    manifold.m_pointCount = 0;

    // Needs the side, the transformed polygon and m_v1 set above.
    computeEdgeSeparation(s.edgeAxis);
    if (s.edgeAxis.separation > m_radius) {
        return;
    }
    computePolygonSeparation(s.polygonAxis);
    // The type stays unknown when the corner limits rule out each polygon face; the edge's axis is
    // then used without a rival.
    if (s.polygonAxis.type != Type::UNKNOWN && s.polygonAxis.separation > m_radius) {
        return;
    }

    // Hysteresis keeps the edge's face as the reference unless a polygon face is clearly better.
    constexpr double k_relativeTol = 0.98;
    // Separations are negative in overlap. An edge separation of -0.01 sets the bar at -0.0098 +
    // 0.001 = -0.0088: a polygon face at -0.009 loses, one at -0.008 wins. Without the margin the
    // reference could flip between steps, and the point ids with it.
    constexpr double k_absoluteTol = 0.001;
    const EPAxis* primaryAxis = &s.edgeAxis;
    if (s.polygonAxis.type != Type::UNKNOWN &&
        s.polygonAxis.separation > k_relativeTol * s.edgeAxis.separation + k_absoluteTol) {
        primaryAxis = &s.polygonAxis;
    }

    ClipVertex* ie = s.ie;
    ReferenceFace& rf = s.rf;
    if (primaryAxis->type == Type::EDGE_A) {
        manifold.m_type = PhManifold::e_faceA;
        int bestIndex = 0;
        // Finds the polygon face turned most directly against the edge's normal; its two vertices
        // form the segment to be clipped.
        double bestValue = dot(s.normal, poly.normals[0]);
        for (int i = 1; i < poly.count; ++i) {
            const double value = dot(s.normal, poly.normals[i]);
            if (value < bestValue) {
                bestValue = value;
                bestIndex = i;
            }
        }
        const int i1 = bestIndex;
        // The face after the last vertex wraps round to vertex 0.
        const int i2 = i1 + 1 < poly.count ? i1 + 1 : 0;
        ie[0].v = poly.vertices[i1];
        ie[0].id.indexA = 0;
        ie[0].id.indexB = i1;
        ie[0].id.typeA = PhContactID::FACE;
        ie[0].id.typeB = PhContactID::VERTEX;
        ie[1].v = poly.vertices[i2];
        ie[1].id.indexA = 0;
        ie[1].id.indexB = i2;
        ie[1].id.typeA = PhContactID::FACE;
        ie[1].id.typeB = PhContactID::VERTEX;
        // On the back side the ends are swapped along with the normal, so that the normal still
        // lies to the right of v1 towards v2, as the side planes below require.
        if (m_front) {
            rf.i1 = 0;
            rf.i2 = 1;
            rf.v1 = v1;
            rf.v2 = v2;
            rf.normal = s.normal1;
        } else {
            rf.i1 = 1;
            rf.i2 = 0;
            rf.v1 = v2;
            rf.v2 = v1;
            rf.normal = -s.normal1;
        }
    } else {
        // The roles are reversed: the polygon's face is the reference, and the edge itself is the
        // segment to be clipped.
        manifold.m_type = PhManifold::e_faceB;
        ie[0].v = v1;
        ie[0].id.indexA = 0;
        ie[0].id.indexB = primaryAxis->index;
        ie[0].id.typeA = PhContactID::VERTEX;
        ie[0].id.typeB = PhContactID::FACE;
        ie[1].v = v2;
        ie[1].id.indexA = 0;
        ie[1].id.indexB = primaryAxis->index;
        ie[1].id.typeA = PhContactID::VERTEX;
        ie[1].id.typeB = PhContactID::FACE;
        rf.i1 = primaryAxis->index;
        rf.i2 = rf.i1 + 1 < poly.count ? rf.i1 + 1 : 0;
        rf.v1 = poly.vertices[rf.i1];
        rf.v2 = poly.vertices[rf.i2];
        rf.normal = poly.normals[rf.i1];
    }

    // Side planes through the face's ends, pointing outwards. For v1 = (0, 0), v2 = (2, 0) and
    // normal (0, -1), sideNormal1 is (-1, 0) with offset 0 and sideNormal2 is (1, 0) with offset
    // 2, so x from 0 to 2 is kept.
    rf.sideNormal1.set(rf.normal.y, -rf.normal.x);
    rf.sideNormal2 = -rf.sideNormal1;
    rf.sideOffset1 = dot(rf.sideNormal1, rf.v1);
    rf.sideOffset2 = dot(rf.sideNormal2, rf.v2);

    int np = clipSegmentToLine(s.clipPoints1, ie, rf.sideNormal1, rf.sideOffset1, rf.i1);
    // With fewer than two points the segment misses the face's span, and the manifold stays empty.
    if (np < PhSettings::ph_maxManifoldPoints) {
        return;
    }
    // Clips the result of the first cut, so the surviving segment lies between both side planes.
    np = clipSegmentToLine(s.clipPoints2, s.clipPoints1, rf.sideNormal2, rf.sideOffset2, rf.i2);
    if (np < PhSettings::ph_maxManifoldPoints) {
        return;
    }

    if (primaryAxis->type == Type::EDGE_A) {
        // The plane belongs in the frame of the reference shape. That is the working frame for the
        // edge; for the polygon the original vertices and normals are used, not the transformed
        // ones.
        manifold.m_localPlaneNormal = rf.normal;
        manifold.m_localPoint = rf.v1;
    } else {
        manifold.m_localPlaneNormal = polygonB.m_normals[rf.i1];
        manifold.m_localPoint = polygonB.m_vertices[rf.i1];
    }

    int pointCount = 0;
    for (int i = 0; i < PhSettings::ph_maxManifoldPoints; ++i) {
        const ClipVertex& cv = s.clipPoints2[i];
        const double separation = dot(rf.normal, cv.v - rf.v1);
        // A clipped point can still lie too far in front of the face, so 0, 1 or 2 points remain,
        // packed from index 0.
        if (separation <= m_radius) {
            collision::PhManifoldPoint& cp = manifold.m_points[pointCount];
            if (primaryAxis->type == Type::EDGE_A) {
                // The point is stored in the frame of the clipped shape: taken back to the
                // polygon's frame here, and left as it is below, where the edge was clipped.
                cp.m_localPoint = PhMath::mulXT(s.xf, cv.v);
                cp.m_id.set(cv.id);
                cp.m_id.indexA = cv.id.indexA;
                cp.m_id.indexB = cv.id.indexB;
                cp.m_id.typeA = cv.id.typeA;
                cp.m_id.typeB = cv.id.typeB;
            } else {
                cp.m_localPoint = cv.v;
                // The two halves of the id change places when the polygon is the reference: an
                // uncut edge end, marked vertex and face while clipping, goes out as face and
                // vertex.
                cp.m_id.typeA = cv.id.typeB;
                cp.m_id.typeB = cv.id.typeA;
                cp.m_id.indexA = cv.id.indexB;
                cp.m_id.indexB = cv.id.indexA;
            }
            ++pointCount;
        }
    }
    manifold.m_pointCount = pointCount;
}

// The distance of the polygon's deepest vertex along the chosen normal. With normal (0, -1), v1 =
// (0, 0) and vertices at y = -1 and y = 0.2, the distances are 1 and -0.2, and the result is -0.2.
void PhPolyAndEdgeContact::computeEdgeSeparation(EPAxis& axis) const {
    const Scratch& s = scratch();
    axis.type = Type::EDGE_A;
    axis.index = m_front ? 0 : 1;
    axis.separation = maxDouble;
    for (int i = 0; i < s.polygonB.count; ++i) {
        const double sep = dot(s.normal, s.polygonB.vertices[i] - *m_v1);
        if (sep < axis.separation) {
            axis.separation = sep;
        }
    }
}

// For each polygon face, takes the distance of the nearer edge end in front of it, and keeps the
// face where that is largest. Needs m_radius, m_v1, m_v2 and the scratch's side and limits.
void PhPolyAndEdgeContact::computePolygonSeparation(EPAxis& axis) const {
    const Scratch& s = scratch();
    axis.type = Type::UNKNOWN;
    axis.index = -1;
    axis.separation = -maxDouble;
    // The normal turned a quarter counterclockwise. It points towards v2 on the front side and
    // towards v1 on the back, so the upper limit belongs to v2 in front and to v1 behind.
    const PhVec2 perp(-s.normal.y, s.normal.x);
    for (int i = 0; i < s.polygonB.count; ++i) {
        const PhVec2 n = -s.polygonB.normals[i];
        const double s1 = dot(n, s.polygonB.vertices[i] - *m_v1);
        const double s2 = dot(n, s.polygonB.vertices[i] - *m_v2);
        const double sep = PhMath::min(s1, s2);
        // A gap beyond the radius proves there is no contact, whatever the corner limits say, so
        // this test comes before them.
        if (sep > m_radius) {
            axis.type = Type::EDGE_B;
            axis.index = i;
            axis.separation = sep;
            return;
        }
        // Adjacency: a polygon normal outside the limits of the corner may not be the axis.
        if (dot(n, perp) >= 0) {
            // Rejects a direction that leans further from the normal than the limit does. When the
            // limit is the normal itself, the difference is the cosine of the lean minus 1, and
            // only a tiny lean passes.
            if (dot(n - s.upperLimit, s.normal) < -PhSettings::ph_angularSlop) {
                continue;
            }
        } else if (dot(n - s.lowerLimit, s.normal) < -PhSettings::ph_angularSlop) {
            continue;
        }
        if (sep > axis.separation) {
            axis.type = Type::EDGE_B;
            axis.index = i;
            axis.separation = sep;
        }
    }
}

// Keeps the part of a segment on the inner side of a plane and returns the number of points
// written. A point is added at the crossing only when the ends lie on opposite sides, so the count
// does not exceed 2.
int PhPolyAndEdgeContact::clipSegmentToLine(ClipVertex* vOut, const ClipVertex* vIn, const PhVec2& normal,
                                            double offset, int vertexIndexA) {
    int numOut = 0;
    const double distance0 = dot(normal, vIn[0].v) - offset;
    const double distance1 = dot(normal, vIn[1].v) - offset;
    if (distance0 <= 0) {
        vOut[numOut++].set(vIn[0]);
    }
    if (distance1 <= 0) {
        vOut[numOut++].set(vIn[1]);
    }
    if (distance0 * distance1 < 0) {
        // The fraction of the way to the crossing: distances -1 and 3 give -1 / -4 = 0.25.
        const double interp = distance0 / (distance0 - distance1);
        ClipVertex& out = vOut[numOut];
        out.v.x = vIn[0].v.x + interp * (vIn[1].v.x - vIn[0].v.x);
        out.v.y = vIn[0].v.y + interp * (vIn[1].v.y - vIn[0].v.y);
        // The new point is named after the reference face's vertex that cut it, which tells it
        // apart from an original end.
        out.id.indexA = vertexIndexA;
        out.id.indexB = vIn[0].id.indexB;
        out.id.typeA = PhContactID::VERTEX;
        out.id.typeB = PhContactID::FACE;
        ++numOut;
    }
    return numOut;
}

void PhPolyAndEdgeContact::multiplyTransformsInverse(const PhTransform& A, const PhTransform& B,
                                                     PhTransform& out) {
    PhMat22 mat;
    multiplyRotationsInverse(A.R, B.R, mat);
    out.R = mat;
    const PhVec2 temp2 = B.position - A.position;
    multiplyRotationVectorInverse(A.R, temp2, out.position);
}

// The transpose of A times B, which equals the inverse for a rotation. out must be a separate
// matrix, since the inputs are still read after its first entries are written.
void PhPolyAndEdgeContact::multiplyRotationsInverse(const PhMat22& A, const PhMat22& B, PhMat22& out) {
    out.col1.x = A.col1.x * B.col1.x + A.col1.y * B.col1.y;
    out.col1.y = A.col2.x * B.col1.x + A.col2.y * B.col1.y;
    out.col2.x = A.col1.x * B.col2.x + A.col1.y * B.col2.y;
    out.col2.y = A.col2.x * B.col2.x + A.col2.y * B.col2.y;
}

// out must not be v: v.x is read again after out.x is written. The same holds for the two vector
// products below.
void PhPolyAndEdgeContact::multiplyRotationVector(const PhMat22& R, const PhVec2& v, PhVec2& out) {
    out.x = R.col1.x * v.x + R.col2.x * v.y;
    out.y = R.col1.y * v.x + R.col2.y * v.y;
}

// Multiplies by the transpose, which undoes the rotation without computing an inverse.
void PhPolyAndEdgeContact::multiplyRotationVectorInverse(const PhMat22& R, const PhVec2& v, PhVec2& out) {
    out.x = v.x * R.col1.x + v.y * R.col1.y;
    out.y = v.x * R.col2.x + v.y * R.col2.y;
}

// Rotates first and then moves, so v is taken in the local frame of T. The edge and circle contact
// uses this as well.
void PhPolyAndEdgeContact::multiplyTransformVector(const PhTransform& T, const PhVec2& v, PhVec2& out) {
    out.x = T.R.col1.x * v.x + T.R.col2.x * v.y + T.position.x;
    out.y = T.R.col1.y * v.x + T.R.col2.y * v.y + T.position.y;
}

} // namespace physics::dynamics::contacts
