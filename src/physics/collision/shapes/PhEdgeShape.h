#pragma once

#include "physics/collision/shapes/PhShape.h"

namespace physics::collision::shapes {

// A segment from m_v1 to m_v2 in the body's frame, one link of a terrain chain. The ghost vertices
// m_v0 and m_v3 are the chain's points before m_v1 and after m_v2, set by whoever builds the chain
// (who calls changed() when the edge is already in a world).
// Direction, normal, length and the core end points are computed once, by the constructor.
class PhEdgeShape : public PhShape {
public:
    PhEdgeShape(const common::math::PhVec2& start, const common::math::PhVec2& end);
    PhEdgeShape(const PhEdgeShape&) = default;
    PhEdgeShape& operator=(const PhEdgeShape&) = default;

    // The same end points, radius, ghost vertices and flags; the corner data of a new edge.
    std::unique_ptr<PhShape> copy() const override;
    // A segment has no inside.
    bool testPoint(const common::math::PhTransform& xf, const common::math::PhVec2& p) const override;
    // One-sided: only rays from the side m_normal points to can hit.
    bool rayCast(PhRayCastOutput& output, const PhRayCastInput& input,
                 const common::math::PhTransform& transform) const override;
    // The box of the two placed end points, with no margin for the radius.
    void computeAABB(PhAABB& aabb, const common::math::PhTransform& xf) const override;
    void computeMass(PhMassData& massData, double density) const override;
    double computeSubmergedArea(const common::math::PhVec2& normal, double offset,
                                const common::math::PhTransform& xf, common::math::PhVec2& c) const override;

    double getLength() const { return m_length; }
    const common::math::PhVec2& getVertex1() const { return m_v1; }
    const common::math::PhVec2& getVertex2() const { return m_v2; }
    const common::math::PhVec2& getCoreVertex1() const { return m_coreV1; }
    const common::math::PhVec2& getCoreVertex2() const { return m_coreV2; }
    const common::math::PhVec2& getNormalVector() const { return m_normal; }
    const common::math::PhVec2& getDirectionVector() const { return m_direction; }
    const common::math::PhVec2& getCorner1Vector() const { return m_cornerDir1; }
    const common::math::PhVec2& getCorner2Vector() const { return m_cornerDir2; }
    bool corner1IsConvex() const { return m_cornerConvex1; }
    bool corner2IsConvex() const { return m_cornerConvex2; }
    // The placed first core end point.
    common::math::PhVec2 getFirstVertex(const common::math::PhTransform& xf) const;
    PhEdgeShape* getNextEdge() const { return m_nextEdge; }
    PhEdgeShape* getPrevEdge() const { return m_prevEdge; }
    // Whichever placed core end point lies farther in direction (dX, dY); a tie gives the second.
    common::math::PhVec2 support(const common::math::PhTransform& xf, double dX, double dY) const;
    void setPrevEdge(PhEdgeShape* edge, const common::math::PhVec2& core,
                     const common::math::PhVec2& cornerDir, bool convex);
    void setNextEdge(PhEdgeShape* edge, const common::math::PhVec2& core,
                     const common::math::PhVec2& cornerDir, bool convex);

    common::math::PhVec2 m_v1;
    common::math::PhVec2 m_v2;
    common::math::PhVec2 m_v0; // ghost vertex before m_v1, valid when m_hasVertex0
    common::math::PhVec2 m_v3; // ghost vertex after m_v2, valid when m_hasVertex3
    bool m_hasVertex0 = false;
    bool m_hasVertex3 = false;
    common::math::PhVec2 m_coreV1;
    common::math::PhVec2 m_coreV2;
    double m_length = 0;
    common::math::PhVec2 m_normal;    // (direction.y, -direction.x)
    common::math::PhVec2 m_direction; // unit vector from m_v1 to m_v2
    common::math::PhVec2 m_cornerDir1;
    common::math::PhVec2 m_cornerDir2;
    bool m_cornerConvex1 = false;
    bool m_cornerConvex2 = false;
    PhEdgeShape* m_nextEdge = nullptr; // non-owning chain links
    PhEdgeShape* m_prevEdge = nullptr;
};

} // namespace physics::collision::shapes
