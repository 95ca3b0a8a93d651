#pragma once

#include <cmath>
#include <string>

namespace physics::common::math {

class PhMat22;

// The physics vector: a small value with in-place arithmetic, plus a global pool of 501 temporaries.
// A pool temporary is a slot of the pool handed out by reference; it keeps its value only until the
// slot is handed out again (501 draws later, or after freePool), when it is zeroed for its next user.
struct PhVec2 {
    double x = 0;
    double y = 0;

    constexpr PhVec2() = default;
    constexpr PhVec2(double xa, double ya) : x(xa), y(ya) {}
    static constexpr PhVec2 make(double xa, double ya) { return {xa, ya}; }

    // --- In place ---
    void setZero() {
        x = 0;
        y = 0;
    }
    void reset() { setZero(); }
    void set(double xa = 0, double ya = 0) {
        x = xa;
        y = ya;
    }
    void setV(const PhVec2& v) {
        x = v.x;
        y = v.y;
    }
    void negativeSelf() {
        x = -x;
        y = -y;
    }
    void add(const PhVec2& v) {
        x = x + v.x;
        y = y + v.y;
    }
    void subtract(const PhVec2& v) {
        x = x - v.x;
        y = y - v.y;
    }
    void multiply(double a) {
        x = a * x;
        y = a * y;
    }
    void mulM(const PhMat22& A);
    void mulTM(const PhMat22& A);
    void crossVF(double s) {
        const double tx = s * y;
        const double ty = -s * x;
        x = tx;
        y = ty;
    }
    void crossFV(double s) {
        const double tx = -s * y;
        const double ty = s * x;
        x = tx;
        y = ty;
    }
    void minV(const PhVec2& b) {
        x = x < b.x ? x : b.x;
        y = y < b.y ? y : b.y;
    }
    void maxV(const PhVec2& b) {
        x = x > b.x ? x : b.x;
        y = y > b.y ? y : b.y;
    }
    void abs() {
        if (x < 0) {
            x = -x;
        }
        if (y < 0) {
            y = -y;
        }
    }
    // Scales to unit length and returns the old length; below the smallest normal double it
    // returns 0 and leaves the vector as it is. Inline: the colliders normalize a face for every contact.
    double normalize() {
        const double len = std::sqrt(x * x + y * y);
        if (len < 2.2250738585072014e-308) { // PhMath::MIN_VALUE
            return 0;
        }
        const double f = 1 / len;
        x *= f;
        y *= f;
        return len;
    }

    // --- Queries ---
    PhVec2 getNegative() const { return {-x, -y}; }
    // A pool temporary holding (-x, -y).
    PhVec2& getNegativePooled() const;
    // A new vector, or with pooled set a filled pool temporary (returned by value either way).
    PhVec2 copy(bool pooled = false) const;
    double length() const { return std::sqrt(x * x + y * y); }
    double lengthSquared() const { return x * x + y * y; }
    double perpDot(const PhVec2& b) const { return x * b.y - y * b.x; }
    // Positive when this, b, c turn counter-clockwise (y up), negative when clockwise, 0 on a line.
    double winding(const PhVec2& b, const PhVec2& c) const;
    bool isValid() const;
    // "(x, y)"
    std::string toString() const;

    // --- The pool of temporaries ---
    static constexpr int poolCapacity = 501;
    // The next slot, zeroed; slot 0 again after slot 500.
    static PhVec2& getFromPool();
    // Starts the draws at slot 0 again; the vectors stay.
    static void freePool();
    static int pooli();
    // How many vectors the pool has created so far (never more than poolCapacity).
    static int poolSize();
    static PhVec2& poolSlot(int index);

    bool operator==(const PhVec2&) const = default;
};

// Value arithmetic, component by component, in the order written.
constexpr PhVec2 operator+(const PhVec2& a, const PhVec2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr PhVec2 operator-(const PhVec2& a, const PhVec2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr PhVec2 operator-(const PhVec2& a) {
    return {-a.x, -a.y};
}
constexpr PhVec2 operator*(double s, const PhVec2& a) {
    return {s * a.x, s * a.y};
}
constexpr PhVec2 operator*(const PhVec2& a, double s) {
    return {a.x * s, a.y * s};
}

} // namespace physics::common::math
