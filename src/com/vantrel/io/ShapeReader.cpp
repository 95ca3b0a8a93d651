/*
 * Turns stored outlines into physics shapes, scaling pixels to physical units on the way. Points
 * are first copied out of the record view, and createPolygon then chooses by type name between one
 * solid polygon and a closed loop of edges. A solid polygon is shifted by half the given size,
 * checked for repeated points and put into the expected vertex order before the shape is made. A
 * wireframe skips those steps and gets its width and height measured instead.
 */
#include "com/vantrel/io/ShapeReader.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/io/jom/shape/JomPoint.h"
#include "jom/io/JomListOf.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhMath.h"
#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

#include <cmath>
#include <utility>

namespace com::vantrel::io {

using physics::common::math::PhVec2;

namespace {

constexpr double extentStart = 10000000;

// Largest minus smallest of one coordinate, the largest starting at 0: an outline wholly left of 0 keeps 0.
template <class Coordinate>
double extent(const ShapeReader::Vertices& vertices, Coordinate coordinate) {
    double largest = 0;
    double smallest = extentStart;
    for (const PhVec2& v : vertices) {
        const double value = coordinate(v);
        // Tested explicitly because std::max and std::min would keep the old value when compared
        // with a NaN, and the bad coordinate would go unnoticed.
        if (std::isnan(value))
            return value;
        largest = std::max(largest, value);
        smallest = std::min(smallest, value);
    }
    // With coordinates 2 and 5 this is 5 - 2 = 3; with -5 and 4 it is 9.
    return largest - smallest;
}

} // namespace

ShapeReader::Point ShapeReader::readPoint(const jom::shape::JomPoint& point) {
    return {point.getX(), point.getY()};
}

std::vector<ShapeReader::Point> ShapeReader::readPoints(::jom::io::JomListOf<jom::shape::JomPoint>& points) {
    std::vector<Point> result;
    const int count = points.length();
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        result.push_back(readPoint(points.getNextObject()));
    return result;
}

std::unique_ptr<physics::collision::shapes::PhCircleShape>
ShapeReader::createCircle(double radius, double x, double y, double w, double h) {
    auto circle = std::make_unique<physics::collision::shapes::PhCircleShape>();
    circle->setRadius(Engine::toPhysicalUnits(radius));
    // x - (w - 2r) / 2 equals x + r - w / 2: the centre of a circle whose box starts at x,
    // measured from the middle of the width. With x 0, radius 10 and w 40 it is -10.
    circle->setLocalPosition(PhVec2(Engine::toPhysicalUnits(x - (w - 2 * radius) * 0.5),
                                    Engine::toPhysicalUnits(y - (h - 2 * radius) * 0.5)));
    return circle;
}

// Needs one vertex per point in the same order, because the message takes its coordinates from
// points while the distance is measured on the scaled vertices.
void ShapeReader::checkPolygon(const std::vector<Point>& points, const Vertices& vertices) {
    const std::string polygon =
        "a polygon of " + std::to_string(points.size()) + (points.size() == 1 ? " point" : " points");
    if (points.size() < 2)
        throw runtime::TextError(polygon + "; it needs 2 or more");
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // The index wraps, so the last point is also compared with the first: an outline of 4
        // points that ends where it began is refused at point 4.
        const auto e = vertices[(i + 1) % vertices.size()] - vertices[i];
        // Written as a negated "greater than" so that a NaN distance fails too.
        if (!(e.x * e.x + e.y * e.y > physics::common::math::PhMath::MIN_VALUE))
            throw runtime::TextError(polygon + " whose point " + std::to_string(i + 1) + " (" +
                                     runtime::Dynamic(points[i].x).toString() + ", " +
                                     runtime::Dynamic(points[i].y).toString() + ") is also the next one");
    }
}

