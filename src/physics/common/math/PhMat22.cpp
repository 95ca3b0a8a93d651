#include "physics/common/math/PhMat22.h"

#include <cmath>

namespace physics::common::math {

PhMat22 PhMat22::fromAngle(double angle) {
    PhMat22 m;
    m.set(angle);
    return m;
}

void PhMat22::set(double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    col1.x = c;
    col2.x = -s;
    col1.y = s;
    col2.y = c;
}

double PhMat22::getAngle() const {
    return std::atan2(col1.y, col1.x);
}

PhMat22& PhMat22::getInverse(PhMat22& out) const {
    const double a = col1.x;
    const double b = col2.x;
    const double c = col1.y;
    const double d = col2.y;
    double det = a * d - b * c;
    if (det != 0) {
        det = 1 / det;
    }
    out.col1.x = det * d;
    out.col2.x = -det * b;
    out.col1.y = -det * c;
    out.col2.y = det * a;
    return out;
}

PhVec2& PhMat22::solve(PhVec2& out, double bX, double bY) const {
    const double a11 = col1.x;
    const double a12 = col2.x;
    const double a21 = col1.y;
    const double a22 = col2.y;
    double det = a11 * a22 - a12 * a21;
    if (det != 0) {
        det = 1 / det;
    }
    out.x = det * (a22 * bX - a12 * bY);
    out.y = det * (a11 * bY - a21 * bX);
    return out;
}

} // namespace physics::common::math
