/*
 * Solves a 3-by-3 linear system directly from its determinant, without pivoting or iteration.
 */
#include "physics/common/math/PhMat33.h"

namespace physics::common::math {

PhVec3& PhMat33::solve33(PhVec3& out, double bX, double bY, double bZ) const {
    const double a11 = col1.x;
    const double a21 = col1.y;
    const double a31 = col1.z;
    const double a12 = col2.x;
    const double a22 = col2.y;
    const double a32 = col2.z;
    const double a13 = col3.x;
    const double a23 = col3.y;
    const double a33 = col3.z;
    // Expanded along the first column. A determinant of 0 skips the division and stays 0, which
    // turns x, y and z into zeros for finite input.
    double det =
        a11 * (a22 * a33 - a32 * a23) + a21 * (a32 * a13 - a12 * a33) + a31 * (a12 * a23 - a22 * a13);
    if (det != 0) {
        det = 1 / det;
    }
    // Each unknown is the determinant with its own column replaced by b. With diagonal (2, 4, 5)
    // and b = (2, 8, 15), det is 1/40 and the result (1, 2, 3).
    const double x =
        det * (bX * (a22 * a33 - a32 * a23) + bY * (a32 * a13 - a12 * a33) + bZ * (a12 * a23 - a22 * a13));
    const double y =
        det * (a11 * (bY * a33 - bZ * a23) + a21 * (bZ * a13 - bX * a33) + a31 * (bX * a23 - bY * a13));
    const double z =
        det * (a11 * (a22 * bZ - a32 * bY) + a21 * (a32 * bX - a12 * bZ) + a31 * (a12 * bY - a22 * bX));
    out.x = x;
    out.y = y;
    out.z = z;
    return out;
}

} // namespace physics::common::math
