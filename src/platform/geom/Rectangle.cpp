/*
 * Edits, compares and combines axis-aligned rectangles held as a corner and a size. The right and
 * bottom edges are derived on demand, and intersects rests on intersection, so both share one
 * notion of overlap.
 */
#include "platform/geom/Rectangle.h"

#include "platform/geom/Point.h"
#include "runtime/Numbers.h"

#include <algorithm>

namespace platform::geom {

void Rectangle::setLeft(double value) {
    // Needs the old x, so it runs before x changes: x = 10, width = 30 and value = 15 give width
    // 25, and the right edge stays at 40.
    width -= value - x;
    x = value;
}

void Rectangle::setTop(double value) {
    height -= value - y;
    y = value;
}

void Rectangle::setTo(double xa, double ya, double widthA, double heightA) {
    x = xa;
    y = ya;
    width = widthA;
    height = heightA;
}

bool Rectangle::contains(double px, double py) const {
    // Left and top edges count as inside, right and bottom ones do not, so a point on the seam
    // between two adjoining rectangles is in just one.
    return px >= x && py >= y && px < right() && py < bottom();
}

bool Rectangle::containsPoint(const Point& p) const {
    return contains(p.x, p.y);
}

bool Rectangle::intersects(const Rectangle& other) const {
    return !intersection(other).isEmpty();
}

Rectangle Rectangle::intersection(const Rectangle& other) const {
    const double x0 = std::max(x, other.x);
    const double x1 = std::min(right(), other.right());
    // Rectangles that merely touch have x1 == x0 and do not overlap.
    if (x1 <= x0) {
        return {};
    }
    const double y0 = std::max(y, other.y);
    const double y1 = std::min(bottom(), other.bottom());
    if (y1 <= y0) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rectangle Rectangle::unionWith(const Rectangle& other) const {
    if (width == 0 || height == 0) {
        return other;
    }
    if (other.width == 0 || other.height == 0) {
        return *this;
    }
    const double x0 = std::min(x, other.x);
    const double x1 = std::max(right(), other.right());
    const double y0 = std::min(y, other.y);
    const double y1 = std::max(bottom(), other.bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string Rectangle::toString() const {
    return "(x=" + runtime::Numbers::toText(x) + ", y=" + runtime::Numbers::toText(y) +
           ", w=" + runtime::Numbers::toText(width) + ", h=" + runtime::Numbers::toText(height) + ")";
}

} // namespace platform::geom
