/*
 * Exercises the matrix operations against expected numbers written out in each test. Most tests
 * copy the shared sample, apply one operation in place and compare all six fields through one
 * helper, bit for bit. Only results that pass through an inverse or a quarter turn of a rectangle
 * get a tolerance, as sine and cosine of pi/2 are not exact there.
 */
#include "platform/geom/Matrix.h"

#include <cmath>
#include <gtest/gtest.h>

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

// Compares with ==, not within a tolerance, so the expected expressions must keep the operand
// order of the code under test.
void expectMatrix(const Matrix& m, double a, double b, double c, double d, double tx, double ty) {
    EXPECT_EQ(m.a, a);
    EXPECT_EQ(m.b, b);
    EXPECT_EQ(m.c, c);
    EXPECT_EQ(m.d, d);
    EXPECT_EQ(m.tx, tx);
    EXPECT_EQ(m.ty, ty);
}

// Values that are not exactly representable, so a reordered formula would show in the last bit.
const Matrix sample{0.3, 0.7, -1.1, 0.9, 13.7, -5.3};

} // namespace

TEST(Matrix, TranslateAndScale) {
    Matrix m = sample;
    m.translate(0.1, 0.2);
    expectMatrix(m, 0.3, 0.7, -1.1, 0.9, 13.7 + 0.1, -5.3 + 0.2);
    m = sample;
    m.scale(1.3, -0.7);
    expectMatrix(m, 0.3 * 1.3, 0.7 * -0.7, -1.1 * 1.3, 0.9 * -0.7, 13.7 * 1.3, -5.3 * -0.7);
}

TEST(Matrix, RotateUsesTheFormulaExactly) {
    const double q = 0.61;
    const double co = std::cos(q);
    const double si = std::sin(q);
    const Matrix s = sample;
    Matrix m = s;
    m.rotate(q);
    expectMatrix(m, s.a * co - s.b * si, s.a * si + s.b * co, s.c * co - s.d * si, s.c * si + s.d * co,
                 s.tx * co - s.ty * si, s.tx * si + s.ty * co);
}

TEST(Matrix, ConcatAppliesTheArgumentAfter) {
    const Matrix s = sample;
    const Matrix n{1.7, -0.2, 0.4, 2.3, -3.1, 8.9};
    Matrix m = s;
    m.concat(n);
    expectMatrix(m, s.a * n.a + s.b * n.c, s.a * n.b + s.b * n.d, s.c * n.a + s.d * n.c,
                 s.c * n.b + s.d * n.d, s.tx * n.a + s.ty * n.c + n.tx, s.tx * n.b + s.ty * n.d + n.ty);
    // Order: translate then scale moves the translation too.
    Matrix t;
    // The point (1, 1) moves to (11, 1), then doubles to (22, 2). The opposite order would give
    // (12, 2).
    t.translate(10, 0);
    Matrix sc;
    sc.scale(2, 2);
    t.concat(sc);
    EXPECT_EQ(t.transformPoint({1, 1}), (Point{22, 2}));
}

TEST(Matrix, TransformPointAndInvert) {
    const Matrix s = sample;
    const Point p = s.transformPoint({2.5, -1.5});
    EXPECT_EQ(p.x, s.a * 2.5 + s.c * -1.5 + s.tx);
    EXPECT_EQ(p.y, s.b * 2.5 + s.d * -1.5 + s.ty);

    Matrix inv = s;
    inv.invert();
    const Point back = inv.transformPoint(p);
    EXPECT_NEAR(back.x, 2.5, 1e-12);
    EXPECT_NEAR(back.y, -1.5, 1e-12);

    // The determinant is 2 * 2 - 4 * 1 = 0, so no inverse exists. The linear part becomes zero and
    // the translation is only negated: (5, -6) gives (-5, 6).
    Matrix singular{2, 4, 1, 2, 5, -6};
    singular.invert();
    expectMatrix(singular, 0, 0, 0, 0, -5, 6);
}

TEST(Matrix, CreateGradientBox) {
    const double r = M_PI / 2;
    Matrix m;
    m.createGradientBox(120, 80, r, 3, 4);
    expectMatrix(m, std::cos(r) * 120 / 1638.4, std::sin(r) * 80 / 1638.4, -std::sin(r) * 120 / 1638.4,
                 std::cos(r) * 80 / 1638.4, 3 + 120.0 / 2, 4 + 80.0 / 2);
}

TEST(Matrix, TransformRectGivesAxisAlignedBounds) {
    Matrix m;
    m.rotate(M_PI / 2);
    m.translate(100, 0);
    // A quarter turn sends (x, y) to (-y, x), so x covers -20 to 0 and y covers 0 to 10. The
    // translation then shifts x to 80 to 100, and width and height have swapped.
    const Rectangle r = m.transformRect({0, 0, 10, 20});
    EXPECT_NEAR(r.x, 80, 1e-12);
    EXPECT_NEAR(r.y, 0, 1e-12);
    EXPECT_NEAR(r.width, 20, 1e-12);
    EXPECT_NEAR(r.height, 10, 1e-12);
}
