/*
 * Builds and combines 2-D affine transforms and applies them to points and rectangles. The editing
 * methods change the six fields in place and append their effect, so the order of calls matters:
 * translate then scale also scales the offset, scale then translate does not. createBox and
 * createGradientBox discard the previous contents instead.
 */
#include "platform/geom/Matrix.h"

#include "runtime/Numbers.h"

#include <algorithm>
#include <cmath>

namespace platform::geom {

void Matrix::setTo(double aa, double ba, double ca, double da, double txa, double tya) {
    a = aa;
    b = ba;
    c = ca;
    d = da;
    tx = txa;
    ty = tya;
}

void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

void Matrix::scale(double sx, double sy) {
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
}

void Matrix::rotate(double angle) {
    const double co = std::cos(angle);
    const double si = std::sin(angle);
    // The old a is still needed for b, so the new one waits in a temporary. The c, d and tx, ty
    // pairs follow the same pattern.
    const double a1 = a * co - b * si;
    b = a * si + b * co;
    a = a1;
    const double c1 = c * co - d * si;
    d = c * si + d * co;
    c = c1;
    const double tx1 = tx * co - ty * si;
    ty = tx * si + ty * co;
    tx = tx1;
}

void Matrix::concat(const Matrix& m) {
    const double a1 = a * m.a + b * m.c;
    b = a * m.b + b * m.d;
    a = a1;
    const double c1 = c * m.a + d * m.c;
    d = c * m.b + d * m.d;
    c = c1;
    const double tx1 = tx * m.a + ty * m.c + m.tx;
    ty = tx * m.b + ty * m.d + m.ty;
    tx = tx1;
}

void Matrix::invert() {
    double norm = a * d - b * c;
    if (norm == 0) {
        a = b = c = d = 0;
        tx = -tx;
        ty = -ty;
        return;
    }
    norm = 1.0 / norm;
    const double a1 = d * norm;
    d = a * norm;
    a = a1;
    b *= -norm;
    c *= -norm;
    // Uses the already inverted a, b, c and d, so the translation must come last. With a = 2, d =
    // 4, tx = 10, ty = 8 and b = c = 0 the result is a = 0.5, d = 0.25, tx = -5, ty = -2.
    const double tx1 = -a * tx - c * ty;
    ty = -b * tx - d * ty;
    tx = tx1;
}

Point Matrix::transformPoint(Point p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Point Matrix::deltaTransformPoint(Point p) const {
    return {a * p.x + c * p.y, b * p.x + d * p.y};
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    const Point corners[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                              transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
    double minX = corners[0].x;
    double maxX = corners[0].x;
    double minY = corners[0].y;
    double maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Matrix::createGradientBox(double width, double height, double rotation, double x, double y) {
    // Gradient space is centred on its origin: with width 100, rotation 0 and x = 0, a point at
    // 819.2 lands on 50 + 50 = 100 and one at -819.2 on 0.
    a = std::cos(rotation) * width / 1638.4;
    b = std::sin(rotation) * height / 1638.4;
    c = -std::sin(rotation) * width / 1638.4;
    d = std::cos(rotation) * height / 1638.4;
    tx = x + width / 2;
    ty = y + height / 2;
}

// Gives the same transform as identity, rotate, scale and translate called in that order.
void Matrix::createBox(double scaleX, double scaleY, double rotation, double x, double y) {
    const double co = std::cos(rotation);
    const double si = std::sin(rotation);
    a = co * scaleX;
    b = si * scaleY;
    c = -si * scaleX;
    d = co * scaleY;
    tx = x;
    ty = y;
}

std::string Matrix::toString() const {
    return "(a=" + runtime::Numbers::toText(a) + ", b=" + runtime::Numbers::toText(b) +
           ", c=" + runtime::Numbers::toText(c) + ", d=" + runtime::Numbers::toText(d) +
           ", tx=" + runtime::Numbers::toText(tx) + ", ty=" + runtime::Numbers::toText(ty) + ")";
}

} // namespace platform::geom
