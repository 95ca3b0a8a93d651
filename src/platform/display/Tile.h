#pragma once

#include "platform/geom/Matrix.h"

namespace platform::display {

// One rectangle of a Tilemap's Tileset, placed with its own position, scale, rotation and alpha.
// Its origin is the point of the rectangle that lands on (x, y).
class Tile {
public:
    // Rotation in degrees.
    explicit Tile(int id = 0, double x = 0, double y = 0, double scaleX = 1, double scaleY = 1,
                  double rotation = 0);

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    double x() const { return m_x; }
    void setX(double value) { m_x = value; }
    double y() const { return m_y; }
    void setY(double value) { m_y = value; }
    double scaleX() const { return m_scaleX; }
    void setScaleX(double value);
    double scaleY() const { return m_scaleY; }
    void setScaleY(double value);
    // Degrees.
    double rotation() const { return m_rotation; }
    void setRotation(double degrees);
    double originX() const { return m_originX; }
    void setOriginX(double value) { m_originX = value; }
    double originY() const { return m_originY; }
    void setOriginY(double value) { m_originY = value; }
    // Clamped to 0..1.
    double alpha() const { return m_alpha; }
    void setAlpha(double value);
    bool visible() const { return m_visible; }
    void setVisible(bool value) { m_visible = value; }

    // Tile space (rectangle pixels, origin subtracted) to the tile map's space.
    geom::Matrix matrix() const;

private:
    void updateLinear() const;

    int m_id;
    double m_x;
    double m_y;
    double m_scaleX;
    double m_scaleY;
    double m_rotation;
    double m_originX = 0;
    double m_originY = 0;
    double m_alpha = 1;
    bool m_visible = true;
    // The 2 x 2 part, rebuilt only after scale or rotation changed.
    mutable bool m_linearDirty = true;
    mutable double m_a = 1;
    mutable double m_b = 0;
    mutable double m_c = 0;
    mutable double m_d = 1;
};

} // namespace platform::display
