#pragma once

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <string>

namespace platform::geom {

// A 2-D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty. Every operation keeps the
// formula's order of operations, so results are exact and the same on every build.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    Matrix clone() const { return *this; }
    void setTo(double aa, double ba, double ca, double da, double txa, double tya);
    void copyFrom(const Matrix& source) { *this = source; }
    void identity() { *this = Matrix{}; }

    void translate(double dx, double dy);
    void scale(double sx, double sy);
    // Radians.
    void rotate(double angle);
    // Appends m: the result applies this matrix, then m.
    void concat(const Matrix& m);
    // A singular matrix becomes zero with the translation negated.
    void invert();

    Point transformPoint(Point p) const;
    Point deltaTransformPoint(Point p) const;
    // The axis-aligned bounds of the rectangle's four transformed corners.
    Rectangle transformRect(const Rectangle& r) const;

    // A gradient box w x h at (x, y), turned by `rotation` radians; gradient space is 1638.4 wide.
    void createGradientBox(double width, double height, double rotation = 0, double x = 0, double y = 0);
    void createBox(double scaleX, double scaleY, double rotation = 0, double x = 0, double y = 0);

    // "(a=1, b=0, c=0, d=1, tx=0, ty=0)"
    std::string toString() const;

    bool operator==(const Matrix&) const = default;
};

} // namespace platform::geom
