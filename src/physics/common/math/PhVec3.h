/*
 * Holds three doubles with componentwise arithmetic that changes the vector in place, while
 * getNegative and copy leave it alone and return a new value. Nothing checks the input, so a NaN
 * or an infinity passes through into the result.
 */
#pragma once

namespace physics::common::math {

// A 3-vector for the joints' combined point-and-angle constraints.
struct PhVec3 {
    double x = 0;
    double y = 0;
    double z = 0;

    constexpr PhVec3() = default;
    constexpr PhVec3(double xa, double ya, double za) : x(xa), y(ya), z(za) {}

    void setZero() {
        x = 0;
        y = 0;
        z = 0;
    }
    void set(double xa, double ya, double za) {
        x = xa;
        y = ya;
        z = za;
    }
    void setV(const PhVec3& v) { *this = v; }
    PhVec3 getNegative() const { return {-x, -y, -z}; }
    void negativeSelf() {
        x = -x;
        y = -y;
        z = -z;
    }
    PhVec3 copy() const { return *this; }
    void add(const PhVec3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
    }
    void subtract(const PhVec3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
    }
    void multiply(double a) {
        x *= a;
        y *= a;
        z *= a;
    }

    // Compares the components exactly, with no tolerance: 0.0 equals -0.0, and a vector holding a
    // NaN does not equal even itself.
    bool operator==(const PhVec3&) const = default;
};

} // namespace physics::common::math
