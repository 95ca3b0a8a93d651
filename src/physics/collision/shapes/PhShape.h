#pragma once

#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"

#include <cstdint>
#include <memory>

namespace physics::collision {
class PhAABB;
class PhRayCastInput;
class PhRayCastOutput;
} // namespace physics::collision

namespace physics::collision::shapes {

class PhMassData;

// The collision geometry of one fixture, in the body's frame and in metres. The base answers every
// question with "nothing"; circles, polygons and edges give their own answers.
class PhShape {
public:
    static constexpr int e_unknownShape = -1;
    static constexpr int e_circleShape = 0;
    static constexpr int e_polygonShape = 1;
    static constexpr int e_edgeShape = 2;
    static constexpr int e_shapeTypeCount = 3;

    PhShape();
    virtual ~PhShape() = default;

    int getType() const { return m_type; }

    // A new independent shape of the same kind; the base gives null.
    virtual std::unique_ptr<PhShape> copy() const;
    // Takes over the other shape's geometry as far as the kinds agree; the base copies the radius.
    virtual void set(const PhShape& other);
    // Whether the world point p lies inside the shape placed by xf.
    virtual bool testPoint(const common::math::PhTransform& xf, const common::math::PhVec2& p) const;
    // Whether the ray enters the shape within maxFraction; writes fraction and world normal on a hit.
    virtual bool rayCast(PhRayCastOutput& output, const PhRayCastInput& input,
                         const common::math::PhTransform& transform) const;
    virtual void computeAABB(PhAABB& aabb, const common::math::PhTransform& xf) const;
    virtual void computeMass(PhMassData& massData, double density) const;
    // The area below the surface normal . x = offset; writes the submerged centroid into c unless
    // the shape lies wholly above.
    virtual double computeSubmergedArea(const common::math::PhVec2& normal, double offset,
                                        const common::math::PhTransform& xf, common::math::PhVec2& c) const;

    // Whether the two placed shapes touch or overlap, by the distance of their cores and skins.
    static bool testOverlap(const PhShape& shapeA, const common::math::PhTransform& xfA,
                            const PhShape& shapeB, const common::math::PhTransform& xfB);

    // Counts the changes of the geometry: a contact whose bodies have not moved keeps its manifold only
    // while both shapes keep the revision it was computed at. Every set-up and setter bumps it; whoever
    // writes the fields below directly calls changed() afterwards.
    std::uint64_t revision() const { return m_revision; }
    void changed() {
        ++m_revision;
        m_axisBox = false;
    }

    int m_type = e_unknownShape;
    // A polygon exactly as PhPolygonShape::setAsBox leaves it, which the polygon collider takes by a
    // shorter path; any change clears it.
    bool m_axisBox = false;
    double m_radius; // a circle's radius; the skin of polygons and edges

protected:
    PhShape(const PhShape&) = default;
    PhShape& operator=(const PhShape&) = default;

private:
    std::uint64_t m_revision = 0;
};

} // namespace physics::collision::shapes
