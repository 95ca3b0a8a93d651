/*
 * Turns shapes given in metres into lines, circles and fills on the sprite's graphics. Each call
 * sets its own line style before drawing, so it does not depend on the style left by an earlier
 * one; the line thickness is passed on without the draw scale. Without a sprite nothing is drawn.
 */
#include "physics/dynamics/PhDebugDraw.h"

#include "physics/dynamics/PhDebugGraphics.h"

namespace physics::dynamics {

using common::math::PhTransform;
using common::math::PhVec2;

void PhDebugDraw::drawPolygon(const PhVec2* vertices, int vertexCount, int color) {
    if (!m_sprite || vertexCount < 1) {
        return;
    }
    const double s = m_drawScale;
    m_sprite->lineStyle(m_lineThickness, color, m_alpha);
    m_sprite->moveTo(vertices[0].x * s, vertices[0].y * s);
    // The first pass ends where moveTo already stands; the line after the loop closes the outline
    // from the last vertex.
    for (int i = 0; i < vertexCount; ++i) {
        m_sprite->lineTo(vertices[i].x * s, vertices[i].y * s);
    }
    m_sprite->lineTo(vertices[0].x * s, vertices[0].y * s);
}

void PhDebugDraw::drawSolidPolygon(const PhVec2* vertices, int vertexCount, int color) {
    if (!m_sprite || vertexCount < 1) {
        return;
    }
    const double s = m_drawScale;
    // Outline and interior share the colour but not the opacity: m_alpha rules the line,
    // m_fillAlpha the fill.
    m_sprite->lineStyle(m_lineThickness, color, m_alpha);
    m_sprite->moveTo(vertices[0].x * s, vertices[0].y * s);
    m_sprite->beginFill(color, m_fillAlpha);
    for (int i = 0; i < vertexCount; ++i) {
        m_sprite->lineTo(vertices[i].x * s, vertices[i].y * s);
    }
    m_sprite->lineTo(vertices[0].x * s, vertices[0].y * s);
    m_sprite->endFill();
}

void PhDebugDraw::drawCircle(const PhVec2& center, double radius, int color) {
    if (!m_sprite) {
        return;
    }
    const double s = m_drawScale;
    m_sprite->lineStyle(m_lineThickness, color, m_alpha);
    m_sprite->drawCircle(center.x * s, center.y * s, radius * s);
}

void PhDebugDraw::drawSolidCircle(const PhVec2& center, double radius, const PhVec2& axis, int color) {
    if (!m_sprite) {
        return;
    }
    const double s = m_drawScale;
    m_sprite->lineStyle(m_lineThickness, color, m_alpha);
    m_sprite->moveTo(0, 0);
    m_sprite->beginFill(color, m_fillAlpha);
    m_sprite->drawCircle(center.x * s, center.y * s, radius * s);
    m_sprite->endFill();
    // Drawn after endFill, so the radius line is no part of the fill. At draw scale 30, a circle
    // at (2, 1) of radius 0.5 with axis (1, 0) gets a line from (60, 30) to (75, 30).
    m_sprite->moveTo(center.x * s, center.y * s);
    m_sprite->lineTo((center.x + radius * axis.x) * s, (center.y + radius * axis.y) * s);
}

void PhDebugDraw::drawSegment(const PhVec2& p1, const PhVec2& p2, int color) {
    if (!m_sprite) {
        return;
    }
    const double s = m_drawScale;
    m_sprite->lineStyle(m_lineThickness, color, m_alpha);
    m_sprite->moveTo(p1.x * s, p1.y * s);
    m_sprite->lineTo(p2.x * s, p2.y * s);
}

void PhDebugDraw::drawTransform(const PhTransform& xf) {
    if (!m_sprite) {
        return;
    }
    const double s = m_drawScale;
    const PhVec2& p = xf.position;
    m_sprite->lineStyle(m_lineThickness, 0xFF0000, m_alpha);
    m_sprite->moveTo(p.x * s, p.y * s);
    // For a column of length 1, m_xformScale 0.5 at draw scale 30 gives an axis 15 pixels long.
    m_sprite->lineTo((p.x + m_xformScale * xf.R.col1.x) * s, (p.y + m_xformScale * xf.R.col1.y) * s);
    m_sprite->lineStyle(m_lineThickness, 0x00FF00, m_alpha);
    m_sprite->moveTo(p.x * s, p.y * s);
    m_sprite->lineTo((p.x + m_xformScale * xf.R.col2.x) * s, (p.y + m_xformScale * xf.R.col2.y) * s);
}

} // namespace physics::dynamics
