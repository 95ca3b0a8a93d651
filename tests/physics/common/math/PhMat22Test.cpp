/*
 * Checks the 2 by 2 matrix as a rotation, an inverse and a linear solver, then the solvers of the
 * 3 by 3 matrix. Matrices are written column by column, so the second pair in a constructor is the
 * second column and not the second row. Results that repeat the same arithmetic are compared
 * exactly; angles read back and solutions put back into their equations get a tolerance for
 * rounding.
 */
#include "physics/common/math/PhMat22.h"

#include "physics/common/math/PhMat33.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using physics::common::math::PhMat22;
using physics::common::math::PhMat33;
using physics::common::math::PhVec2;
using physics::common::math::PhVec3;

TEST(PhMat22, RotationAndItsAngle) {
    PhMat22 m;
    m.set(0);
    EXPECT_EQ(m, PhMat22({1, 0}, {0, 1}));
    // The angles stay within -pi to pi, since an angle read back from a matrix cannot tell full
    // turns apart.
    for (double angle : {-3.0, -1.2, 0.0, 0.5, 2.9, std::numbers::pi}) {
        SCOPED_TRACE(angle);
        m.setAngle(angle);
        EXPECT_EQ(m.col1, PhVec2(std::cos(angle), std::sin(angle)));
        EXPECT_EQ(m.col2, PhVec2(-std::sin(angle), std::cos(angle)));
        EXPECT_NEAR(m.getAngle(), angle, 1e-15);
    }
    EXPECT_EQ(PhMat22::fromAngle(0.7), [] {
        PhMat22 r;
        r.set(0.7);
        return r;
    }());
    PhMat22 fresh;
    fresh.setIdentity();
    EXPECT_EQ(fresh, PhMat22({1, 0}, {0, 1}));
}

TEST(PhMat22, InverseAndSolve) {
    const PhMat22 m({2, 0}, {0, 4});
    PhMat22 out;
    EXPECT_EQ(&m.getInverse(out), &out);
    EXPECT_EQ(out, PhMat22({0.5, 0}, {0, 0.25}));
    PhVec2 x;
    EXPECT_EQ(m.solve(x, 2, 8), PhVec2(1, 2));

    // The second column is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0. Inverse and
    // solution then have to be zero, not infinite or NaN.
    const PhMat22 singular({1, 2}, {2, 4});
    singular.getInverse(out);
    EXPECT_EQ(out, PhMat22({0, 0}, {0, 0}));
    EXPECT_EQ(singular.solve(x, 3, 5), PhVec2(0, 0));

    // In place: every element is read before one is written.
    PhMat22 general({3, 1}, {-2, 5});
    general.getInverse(general);
    // This is the reciprocal of the determinant, 1 / 17. The expected elements multiply by it
    // instead of dividing by 17, because the comparison is exact.
    const double det = 1 / (3.0 * 5 - -2.0 * 1);
    EXPECT_EQ(general, PhMat22({det * 5, -det * 1}, {-det * -2, det * 3}));
}

TEST(PhMat22, ColumnOperations) {
    PhMat22 m({1, -2}, {-3, 4});
    m.addM(PhMat22({1, 1}, {1, 1}));
    EXPECT_EQ(m, PhMat22({2, -1}, {-2, 5}));
    m.abs();
    EXPECT_EQ(m, PhMat22({2, 1}, {2, 5}));
    // With columns (2, 1) and (2, 5) the product is (6, 11); reading the columns as rows would
    // give (4, 12).
    EXPECT_EQ(m.multiplyV({1, 2}), PhVec2(2 * 1 + 2 * 2, 1 * 1 + 5 * 2));
    m.setZero();
    EXPECT_EQ(m, PhMat22());
}

TEST(PhMat33, Solvers) {
    PhMat33 identity;
    identity.setIdentity();
    PhVec3 out3;
    EXPECT_EQ(identity.solve33(out3, 1, -2, 3), PhVec3(1, -2, 3));
    const PhMat33 zero;
    EXPECT_EQ(zero.solve33(out3, 1, 2, 3), PhVec3(0, 0, 0));

    // solve22 reads only the upper-left block.
    const PhMat33 m({2, 0, 99}, {0, 4, 99}, {99, 99, 99});
    PhVec2 out2;
    EXPECT_EQ(m.solve22(out2, 2, 8), PhVec2(1, 2));

    // The determinant is 18, so a solution exists; it is checked by putting it back into the three
    // equations.
    const PhMat33 general({2, 1, 0}, {1, 3, 1}, {0, 1, 4});
    general.solve33(out3, 1, 2, 3);
    EXPECT_NEAR(2 * out3.x + 1 * out3.y + 0 * out3.z, 1, 1e-15);
    EXPECT_NEAR(1 * out3.x + 3 * out3.y + 1 * out3.z, 2, 1e-15);
    EXPECT_NEAR(0 * out3.x + 1 * out3.y + 4 * out3.z, 3, 1e-15);
}
