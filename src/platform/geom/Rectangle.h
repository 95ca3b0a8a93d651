#pragma once

#include <string>

namespace platform::geom {

struct Point;

// An axis-aligned rectangle: top-left corner and size, in pixels.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // Spelled out for the same reason as Point's.
    constexpr Rectangle() = default;
    constexpr Rectangle(double xa, double ya, double widthA, double heightA)
        : x(xa), y(ya), width(widthA), height(heightA) {}

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // Moving an edge keeps the opposite edge in place.
    void setLeft(double value);
    void setTop(double value);
    void setRight(double value) { width = value - x; }
    void setBottom(double value) { height = value - y; }

    Rectangle clone() const { return *this; }
    void setTo(double xa, double ya, double widthA, double heightA);
    void copyFrom(const Rectangle& source) { *this = source; }
    void setEmpty() { *this = Rectangle{}; }

    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(double px, double py) const;
    bool containsPoint(const Point& p) const;
    bool intersects(const Rectangle& other) const;
    // The overlap, or an all-zero rectangle when there is none.
    Rectangle intersection(const Rectangle& other) const;
    // The smallest rectangle holding both; an empty side is ignored.
    Rectangle unionWith(const Rectangle& other) const;

    // "(x=0, y=0, w=10, h=10)"
    std::string toString() const;

    bool operator==(const Rectangle&) const = default;
};

} // namespace platform::geom
