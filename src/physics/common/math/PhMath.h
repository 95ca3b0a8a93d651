#pragma once

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"

#include <cstdint>
#include <utility>

namespace physics::common::math {

// Static functions over vectors, 2-by-2 matrices, transforms and numbers. Functions with a pooled
// flag return the value either way; with the flag set they also draw a pool slot and fill it, so the
// pool advances as its users expect. subtractVVPooled and mulXT hand back the slot itself.
class PhMath {
public:
    PhMath() = delete;

    static constexpr PhVec2 phVec2_zero{0, 0};
    static constexpr PhMat22 phMat22_identity{{1, 0}, {0, 1}};
    static constexpr PhTransform phTransform_identity{phVec2_zero, phMat22_identity};
    static constexpr double MIN_VALUE = 2.2250738585072014e-308; // smallest positive normal double
    static constexpr double MAX_VALUE = 1.7976931348623157e308;  // largest finite double

    // False for NaN and both infinities.
    static bool isValid(double x);
    static double dot(const PhVec2& a, const PhVec2& b) { return a.x * b.x + a.y * b.y; }
    static double crossVV(const PhVec2& a, const PhVec2& b) { return a.x * b.y - a.y * b.x; }
    // (s * a.y, -s * a.x)
    static PhVec2 crossVF(const PhVec2& a, double s, bool pooled = false) {
        if (pooled) {
            return crossVFPooled(a, s);
        }
        return {s * a.y, -s * a.x};
    }
    // (-s * a.y, s * a.x)
    static PhVec2 crossFV(double s, const PhVec2& a, bool pooled = false) {
        if (pooled) {
            return crossFVPooled(s, a);
        }
        return {-s * a.y, s * a.x};
    }
    // A * v
    static PhVec2 mulMV(const PhMat22& A, const PhVec2& v, bool pooled = false) {
        if (pooled) {
            return mulMVPooled(A, v);
        }
        return {A.col1.x * v.x + A.col2.x * v.y, A.col1.y * v.x + A.col2.y * v.y};
    }
    // transpose(A) * v
    static PhVec2 mulTMV(const PhMat22& A, const PhVec2& v, bool pooled = false) {
        if (pooled) {
            return mulTMVPooled(A, v);
        }
        return {dot(v, A.col1), dot(v, A.col2)};
    }
    // T.R * v + T.position
    static PhVec2 mulX(const PhTransform& T, const PhVec2& v, bool pooled = false) {
        if (pooled) {
            return mulXPooled(T, v);
        }
        PhVec2 r = mulMV(T.R, v);
        r.x += T.position.x;
        r.y += T.position.y;
        return r;
    }
    // transpose(T.R) * (v - T.position), always a pool temporary.
    static PhVec2& mulXT(const PhTransform& T, const PhVec2& v, bool pooled = false);
    // The same value without touching the pool, for the library's own arithmetic.
    static PhVec2 mulXTValue(const PhTransform& T, const PhVec2& v) {
        const double dx = v.x - T.position.x;
        const double dy = v.y - T.position.y;
        return {dx * T.R.col1.x + dy * T.R.col1.y, dx * T.R.col2.x + dy * T.R.col2.y};
    }
    static PhVec2 addVV(const PhVec2& a, const PhVec2& b) { return {a.x + b.x, a.y + b.y}; }
    static PhVec2 subtractVV(const PhVec2& a, const PhVec2& b) { return {a.x - b.x, a.y - b.y}; }
    // a - b, always a pool temporary.
    static PhVec2& subtractVVPooled(const PhVec2& a, const PhVec2& b);
    static double distance(const PhVec2& a, const PhVec2& b);
    static double distanceSquared(const PhVec2& a, const PhVec2& b) {
        const double cX = a.x - b.x;
        const double cY = a.y - b.y;
        return cX * cX + cY * cY;
    }
    static PhVec2 mulFV(double s, const PhVec2& a) { return {s * a.x, s * a.y}; }
    static PhMat22 addMM(const PhMat22& A, const PhMat22& B) {
        return PhMat22::fromVV(addVV(A.col1, B.col1), addVV(A.col2, B.col2));
    }
    static PhMat22 mulMM(const PhMat22& A, const PhMat22& B) {
        return PhMat22::fromVV(mulMV(A, B.col1), mulMV(A, B.col2));
    }
    static PhMat22 mulTMM(const PhMat22& A, const PhMat22& B) {
        return PhMat22::fromVV({dot(A.col1, B.col1), dot(A.col2, B.col1)},
                               {dot(A.col1, B.col2), dot(A.col2, B.col2)});
    }
    static double abs(double a) { return a > 0 ? a : -a; }
    static PhVec2 absV(const PhVec2& v) { return {abs(v.x), abs(v.y)}; }
    static PhMat22 absM(const PhMat22& A) { return PhMat22::fromVV(absV(A.col1), absV(A.col2)); }
    static double min(double a, double b) { return a < b ? a : b; }
    static PhVec2 minV(const PhVec2& a, const PhVec2& b) { return {min(a.x, b.x), min(a.y, b.y)}; }
    static double max(double a, double b) { return a > b ? a : b; }
    static PhVec2 maxV(const PhVec2& a, const PhVec2& b) { return {max(a.x, b.x), max(a.y, b.y)}; }
    // low when a < low, else high when high < a, else a.
    static double clamp(double a, double low, double high) {
        if (a < low) {
            return low;
        }
        return high < a ? high : a;
    }
    static PhVec2 clampV(const PhVec2& a, const PhVec2& low, const PhVec2& high) {
        return maxV(low, minV(a, high));
    }
    // Exchanges a[0] and b[0].
    template <typename Array>
    static void swap(Array& a, Array& b) {
        std::swap(a[0], b[0]);
    }
    // Uniform in [-1, 1).
    static double random();
    // Uniform in [lo, hi).
    static double randomRange(double lo, double hi);
    // The smallest power of two above x, in 32-bit wrapping arithmetic.
    static int nextPowerOfTwo(int x);
    static bool isPowerOfTwo(int x) { return x > 0 && (x & (x - 1)) == 0; }

private:
    static PhVec2 crossVFPooled(const PhVec2& a, double s);
    static PhVec2 crossFVPooled(double s, const PhVec2& a);
    static PhVec2 mulMVPooled(const PhMat22& A, const PhVec2& v);
    static PhVec2 mulTMVPooled(const PhMat22& A, const PhVec2& v);
    static PhVec2 mulXPooled(const PhTransform& T, const PhVec2& v);
};

} // namespace physics::common::math
