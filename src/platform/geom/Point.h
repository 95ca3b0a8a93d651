#pragma once

#include <string>

namespace platform::geom {

// A position or vector in pixels.
struct Point {
    double x = 0;
    double y = 0;

    // Spelled out so that parenthesised construction also builds on compilers without C++20 aggregate
    // parentheses.
    constexpr Point() = default;
    constexpr Point(double xa, double ya) : x(xa), y(ya) {}

    double length() const;
    // Scales to the given length; (0, 0) stays unchanged.
    void normalize(double thickness);
    static double distance(Point pt1, Point pt2);

    Point clone() const { return *this; }
    void setTo(double xa, double ya) {
        x = xa;
        y = ya;
    }
    Point add(Point v) const { return {x + v.x, y + v.y}; }
    Point subtract(Point v) const { return {x - v.x, y - v.y}; }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }

    // "(x=1, y=2.5)"
    std::string toString() const;

    bool operator==(const Point&) const = default;
};

} // namespace platform::geom
