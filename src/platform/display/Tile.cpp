/*
 * Turns a tile's placement into a matrix. Scale and rotation setters only mark the 2 x 2 part
 * stale; matrix() rebuilds it when needed and works out the translation afresh, so moving a tile
 * costs no trigonometry.
 */
#include "platform/display/Tile.h"

#include <cmath>
#include <numbers>

namespace platform::display {

Tile::Tile(int id, double x, double y, double scaleX, double scaleY, double rotation)
    : m_id(id), m_x(x), m_y(y), m_scaleX(scaleX), m_scaleY(scaleY), m_rotation(rotation) {}

void Tile::setScaleX(double value) {
    m_scaleX = value;
    m_linearDirty = true;
}

void Tile::setScaleY(double value) {
    m_scaleY = value;
    m_linearDirty = true;
}

void Tile::setRotation(double degrees) {
    m_rotation = degrees;
    m_linearDirty = true;
}

void Tile::setAlpha(double value) {
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(value >= 0)) {
        m_alpha = 0;
    } else {
        m_alpha = value > 1 ? 1 : value;
    }
}

void Tile::updateLinear() const {
    if (!m_linearDirty) {
        return;
    }
    double co = 1;
    double si = 0;
    if (m_rotation != 0) {
        double r = m_rotation * (std::numbers::pi / 180);
        co = std::cos(r);
        si = std::sin(r);
    }
    // With scaleX 2, scaleY 1 and 90 degrees, (a, b, c, d) is about (0, 2, -1, 0).
    m_a = m_scaleX * co;
    m_b = m_scaleX * si;
    m_c = -m_scaleY * si;
    m_d = m_scaleY * co;
    m_linearDirty = false;
}

geom::Matrix Tile::matrix() const {
    updateLinear();
    // Translating by -origin first: tx = x - (a·ox + c·oy), ty = y - (b·ox + d·oy).
    return {m_a,
            m_b,
            m_c,
            m_d,
            m_x - (m_a * m_originX + m_c * m_originY),
            m_y - (m_b * m_originX + m_d * m_originY)};
}

} // namespace platform::display
