/*
 * Computes lengths and distances of 2-D points, rescales them and prints them.
 */
#include "platform/geom/Point.h"

#include "runtime/Numbers.h"

#include <cmath>

namespace platform::geom {

double Point::length() const {
    return std::sqrt(x * x + y * y);
}

void Point::normalize(double thickness) {
    // A zero vector has no direction, and dividing by its length would give NaN.
    if (x == 0 && y == 0) {
        return;
    }
    // (3, 4) with thickness 10 gives a factor of 10 / 5 = 2, so (6, 8).
    const double factor = thickness / std::sqrt(x * x + y * y);
    x *= factor;
    y *= factor;
}

double Point::distance(Point pt1, Point pt2) {
    const double dx = pt2.x - pt1.x;
    const double dy = pt2.y - pt1.y;
    return std::sqrt(dx * dx + dy * dy);
}

std::string Point::toString() const {
    return "(x=" + runtime::Numbers::toText(x) + ", y=" + runtime::Numbers::toText(y) + ")";
}

} // namespace platform::geom
