#pragma once

#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/common/math/PhVec2.h"
#include "platform/geom/Point.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jom::io {
template <class T>
class JomListOf;
}
namespace com::vantrel::io::jom::shape {
class JomPoint;
}
namespace physics::collision::shapes {
class PhCircleShape;
class PhPolygonShape;
} // namespace physics::collision::shapes

namespace com::vantrel::io {

// Turns the shape records of the data files (pixels) into points and physics shapes (physics units).
class ShapeReader {
public:
    using Point = platform::geom::Point;
    using Vertices = std::vector<physics::common::math::PhVec2>;

    // A closed outline of edges: edge i runs from vertex i to vertex i + 1 (the last back to vertex 0),
    // its ghost vertices the ones before and after. The edges hold copies of the vertices they use.
    struct EdgeTable {
        Vertices vertices;
        std::vector<physics::collision::shapes::PhEdgeShape> edges;
        double width = 0;  // physics units
        double height = 0; // physics units
    };
    // The physics refuses a polygon of fewer than 2 vertices or with a vertex equal to the next one with a
    // bare assertion: this says which, of the points the vertices were made from, as a text error.
    static void checkPolygon(const std::vector<Point>& points, const Vertices& vertices);
    // What createPolygon makes: a polygon, an edge table, or neither.
    struct PolygonResult {
        std::unique_ptr<physics::collision::shapes::PhPolygonShape> polygon;
        std::unique_ptr<EdgeTable> edgeTable;
    };

    static Point readPoint(const jom::shape::JomPoint& point);
    static std::vector<Point> readPoints(::jom::io::JomListOf<jom::shape::JomPoint>& points);

    // (x, y) is the top-left corner of the circle's square in an image of w x h pixels (-1 when not
    // given); the circle is placed from the image's centre.
    static std::unique_ptr<physics::collision::shapes::PhCircleShape>
    createCircle(double radius, double x, double y, double w = -1, double h = -1);
    // "JomPolygon" and "JomPolyRegion": a convex polygon from the image's centre; "JomWireframe": an edge
    // table, the image size ignored; any other name: nothing. A degenerate polygon raises "Assertion
    // Failed".
    static PolygonResult createPolygon(const std::string& typeName, const std::vector<Point>& points,
                                       std::optional<int> w = std::nullopt,
                                       std::optional<int> h = std::nullopt);

    // Reverses the list in place when its first turning corner winds the wrong way; false then.
    static bool EnsureCorrectVertexDirection(Vertices& vertices);
    // False when the first turning corner winds the wrong way; changes nothing.
    static bool CheckVertexDirection(const Vertices& vertices);
    static void ReverseVertices(Vertices& vertices);
    // Largest minus smallest x, the largest starting at 0 and the smallest at 10,000,000.
    static double getWidth(const Vertices& vertices);
    static double getHeight(const Vertices& vertices);

private:
    static double firstTurn(const Vertices& vertices);
    static std::unique_ptr<EdgeTable> createEdges(const std::vector<Point>& points);
};

} // namespace com::vantrel::io
