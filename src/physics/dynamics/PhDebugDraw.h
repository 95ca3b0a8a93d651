#pragma once

#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"

namespace physics::dynamics {

class PhDebugGraphics;

// The settings and drawing primitives of the world's debug drawing. Points are in metres; every coordinate
// and radius is multiplied by the draw scale (pixels per metre) before it reaches the sprite's graphics.
class PhDebugDraw {
public:
    static constexpr int e_shapeBit = 1;
    static constexpr int e_jointBit = 2;
    static constexpr int e_aabbBit = 4;
    static constexpr int e_pairBit = 8;
    static constexpr int e_centerOfMassBit = 16;
    static constexpr int e_controllerBit = 32;

    void setFlags(int flags) { m_drawFlags = flags; }
    int getFlags() const { return m_drawFlags; }
    void appendFlags(int flags) { m_drawFlags |= flags; }
    void clearFlags(int flags) { m_drawFlags &= ~flags; }
    // The sprite's graphics that receive the drawing; not owned.
    void setSprite(PhDebugGraphics* sprite) { m_sprite = sprite; }
    PhDebugGraphics* getSprite() const { return m_sprite; }
    void setDrawScale(double scale) { m_drawScale = scale; }
    double getDrawScale() const { return m_drawScale; }
    void setLineThickness(double thickness) { m_lineThickness = thickness; }
    double getLineThickness() const { return m_lineThickness; }
    void setAlpha(double alpha) { m_alpha = alpha; }
    double getAlpha() const { return m_alpha; }
    void setFillAlpha(double alpha) { m_fillAlpha = alpha; }
    double getFillAlpha() const { return m_fillAlpha; }
    void setXFormScale(double scale) { m_xformScale = scale; }
    double getXFormScale() const { return m_xformScale; }

    void drawPolygon(const common::math::PhVec2* vertices, int vertexCount, int color);
    void drawSolidPolygon(const common::math::PhVec2* vertices, int vertexCount, int color);
    void drawCircle(const common::math::PhVec2& center, double radius, int color);
    // A filled circle with a radius line along axis, which shows the rotation.
    void drawSolidCircle(const common::math::PhVec2& center, double radius, const common::math::PhVec2& axis,
                         int color);
    void drawSegment(const common::math::PhVec2& p1, const common::math::PhVec2& p2, int color);
    // The transform's axes, x in red and y in green, m_xformScale metres long.
    void drawTransform(const common::math::PhTransform& xf);

    int m_drawFlags = 0;
    PhDebugGraphics* m_sprite = nullptr;
    double m_drawScale = 1.0;
    double m_lineThickness = 1.0;
    double m_alpha = 1.0;
    double m_fillAlpha = 1.0;
    double m_xformScale = 1.0;
};

} // namespace physics::dynamics
