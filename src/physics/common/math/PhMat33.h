#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/common/math/PhVec3.h"

namespace physics::common::math {

// A 3-by-3 matrix held as three columns; element (r, c) is component r of column c.
class PhMat33 {
public:
    PhVec3 col1;
    PhVec3 col2;
    PhVec3 col3;

    // The zero matrix.
    constexpr PhMat33() = default;
    constexpr PhMat33(const PhVec3& c1, const PhVec3& c2, const PhVec3& c3) : col1(c1), col2(c2), col3(c3) {}

    void setVVV(const PhVec3& c1, const PhVec3& c2, const PhVec3& c3) {
        col1 = c1;
        col2 = c2;
        col3 = c3;
    }
    PhMat33 copy() const { return *this; }
    void setM(const PhMat33& m) { *this = m; }
    void addM(const PhMat33& m) {
        col1.add(m.col1);
        col2.add(m.col2);
        col3.add(m.col3);
    }
    void setIdentity() {
        col1 = {1, 0, 0};
        col2 = {0, 1, 0};
        col3 = {0, 0, 1};
    }
    void setZero() {
        col1.setZero();
        col2.setZero();
        col3.setZero();
    }
    // Solves the upper-left 2-by-2 block for (bX, bY) into out; (0, 0) when singular.
    PhVec2& solve22(PhVec2& out, double bX, double bY) const { return solve22(out, inverseDet22(), bX, bY); }
    // The inverse of the upper-left 2-by-2 block's determinant, 0 when singular: a solver that solves
    // the same block again and again keeps it and passes it to solve22.
    double inverseDet22() const {
        double det = col1.x * col2.y - col2.x * col1.y;
        if (det != 0) {
            det = 1 / det;
        }
        return det;
    }
    PhVec2& solve22(PhVec2& out, double invDet, double bX, double bY) const {
        out.x = invDet * (col2.y * bX - col2.x * bY);
        out.y = invDet * (col1.x * bY - col1.y * bX);
        return out;
    }
    // Solves the full system by Cramer's rule into out; the zero vector when singular.
    PhVec3& solve33(PhVec3& out, double bX, double bY, double bZ) const;

    bool operator==(const PhMat33&) const = default;
};

} // namespace physics::common::math