// At most one member of the result is filled; an unknown type name leaves both empty and raises no
// error. The sizes matter only for the solid polygon.
ShapeReader::PolygonResult ShapeReader::createPolygon(const std::string& typeName,
                                                      const std::vector<Point>& points, std::optional<int> w,
                                                      std::optional<int> h) {
    PolygonResult result;
    if (typeName == "JomPolygon" || typeName == "JomPolyRegion") {
        // Half sizes in whole pixels: a width of 33 moves by -16.
        const int xOffset = w ? runtime::Numbers::toInt(-*w * 0.5) : 0;
        const int yOffset = h ? runtime::Numbers::toInt(-*h * 0.5) : 0;
        Vertices vertices;
        vertices.reserve(points.size());
        for (const Point& p : points)
            vertices.emplace_back(Engine::toPhysicalUnits(p.x + xOffset),
                                  Engine::toPhysicalUnits(p.y + yOffset));
        // Must run before the order may be reversed, or the point numbers in its messages would no
        // longer match.
        checkPolygon(points, vertices);
        EnsureCorrectVertexDirection(vertices);
        result.polygon =
            physics::collision::shapes::PhPolygonShape::asArray(vertices, static_cast<int>(vertices.size()));
    } else if (typeName == "JomWireframe") {
        result.edgeTable = createEdges(points);
    }
    return result;
}

std::unique_ptr<ShapeReader::EdgeTable> ShapeReader::createEdges(const std::vector<Point>& points) {
    auto table = std::make_unique<EdgeTable>();
    Vertices& v = table->vertices;
    v.reserve(points.size());
    for (const Point& p : points)
        v.emplace_back(Engine::toPhysicalUnits(p.x), Engine::toPhysicalUnits(p.y));
    table->width = getWidth(v);
    table->height = getHeight(v);
    const std::size_t n = v.size();
    table->edges.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo closes the loop. With 4 points, edge 3 runs from vertex 3 to vertex 0, with
        // vertex 2 before it and vertex 1 after it.
        auto& edge = table->edges.emplace_back(v[i], v[(i + 1) % n]);
        edge.m_hasVertex0 = true;
        edge.m_hasVertex3 = true;
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below 0 on the
        // first edge.
        edge.m_v0 = v[(i + n - 1) % n];
        edge.m_v3 = v[(i + 2) % n];
    }
    return table;
}

// Returns the first turn that is not 0, so points on a straight line at the start do not decide:
// for (0,0), (1,0), (2,0), (2,1) the second triple does. Fewer than three points, or all on one
// line, give 0.
double ShapeReader::firstTurn(const Vertices& vertices) {
    double winding = 0;
    for (std::size_t i = 0; i + 2 < vertices.size(); ++i) {
        winding = vertices[i].winding(vertices[i + 1], vertices[i + 2]);
        // A NaN stops the scan as well.
        if (winding != 0)
            break;
    }
    return winding;
}

// True means the order was left alone, false that it was reversed in place. A turn of 0 or NaN is
// not negative, so it leaves the order as it is.
bool ShapeReader::EnsureCorrectVertexDirection(Vertices& vertices) {
    if (vertices.size() < 3 || !(firstTurn(vertices) < 0))
        return true;
    ReverseVertices(vertices);
    return false;
}

bool ShapeReader::CheckVertexDirection(const Vertices& vertices) {
    return vertices.size() < 3 || !(firstTurn(vertices) < 0);
}

void ShapeReader::ReverseVertices(Vertices& vertices) {
    // The slots keep their places; their coordinates trade.
    const std::size_t n = vertices.size();
    // Comparing k + 1 with n - k avoids a subtraction below 0 for an empty list. With 5 vertices,
    // 0 and 4 trade, then 1 and 3, and the middle one stays.
    for (std::size_t k = 0; k + 1 < n - k; ++k)
        std::swap(vertices[k], vertices[n - 1 - k]);
}

double ShapeReader::getWidth(const Vertices& vertices) {
    return extent(vertices, [](const PhVec2& v) { return v.x; });
}

double ShapeReader::getHeight(const Vertices& vertices) {
    return extent(vertices, [](const PhVec2& v) { return v.y; });
}

} // namespace com::vantrel::io
