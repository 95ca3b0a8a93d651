#pragma once

#include "physics/common/math/PhVec2.h"

#include <cmath>

namespace physics::common::math {

// A 2-by-2 matrix held as two columns: a rotation, or a small linear system of the solvers.
// a11 = col1.x, a21 = col1.y, a12 = col2.x, a22 = col2.y.
class PhMat22 {
public:
    PhVec2 col1;
    PhVec2 col2;

    constexpr PhMat22() = default;
    constexpr PhMat22(const PhVec2& c1, const PhVec2& c2) : col1(c1), col2(c2) {}

    // The rotation by angle (radians).
    static PhMat22 fromAngle(double angle);
    static PhMat22 fromVV(const PhVec2& c1, const PhVec2& c2) { return {c1, c2}; }

    // col1 = (cos, sin), col2 = (-sin, cos).
    void set(double angle) {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        col1.x = c;
        col2.x = -s;
        col1.y = s;
        col2.y = c;
    }
    void setAngle(double angle) { set(angle); }
    void setVV(const PhVec2& c1, const PhVec2& c2) {
        col1 = c1;
        col2 = c2;
    }
    PhMat22 copy() const { return *this; }
    void setM(const PhMat22& m) {
        col1 = m.col1;
        col2 = m.col2;
    }
    void addM(const PhMat22& m) {
        col1.x += m.col1.x;
        col1.y += m.col1.y;
        col2.x += m.col2.x;
        col2.y += m.col2.y;
    }
    PhVec2 multiplyV(const PhVec2& v) const {
        return {col1.x * v.x + col2.x * v.y, col1.y * v.x + col2.y * v.y};
    }
    void setIdentity() {
        col1 = {1, 0};
        col2 = {0, 1};
    }
    void setZero() {
        col1 = {0, 0};
        col2 = {0, 0};
    }
    double getAngle() const;
    // Writes the inverse into out (the zero matrix when singular) and returns out; out may be this.
    PhMat22& getInverse(PhMat22& out) const {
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
    // Solves this * x = (bX, bY) into out ((0, 0) when singular) and returns out.
    PhVec2& solve(PhVec2& out, double bX, double bY) const {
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
    // Negates the negative elements.
    void abs() {
        col1.abs();
        col2.abs();
    }

    bool operator==(const PhMat22&) const = default;
};

} // namespace physics::common::math
