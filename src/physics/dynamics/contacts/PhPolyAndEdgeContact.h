#pragma once

#include "physics/dynamics/contacts/ClipVertex.h"
#include "physics/dynamics/contacts/EPAxis.h"
#include "physics/dynamics/contacts/PhContact.h"

#include <memory>

namespace physics::collision::shapes {
class PhEdgeShape;
class PhPolygonShape;
} // namespace physics::collision::shapes
namespace physics::common::math {
class PhMat22;
class PhTransform;
} // namespace physics::common::math

namespace physics::dynamics::contacts {

// The contact of an edge (fixture A once reset) and a polygon (fixture B). The edge's ghost vertices decide
// on which side of a chain the polygon lies and which polygon normals may serve at its corners.
class PhPolyAndEdgeContact : public PhContact {
public:
    PhPolyAndEdgeContact() : PhContact(true) {}
    static std::unique_ptr<PhContact> create();
    // Nothing: the factory keeps the contact for reuse.
    static void destroy(PhContact* contact);

    // Puts the edge first; throws "Assertion Failed" unless the pair is one polygon and one edge.
    void reset(PhFixture* fixtureA, PhFixture* fixtureB) override;
    void evaluate() override;
    // Rewrites the manifold; throws std::invalid_argument for a polygon over 32 vertices.
    void phCollidePolyAndEdge(collision::PhManifold& manifold, const collision::shapes::PhEdgeShape& edgeA,
                              const common::math::PhTransform& xfA,
                              const collision::shapes::PhPolygonShape& polygonB,
                              const common::math::PhTransform& xfB);
    void computeEdgeSeparation(EPAxis& axis) const;
    void computePolygonSeparation(EPAxis& axis) const;
    // Keeps the part of the segment vIn on the side normal . p - offset <= 0; returns the points written.
    static int clipSegmentToLine(ClipVertex* vOut, const ClipVertex* vIn, const common::math::PhVec2& normal,
                                 double offset, int vertexIndexA);

    // Each writes into its last argument, which must be another object than the inputs.
    static void multiplyTransformsInverse(const common::math::PhTransform& A,
                                          const common::math::PhTransform& B, common::math::PhTransform& out);
    static void multiplyRotationsInverse(const common::math::PhMat22& A, const common::math::PhMat22& B,
                                         common::math::PhMat22& out);
    static void multiplyRotationVector(const common::math::PhMat22& R, const common::math::PhVec2& v,
                                       common::math::PhVec2& out);
    static void multiplyRotationVectorInverse(const common::math::PhMat22& R, const common::math::PhVec2& v,
                                              common::math::PhVec2& out);
    static void multiplyTransformVector(const common::math::PhTransform& T, const common::math::PhVec2& v,
                                        common::math::PhVec2& out);

    // The edge's own vertex vectors, none until the first evaluation.
    const common::math::PhVec2* m_v0 = nullptr;
    const common::math::PhVec2* m_v1 = nullptr;
    const common::math::PhVec2* m_v2 = nullptr;
    const common::math::PhVec2* m_v3 = nullptr;
    bool m_front = false; // the polygon lies on the side of the edge's normal
    double m_radius = 0;  // the skins of both shapes: 2 ph_polygonRadius
};

} // namespace physics::dynamics::contacts
